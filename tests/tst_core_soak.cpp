// Two days of practice, tick by tick, through the engine: bursts of typing with Caps Lock on
// and off, idle spells with the clock running, pauses, resets, timed practices of random
// lengths chosen as the time dialog sets them on accept and ended through the end-of-time
// call, and a practice that runs past the day wrap. After every tick the practice must
// still add up: the history, the best and worst minute, the average, the clock and the
// countdown.
#include "practica/Practica.h"
#include "practica/Textos.h"

#include <QRandomGenerator>
#include <QTest>

#include <algorithm>

using namespace practica;
using namespace Qt::StringLiterals;

namespace {

constexpr int kTics = 48 * 3600;
constexpr int kDia = 24 * 3600;

// What the practice must show, worked out from what the test did to it.
struct Esperado {
    qint64 ticsEnMarcha = 0;    // running ticks since the last reset
    qint64 ticsCuentaAtras = 0; // running ticks since the countdown was last armed
    QList<qint32> minutosCerrados;
    qint32 mayor = 0;           // highest closed minute, from 0
    qint32 menor = 9999;        // lowest closed minute, from 9999
    long double media = 0;
    int vueltasDelDia = 0;
    int finesDeTiempo = 0;
};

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

    // the time dialog on accept: the practice is paused before the dialog opens
    const auto eligeTiempo = [&](int minutos) {
        p.pausa();
        p.IndiceTiempo = minutos;
        p.MinutosRestantes = minutos;
        p.SegundosRestantes = 0;
        p.vista.PRestaSegundos = u"00"_s;
        p.muestraRestaMinutos(); // the main window, once the dialog has closed
        e.ticsCuentaAtras = 0;
    };

    for (int tic = 0; tic < kTics; ++tic) {
        if (restan-- <= 0) {
            const int r = int(azar.bounded(100));
            // one practice runs unbroken through the first day and past its wrap
            if (tic > kDia + 6 * 3600 && r < 2) {
                p.borraTodo();
                e.ticsEnMarcha = e.ticsCuentaAtras = 0;
                e.minutosCerrados.clear();
                e.mayor = 0;
                e.menor = 9999;
                e.media = 0;
            } else if (r < 6) {
                eligeTiempo(azar.bounded(4) ? int(azar.bounded(1, 60)) : 0);
            }
            const int a = int(azar.bounded(10));
            actividad = a < 6 ? Escribe : a < 9 ? Quieto : EnPausa;
            restan = int(azar.bounded(1, actividad == Escribe ? 900 : 200));
            if (actividad == EnPausa)
                p.pausa();
        }
        if (actividad == Escribe) {
            // a few keys a second, Caps Lock changing now and then
            if (azar.bounded(50) == 0)
                p.Mayusculas = 1 - p.Mayusculas;
            for (int n = int(azar.bounded(9)); n > 0; --n)
                p.pulsacionUnicode(teclas.at(azar.bounded(int(teclas.size()))).unicode());
        }

        const bool enMarcha = p.enMarcha();
        const qint32 enEsteMinuto = p.PulsacionesMinuto;
        const qint32 total = p.TotalPulsaciones;
        const int horasAntes = p.Horas;
        bool fin = false;
        p.tic([&] {
            fin = true;
            // the notice opens on a paused practice whose countdown reads 00 00
            QVERIFY(!p.enMarcha());
            QCOMPARE(p.vista.PRestaSegundos, u"00"_s);
            // closed at once, as a user who dismisses it without a look
            p.finAvisoTiempo();
        });
        if (QTest::currentTestFailed())
            return;
        if (enMarcha) {
            ++e.ticsEnMarcha;
            if (p.IndiceTiempo > 0)
                ++e.ticsCuentaAtras;
            if (e.ticsEnMarcha % 60 == 0) {
                e.minutosCerrados.append(enEsteMinuto);
                e.mayor = std::max(e.mayor, enEsteMinuto);
                e.menor = std::min(e.menor, enEsteMinuto);
                e.media = redondea15(static_cast<long double>(total) / e.minutosCerrados.size());
            }
        }
        if (horasAntes == 23 && p.Horas == 0)
            ++e.vueltasDelDia;

        // one history line per closed minute, the last one with that minute's count
        const auto &historico = p.vista.CHistorico;
        QCOMPARE(historico.size(), e.minutosCerrados.size());
        if (!historico.isEmpty()) {
            const QString cuenta = formatoEntero(e.minutosCerrados.last(), p.locale);
            QVERIFY2(historico.last().endsWith(u' ' + cuenta + u" Pulsa."_s), qPrintable(historico.last()));
        }
        // best and worst: the highest and lowest closed minute, from 0 and 9999
        QCOMPARE(p.MejorMinuto, e.mayor);
        QCOMPARE(p.PeorMinuto, e.menor);
        // the average of the closed minutes, as it was when the last of them closed
        QCOMPARE(p.Media, e.media);
        // the clock: running time since the reset, starting over each day
        QCOMPARE(qint64(p.Horas) * 3600 + p.Minutos * 60 + p.Segundos, e.ticsEnMarcha % kDia);
        QCOMPARE(p.vista.LPHor + p.vista.LPMin + p.vista.LPseg,
                 dosDigitos(p.Horas) + dosDigitos(p.Minutos) + dosDigitos(p.Segundos));
        // the countdown: never below 00 00, ending after exactly N·60 running ticks
        QVERIFY(p.MinutosRestantes >= 0 && p.SegundosRestantes >= 0 && p.SegundosRestantes <= 59);
        if (p.IndiceTiempo > 0) {
            const qint64 largo = qint64(p.IndiceTiempo) * 60;
            if (fin) {
                ++e.finesDeTiempo;
                QCOMPARE(e.ticsCuentaAtras, largo);
                e.ticsCuentaAtras = 0;
                QVERIFY(p.vista.BTiempo);
            }
            QCOMPARE(qint64(p.MinutosRestantes) * 60 + p.SegundosRestantes, largo - e.ticsCuentaAtras);
            QCOMPARE(p.vista.PRestaMinutos + p.vista.PRestaSegundos,
                     dosDigitos(p.MinutosRestantes) + dosDigitos(p.SegundosRestantes));
        } else {
            QVERIFY(!fin);
        }
        if (QTest::currentTestFailed()) {
            qWarning("tick %d", tic);
            return;
        }
    }
    // the two days held what they were meant to
    QVERIFY(e.vueltasDelDia >= 1);
    QVERIFY(e.finesDeTiempo >= 10);
}

QTEST_GUILESS_MAIN(TstSoak)
#include "tst_core_soak.moc"
