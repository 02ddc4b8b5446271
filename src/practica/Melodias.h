#pragma once
// The beeper's thirteen tunes and the alarm list that names them. Plain data, so that it
// can be checked without a window or a sound card.
#include <QObject>
#include <QString>
#include <QStringList>

#include <optional>
#include <span>

namespace sonido {
Q_NAMESPACE

// The tunes, in the order whose ordinals the windows store.
enum TPresetSound : quint8 {
    psOK,
    psError,
    psWelcome,
    psEmergency,
    psWrong,
    psCall,
    psOfficial,
    psDaze,
    psFall,
    psChord,
    psWhisle,
    psHanging,
    psClimb,
};
Q_ENUM_NS(TPresetSound)

// Kept only because the windows store it; nothing that plays reads it.
enum TBeatDuration : quint8 { bd_500, bd_1000, bd_1500, bd_2000 };
Q_ENUM_NS(TBeatDuration)

// The frequency that stands for a rest.
inline constexpr quint16 kSilencio = 1;

struct Nota {
    quint16 frecuencia;   // hertz, or kSilencio
    qint32 duracion;      // milliseconds

    friend bool operator==(const Nota &, const Nota &) = default;
};

// The notes and rests of a tune in playing order; none for a value beyond the last tune.
std::span<const Nota> notas(int sonido);

// The alarm list: "Sin Alarma", then each tune under its own name without the "ps",
// in alphabetical order, which is not the order of the tunes.
QStringList itemsAlarma();

// The tune that an item of the alarm list names; none for "Sin Alarma" or an index
// outside the list.
std::optional<TPresetSound> sonidoDeAlarma(int indice);

} // namespace sonido
