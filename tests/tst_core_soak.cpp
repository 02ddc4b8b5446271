// Two days of practice through the engine on a monotonic clock: ticks a second apart with a
// timer's jitter, now and then a tick out of step, and stalls of the window (seconds, about
// a minute, up to two hours) whose ticks were dropped; bursts of typing with Caps Lock on
// and off, idle spells with the clock running, pauses (some handled only at the end of a
// stall), resets, timed practices of random lengths chosen as the time dialog sets them on
// accept and ended through the end-of-time call, and a practice that runs past the day
// wrap. After every tick and pause the practice must still add up: one history line per
// closed minute with its count, the best and worst minute, the average, the clock within a
// second of the running time, and the countdown, which ends after exactly N·60 running
// seconds.
#include "practica/Practica.h"
#include "practica/Textos.h"

#include <QRandomGenerator>
#include <QTest>

#include <algorithm>
#include <chrono>
#include <optional>

using namespace practica;
using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace {

constexpr Instante kDosDias = 48h;
constexpr Instante kDia = 24h;
constexpr qint64 kSegundosDia = 24 * 3600;

// What the practice must show, worked out from what the test did to it and from the
// seconds its clock counted.
struct Esperado {
    qint64 segundos = 0;        // running seconds counted since the last reset
    qint64 cuentaAtras = 0;     // running seconds counted since the countdown was last armed
    QList<qint32> minutosCerrados;
    qint32 mayor = 0;           // highest closed minute, from 0
    qint32 menor = 9999;        // lowest closed minute, from 9999
    long double media = 0;
    // the run in progress: when its first tick came, and the seconds counted since
    std::optional<Instante> inicioCorrida;
    qint64 segundosCorrida = 0;
    std::optional<Instante> ultimoTic;
    qint64 contadoAlCompas = -1; // what the last tick counted, if it came on the beat
    int vueltasDelDia = 0;
    int finesDeTiempo = 0;
    int paradas = 0;            // stalls of a minute or more met while running
};

qint64 segundosDelReloj(const Practica &p)
{
    return qint64(p.Horas) * 3600 + p.Minutos * 60 + p.Segundos;
}

// How long until the next tick: a tick a second later, give or take a timer's jitter, or
// a stall, or a tick out of step.
Instante hueco(QRandomGenerator &azar)
{
    const int r = int(azar.bounded(100000));
    if (r < 4)
        return Instante(azar.bounded(5 * 60 * 1000, 2 * 3600 * 1000 + 1));
    if (r < 100)
        return Instante(azar.bounded(55 * 1000, 70 * 1000));
    if (r < 500)
        return Instante(azar.bounded(1100, 5000));
    if (r < 600)
        return Instante(azar.bounded(100, 1900));
    return Instante(1000 + azar.bounded(-40, 41));
}

} // namespace

class TstSoak : public QObject {
    Q_OBJECT
private slots:
    void dosDiasDePractica();
};

