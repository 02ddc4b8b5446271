#pragma once
// The state of one practice and every rule that changes it. The main window owns one
// instance, hands it each event and then shows `vista`; the dialogs read and write the
// fields directly, under the names the whole program uses for them.
#include "ContadorCaracteres.h"

#include <QLocale>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <functional>

namespace practica {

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

    // Pause. Returns false, having done nothing, when the practice was not running.
    bool pausa();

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

    // One tick of the one-second timer, past the status bar. While the practice runs it
    // moves the clock, closes full minutes and counts a timed practice down; when the
    // practice time runs out it pauses the practice and calls `finDeTiempo`, which opens
    // the end-of-time notice (at once or a moment later). The displays then read 00 00
    // until `finAvisoTiempo` says the notice has closed. Without `finDeTiempo` the notice
    // counts as closed at once.
    void tic(const std::function<void()> &finDeTiempo = {});

    // The end-of-time notice has closed: the countdown shows its full length again and
    // the practice-time button is back. Does nothing when no notice is up.
    void finAvisoTiempo();
    bool avisoAbierto() const { return m_avisoAbierto; }

    // Closes the current minute into the history.
    void cargaHistorico();

    // After the practice-time dialog: the minutes left, in both places.
    void muestraRestaMinutos();

private:
    ContadorCaracteres m_letras; // the typing box's raw text, counted as it changes
    bool m_avisoAbierto = false; // the practice time ran out and its notice is still up

    void pasoCuenta();
    void marcaEnMarcha();
    void cuentaAtras(const std::function<void()> &finDeTiempo);
};

} // namespace practica
