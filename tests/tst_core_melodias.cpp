// The alarm list against the tunes: its items, and that each item names the tune it
// plays. The names come from the tunes' own enumeration, so a list that mapped by
// position, or a tune moved in the enumeration, shows up here.
#include "practica/Melodias.h"

#include <QMetaEnum>
#include <QSet>
#include <QTest>

using namespace sonido;

class TstMelodias : public QObject {
    Q_OBJECT
private slots:
    void items();
    void alarmaPorNombre();
    void fueraDeLista();
};

void TstMelodias::items()
{
    const QStringList items = itemsAlarma();
    QCOMPARE(items.size(), 14);
    QCOMPARE(items.first(), QStringLiteral("Sin Alarma"));
    // alphabetical, as the user reads them ("Official" before "OK")
    QStringList orden = items.mid(1);
    std::sort(orden.begin(), orden.end(),
              [](const QString &a, const QString &b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
    QCOMPARE(items.mid(1), orden);
    QCOMPARE(items.at(12), QStringLiteral("Whisle"));
}

void TstMelodias::alarmaPorNombre()
{
    const QMetaEnum tunes = QMetaEnum::fromType<TPresetSound>();
    const QStringList items = itemsAlarma();
    QSet<int> usados;
    for (int i = 1; i < items.size(); ++i) {
        bool ok = false;
        const int porNombre = tunes.keyToValue(("ps" + items.at(i)).toLatin1(), &ok);
        QVERIFY2(ok, qPrintable(items.at(i)));
        QCOMPARE(int(sonidoDeAlarma(i).value_or(TPresetSound(99))), porNombre);
        usados << porNombre;
    }
    QCOMPARE(usados.size(), 13);
    // the two orders differ: position would give the wrong tune
    QCOMPARE(sonidoDeAlarma(1), std::optional(psCall));
    QCOMPARE(int(psCall), 5);
}

void TstMelodias::fueraDeLista()
{
    QVERIFY(!sonidoDeAlarma(0));
    QVERIFY(!sonidoDeAlarma(14));
    QVERIFY(!sonidoDeAlarma(-1));
    QVERIFY(notas(13).empty());
    QVERIFY(notas(255).empty());
    QVERIFY(notas(-1).empty());
}

QTEST_GUILESS_MAIN(TstMelodias)
#include "tst_core_melodias.moc"
