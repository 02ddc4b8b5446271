#pragma once
// Statistics per physical key: how often each key of the keyboard model was pressed, how
// often it was due and another key came instead (and which one), and how long the hand
// took to reach it. A due character is due as its presses on the Spanish layout (Teclado.h):
// "Á" is the dead key ´, then the Shift of the hand opposite a, then a; so an accent, a
// capital or an AltGr sign is charged to the key that was actually missed, not to the
// character as a whole.
//
// The typing box sees characters (and the key events of the dead keys and modifiers), not
// the keys under the fingers, so the presses of a typed character are worked out from the
// model: a right character was typed with its own presses; a wrong one with its own
// presses too, as the layout types it. What the characters cannot tell:
// - Which Shift went down. When the box reports it (modificador()), that one; otherwise the
//   Shift that was due at that place, when one was (a right capital counts as typed with
//   the Shift the course teaches); otherwise the Shift of the hand opposite the typed key.
// - When a dead key or a modifier went down, unless the box reports it. A press whose
//   moment is unknown has no time of its own: the interval it lies in goes to the next
//   press with a known moment, the key that typed the character.
// - A Shift or AltGr pressed and let go without typing anything is no counted press.
#include "practica/Correccion.h"
#include "practica/Teclado.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>

#include <array>
#include <optional>

namespace practica {

// The figures of one key.
struct CifrasTecla {
    qint32 pulsaciones = 0;     // presses of the key where a text was to be copied
    qint32 debidas = 0;         // steps at which the key was due
    qint32 errores = 0;         // of those, the steps at which another key was pressed
    qint32 cronometradas = 0;   // presses timed (free practice too)
    qint64 milisegundos = 0;    // the time of those presses, added up

    friend bool operator==(const CifrasTecla &, const CifrasTecla &) = default;
};

// Errors per step the key was due, as a fraction; none for a key never due. A key that
// was always missed is never pressed where due, so the steps, not the presses, are what
// the errors are counted against.
std::optional<double> tasaError(const CifrasTecla &c);

// The statistics of one practice, or of several added up: a plain value of fixed size that
// the journal keeps per practice (packed) and adds over a period.
struct EstadisticasTeclas {
    std::array<CifrasTecla, teclado::kTeclas> teclas{};
    // confusiones[due][pressed]: times `pressed` came where `due` was due
    std::array<std::array<qint32, teclado::kTeclas>, teclado::kTeclas> confusiones{};

    const CifrasTecla &operator[](teclado::Tecla t) const { return teclas[std::size_t(t)]; }
    CifrasTecla &operator[](teclado::Tecla t) { return teclas[std::size_t(t)]; }
    qint32 confusion(teclado::Tecla debida, teclado::Tecla pulsada) const
    {
        return confusiones[std::size_t(debida)][std::size_t(pulsada)];
    }
    bool vacia() const;

    EstadisticasTeclas &operator+=(const EstadisticasTeclas &otra);
    friend bool operator==(const EstadisticasTeclas &, const EstadisticasTeclas &) = default;

    // A compact form for the journal: only the keys and confusions that hold something.
    QByteArray empaqueta() const;
    // None for bytes that are no packed statistics (damaged, cut short, of a later form, or
    // figures no practice gives: more errors than steps due, errors and confusions apart,
    // times past the break).
    static std::optional<EstadisticasTeclas> desempaqueta(QByteArrayView bytes);
};

// Gathers the statistics of one exercise as its keys come. Every call costs a few table
// look-ups and allocates nothing. Moments are milliseconds of a monotonic clock.
class RecuentoTeclas {
public:
    // Past this a press is no slow key but a thinking break: it has no time.
    static constexpr qint64 kMaximoMs = 2000;

    // Caps Lock: a letter is typed with Shift for its small letter, without for its capital.
    void setMayusculas(bool bloqueo) { m_mayusculas = bloqueo; }

    // A Shift or AltGr went down, as the key event told (MayusIzquierda, MayusDerecha,
    // AltGr): its side and moment, for the character it types with.
    void modificador(teclado::Tecla tecla, qint64 ahora);
    // A dead key's stroke went down: it types nothing until the key it accents. A stroke that
    // is no dead key is no such event, and is let be.
    void muerta(teclado::Golpe golpe, qint64 ahora);