void TstSoak::dosDiasDePractica()
{
    Practica p;
    p.locale = QLocale(QLocale::Spanish, QLocale::Spain);
    p.valoresIniciales();
    Esperado e;
    QRandomGenerator azar(48);
    const QString teclas = u"abcñ ,.ÁéüÜ€@?\t\r\bXYZ1"_s;

    enum Actividad { Escribe, Quieto, EnPausa };
    Actividad actividad = Escribe;
    int restan = 0; // ticks left of the current activity

    // the end-of-time call: where the clock and the countdown stood when it came
    bool fin = false;
    qint64 relojAlFin = 0;
    const auto finDeTiempo = [&] {
        fin = true;
        relojAlFin = segundosDelReloj(p);
        // the notice opens on a paused practice whose countdown reads 00 00
        QVERIFY(!p.enMarcha());
        QCOMPARE(p.vista.PRestaMinutos + p.vista.PRestaSegundos, u"0000"_s);
        // closed at once, as by a user who dismisses it without a look
        p.finAvisoTiempo();
    };

    // One tick or pause at `ahora`, and every check after it.
    const auto comprueba = [&](Instante ahora, bool esTic) {
        const bool enMarcha = p.enMarcha();
        const qint32 enEsteMinuto = p.PulsacionesMinuto;
        const qint32 total = p.TotalPulsaciones;
        const qint64 relojAntes = segundosDelReloj(p);
        const int lineasAntes = int(p.vista.CHistorico.size());
        fin = false;
        if (esTic)
            p.tic(ahora, finDeTiempo);
        else
            p.pausa(ahora, finDeTiempo);
        if (QTest::currentTestFailed())
            return;

        // stalls are kept under a day, so the clock's move says what was counted
        const qint64 contados = (segundosDelReloj(p) - relojAntes + kSegundosDia) % kSegundosDia;
        if (!enMarcha)
            QCOMPARE(contados, 0);
        // jitter never makes one tick on the beat count 0 and the next 2, nor 2 and 0
        const bool alCompas = esTic && e.ultimoTic && qAbs((ahora - *e.ultimoTic).count() - 1000) <= 40;
        if (alCompas && e.inicioCorrida && !fin) {
            QVERIFY2(qAbs(contados - e.contadoAlCompas) < 2 || e.contadoAlCompas < 0,
                     qPrintable(u"%1 then %2"_s.arg(e.contadoAlCompas).arg(contados)));
            e.contadoAlCompas = contados;
        } else if (esTic) {
            e.contadoAlCompas = -1;
        }
        if (esTic)
            e.ultimoTic = ahora;
        if (fin)
            QCOMPARE(segundosDelReloj(p), relojAlFin); // nothing counted past the end
        if (esTic && enMarcha && !e.inicioCorrida) {
            // the first tick of a run counts one second, however soon it comes
            QCOMPARE(contados, 1);
            e.inicioCorrida = ahora;
        } else if (e.inicioCorrida) {
            e.segundosCorrida += contados;
            // within a second of the time the run has taken since its first tick
            if (!fin)
                QVERIFY2(qAbs(e.segundosCorrida * 1000 - (ahora - *e.inicioCorrida).count()) < 1000,
                         qPrintable(u"counted %1 s in %2 ms"_s.arg(e.segundosCorrida).arg(
                             (ahora - *e.inicioCorrida).count())));
        }
        if (!p.enMarcha()) {
            e.inicioCorrida.reset();
            e.segundosCorrida = 0;
            e.contadoAlCompas = -1;
        }
        if (enMarcha && esTic && contados >= 60)
            ++e.paradas;

        // one history line per closed minute: the first closed here holds the keys typed
        // before it, any later one none
        const qint64 cerrados = (e.segundos + contados) / 60 - e.segundos / 60;
        e.vueltasDelDia += int((e.segundos + contados) / kSegundosDia - e.segundos / kSegundosDia);
        e.segundos += contados;
        for (qint64 i = 0; i < cerrados; ++i) {
            const qint32 cuenta = i == 0 ? enEsteMinuto : 0;
            e.minutosCerrados.append(cuenta);
            e.mayor = std::max(e.mayor, cuenta);
            e.menor = std::min(e.menor, cuenta);
        }
        if (cerrados > 0)
            e.media = redondea15(static_cast<long double>(total) / e.minutosCerrados.size());
        const auto &historico = p.vista.CHistorico;
        QCOMPARE(historico.size() - lineasAntes, cerrados);
        QCOMPARE(historico.size(), e.minutosCerrados.size());
        for (qsizetype i = lineasAntes; i < historico.size(); ++i) {
            const QString cuenta = formatoEntero(e.minutosCerrados.at(i), p.locale);
            QVERIFY2(historico.at(i).endsWith(u' ' + cuenta + u" Pulsa."_s), qPrintable(historico.at(i)));
        }
        // best and worst: the highest and lowest closed minute, from 0 and 9999
        QCOMPARE(p.MejorMinuto, e.mayor);
        QCOMPARE(p.PeorMinuto, e.menor);
        // the average of the closed minutes, as it was when the last of them closed
        QCOMPARE(p.Media, e.media);
        // the clock: running time since the reset, starting over each day
        QCOMPARE(segundosDelReloj(p), e.segundos % kSegundosDia);
        QCOMPARE(p.vista.LPHor + p.vista.LPMin + p.vista.LPseg,
                 dosDigitos(p.Horas) + dosDigitos(p.Minutos) + dosDigitos(p.Segundos));
        // the countdown: never below 00 00, ending after exactly N·60 running seconds
        QVERIFY(p.MinutosRestantes >= 0 && p.SegundosRestantes >= 0 && p.SegundosRestantes <= 59);
        if (p.IndiceTiempo > 0) {
            const qint64 largo = qint64(p.IndiceTiempo) * 60;
            e.cuentaAtras += contados;
            if (fin) {
                ++e.finesDeTiempo;
                QCOMPARE(e.cuentaAtras, largo);
                e.cuentaAtras = 0;
                QVERIFY(p.vista.BTiempo);
            }
            QCOMPARE(qint64(p.MinutosRestantes) * 60 + p.SegundosRestantes, largo - e.cuentaAtras);
            QCOMPARE(p.vista.PRestaMinutos + p.vista.PRestaSegundos,
                     dosDigitos(p.MinutosRestantes) + dosDigitos(p.SegundosRestantes));
        } else {
            QVERIFY(!fin);
        }
    };
    // The same, false once a check failed.
    const auto suceso = [&](Instante ahora, bool esTic) {
        comprueba(ahora, esTic);
        if (!QTest::currentTestFailed())
            return true;
        qWarning("at %lld ms, a %s", qlonglong(ahora.count()), esTic ? "tick" : "pause");
        return false;
    };

    // the time dialog on accept: the practice is paused before the dialog opens
    const auto eligeTiempo = [&](Instante ahora, int minutos) {
        if (!suceso(ahora, false))
            return false;
        p.IndiceTiempo = minutos;
        p.MinutosRestantes = minutos;
        p.SegundosRestantes = 0;
        p.vista.PRestaSegundos = u"00"_s;
        p.muestraRestaMinutos(); // the main window, once the dialog has closed
        e.cuentaAtras = 0;
        return true;
    };

    Instante ahora{0};
    while (ahora < kDosDias) {
        const Instante antes = ahora;
        ahora += hueco(azar);
        // a command clicked now is handled somewhere between the last tick and the next:
        // at the end of a stall, if one came
        const Instante clic = antes + Instante(azar.bounded(qint64(1), qint64((ahora - antes).count()) + 1));
        if (restan-- <= 0) {
            const int r = int(azar.bounded(100));
            // one practice runs unbroken through the first day and past its wrap
            if (ahora > kDia + 6h && r < 2) {
                p.borraTodo();
                e.segundos = e.cuentaAtras = 0;
                e.inicioCorrida.reset();
                e.segundosCorrida = 0;
                e.minutosCerrados.clear();
                e.mayor = 0;
                e.menor = 9999;
                e.media = 0;
            } else if (r < 6) {
                if (!eligeTiempo(clic, azar.bounded(4) ? int(azar.bounded(1, 60)) : 0))
                    return;
            }
            const int a = int(azar.bounded(10));
            actividad = a < 6 ? Escribe : a < 9 ? Quieto : EnPausa;
            restan = int(azar.bounded(1, actividad == Escribe ? 900 : 200));
            if (actividad == EnPausa && !suceso(clic, false))
                return;
        }
        if (actividad == Escribe) {
            // a few keys a second, Caps Lock changing now and then
            if (azar.bounded(50) == 0)
                p.Mayusculas = 1 - p.Mayusculas;
            for (int n = int(azar.bounded(9)); n > 0; --n)
                p.pulsacionUnicode(teclas.at(azar.bounded(int(teclas.size()))).unicode());
        }
        if (!suceso(ahora, true))
            return;
    }
    // the two days held what they were meant to
    QVERIFY(e.vueltasDelDia >= 1);
    QVERIFY(e.finesDeTiempo >= 10);
    QVERIFY(e.paradas >= 20);
}

QTEST_GUILESS_MAIN(TstSoak)
#include "tst_core_soak.moc"
