// The blinking label: its period setter, the tick, blinking inside a hidden panel, and
// what a blink repaints.
#include "controls/Blinklbl.h"

#include <QLocale>
#include <QTimer>
#include <QtTest>

class TstBlinkLbl : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::Spanish, QLocale::Spain)); }

    void construido()
    {
        TBlinkLabel l;
        QCOMPARE(l.velocidad(), 400);
        QVERIFY(l.BlinkTimer()->isActive());
        QCOMPARE(l.BlinkTimer()->interval(), 400);
    }

    // From a label that was made visible or hidden, set the period once.
    void velocidad_data()
    {
        QTest::addColumn<bool>("oculta");
        QTest::addColumn<int>("antes"); // a period set first; 400 leaves the constructed one
        QTest::addColumn<int>("valor");
        QTest::addColumn<int>("leida");
        QTest::addColumn<bool>("activo");
        QTest::addColumn<bool>("visible");

        QTest::newRow("same 400 touches nothing") << true << 400 << 400 << 400 << true << false;
        QTest::newRow("same 600 touches nothing") << true << 600 << 600 << 600 << true << false;
        QTest::newRow("hidden, then 600 (form order)") << true << 400 << 600 << 600 << true << true;
        QTest::newRow("0 stops, visible") << true << 400 << 0 << 0 << false << true;
        QTest::newRow("negative is 0") << true << 400 << -50 << 0 << false << true;
        QTest::newRow("negative after 0 is a change") << true << 0 << -1 << 0 << false << true;
        QTest::newRow("resumes after 0") << true << 0 << 250 << 250 << true << true;
    }
    void velocidad()
    {
        QFETCH(bool, oculta);
        QFETCH(int, antes);
        QFETCH(int, valor);
        QFETCH(int, leida);
        QFETCH(bool, activo);
        QFETCH(bool, visible);
        QWidget panel;
        auto *l = new TBlinkLabel(&panel);
        l->setVelocidad(antes);
        l->setVisible(!oculta);
        l->setProperty("Velocidad", valor);
        QCOMPARE(l->velocidad(), leida);
        QCOMPARE(l->BlinkTimer()->isActive(), activo);
        if (activo)
            QCOMPARE(l->BlinkTimer()->interval(), leida);
        QCOMPARE(!l->isHidden(), visible);
    }

    // Each tick flips the label's own visibility, also inside a hidden panel; a stopped
    // label ignores a stray tick.
    void tics()
    {
        QWidget panel;
        auto *l = new TBlinkLabel(&panel);
        l->setVelocidad(600);
        QVERIFY(!panel.isVisible());
        QList<bool> fases;
        for (int i = 0; i < 3; ++i) {
            l->BlinkTick();
            fases << !l->isHidden();
        }
        QCOMPARE(fases, (QList<bool>{false, true, false}));
        panel.show();
        QVERIFY(!l->isVisible()); // shown in whichever phase it had reached
        l->BlinkTick();
        QVERIFY(l->isVisible());
        l->setVelocidad(0);
        l->BlinkTick();
        QVERIFY(l->isVisible());
    }

    // A blink repaints only the area of the label, on the panel beneath it as well, since
    // the label is transparent.
    void parpadeoRepintaSoloSuSitio()
    {
        struct Contador : QObject {
            QRegion pintado;
            bool eventFilter(QObject *, QEvent *e) override
            {
                if (e->type() == QEvent::Paint)
                    pintado += static_cast<QPaintEvent *>(e)->region();
                return false;
            }
        } enPanel;
        QWidget panel;
        panel.resize(200, 100);
        auto *l = new TBlinkLabel(&panel);
        l->setText(QStringLiteral("Pausa"));
        l->setGeometry(41, 5, 64, 23);
        l->setVelocidad(0);
        panel.show();
        QVERIFY(QTest::qWaitForWindowExposed(&panel));
        QCoreApplication::processEvents();
        panel.installEventFilter(&enPanel);
        l->setVelocidad(600);
        l->BlinkTick();
        QTRY_VERIFY(!enPanel.pintado.isEmpty());
        QCoreApplication::processEvents();
        QVERIFY(QRegion(l->geometry()).contains(enPanel.pintado.boundingRect()));
    }
};

QTEST_MAIN(TstBlinkLbl)
#include "tst_blinklbl.moc"
