#pragma once
// The state of the Caps Lock and Num Lock keys. Qt has no way to ask for it, so each
// windowing system answers here in its own way; on Wayland only the key events tell it, so
// until the application's first key, and wherever none can be asked (offscreen), the answer
// is "unknown" and the caller keeps what it had.
#include <memory>

class QKeyEvent;

namespace plataforma {

enum class Bloqueo { Apagado, Encendido, Desconocido };

class EstadoBloqueos {
public:
    virtual ~EstadoBloqueos() = default;
    virtual Bloqueo mayusculas() = 0; // Caps Lock
    virtual Bloqueo numerico() = 0;   // Num Lock
    // Caps Lock as it was when this key went down, where the event carries it. A fast
    // typist's keys wait in a queue while the lock changes: asking now would count a
    // queued key with a lock pressed after it.
    virtual Bloqueo mayusculasDe(const QKeyEvent &) { return Bloqueo::Desconocido; }
    // Num Lock as it was when this key went down, where the event carries it.
    virtual Bloqueo numericoDe(const QKeyEvent &) { return Bloqueo::Desconocido; }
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
