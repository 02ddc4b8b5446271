/*
 * Loads, saves and clamps the exam settings, turns an exam's counts into its score and display
 * texts, and runs one exam as a small state machine. Examen moves from Preparando to EnCurso on
 * the first character that adds presses to its Practica, and to Terminado through termina(), which
 * is called either by compruebaTiempo when the time is up or by terminar(). Every entry point that
 * reads the clock checks the time first, so a late tick or key still ends the exam at exactly its
 * start plus its length. Each use of the settings goes through a clamped copy, so out-of-range
 * values never reach the arithmetic.
 */
#include "practica/Examen.h"

#include "practica/Textos.h"

#include <QSettings>

#include <algorithm>
#include <chrono>
#include <cmath>

namespace practica {

namespace {

// Milliseconds per minute: converts the length in minutes to milliseconds and scales net presses
// to a per-minute rate.
constexpr qint64 kMsMinuto = 60'000;

const QString kGrupo = QStringLiteral("examen");
const QString kMinutos = QStringLiteral("minutos");
const QString kPenalizacion = QStringLiteral("penalizacion");
const QString kMinimoNetas = QStringLiteral("minimoNetas");
const QString kMaximoErrores = QStringLiteral("maximoErrores");
const QString kAlarma = QStringLiteral("alarma");

// Falls back to the default when the key is missing or its value does not convert to an integer;
// bringing the value into range is left to limita().
int entero(const QSettings &s, const QString &clave, int porDefecto)
{
    bool ok = false;
    const int v = s.value(clave).toInt(&ok);
    return ok ? v : porDefecto;
}

// The maximum of errors in hundredths of a percent, to compare with no rounding error.
qint64 centesimas(double porcentaje)
{
    // For example, 3.456 gives llround(345.6) = 346 hundredths.
    return std::llround(porcentaje * 100);
}

} // namespace

void AjustesExamen::limita()
{
    minutos = std::clamp(minutos, kMinutosMin, kMinutosMax);
    penalizacion = std::clamp(penalizacion, 0, kPenalizacionMax);
    minimoNetas = std::clamp(minimoNetas, 0, kMinimoMax);
    // A NaN passes through std::clamp unchanged, and llround of it has no meaningful result, so it
    // must be replaced before clamping.
    if (!std::isfinite(maximoErrores))
        maximoErrores = AjustesExamen().maximoErrores;
    // Stores the value rounded to two decimals: 3.456 is kept as 3.46, and 150 is clamped to
    // 100.00.
    maximoErrores = double(centesimas(std::clamp(maximoErrores, 0.0, kMaximoErroresMax))) / 100;
    alarma = std::clamp(alarma, 0, kAlarmaMax);
}

// Reads every key inside the group, then clamps once at the end, so a stored 0 minutes loads as 1
// and an unreadable maximum loads as 3.0.
AjustesExamen cargaAjustesExamen(QSettings &settings)
{
    const AjustesExamen porDefecto;
    AjustesExamen a;
    settings.beginGroup(kGrupo);
    a.minutos = entero(settings, kMinutos, porDefecto.minutos);
    a.penalizacion = entero(settings, kPenalizacion, porDefecto.penalizacion);
    a.minimoNetas = entero(settings, kMinimoNetas, porDefecto.minimoNetas);
    bool ok = false;
    a.maximoErrores = settings.value(kMaximoErrores).toDouble(&ok);
    if (!ok)
        a.maximoErrores = porDefecto.maximoErrores;
    a.alarma = entero(settings, kAlarma, porDefecto.alarma);
    settings.endGroup();
    a.limita();
    return a;
}

// Clamps before writing, so the stored values are exactly what cargaAjustesExamen would read back.
void guardaAjustesExamen(QSettings &settings, const AjustesExamen &ajustes)
{
    AjustesExamen a = ajustes;
    a.limita();
    settings.beginGroup(kGrupo);
    settings.setValue(kMinutos, a.minutos);
    settings.setValue(kPenalizacion, a.penalizacion);
    settings.setValue(kMinimoNetas, a.minimoNetas);
    settings.setValue(kMaximoErrores, a.maximoErrores);
    settings.setValue(kAlarma, a.alarma);
    settings.endGroup();
}

ResultadoExamen calculaResultado(qint64 brutas, qint64 errores, qint64 milisegundos,
                                 const AjustesExamen &ajustes)
{
    // Uses a clamped copy, so a caller's out-of-range settings cannot yield a negative penalty or
    // a nonsensical minimum.
    AjustesExamen a = ajustes;
    a.limita();
    ResultadoExamen r;
    r.brutas = std::max<qint64>(brutas, 0);
    r.errores = std::max<qint64>(errores, 0);
    r.milisegundos = std::max<qint64>(milisegundos, 0);
    // Example: 3000 gross presses, 20 errors and a penalty of 5 give a penalty of 100 and 2900
    // net; over 600000 ms that is 290 net per minute, with 0.67 % errors.
    r.penalizacion = r.errores * a.penalizacion;
    r.netas = std::max<qint64>(r.brutas - r.penalizacion, 0);
    if (r.milisegundos > 0)
        r.netasPorMinuto = static_cast<long double>(r.netas) * kMsMinuto / static_cast<long double>(r.milisegundos);
    if (r.brutas > 0)
        r.porcentajeErrores = 100.0L * static_cast<long double>(r.errores) / static_cast<long double>(r.brutas);
    // compared in whole numbers: net × 60000 / ms ≥ minimum, 10000 × errors / gross ≤ maximum
    const bool rapido = r.milisegundos > 0 && r.netas * kMsMinuto >= qint64(a.minimoNetas) * r.milisegundos;
    // With the numbers above: 2900 × 60000 = 174000000 ≥ 250 × 600000 = 150000000 is fast enough,
    // and 20 × 10000 = 200000 ≤ 300 × 3000 = 900000 is within the error limit, so the exam passes.
    const bool limpio = r.brutas == 0 || r.errores * 10'000 <= centesimas(a.maximoErrores) * r.brutas;
    // With 0 ms, rapido is false, so an exam ended before any key always fails, even with no
    // errors.
    r.apto = rapido && limpio;
    return r;
}

TextosResultado textosResultado(const ResultadoExamen &r, const QLocale &locale)
{
    return {formatoEntero(r.brutas, locale),
            formatoEntero(r.errores, locale),
            formatoEntero(r.penalizacion, locale),
            formatoEntero(r.netas, locale),
            formatoDecimal(r.netasPorMinuto, locale),
            formatoDecimal(r.porcentajeErrores, locale),
            r.apto ? QStringLiteral("APTO") : QStringLiteral("NO APTO")};
}

Reloj relojMonotonico()
{
    return [] {
        using namespace std::chrono;
        // steady_clock is monotonic, so changes to the wall clock during an exam do not change its
        // measured length.
        return qint64(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
    };
}

Examen::Examen(Reloj reloj)
    : m_reloj(std::move(reloj))
{
    // nuevo() sets every state field, so a newly built exam starts out preparing.
    nuevo();
}

void Examen::setMayusculas(bool activo)
{
    m_practica.Mayusculas = activo ? 1 : 0;
}

qint64 Examen::duracionMs() const
{
    AjustesExamen a = ajustes;
    a.limita();
    // For example, 10 minutes gives 600000 ms, and a stored 0 is first raised to 1 minute, giving
    // 60000 ms.
    return a.minutos * kMsMinuto;
}

void Examen::termina(FinExamen fin, qint64 ahora)
{
    // Ending before the first key sets the start equal to the end, so milisegundos() gives 0 and
    // nothing counts as time.
    if (m_estado == EstadoExamen::Preparando) {
        m_inicio = ahora;
        m_duracion = duracionMs();
    }
    m_estado = EstadoExamen::Terminado;
    m_fin = fin;
    m_final = ahora;
}

bool Examen::compruebaTiempo(qint64 ahora)
{
    if (m_estado == EstadoExamen::EnCurso && ahora - m_inicio >= m_duracion)
        termina(FinExamen::Tiempo, m_inicio + m_duracion);
    return m_estado == EstadoExamen::Terminado;
}

void Examen::pulsacion(char32_t caracter)
{
    const qint64 ahora = m_reloj();
    // A key that arrives after the time is up ends the exam here and is not counted.
    if (compruebaTiempo(ahora))
        return;
    const qint32 antes = m_practica.TotalPulsaciones;
    m_practica.pulsacionUnicode(caracter);
    // Compares the total before and after, so a key that adds no presses, such as Backspace, does
    // not start the clock.
    if (m_estado == EstadoExamen::Preparando && m_practica.TotalPulsaciones != antes) {
        m_estado = EstadoExamen::EnCurso;
        m_inicio = ahora;
        m_duracion = duracionMs();
    }
    if (m_estado == EstadoExamen::EnCurso) {
        // Gives the key timings the same Caps Lock state that the practice just used for this key.
        m_teclas.setMayusculas(m_practica.Mayusculas != 0);
        m_teclas.libre(caracter, ahora);
    }
}

void Examen::modificador(teclado::Tecla tecla)
{
    // Modifiers are still taken while preparing, but none are taken once the exam has ended.
    if (m_estado != EstadoExamen::Terminado)
        m_teclas.modificador(tecla, m_reloj());
}

bool Examen::tic()
{
    compruebaTiempo(m_reloj());
    // Returns true only when the time ended the exam, and only once: an exam ended by "Terminar"
    // never signals the alarm.
    if (m_fin != FinExamen::Tiempo || m_avisado)
        return false;
    m_avisado = true;
    return true;
}

void Examen::terminar()
{
    const qint64 ahora = m_reloj();
    // If the time had already run out, the end stays FinExamen::Tiempo with the end time capped at
    // the length.
    if (!compruebaTiempo(ahora))
        termina(FinExamen::Terminar, ahora);
}

void Examen::nuevo()
{
    // Caps Lock is a physical key state, so it is carried over the reset instead of being cleared.
    const qint32 mayusculas = m_practica.Mayusculas;
    m_practica = Practica();
    m_practica.valoresIniciales();
    m_practica.Mayusculas = mayusculas;
    m_estado = EstadoExamen::Preparando;
    m_fin = FinExamen::Ninguno;
    m_inicio = m_duracion = m_final = 0;
    m_avisado = false;
    m_teclas = RecuentoTeclas();
}

QString Examen::textoBrutas() const
{
    return formatoEntero(brutas(), locale);
}

qint64 Examen::milisegundos() const
{
    switch (m_estado) {
    case EstadoExamen::Preparando:
        return 0;
    case EstadoExamen::EnCurso:
        // Clamped so that a clock read past the length, before a tick has ended the exam, still
        // reports at most the full length.
        return std::clamp<qint64>(m_reloj() - m_inicio, 0, m_duracion);
    case EstadoExamen::Terminado:
        break;
    }
    return m_final - m_inicio;
}

qint64 Examen::restanteMs() const
{
    if (m_estado == EstadoExamen::Preparando)
        return duracionMs();
    return m_duracion - milisegundos();
}

QString Examen::textoRestante() const
{
    // Rounds up to whole seconds: 599001 ms gives 600 s, shown as 10:00; 1 ms gives 1 s, shown as
    // 00:01; only 0 shows as 00:00.
    const qint64 segundos = (restanteMs() + 999) / 1000;
    return dosDigitos(segundos / 60) + QLatin1Char(':') + dosDigitos(segundos % 60);
}

Examen::Calificacion Examen::califica(QStringView modelo, QStringView escrito) const
{
    Calificacion c{corrige(modelo, escrito), {}, {}};
    // The gross presses come from the practice counts and the errors from the marking, so the
    // penalty applies to errors the marking found.
    c.resultado = calculaResultado(brutas(), c.correccion.errores, milisegundos(), ajustes);
    c.teclas = estadisticasDeCorreccion(c.correccion, modelo, escrito);
    c.teclas += m_teclas.estadisticas();
    return c;
}

} // namespace practica
