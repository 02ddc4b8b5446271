#pragma once
// The state of one practice and every rule that changes it. The main window owns one
// instance, hands it each event and then shows `vista`; the dialogs read and write the
// fields directly, under the names the whole program uses for them.
#include "practica/ContadorCaracteres.h"

#include <QList>
#include <QLocale>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <chrono>
#include <functional>
#include <optional>

namespace practica {

// A moment of a monotonic clock, in milliseconds from any origin: practice time is measured
// on a clock that never jumps, unlike the wall clock.
using Instante = std::chrono::milliseconds;

// What the main window's displays show, one member per display, named after it.
struct Vista {
    // practice clock
    QString LPHor = QStringLiteral("00");
    QString LPMin = QStringLiteral("00");
    QString LPseg = QStringLiteral("00");
    QString PResta = QStringLiteral("00");   // seconds left in the current minute
    // counters
    QString PPulsaciones = QStringLiteral("0");
    QString PTotalLetras = QStringLiteral("0");
    QString PPorMinuto = QStringLiteral("0");
    // minute history
    QStringList CHistorico;
    QString PPeor = QStringLiteral("00");
    QString PPeorMinuto = QStringLiteral("0");
    QString PMejor = QStringLiteral("00");
    QString PMejorMinuto = QStringLiteral("0");
    QString PMedia = QStringLiteral("0,00");
    // timed practice
    QString PTiempo = QStringLiteral("Sin Tiempo.");
    QString PRestaMinutos = QStringLiteral("00");
    QString PRestaSegundos = QStringLiteral("00");
    QString PRestaMinutos2 = QStringLiteral("00");
    QString PRestaSegundos2 = QStringLiteral("00");
    // the six controls that show the state of the practice: shown or hidden
    bool PNombre = true;    // start banner
    bool BTiempo = true;    // practice-time button
    bool BReloj = false;    // pause button
    bool PPausa = false;    // pause panel
    bool BBorraTodo = false;
    bool BResumen = false;
};

class Practica {
public:
    // Fields of the practice, zero or empty from the start: the main timer may tick before
    // the start screen has been answered, and such a tick must find the practice stopped.
    QString EnMarcha;            // "S" = the clock runs; "N" or empty = stopped
    QString LineaHistorico;      // last history line, at most 100 characters
    qint32 Segundos = 0;
    qint32 TotalPulsaciones = 0;
    qint32 Minutos = 0;
    qint32 Horas = 0;
    qint32 PulsacionesMinuto = 0;
    qint32 MejorMinuto = 0;
    qint32 PeorMinuto = 0;       // 9999 once the practice has its initial values
    long double Media = 0;
    QString Arranque;            // " " unanswered, "S" accepted, "N" refused start screen
    qint32 IndiceTiempo = 0;     // practice length in minutes, 0 = none
    qint32 IndiceSonido = 0;     // alarm tune, 0 = none, 1..13
    qint32 MinutosRestantes = 0;
    qint32 SegundosRestantes = 0;
    qint32 ContEnter = 0;
    qint32 ContTabulador = 0;
    qint32 ContRetroceso = 0;
    qint32 Mayusculas = 0;       // Caps Lock: 1 on, 0 off
    qint32 Numerico = 0;         // Num Lock: 1 on, 0 off

    Vista vista;
    QLocale locale;              // separators and names of every number and date text

    static constexpr int kLargoLinea = 100;

    bool enMarcha() const { return EnMarcha == QLatin1String("S"); }

    // The initial values, once the start screen has been accepted.
    void valoresIniciales();

    // Pause at `ahora`. The running time since the last tick is counted first, in whole
    // seconds, as the ticks would have counted it (a click can wait behind a busy window);
    // a practice time that ran out meanwhile ends at its second, calling `finDeTiempo` as
    // a tick does. Returns false, having done nothing, when the practice was not running.
    bool pausa(Instante ahora, const std::function<void()> &finDeTiempo = {});

