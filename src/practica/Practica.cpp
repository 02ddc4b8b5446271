/*
 * Runs a typing practice: it counts key presses per minute and in total, and advances a clock from
 * timer ticks while carrying the fractions of a second left between ticks. Every full minute it
 * closes a line in the history, updating the best, worst and mean. When IndiceTiempo is above 0, a
 * countdown stops the practice when it runs out and calls finDeTiempo; finAvisoTiempo must then be
 * called once the notice closes. All displayed texts live in `vista` and are updated as the
 * counters change.
 */
#include "practica/Practica.h"

#include "practica/Teclas.h"
#include "practica/Textos.h"

#include <algorithm>
#include <limits>

namespace practica {

namespace {

const QString kS = QStringLiteral("S");
const QString kN = QStringLiteral("N");
const QString k00 = QStringLiteral("00");
const QString k0 = QStringLiteral("0");

// Starting this high makes the first closed minute's count fall below it, so that minute becomes
// the worst.
constexpr qint32 kPeorInicial = 9999;

// Counters stop at their top instead of wrapping into negative counts.
void incrementa(qint32 &n)
{
    // Saturates at the qint32 maximum instead of overflowing.
    if (n < std::numeric_limits<qint32>::max())
        ++n;
}

} // namespace

// Unlike borraTodo(), this clears the counters and timing but leaves the running flag and most of
// the display texts as they are.
void Practica::valoresIniciales()
{
    PulsacionesMinuto = 0;
    TotalPulsaciones = 0;
    MejorMinuto = 0;
    PeorMinuto = kPeorInicial;
    Media = 0;
    Segundos = 0;
    Minutos = 0;
    Horas = 0;
    MinutosRestantes = 0;
    SegundosRestantes = 0;
    IndiceSonido = 0;
    ContEnter = 0;
    ContTabulador = 0;
    ContRetroceso = 0;
    Mayusculas = 0;
    Numerico = 0;
    vista.CHistorico.clear();
    m_minutos.clear();
    m_ticAnterior.reset();
    m_arrastre = Instante{0};
}

bool Practica::pausa(Instante ahora, const std::function<void()> &finDeTiempo)
{
    if (!enMarcha())
        return false;
    if (m_ticAnterior) {
        // Counts the time since the last tick plus the carry; for example, 2.7 s and no carry
        // advances 2 seconds, and the remaining 0.7 s is dropped when it stops.
        const Instante corrido = std::max(ahora - *m_ticAnterior, Instante{0}) + m_arrastre;
        avanza(std::max<qint64>(corrido / std::chrono::seconds(1), 0), finDeTiempo);
    }
    // Advancing may already have reached the end of the countdown, which calls detiene() itself.
    if (enMarcha())
        detiene();
    return true;
}

void Practica::detiene()
{
    EnMarcha = kN;
    vista.BReloj = false;
    vista.PPausa = true;
    // Clearing the last tick makes the first tick after a restart count a single second instead of
    // the time spent paused.
    m_ticAnterior.reset();
    m_arrastre = Instante{0};
}

void Practica::borraTodo()
{
    vista.CHistorico.clear();
    m_minutos.clear();
    vista.BTiempo = true;
    Segundos = 0;
    Minutos = 0;
    Horas = 0;
    vista.LPHor = vista.LPMin = vista.LPseg = vista.PResta = k00;
    EnMarcha = kN;
    vista.PPorMinuto = k0;
    PulsacionesMinuto = 0;
    vista.PPulsaciones = k0;
    TotalPulsaciones = 0;
    MejorMinuto = 0;
    PeorMinuto = kPeorInicial;
    vista.PMejorMinuto = vista.PPeorMinuto = vista.PTotalLetras = k0;
    Media = 0;
    m_ticAnterior.reset();
    m_arrastre = Instante{0};
    vista.PMedia = QStringLiteral("0,00"); // fixed text, whatever the locale
    vista.BBorraTodo = vista.BResumen = vista.BReloj = vista.PPausa = false;
    vista.PNombre = true;
    // The countdown starts again from the chosen length; SegundosRestantes = 0 makes its first
    // second roll over into the first minute.
    MinutosRestantes = IndiceTiempo;
    ContEnter = ContTabulador = ContRetroceso = Mayusculas = Numerico = 0;
    vista.PPeor = vista.PMejor = k00;
    muestraRestaMinutos();
    SegundosRestantes = 0;
    vista.PRestaSegundos = vista.PRestaSegundos2 = k00;
}

void Practica::pasoCuenta()
{
    incrementa(PulsacionesMinuto);
    vista.PPorMinuto = formatoEntero(PulsacionesMinuto, locale);
    incrementa(TotalPulsaciones);
    vista.PPulsaciones = formatoEntero(TotalPulsaciones, locale);
}

void Practica::marcaEnMarcha()
{
    EnMarcha = kS;
    vista.BReloj = true;
    vista.PPausa = false;
    vista.BBorraTodo = true;
    vista.BResumen = true;
    vista.PNombre = false;
    vista.BTiempo = false;
}

void Practica::pulsacion(int codigo)
{
    // Backspace (8), Tab (9) and Enter (13) do not count the plain press; Tab and Enter count one
    // each in their own branch below, and Backspace counts none.
    const bool especial = codigo == 8 || codigo == 9 || codigo == 13;
    if (!especial)
        pasoCuenta();
    // With Caps Lock off, an accented capital costs an extra press on top of the plain one (2 in
    // total), and keys that esTeclaExtra accepts cost one more; with Caps Lock on, only the
    // accented capital adds one.
    if (Mayusculas == 0) {
        if (esTeclaExtra(codigo))
            pasoCuenta();
        if (esMayusculaAcentuada(codigo))
            pasoCuenta();
    } else if (esMayusculaAcentuada(codigo)) {
        pasoCuenta();
    }
    marcaEnMarcha();
    if (codigo == 9) {
        incrementa(ContTabulador);
        pasoCuenta();
    } else if (codigo == 8) {
        incrementa(ContRetroceso);
    } else if (codigo == 13) {
        incrementa(ContEnter);
        pasoCuenta();
    }
}

void Practica::pulsacionUnicode(char32_t caracter)
{
    const int codigo = codigoWindows1252(caracter);
    // The check on the original character keeps a typed '?' on the normal path.
    if (codigo == '?' && caracter != U'?') {
        // Outside the code page: it comes out as '?', but no Shift went into typing it,
        // so it costs the one press of a plain character.
        pasoCuenta();
        marcaEnMarcha();
        return;
    }
    pulsacion(codigo);
}

void Practica::textoCambiado(QStringView textoCrudo)
{
    m_letras.asigna(textoCrudo);
    // Only the character count changes here; key presses are counted by pulsacion().
    vista.PTotalLetras = formatoEntero(m_letras.cuenta(), locale);
}

void Practica::textoEditado(qsizetype posicion, qsizetype quitados, QStringView anadidos)
{
    m_letras.cambia(posicion, quitados, anadidos);
    vista.PTotalLetras = formatoEntero(m_letras.cuenta(), locale);
}

void Practica::tic(Instante ahora, const std::function<void()> &finDeTiempo)
{
    // While stopped, the tick reference is dropped, so the first tick after a restart counts
    // exactly one second.
    if (!enMarcha()) {
        m_ticAnterior.reset();
        m_arrastre = Instante{0};
        return;
    }
    qint64 segundos = 1;
    if (m_ticAnterior) {
        using std::chrono::seconds;
        const Instante medido = std::max(ahora - *m_ticAnterior, Instante{0});
        // kHolgura is added before truncating, so a tick that arrives slightly early still counts
        // its second; the difference goes into the carry.
        segundos = (medido + kHolgura) / seconds(1);
        m_arrastre += medido - seconds(segundos);
        // a whole second of carry is counted now, or held back from what this tick counts
        const qint64 ajuste = std::max<qint64>(m_arrastre / seconds(1), -segundos);
        // Example: a carry of 1300 ms adds 1 second and leaves 300 ms; a carry of −1200 ms with 2
        // seconds counted removes 1 second and leaves −200 ms. Bounding by −segundos keeps the
        // count from going below 0.
        segundos += ajuste;
        m_arrastre -= seconds(ajuste);
    }
    m_ticAnterior = ahora;
    avanza(segundos, finDeTiempo);
}

// Each second's work in order; the displays show where the clock stopped.
void Practica::avanza(qint64 segundos, const std::function<void()> &finDeTiempo)
{
    for (qint64 i = 0; i < segundos; ++i) {
        segundo();
        // Stops at the second the countdown ends, so the seconds left over from this tick are not
        // counted after the stop.
        if (cuentaAtras(finDeTiempo))
            break;
    }
    muestraReloj();
    // while the end-of-time notice is up the countdown reads 00 00; its closing shows the rest
    if (IndiceTiempo > 0 && !m_avisoAbierto)
        muestraCuenta();
}

void Practica::segundo()
{
    ++Segundos;
    if (Segundos > 59) {
        Segundos = 0;
        ++Minutos;
        // At 60 minutes the label reads 00 before the hour carries; for example, 00:59:59 plus one
        // second closes the history line "Minuto 00", then the clock becomes 01:00:00.
        vista.LPMin = Minutos < 60 ? dosDigitos(Minutos) : k00;
        cargaHistorico();
    }
    if (Minutos > 59) {
        Minutos = 0;
        ++Horas;
    }
    // The clock shows 23:59:59 like any other second; the minute it ends is closed like
    // any other, and the day starts again at 00:00:00.
    if (Horas > 23)
        Horas = 0;
}

void Practica::muestraReloj()
{
    vista.LPHor = dosDigitos(Horas);
    vista.LPMin = dosDigitos(Minutos);
    vista.LPseg = dosDigitos(Segundos);
    const int resta = 60 - Segundos;
    // Seconds until the next minute: at 45 it shows 15, and at 0 it shows 00 instead of 60.
    vista.PResta = resta == 60 ? k00 : dosDigitos(resta);
}

void Practica::cargaHistorico()
{
    LineaHistorico.clear();
    QString cuenta = vista.PPorMinuto;
    if (cuenta.size() < 5)
        cuenta.prepend(QString(5 - cuenta.size(), u' '));
    LineaHistorico = (QStringLiteral("Minuto ") + vista.LPMin + QStringLiteral("  ") + cuenta
                      + QStringLiteral(" Pulsa."))
                         .left(kLargoLinea);
    vista.CHistorico.append(LineaHistorico);
    m_minutos.append(PulsacionesMinuto);
    if (PulsacionesMinuto > MejorMinuto) {
        MejorMinuto = PulsacionesMinuto;
        vista.PMejorMinuto = formatoEntero(MejorMinuto, locale);
        vista.PMejor = vista.LPMin;
    }
    if (PulsacionesMinuto < PeorMinuto) {
        PeorMinuto = PulsacionesMinuto;
        vista.PPeorMinuto = formatoEntero(PeorMinuto, locale);
        vista.PPeor = vista.LPMin;
    }
    vista.PPorMinuto = k0;
    PulsacionesMinuto = 0;
    // Mean over the closed minutes only: 750 presses after 3 history lines gives 250.00.
    Media = redondea15(static_cast<long double>(TotalPulsaciones)
                       / static_cast<long double>(vista.CHistorico.size()));
    vista.PMedia = formatoDecimal(Media, locale);
}

void Practica::finAvisoTiempo()
{
    // Does nothing unless a countdown notice is open, so calling it more than once is harmless.
    if (!m_avisoAbierto)
        return;
    m_avisoAbierto = false;
    // armed again for another round; the time button never shows beside a running clock
    vista.BTiempo = !enMarcha();
    muestraCuenta();
}

void Practica::muestraRestaMinutos()
{
    vista.PRestaMinutos = dosDigitos(MinutosRestantes);
    vista.PRestaMinutos2 = vista.PRestaMinutos;
}

bool Practica::cuentaAtras(const std::function<void()> &finDeTiempo)
{
    if (IndiceTiempo <= 0)
        return false;
    // With a 1-minute countdown started at 1 and 0, the first second goes to 0 and 59, the 59th
    // reaches 1, and the 60th ends here.
    if (MinutosRestantes == 0 && SegundosRestantes == 1) {
        SegundosRestantes = 0;
        // the window reads 00 00, and the clock at this second, while the notice is open
        muestraReloj();
        muestraCuenta();
        detiene();
        MinutosRestantes = IndiceTiempo;
        m_avisoAbierto = true;
        // With no callback, the notice is closed at once and the displays show the next round
        // right away.
        if (finDeTiempo)
            finDeTiempo();
        else
            finAvisoTiempo();
        return true;
    }
    if (SegundosRestantes == 0) {
        SegundosRestantes = 60;
        // The guard keeps MinutosRestantes from going below 0.
        if (MinutosRestantes >= 1)
            --MinutosRestantes;
    }
    --SegundosRestantes;
    return false;
}

void Practica::muestraCuenta()
{
    muestraRestaMinutos();
    vista.PRestaSegundos = dosDigitos(SegundosRestantes);
    vista.PRestaSegundos2 = vista.PRestaSegundos;
}

} // namespace practica
