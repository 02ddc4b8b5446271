#pragma once
// The state of the Caps Lock and Num Lock keys. Qt has no way to ask for it, so each
// windowing system answers here in its own way; where none can be asked (offscreen, a
// Wayland session without X) the answer is "unknown" and the caller keeps what it had.
#include <memory>

namespace plataforma {

enum class Bloqueo { Apagado, Encendido, Desconocido };

class EstadoBloqueos {
public:
    virtual ~EstadoBloqueos() = default;
    virtual Bloqueo mayusculas() = 0; // Caps Lock
    virtual Bloqueo numerico() = 0;   // Num Lock
};

// The source for the platform the application runs on, decided at each reading (the
// windowing system is known only once the application object exists).
std::shared_ptr<EstadoBloqueos> bloqueosDelSistema();

// Whether this build can ask an X server at all.
bool hayLecturaX11();

// A Windows key-state word, widened with its sign: bit 0 is the toggle, the top bit
// says the key is held. Only the four values that occur for a lock key are known.
Bloqueo deEstadoTecla(int estado);

} // namespace plataforma