    // Reset to the idle state; keeps the chosen practice time and alarm.
    void borraTodo();

    // One character that reached the typing box (Windows-1252 code, see Teclas.h): counts
    // its key presses and sets the practice running.
    void pulsacion(int codigo);
    // The same for a Unicode character. One outside the code page counts as a plain
    // character, not as the '?' it is written as.
    void pulsacionUnicode(char32_t caracter);

    // The typing box's text changed; `textoCrudo` is its raw text (see Caracteres.h).
    void textoCambiado(QStringView textoCrudo);
    // The same for a change the box reports by place: from `posicion` on, `quitados` code
    // units of the raw text gave way to `anadidos`. It costs what the change touches, not
    // what the box holds. `largoTexto()` is the length of the raw text as the practice
    // knows it, to tell whether a report fits.
    void textoEditado(qsizetype posicion, qsizetype quitados, QStringView anadidos);
    qsizetype largoTexto() const { return m_letras.largo(); }

    // One tick of the one-second timer at `ahora`, past the status bar. While the practice
    // runs it moves the clock, closes full minutes and counts a timed practice down, one
    // second after another, for every second the tick counts; when the practice time runs
    // out it pauses the practice at that second, counts no further, and calls
    // `finDeTiempo`, which opens the end-of-time notice (at once or a moment later). The
    // displays then read 00 00 until `finAvisoTiempo` says the notice has closed. Without
    // `finDeTiempo` the notice counts as closed at once.
    //
    // How a tick counts, since the timer drops the ticks that fall due while the window is
    // busy:
    // - The first tick that finds the practice running counts one second, however soon it
    //   comes after the start, as the timer's beat always has.
    // - Any later tick counts the whole seconds of the time since the previous tick, a
    //   second being whole from kHolgura short of it: a normal tick, a few ms early or late,
    //   counts one; a tick that comes early (under 750 ms) counts none; a stall counts
    //   every second it took.
    // - What a tick counted more or less than the time it measured is carried; once the
    //   carry reaches a whole second, the tick counts it (or holds one back). So the clock
    //   stays within a second of the running time, however the ticks fall, and jitter
    //   never makes one tick count 0 and the next 2.
    // - A pause counts the carry and the time since the last tick in whole seconds and
    //   drops the fraction; time spent paused or stopped is never counted.
    void tic(Instante ahora, const std::function<void()> &finDeTiempo = {});
    static constexpr Instante kHolgura{250};

    // The end-of-time notice has closed: the countdown shows its full length again and
    // the practice-time button is back. Does nothing when no notice is up.
    void finAvisoTiempo();
    bool avisoAbierto() const { return m_avisoAbierto; }

    // Closes the current minute into the history.
    void cargaHistorico();
    // The key presses of each minute closed so far, in order: the history's lines as
    // numbers, for the journal.
    const QList<qint32> &minutosCerrados() const { return m_minutos; }
    // The characters of the box as "Total caracteres" shows them.
    qsizetype caracteres() const { return m_letras.cuenta(); }

    // After the practice-time dialog: the minutes left, in both places.
    void muestraRestaMinutos();

private:
    ContadorCaracteres m_letras; // the typing box's raw text, counted as it changes
    QList<qint32> m_minutos;     // presses of each closed minute
    bool m_avisoAbierto = false; // the practice time ran out and its notice is still up
    // When the last tick that counted running time came; none until a tick finds the
    // practice running, and again from the moment it stops.
    std::optional<Instante> m_ticAnterior;
    Instante m_arrastre{0};      // time measured but not counted (negative: counted ahead)

    void pasoCuenta();
    void marcaEnMarcha();
    void detiene();
    void avanza(qint64 segundos, const std::function<void()> &finDeTiempo);
    void segundo();
    void muestraReloj();
    // One second off a timed practice; true when it was the last, which stops the practice.
    bool cuentaAtras(const std::function<void()> &finDeTiempo);
    void muestraCuenta();
};

} // namespace practica
