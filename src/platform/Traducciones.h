#pragma once
// Qt's own texts (the font and colour dialogs, the typing box's context menu, the buttons
// of standard dialogs) in Spanish, as the program's own are, whatever the machine's locale.

namespace plataforma {

// Loads Qt's Spanish catalogue into the application once; false when the system has none
// (Debian's qt6-translations-l10n is missing), and Qt then speaks English.
bool instalaTraduccionesQt();

} // namespace plataforma
