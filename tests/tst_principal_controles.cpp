// The main window's lamps and pause label, and the lock keys read through a test double:
// fields and lamps in step, "unknown" leaving both alone, and Caps Lock read before the
// character it applies to is counted.
#include "forms/Principal.h"
#include "ui_Principal.h"

#include "bloqueos_prueba.h"

#include <QApplication>
#include <QInputMethodEvent>
#include <QLocale>
#include <QTimer>
#include <QtTest>

using plataforma::Bloqueo;

Q_DECLARE_METATYPE(plataforma::Bloqueo)

namespace {

struct Ventana {
    std::shared_ptr<BloqueosDePrueba> doble = std::make_shared<BloqueosDePrueba>();
    std::unique_ptr<TFormContaPul> w;

    Ventana()
    {
        TFormContaPul::Entorno e;
        e.bloqueos = doble;
        w = std::make_unique<TFormContaPul>(e);
        w->practica.locale = QLocale(QLocale::Spanish, QLocale::Spain);
    }
    ThhALed *may() const { return w->ui->LedMay; }
    ThhALed *num() const { return w->ui->LedNum; }
    QTextEdit *caja() const { return w->ui->REntrada_Texto; }
};

} // namespace

class TstPrincipalControles : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::Spanish, QLocale::Spain)); }

    void lamparas_data()
    {
        QTest::addColumn<QString>("nombre");
        QTest::addColumn<QPoint>("pos");
        QTest::newRow("Led1") << "Led1" << QPoint(630, 14);
        QTest::newRow("LedMay") << "LedMay" << QPoint(365, 14);
        QTest::newRow("LedNum") << "LedNum" << QPoint(467, 14);
    }
    void lamparas()
    {
        QFETCH(QString, nombre);
        QFETCH(QPoint, pos);
        Ventana v;
        auto *led = v.w->findChild<ThhALed *>(nombre);
        QVERIFY(led);
        QCOMPARE(led->geometry(), QRect(pos, QSize(16, 16)));
        QCOMPARE(led->ledStyle(), ThhALed::LEDSqSmall);
        QVERIFY(!led->bordered());
        QVERIFY(!led->blink());
        QVERIFY(!led->value());
        QVERIFY(!led->BlinkTimer());
        QCOMPARE(led->trueColor(), QColor(255, 255, 0));
        QCOMPARE(led->falseColor(), QColor(128, 128, 0));
        QCOMPARE(led->borderColor(), QColor(205, 191, 116));
    }

    // The pause label blinks from the start, also while its panel is hidden.
    void etiquetaPausa()
    {
        Ventana v;
        TBlinkLabel *l = v.w->ui->LOpcionAbierta;
        QCOMPARE(l->parentWidget(), v.w->ui->PPausa);
        QCOMPARE(l->velocidad(), 600);
        QVERIFY(l->BlinkTimer()->isActive());
        QVERIFY(v.w->ui->PPausa->isHidden());
        const bool antes = l->isHidden();
        l->BlinkTick();
        QCOMPARE(l->isHidden(), !antes);
    }

    // One reading, from given fields and lamps.
    void lectura_data()
    {
        QTest::addColumn<Bloqueo>("mayus");
        QTest::addColumn<Bloqueo>("num");
        QTest::addColumn<int>("campoMay"); // before, and lamp lit before when 1
        QTest::addColumn<int>("campoNum");
        QTest::addColumn<int>("mayDespues");
        QTest::addColumn<int>("numDespues");
        const auto on = Bloqueo::Encendido, off = Bloqueo::Apagado, nose = Bloqueo::Desconocido;
        QTest::newRow("both on") << on << on << 0 << 0 << 1 << 1;
        QTest::newRow("both off") << off << off << 1 << 1 << 0 << 0;
        QTest::newRow("unknown keeps both") << nose << nose << 1 << 0 << 1 << 0;
        QTest::newRow("caps known, num unknown") << on << nose << 0 << 1 << 1 << 1;
        QTest::newRow("caps unknown, num off") << nose << off << 1 << 1 << 1 << 0;
    }
    void lectura()
    {
        QFETCH(Bloqueo, mayus);
        QFETCH(Bloqueo, num);
        QFETCH(int, campoMay);
        QFETCH(int, campoNum);
        QFETCH(int, mayDespues);
        QFETCH(int, numDespues);
        for (const bool porTecla : {false, true}) {
            Ventana v;
            v.w->practica.Mayusculas = campoMay;
            v.w->practica.Numerico = campoNum;
            v.may()->setValue(campoMay == 1);
            v.num()->setValue(campoNum == 1);
            v.doble->mayus = mayus;
            v.doble->num = num;
            if (porTecla)
                QTest::keyClick(v.caja(), Qt::Key_Left);
            else
                v.w->FormActivate();
            QCOMPARE(v.w->practica.Mayusculas, mayDespues);
            QCOMPARE(v.w->practica.Numerico, numDespues);
            QCOMPARE(v.may()->value(), mayDespues == 1);
            QCOMPARE(v.num()->value(), numDespues == 1);
        }
    }

    // The key-down reading comes before the character is counted: A costs one press with
    // Caps Lock on, two (Shift) with it off, even when the field said otherwise.
    // A key whose event carries the lock counts with that, whatever the keyboard says by
    // the time the queued key is handled.
    void aConBloqueo_data()
    {
        QTest::addColumn<Bloqueo>("mayus");
        QTest::addColumn<Bloqueo>("delEvento");
        QTest::addColumn<int>("campoAntes");
        QTest::addColumn<int>("coste");
        const auto on = Bloqueo::Encendido, off = Bloqueo::Apagado, nose = Bloqueo::Desconocido;
        QTest::newRow("caps on") << on << nose << 0 << 1;
        QTest::newRow("caps off") << off << nose << 1 << 2;
        QTest::newRow("unknown keeps on") << nose << nose << 1 << 1;
        QTest::newRow("unknown keeps off") << nose << nose << 0 << 2;
        QTest::newRow("event on, off by now") << off << on << 0 << 1;
        QTest::newRow("event off, on by now") << on << off << 1 << 2;
        // with Num Lock in the event too, the keyboard is not asked at all
        QTest::newRow("event carries both") << nose << on << 0 << 1;
    }
    void aConBloqueo()
    {
        QFETCH(Bloqueo, mayus);
        QFETCH(Bloqueo, delEvento);
        QFETCH(int, campoAntes);
        QFETCH(int, coste);
        Ventana v;
        v.w->practica.Mayusculas = campoAntes;
        v.doble->mayus = mayus;
        v.doble->delEvento = delEvento;
        const bool ambos = QByteArray(QTest::currentDataTag()) == "event carries both";
        if (ambos)
            v.doble->numDelEvento = Bloqueo::Encendido;
        const int lecturas = v.doble->lecturas;
        QTest::keyClick(v.caja(), 'A');
        QCOMPARE(v.w->practica.TotalPulsaciones, coste);
        QCOMPARE(v.caja()->toPlainText(), QStringLiteral("A"));
        if (ambos) {
            QCOMPARE(v.doble->lecturas, lecturas);
            QCOMPARE(v.w->practica.Numerico, 1);
            QVERIFY(v.num()->value());
            QCOMPARE(v.may()->value(), delEvento == Bloqueo::Encendido);
        }
    }

    // A dead key's character comes as an input-method commit with no key event of its
    // own: the lock keys are read for it all the same, lamp included, after a reset too.
    void imeConBloqueo_data()
    {
        QTest::addColumn<Bloqueo>("mayus");
        QTest::addColumn<QString>("confirmado");
        QTest::addColumn<int>("coste");
        QTest::newRow("Á, caps on") << Bloqueo::Encendido << "Á" << 2;
        QTest::newRow("á, caps on") << Bloqueo::Encendido << "á" << 1;
        QTest::newRow("Á, caps off") << Bloqueo::Apagado << "Á" << 3;
        QTest::newRow("á, caps off") << Bloqueo::Apagado << "á" << 2;
    }
    void imeConBloqueo()
    {
        QFETCH(Bloqueo, mayus);
        QFETCH(QString, confirmado);
        QFETCH(int, coste);
        Ventana v;
        v.w->BBorraTodoClick();
        v.doble->mayus = mayus;
        QInputMethodEvent e;
        e.setCommitString(confirmado);
        QApplication::sendEvent(v.caja(), &e);
        QCOMPARE(v.caja()->toPlainText(), confirmado);
        QCOMPARE(v.w->practica.TotalPulsaciones, coste);
        QCOMPARE(v.may()->value(), mayus == Bloqueo::Encendido);
    }

    // A reset zeroes the fields but leaves the lamp lit; the next key-down puts the field
    // back before the first character is counted.
    void trasReinicio()
    {
        Ventana v;
        v.doble->mayus = Bloqueo::Encendido;
        v.w->FormActivate();
        v.w->BBorraTodoClick();
        QCOMPARE(v.w->practica.Mayusculas, 0);
        QVERIFY(v.may()->value());
        QTest::keyClick(v.caja(), 'A');
        QCOMPARE(v.w->practica.Mayusculas, 1);
        QCOMPARE(v.w->practica.TotalPulsaciones, 1);
    }

    // The lock key alone moves the lamp: read on its press, and again on its release, since
    // X11 unlocks only then; what its own event carried is from before the press. Other
    // releases read nothing.
    void teclaDeBloqueoSola()
    {
        Ventana v;
        v.doble->mayus = Bloqueo::Encendido;
        v.doble->delEvento = v.doble->numDelEvento = Bloqueo::Apagado;
        QTest::keyPress(v.caja(), Qt::Key_CapsLock);
        QVERIFY(v.may()->value());
        QTest::keyPress(v.caja(), Qt::Key_CapsLock); // the press that unlocks still reads on
        QVERIFY(v.may()->value());
        v.doble->mayus = Bloqueo::Apagado;
        QTest::keyRelease(v.caja(), Qt::Key_CapsLock);
        QVERIFY(!v.may()->value());
        QCOMPARE(v.w->practica.Mayusculas, 0);
        const int lecturas = v.doble->lecturas;
        QTest::keyRelease(v.caja(), Qt::Key_A);
        QCOMPARE(v.doble->lecturas, lecturas);
    }

    // Activating the window reads the keys, so the lamps are right before the first key.
    void alActivarse()
    {
        Ventana v;
        v.doble->mayus = Bloqueo::Encendido;
        v.doble->num = Bloqueo::Encendido;
        v.w->show();
        v.w->activateWindow();
        if (!QTest::qWaitForWindowActive(v.w.get()))
            QSKIP("this platform does not activate windows");
        QVERIFY(v.may()->value());
        QVERIFY(v.num()->value());
        QCOMPARE(v.w->practica.Numerico, 1);
    }

    void estadoDeTecla_data()
    {
        QTest::addColumn<int>("valor");
        QTest::addColumn<Bloqueo>("estado");
        QTest::newRow("on, up") << 1 << Bloqueo::Encendido;
        QTest::newRow("on, held") << -127 << Bloqueo::Encendido;
        QTest::newRow("off, up") << 0 << Bloqueo::Apagado;
        QTest::newRow("off, held") << -128 << Bloqueo::Apagado;
        QTest::newRow("other") << 2 << Bloqueo::Desconocido;
        QTest::newRow("unsigned held") << 0x8001 << Bloqueo::Desconocido;
    }
    void estadoDeTecla()
    {
        QFETCH(int, valor);
        QFETCH(Bloqueo, estado);
        QCOMPARE(plataforma::deEstadoTecla(valor), estado);
    }

    // Without a windowing system to ask, the real source answers "unknown" and the window
    // built with it keeps its fields.
    void sinSistemaQuePreguntar()
    {
        const auto real = plataforma::bloqueosDelSistema();
        QCOMPARE(real->mayusculas(), Bloqueo::Desconocido);
        QCOMPARE(real->numerico(), Bloqueo::Desconocido);
        TFormContaPul w;
        w.practica.Mayusculas = 1;
        w.REntrada_TextoKeyDown();
        QCOMPARE(w.practica.Mayusculas, 1);
    }
};

QTEST_MAIN(TstPrincipalControles)
#include "tst_principal_controles.moc"
