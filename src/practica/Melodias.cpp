/*
 * Holds each tune as a constant array of frequency and duration pairs, and a table that maps each
 * tune's enum ordinal to its array. A separate list sorted by name feeds the alarm selector, whose
 * item 0 is "Sin Alarma". sonidoDeAlarma converts an index into that list back to the tune it
 * names.
 */
#include "practica/Melodias.h"

#include <array>

namespace sonido {

namespace {

// The rest value, shortened so that rests stand out in the tables below.
constexpr quint16 R = kSilencio;

// The values are the tunes as they were written, not notes of a tempered scale
// recomputed: the falling run of psWrong holds 189 and 149 Hz on purpose.
constexpr Nota kOK[] = {{932, 100}, {988, 100}, {1046, 100}};
constexpr Nota kError[] = {{92, 150}, {R, 200}, {65, 500}};
constexpr Nota kWelcome[] = {{932, 100}, {988, 100}, {1046, 100}, {R, 100},
                             {1046, 100}, {988, 100}, {932, 100}};
constexpr Nota kEmergency[] = {{698, 200}, {494, 200}, {698, 200}, {494, 200},
                               {698, 200}, {494, 200}, {698, 200}, {494, 200}};
constexpr Nota kWrong[] = {{261, 150}, {247, 50}, {233, 50}, {220, 50}, {207, 50},
                           {196, 50},  {189, 50}, {174, 50}, {165, 50}, {155, 50},
                           {149, 50},  {138, 50}, {131, 100}, {65, 200}};
constexpr Nota kCall[] = {{196, 650}, {R, 100}, {165, 500}};
constexpr Nota kOfficial[] = {{196, 200}, {R, 50}, {196, 200}, {R, 50}, {196, 200}, {R, 50},
                              {165, 700}, {R, 100}, {261, 200}, {R, 50}, {261, 200}, {R, 50},
                              {261, 200}, {R, 50}, {131, 700}};
constexpr Nota kDaze[] = {{329, 100}, {311, 100}, {293, 100}, {311, 100}, {329, 100}, {311, 100},
                          {293, 100}, {311, 100}, {329, 100}, {311, 100}, {293, 100}, {311, 100}};
constexpr Nota kFall[] = {{329, 100}, {311, 100}, {293, 100}, {311, 100}, {349, 100}, {329, 100},
                          {311, 100}, {329, 100}, {370, 100}, {349, 100}, {329, 100}, {349, 100}};
constexpr Nota kChord[] = {{494, 80}, {466, 80}, {440, 80}, {415, 80}, {392, 80}, {370, 80},
                           {349, 80}, {329, 80}, {311, 80}, {293, 80}, {277, 80}, {261, 80}};
constexpr Nota kWhisle[] = {{523, 80}, {698, 80}, {784, 80}, {1046, 80}};
constexpr Nota kHanging[] = {{784, 80}, {1046, 80}, {830, 80}, {1109, 80}, {880, 80}, {1174, 80},
                             {932, 80}, {1244, 80}, {988, 80}, {1318, 80}, {1046, 80}, {1397, 80}};
constexpr Nota kClimb[] = {{261, 80}, {277, 80}, {293, 80}, {311, 80}, {329, 80}, {349, 80},
                           {370, 80}, {392, 80}, {415, 80}, {440, 80}, {466, 80}, {494, 80}};

// Indexed by the TPresetSound ordinal in notas(), so the order must follow the enum exactly: kOK
// at psOK, through kClimb at psClimb.
constexpr std::array<std::span<const Nota>, 13> kMelodias = {
    kOK, kError, kWelcome, kEmergency, kWrong, kCall, kOfficial,
    kDaze, kFall, kChord, kWhisle, kHanging, kClimb,
};

// One entry of the alarm list: the text it shows and the tune it plays.
struct ItemAlarma {
    const char *texto;
    TPresetSound sonido;
};

// By name: the list is alphabetical, the tunes are not.
constexpr ItemAlarma kAlarmas[] = {
    {"Call", psCall},           {"Chord", psChord},     {"Climb", psClimb},
    {"Daze", psDaze},           {"Emergency", psEmergency}, {"Error", psError},
    {"Fall", psFall},           {"Hanging", psHanging}, {"Official", psOfficial},
    {"OK", psOK},               {"Welcome", psWelcome}, {"Whisle", psWhisle},
    {"Wrong", psWrong},
};

} // namespace

std::span<const Nota> notas(int sonido)
{
    // A negative or too-large value returns an empty span, so a caller that loops over the notes
    // simply plays nothing.
    if (sonido < 0 || sonido >= int(kMelodias.size()))
        return {};
    return kMelodias[std::size_t(sonido)];
}

QStringList itemsAlarma()
{
    // "Sin Alarma" takes index 0, so list item i names kAlarmas[i - 1], the same index that the
    // exam's alarma setting stores (0 to 13).
    QStringList items{QStringLiteral("Sin Alarma")};
    for (const ItemAlarma &a : kAlarmas)
        items << QString::fromLatin1(a.texto);
    return items;
}

std::optional<TPresetSound> sonidoDeAlarma(int indice)
{
    // Example: index 1 is "Call" and gives psCall, even though psCall's ordinal is 5; 0 and 14
    // give nothing.
    if (indice < 1 || indice > int(std::size(kAlarmas)))
        return std::nullopt;
    return kAlarmas[indice - 1].sonido;
}

} // namespace sonido
