#pragma once
// Where the beeper's notes sound. Every call returns once its time is over; the waits
// keep the windows alive, so a tune never freezes the program.
#include <QtGlobal>

#include <functional>

namespace plataforma {

// A wait of so many milliseconds; tests hand in one that only writes it down.
using Espera = std::function<void(qint32 ms)>;

// Waits in a nested event loop ended by a timer: windows repaint and take input meanwhile,
// and the core sleeps instead of spinning. Zero or less returns at once. A play started
// by an event handled in here runs to its end inside the wait, which then ends as soon
// as its own time is over.
void esperaViva(qint32 ms);

class SalidaTonos {
public:
    virtual ~SalidaTonos() = default;

    // Around the notes of one tune: a back end that plays through a stream keeps one
    // stream open for the whole tune. Tunes may nest.
    virtual void empiezaMelodia() {}
    virtual void terminaMelodia() {}

    // A note of `frecuencia` hertz; returns when `ms` milliseconds are over.
    virtual void tono(quint16 frecuencia, qint32 ms) = 0;

    // A rest: nothing sounds; returns when `ms` milliseconds are over.
    virtual void silencio(qint32 ms) = 0;
};

// True on a system of the NT class, which sounds notes through its own beep (on Linux:
// the sound system); false where only the PC speaker's ports are left. Every system this
// program is built for is of the first kind.
bool plataformaNT();

} // namespace plataforma