    // A character reached the box where `debida` was due (0 where nothing was due, as for
    // Backspace), at `ahora` (negative: a moment not known, nothing timed): its presses are
    // counted, each compared with the press due at its step.
    // A press that is not the one due counts one error for the key due and one confusion;
    // one that skips a due press (Shift left out of a capital, the accent out of "á")
    // counts the error for the key skipped. Presses past the due ones are counted alone.
    void pulsacion(char32_t debida, char32_t tecleada, qint64 ahora);
    // A character of free practice, where no text is to be copied: timed only.
    void libre(char32_t tecleada, qint64 ahora);
    // The exercise paused: the next press measures from nothing.
    void pausa();

    const EstadisticasTeclas &estadisticas() const { return m_datos; }

private:
    void anota(char32_t debida, char32_t tecleada, qint64 ahora, bool guiada);

    EstadisticasTeclas m_datos;
    qint64 m_anterior = -1;          // the moment of the last press timed from, none after a pause
    teclado::Tecla m_modificador = teclado::Tecla::Ninguna;
    qint64 m_momentoModificador = -1;
    teclado::Golpe m_muerta;
    qint64 m_momentoMuerta = -1;
    bool m_mayusculas = false;
};

// The presses, errors and confusions an exam's marking shows (no times: those come from
// the exam's box, as free practice). A right word's characters were typed right; a wrong
// word's are paired with its model word's by the fewest edits, each pair as a character
// typed where another was due; an extra word's characters were typed where nothing was
// due. A missing word, or a character left out of one, was never pressed and counts
// nothing; nor do the blanks, which the marking does not compare.
EstadisticasTeclas estadisticasDeCorreccion(const Correccion &correccion, QStringView modelo, QStringView escrito);

// A key pressed in place of another, and how often.
struct Confusion {
    teclado::Tecla debida = teclado::Tecla::Ninguna;
    teclado::Tecla pulsada = teclado::Tecla::Ninguna;
    qint32 veces = 0;
    friend bool operator==(const Confusion &, const Confusion &) = default;
};

// The statistics of a period (7 days, 30 days, all): the practices added oldest first.
// Presses, errors and confusions are plain sums. The mean time is smoothed, so that
// progress shows: a weighted mean of the practices' times where each practice that timed
// the key weighs kPeso times the next one that did (half after five), every practice by
// its number of timed presses.
class ResumenTeclas {
public:
    static constexpr int kMediaVida = 5;

    void anade(const EstadisticasTeclas &practica);

    const EstadisticasTeclas &total() const { return m_total; }
    const CifrasTecla &operator[](teclado::Tecla t) const { return m_total[t]; }
    std::optional<double> tasaError(teclado::Tecla t) const { return practica::tasaError(m_total[t]); }
    // In milliseconds; none for a key never timed.
    std::optional<double> tiempoMedio(teclado::Tecla t) const;
    // The median of the mean times of the keys timed: the user's own pace.
    std::optional<double> medianaTiempo() const;
    // The keys pressed in place of `debida`, the most frequent first (then in key order),
    // at most `maximo`.
    QList<Confusion> confusiones(teclado::Tecla debida, int maximo) const;
    // The same over every key.
    QList<Confusion> confusiones(int maximo) const;

private:
    EstadisticasTeclas m_total;
    std::array<double, teclado::kTeclas> m_ms{};            // smoothed sums
    std::array<double, teclado::kTeclas> m_cronometradas{};
};

// The heat map's colour classes, from cool to hot; SinDatos for a key without the figure
// (never due, never timed), which is no figure of 0.
enum class Calor : quint8 { SinDatos, Frio, Templado, Caliente, Ardiente };
// By error rate (a fraction): under 2 %, under 5 %, under 10 %, from 10 % on.
Calor calorPorErrores(std::optional<double> tasa);
// By mean time against the user's median: up to it, up to 1.25 times, up to 1.5, past.
Calor calorPorTiempo(std::optional<double> medio, std::optional<double> mediana);

// A key as a drill or a confusion names it: the character of its plain level ("p", "ñ",
// "´", "1"), its cap's name where it has none ("Mayús izquierda", "Alt Gr", "Espacio").
QString nombreCorto(teclado::Tecla t);
// "r por t": `pulsada` pressed in place of `debida`.
QString textoConfusion(const Confusion &c);

} // namespace practica
