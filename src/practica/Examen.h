#pragma once
// An exam: a model text copied against the clock, scored the way Spanish typing exams score
// it. Key presses are counted by the same practice engine as the main window's, so that
// an exam's gross presses are what the main window would count for the same keys.
#include "practica/Correccion.h"
#include "practica/EstadisticasTeclas.h"
#include "practica/Practica.h"

#include <QLocale>
#include <QString>
#include <QStringView>

#include <functional>

class QSettings;

namespace practica {

// The exam's settings, as the user sets them before the start.
struct AjustesExamen {
    static constexpr int kMinutosMin = 1, kMinutosMax = 59;
    static constexpr int kPenalizacionMax = 50;
    static constexpr int kMinimoMax = 9999;
    static constexpr double kMaximoErroresMax = 100.0;
    static constexpr int kAlarmaMax = 13;     // the items of sonido::itemsAlarma()

    int minutos = 10;             // length
    int penalizacion = 5;         // key presses each error costs
    int minimoNetas = 250;        // least net presses per minute to pass
    double maximoErrores = 3.0;   // most errors to pass, in % of the gross presses
    int alarma = 0;               // alarm tune at the end: 0 "Sin Alarma", 1..13

    // Each value brought into its range; the maximum of errors to two decimals, as it is
    // shown. A maximum that is no number goes back to its default.
    void limita();

    friend bool operator==(const AjustesExamen &, const AjustesExamen &) = default;
};

// The settings kept in group "examen" of the program's settings; what is missing or out
// of range reads as its default or its nearest bound.
AjustesExamen cargaAjustesExamen(QSettings &settings);
void guardaAjustesExamen(QSettings &settings, const AjustesExamen &ajustes);

struct ResultadoExamen {
    qint64 brutas = 0;
    qint64 errores = 0;
    qint64 penalizacion = 0;        // errores × penalty per error
    qint64 netas = 0;               // brutas − penalizacion, never below 0
    qint64 milisegundos = 0;        // the exam's length as the score counts it
    long double netasPorMinuto = 0; // 0 when no time was counted
    long double porcentajeErrores = 0; // 100 × errores / brutas; 0 with no presses
    // Net per minute at least the minimum and errors at most the maximum, both on the exact
    // values. An exam in which no time was counted (ended before any key) does not pass.
    bool apto = false;
};

// The results of an exam from its counts, `milisegundos` being the time it lasted.
ResultadoExamen calculaResultado(qint64 brutas, qint64 errores, qint64 milisegundos,
                                 const AjustesExamen &ajustes);

// The texts of the result displays, one member per display, named after its caption:
// counts "#,##0", per minute and percent "#,##0.00", with the locale's separators.
struct TextosResultado {
    QString brutas;             // "Pulsaciones brutas"
    QString errores;            // "Errores"
    QString penalizacion;       // "Penalización"
    QString netas;              // "Pulsaciones netas"
    QString netasPorMinuto;     // "Netas por minuto"
    QString porcentajeErrores;  // "Porcentaje de errores"
    QString resultado;          // "Resultado": "APTO" or "NO APTO"
};

TextosResultado textosResultado(const ResultadoExamen &r, const QLocale &locale);

enum class EstadoExamen : quint8 {
    Preparando,   // settings and model can change; no key counted yet
    EnCurso,      // from the first counted key: the clock runs
    Terminado,    // time up or "Terminar": keys count nothing more
};

enum class FinExamen : quint8 { Ninguno, Tiempo, Terminar };

// Milliseconds from a fixed, steady origin.
using Reloj = std::function<qint64()>;

// The system's monotonic clock.
Reloj relojMonotonico();

// One exam from its start to its results. The window hands it each character that reaches
// the exam box and ticks it from its timer; the engine keeps no timer of its own and reads
// the time from the clock it is given, so that tests drive the time.
class Examen {
public:
    explicit Examen(Reloj reloj = relojMonotonico());

    // Read while preparing; the length is taken when the exam starts.
    AjustesExamen ajustes;
    QLocale locale;

    EstadoExamen estado() const { return m_estado; }
    FinExamen fin() const { return m_fin; }

    // Caps Lock as the window reads it before each key, which is how the main window
    // feeds its practice.
    void setMayusculas(bool activo);

    // One character that reached the exam box, counted as the main window counts it. The
    // first one that adds key presses starts the exam (a Backspace adds none). Once the time
    // is up, the key ends the exam and counts nothing, even if no tick has yet said so.
    void pulsacion(char32_t caracter);
    // A Shift or AltGr went down (which one, as the key event tells): for the times per key.
    void modificador(teclado::Tecla tecla);

    // The window's timer tick. True once, on the tick at or after which the time is found
    // up (by this tick or by a key before it): the moment to play the alarm and show the
    // results.
    bool tic();

    // "Terminar": ends the exam now, also before any key (then nothing was counted).
    // Past the time, it is the time that ended it.
    void terminar();

    // "Nuevo examen": back to preparing, with the same settings and nothing counted.
    void nuevo();

    qint32 brutas() const { return m_practica.TotalPulsaciones; }

    // The practice that keeps the exam's counts, for the typing box that feeds it: the box
    // keeps its character count and lock keys there, and reads the Enter, Tab and
    // Backspace counts from it. Characters must still come in through pulsacion(), which
    // runs the exam's clock. The same object for the exam's whole life.
    Practica &practica() { return m_practica; }
    const Practica &practica() const { return m_practica; }
    QString textoBrutas() const;

    // Time left: the whole length while preparing, what was left at the end once ended.
    qint64 restanteMs() const;
    // The same as "MM:SS", a started second shown whole, so that the display reads the
    // full length at the start and 00:00 only when the time is up.
    QString textoRestante() const;

    // Time the exam has lasted: from the first key to now or to its end; the whole length
    // when the time ran out.
    qint64 milisegundos() const;

    // After the end: the typed text marked against the model, and the results.
    struct Calificacion {
        Correccion correccion;
        ResultadoExamen resultado;
        // The presses and errors per key of the marking, with the times the box measured.
        EstadisticasTeclas teclas;
    };
    Calificacion califica(QStringView modelo, QStringView escrito) const;

private:
    qint64 duracionMs() const;
    // Ends the exam by time when its time is up; true when it has ended.
    bool compruebaTiempo(qint64 ahora);
    void termina(FinExamen fin, qint64 ahora);

    Reloj m_reloj;
    Practica m_practica;
    RecuentoTeclas m_teclas;   // times only: what was due at each key is the marking's to say
    EstadoExamen m_estado = EstadoExamen::Preparando;
    FinExamen m_fin = FinExamen::Ninguno;
    qint64 m_inicio = 0;
    qint64 m_duracion = 0;   // fixed at the start
    qint64 m_final = 0;      // clock at the end
    bool m_avisado = false;
};

} // namespace practica
