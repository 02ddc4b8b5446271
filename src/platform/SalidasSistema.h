#pragma once
// The tone back ends of this system. Apart from the interface, which knows none of the
// ways notes can sound.
#include "platform/SalidaTonos.h"

namespace plataforma {

// The process's own back ends, made on first use and taken down with the application.
SalidaTonos &salidaDelSistema();   // the sound card (on Windows, the system beep)
SalidaTonos &altavozDelSistema();  // the PC speaker

} // namespace plataforma
