#pragma once
// A beeper that plays short tunes: a non-visual component owned by its window. Playing
// is synchronous: each call returns when its last note has ended, and the windows stay
// alive meanwhile.
#include "practica/Melodias.h"

#include <QObject>

#include <functional>

namespace plataforma {
class SalidaTonos;
}

using sonido::TBeatDuration;
using sonido::TPresetSound;

class TBTBeeper : public QObject {
    Q_OBJECT
    Q_PROPERTY(sonido::TBeatDuration BeatDuration READ BeatDuration WRITE setBeatDuration)
    Q_PROPERTY(sonido::TPresetSound DefaultSound READ DefaultSound WRITE setDefaultSound)

public:
    // Where the notes go, for the whole process. Tests put their own in place.
    struct Entorno {
        std::function<bool()> plataformaNT;   // the platform query
        plataforma::SalidaTonos *sistema = nullptr;       // the system's own sound, on NT-class platforms
        plataforma::SalidaTonos *altavoz = nullptr;       // the PC speaker, everywhere else
    };
    static void cambiaEntorno(const Entorno &entorno);
    static void restableceEntorno();   // back to the real back ends

    // Set from the platform query by every construction; chooses where PlayTone sounds.
    static bool IsNTPlatform;

    explicit TBTBeeper(QObject *owner = nullptr);

    TBeatDuration BeatDuration() const { return FBeatDuration; }
    void setBeatDuration(TBeatDuration valor) { FBeatDuration = valor; }
    TPresetSound DefaultSound() const { return FDefaultSound; }
    void setDefaultSound(TPresetSound valor) { FDefaultSound = valor; }

    // The tune of DefaultSound.
    void Play();
    // The notes of `Sound` in order; nothing at all for a value beyond the last tune.
    void PlayPreset(TPresetSound Sound);
    // One note of `Frequency` Hz for `Duration` ms, or a rest when Frequency is 1.
    void PlayTone(quint16 Frequency, qint32 Duration);

private:
    TBeatDuration FBeatDuration = sonido::bd_1000;
    TPresetSound FDefaultSound = sonido::psOK;
};
