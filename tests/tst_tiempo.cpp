// The practice time and alarm dialog: its lists, how picks change the practice at once,
// what each way of closing leaves behind (the close box included), that the test button
// plays the tune the list names, and the main window's time button around it.
#include "forms/Principal.h"
#include "forms/Tiempo.h"
#include "ui_Principal.h"
#include "ui_Tiempo.h"

#include "controls/ALed.h"
#include "controls/BTOdeum.h"
#include "practica/Melodias.h"
#include "practica/Practica.h"
#include "dialogo_modal.h"
#include "dobles_sonido.h"

#include <QApplication>
#include <QMetaEnum>
#include <QTimer>
#include <QtTest>

#include <memory>

namespace {

// The five ways abreEligeCierra closes the dialog: clicking BAceptar, clicking BSalir, calling
// close() as the close box does, and Escape or Return sent to the focused widget. In the data rows
// only Acepta and Intro end Accepted.
enum class Cierre { Acepta, Salir, CajaCierre, Escape, Intro };

// A pick by the user: what a click on an item of the open list does.
void elige(QComboBox *lista, int indice)
{
    // Setting the index from code is not a pick, as soloEleccionesDelUsuario shows, so activated
    // is also emitted by hand to reach the dialog's handler the way a click on the open list does.
    lista->setCurrentIndex(indice);
    emit lista->activated(indice);
}

// "T7 S13": pick item 7 of the time list, then item 13 of the alarm list.
void aplica(TFormTiempo &d, const QString &picks)
{
    // Splitting skips empty parts, so an empty string makes no picks. A leading T goes to CTiempo
    // and anything else to CSonidos, and the rest is the index: "S13" picks item 13, and
    // unreadable digits give 0.
    for (const QString &p : picks.split(u' ', Qt::SkipEmptyParts))
        elige(p.startsWith(u'T') ? d.ui->CTiempo : d.ui->CSonidos, p.mid(1).toInt());
}

// The state of both lists on one line, for example "10  Minutos. | Hanging | BPrueba". "
// (disabled)" is appended when the alarm list is off and " | BPrueba" while the test button is
// visible, so the dialog must be shown for that part to appear.
QString estadoListas(const TFormTiempo &d)
{
    return QStringLiteral("%1 | %2%3%4")
        .arg(d.ui->CTiempo->currentText(), d.ui->CSonidos->currentText(),
             d.ui->CSonidos->isEnabled() ? QString() : QStringLiteral(" (disabled)"),
             d.ui->BPrueba->isVisible() ? QStringLiteral(" | BPrueba") : QString());
}

// The countdown fields and captions the dialog may load: "min:seg PTiempo PRestaSegundos".
QString cuenta(const practica::Practica &p)
{
    // The numbers are unpadded and the captions are used as stored: 3 minutes and 25 seconds with
    // their captions give "3:25 [03  Minutos.] [25]".
    return QStringLiteral("%1:%2 [%3] [%4]")
        .arg(p.MinutosRestantes)
        .arg(p.SegundosRestantes)
        .arg(p.vista.PTiempo, p.vista.PRestaSegundos);
}

} // namespace

// Without this declaration QTest::addColumn<Cierre> and QFETCH could not carry the enum through
// the data table.
Q_DECLARE_METATYPE(Cierre)

class TstTiempo : public QObject {
    Q_OBJECT

    GrabadoraTonos sistema;

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void items();
    void soloEleccionesDelUsuario();
    void abreEligeCierra_data();
    void abreEligeCierra();
    void pruebaPorNombre_data();
    void pruebaPorNombre();
    void pruebaSinAlarma();
    void botonTiempo_data();
    void botonTiempo();
    void aceptaMientrasSuenaLaPrueba();
    void soloConElTeclado();
};

void TstTiempo::initTestCase()
{
    // The locale is set once for the whole run, before init or any test builds a dialog.
    QLocale::setDefault(QLocale(QLocale::Spanish, QLocale::Spain));
}

void TstTiempo::init()
{
    // The recorder is emptied and TBTBeeper pointed at it before every test, so each test reads
    // only the tones it caused from sistema.registro.
    sistema = {};
    TBTBeeper::cambiaEntorno({[] { return true; }, &sistema, nullptr});
}

void TstTiempo::cleanup()
{
    // This restores TBTBeeper after every test, including pruebaPorNombre, which switches it to
    // another recorder partway through.
    TBTBeeper::restableceEntorno();
}

void TstTiempo::items()
{
    practica::Practica p;
    TFormTiempo d(p);
    QComboBox *t = d.ui->CTiempo;
    // Index 0 is "Sin Tiempo." and index i is i minutes for 1 to 59, two digits and two spaces,
    // singular only at 1.
    QCOMPARE(t->count(), 60);
    const std::pair<int, const char *> muestras[] = {
        {0, "Sin Tiempo."}, {1, "01  Minuto."}, {2, "02  Minutos."}, {9, "09  Minutos."},
        {10, "10  Minutos."}, {59, "59  Minutos."},
    };
    for (const auto &[i, texto] : muestras)
        QCOMPARE(t->itemText(i), QString::fromUtf8(texto));
    QStringList alarmas;
    for (int i = 0; i < d.ui->CSonidos->count(); ++i)
        alarmas << d.ui->CSonidos->itemText(i);
    // The alarm list holds sonido::itemsAlarma in the same order, so an index into one is an index
    // into the other.
    QCOMPARE(alarmas, sonido::itemsAlarma());
    QCOMPARE(d.TipoSonido->DefaultSound(), sonido::psCall);
    // A default practice opens at index 0 in both lists, so both remembered indices start at 0.
    QCOMPARE(d.IndiceTiempoAnterior, 0);
    QCOMPARE(d.IndiceSonidoAnterior, 0);
    QCOMPARE(d.size(), QSize(428, 293));
}

// Selecting an item from code, as the dialog does when it opens, changes nothing in the
// practice; only the user's pick does.
void TstTiempo::soloEleccionesDelUsuario()
{
    practica::Practica p;
    p.IndiceTiempo = 3;
    p.IndiceSonido = 2;
    TFormTiempo d(p);
    d.show();
    d.ui->CTiempo->setCurrentIndex(0);
    d.ui->CSonidos->setCurrentIndex(5);
    // Both selections above came from code, so the practice still holds 3 and 2.
    QCOMPARE(p.IndiceTiempo, 3);
    QCOMPARE(p.IndiceSonido, 2);
    d.ui->CTiempo->setFocus();
    // Down moves the list from 0, set at the top, to 1, and this keyboard pick writes 1 into the
    // practice.
    QTest::keyClick(d.ui->CTiempo, Qt::Key_Down);   // a pick by keyboard
    QCOMPARE(p.IndiceTiempo, 1);
}

// Opening states × picks × ways of closing. "Before" is a countdown already loaded from
// an earlier acceptance, which only BAceptar replaces.
void TstTiempo::abreEligeCierra_data()
{
    QTest::addColumn<int>("tiempo");
    QTest::addColumn<int>("alarma");
    QTest::addColumn<QString>("alAbrir");     // the lists as the dialog opens
    QTest::addColumn<QString>("picks");
    QTest::addColumn<QString>("trasPicks");   // the lists after the picks
    QTest::addColumn<QString>("indices");     // IndiceTiempo IndiceSonido after the picks
    QTest::addColumn<Cierre>("cierre");
    QTest::addColumn<QString>("indicesFin");
    QTest::addColumn<QString>("cuentaFin");
    QTest::addColumn<int>("resultado");

    // The countdown that abreEligeCierra loads before opening. Every rejected row expects it
    // unchanged, and every accepted row expects a fresh one of IndiceTiempo minutes and "00"
    // seconds.
    const QString antes = QStringLiteral("3:25 [03  Minutos.] [25]");
    // With no time chosen the alarm list shows Sin Alarma and is disabled, and the test button is
    // hidden.
    const QString sinTiempo = QStringLiteral("Sin Tiempo. | Sin Alarma (disabled)");
    const QString diezHanging = QStringLiteral("10  Minutos. | Hanging | BPrueba");

    QTest::newRow("no time, accepted as it is")
        << 0 << 0 << sinTiempo << "" << sinTiempo << "0 0" << Cierre::Acepta << "0 0"
        << "0:0 [Sin Tiempo.] [00]" << int(QDialog::Accepted);
    QTest::newRow("10 min Hanging, left")
        << 10 << 8 << diezHanging << "" << diezHanging << "10 8" << Cierre::Salir << "10 8" << antes
        << int(QDialog::Rejected);
    QTest::newRow("07 Wrong picked, accepted")
        << 0 << 0 << sinTiempo << "T7 S13" << "07  Minutos. | Wrong | BPrueba" << "7 13" << Cierre::Acepta
        << "7 13" << "7:0 [07  Minutos.] [00]" << int(QDialog::Accepted);
    QTest::newRow("01 minute, singular")
        << 0 << 0 << sinTiempo << "T1" << "01  Minuto. | Sin Alarma" << "1 0" << Cierre::Acepta << "1 0"
        << "1:0 [01  Minuto.] [00]" << int(QDialog::Accepted);
    // While the dialog is open, T0 leaves IndiceSonido at 8 ("0 8"); acceptance then clears it,
    // ending "0 0".
    QTest::newRow("no time after an alarm, accepted: the alarm goes")
        << 10 << 8 << diezHanging << "T0" << sinTiempo << "0 8" << Cierre::Acepta << "0 0"
        << "0:0 [Sin Tiempo.] [00]" << int(QDialog::Accepted);
    QTest::newRow("no time after an alarm, left: both come back")
        << 10 << 8 << diezHanging << "T0" << sinTiempo << "0 8" << Cierre::Salir << "10 8" << antes
        << int(QDialog::Rejected);
    // After T0 then T5 the alarm list is enabled again but shows Sin Alarma with no test button.
    // The practice keeps alarm 8 until acceptance turns it to 0.
    QTest::newRow("time again after no time: no alarm shown, old one kept until accepted")
        << 10 << 8 << diezHanging << "T0 T5" << "05  Minutos. | Sin Alarma" << "5 8" << Cierre::Acepta << "5 0"
        << "5:0 [05  Minutos.] [00]" << int(QDialog::Accepted);
    QTest::newRow("alarm taken off: no test button")
        << 10 << 8 << diezHanging << "S0" << "10  Minutos. | Sin Alarma" << "10 0" << Cierre::Acepta << "10 0"
        << "10:0 [10  Minutos.] [00]" << int(QDialog::Accepted);
    QTest::newRow("new time and alarm, left")
        << 5 << 2 << "05  Minutos. | Chord | BPrueba" << "T59 S4" << "59  Minutos. | Daze | BPrueba" << "59 4"
        << Cierre::Salir << "5 2" << antes << int(QDialog::Rejected);
    // The close box ends exactly like the BSalir row above: indices 5 2, the old countdown,
    // Rejected.
    QTest::newRow("new time and alarm, close box: as leaving")
        << 5 << 2 << "05  Minutos. | Chord | BPrueba" << "T59 S4" << "59  Minutos. | Daze | BPrueba" << "59 4"
        << Cierre::CajaCierre << "5 2" << antes << int(QDialog::Rejected);
    QTest::newRow("no time after an alarm, close box")
        << 10 << 8 << diezHanging << "T0" << sinTiempo << "0 8" << Cierre::CajaCierre << "10 8" << antes
        << int(QDialog::Rejected);
    QTest::newRow("Escape leaves")
        << 5 << 2 << "05  Minutos. | Chord | BPrueba" << "T6" << "06  Minutos. | Chord | BPrueba" << "6 2"
        << Cierre::Escape << "5 2" << antes << int(QDialog::Rejected);
    // Focus starts on CTiempo, so Return there accepts the picked 6 minutes.
    QTest::newRow("Enter in the list accepts")
        << 5 << 2 << "05  Minutos. | Chord | BPrueba" << "T6" << "06  Minutos. | Chord | BPrueba" << "6 2"
        << Cierre::Intro << "6 2" << "6:0 [06  Minutos.] [00]" << int(QDialog::Accepted);
}

void TstTiempo::abreEligeCierra()
{
    QFETCH(int, tiempo);
    QFETCH(int, alarma);
    QFETCH(QString, alAbrir);
    QFETCH(QString, picks);
    QFETCH(QString, trasPicks);
    QFETCH(QString, indices);
    QFETCH(Cierre, cierre);
    QFETCH(QString, indicesFin);
    QFETCH(QString, cuentaFin);
    QFETCH(int, resultado);

    practica::Practica p;
    p.IndiceTiempo = tiempo;
    p.IndiceSonido = alarma;
    p.MinutosRestantes = 3;
    p.SegundosRestantes = 25;
    p.vista.PTiempo = QStringLiteral("03  Minutos.");
    p.vista.PRestaSegundos = QStringLiteral("25");
    auto indicesDe = [&p] { return QStringLiteral("%1 %2").arg(p.IndiceTiempo).arg(p.IndiceSonido); };

    TFormTiempo d(p);
    // Rejected is 0, so a close that never set the result would pass the Rejected rows. Starting
    // from -1 makes every row prove that closing set the result.
    d.setResult(-1);
    d.show();
    QVERIFY(QTest::qWaitForWindowExposed(&d));
    QCOMPARE(estadoListas(d), alAbrir);
    // Escape and Return in the switch below are sent to this focused widget, the time list, unless
    // a pick moved the focus.
    QCOMPARE(d.focusWidget(), d.ui->CTiempo);
    QCOMPARE(d.IndiceTiempoAnterior, tiempo);
    QCOMPARE(d.IndiceSonidoAnterior, alarma);

    aplica(d, picks);
    QCOMPARE(estadoListas(d), trasPicks);
    QCOMPARE(indicesDe(), indices);
    // Picks alone never touch the countdown; only the way of closing decides it.
    QCOMPARE(cuenta(p), QStringLiteral("3:25 [03  Minutos.] [25]"));

    switch (cierre) {
    case Cierre::Acepta: QTest::mouseClick(d.ui->BAceptar, Qt::LeftButton); break;
    case Cierre::Salir: QTest::mouseClick(d.ui->BSalir, Qt::LeftButton); break;
    // close() returns true only if the dialog accepted the close event, so a refused close fails
    // here.
    case Cierre::CajaCierre: QVERIFY(d.close()); break;
    case Cierre::Escape: QTest::keyClick(d.focusWidget(), Qt::Key_Escape); break;
    case Cierre::Intro: QTest::keyClick(d.focusWidget(), Qt::Key_Return); break;
    }
    QVERIFY(!d.isVisible());
    QCOMPARE(indicesDe(), indicesFin);
    QCOMPARE(cuenta(p), cuentaFin);
    QCOMPARE(d.result(), resultado);
    // None of the five ways of closing plays any tone.
    QVERIFY(sistema.registro.isEmpty());
}

// Each of the thirteen items plays the tune of its own name, whatever its ordinal.
void TstTiempo::pruebaPorNombre_data()
{
    QTest::addColumn<int>("indice");
    // Item 0, Sin Alarma, has no tune, so the rows run over items 1 to 13, each named after its
    // item's text.
    for (int i = 1; i <= 13; ++i)
        QTest::newRow(qPrintable(sonido::itemsAlarma().at(i))) << i;
}

void TstTiempo::pruebaPorNombre()
{
    QFETCH(int, indice);
    practica::Practica p;
    p.IndiceTiempo = 10;
    p.IndiceSonido = indice;
    TFormTiempo d(p);
    d.show();
    QVERIFY(d.ui->BPrueba->isVisible());
    QTest::mouseClick(d.ui->BPrueba, Qt::LeftButton);

    // The expected tune is found by name: "ps" plus the shown text is looked up in TPresetSound,
    // so a list whose order differs from the enum's still has to play the named tune.
    const QString nombre = QStringLiteral("ps") + d.ui->CSonidos->currentText();
    const int tono = QMetaEnum::fromType<sonido::TPresetSound>().keyToValue(nombre.toLatin1());
    GrabadoraTonos esperado;
    // A second recorder takes a fresh beeper's rendition of that preset for comparison; cleanup
    // points TBTBeeper back afterwards.
    TBTBeeper::cambiaEntorno({[] { return true; }, &esperado, nullptr});
    TBTBeeper().PlayPreset(sonido::TPresetSound(tono));
    QCOMPARE(sistema.registro, esperado.registro);
    // Trying a tune also makes it the beeper's default sound.
    QCOMPARE(int(d.TipoSonido->DefaultSound()), tono);
    // trying the tune changes nothing of the practice, and the dialog stays
    QCOMPARE(p.IndiceSonido, indice);
    QVERIFY(d.isVisible());
}

void TstTiempo::pruebaSinAlarma()
{
    practica::Practica p;
    p.IndiceTiempo = 10;
    TFormTiempo d(p);
    d.show();
    QVERIFY(!d.ui->BPrueba->isVisible());
    // The slot is called directly even though the button is hidden. With no alarm it plays nothing
    // and psCall stays the default.
    d.BPruebaClick();
    QVERIFY(sistema.registro.isEmpty());
    QCOMPARE(d.TipoSonido->DefaultSound(), sonido::psCall);
}

// The time button: the dialog runs modally on a paused practice, is freed when it closes,
// and the minutes and the alarm LED show what it left, accepted or not.
void TstTiempo::botonTiempo_data()
{
    QTest::addColumn<QString>("picks");
    QTest::addColumn<bool>("acepta");
    QTest::addColumn<QString>("minutos");
    QTest::addColumn<QString>("tiempo");
    QTest::addColumn<QString>("segundos");
    QTest::addColumn<bool>("led");
    QTest::newRow("07 Wrong accepted") << "T7 S13" << true << "07" << "07  Minutos." << "00" << true;
    QTest::newRow("12 with \"Sin Alarma\" accepted") << "T12 S0" << true << "12" << "12  Minutos." << "00" << false;
    // Leaving keeps the earlier 4 minutes and 30 seconds, and the LED stays on for the earlier
    // "Call" alarm.
    QTest::newRow("left") << "T7 S13" << false << "04" << "04  Minutos." << "30" << true;
}

void TstTiempo::botonTiempo()
{
    QFETCH(QString, picks);
    QFETCH(bool, acepta);
    QFETCH(QString, minutos);
    QFETCH(QString, tiempo);
    QFETCH(QString, segundos);
    QFETCH(bool, led);

    // The timer is stopped before the window shows, so it cannot fire while the fields are
    // checked.
    TFormContaPul w{TFormContaPul::Entorno{}};
    w.Timer02->stop();
    // an earlier choice: 4 minutes with the "Call" alarm, 30 seconds gone
    w.practica.IndiceTiempo = 4;
    w.practica.IndiceSonido = 1;
    w.practica.MinutosRestantes = 4;
    w.practica.SegundosRestantes = 30;
    w.practica.vista.PTiempo = QStringLiteral("04  Minutos.");
    w.practica.vista.PRestaSegundos = QStringLiteral("30");
    w.practica.EnMarcha = QStringLiteral("S");
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));

    QString abierto;
    QString enMarcha;
    // The zero-delay timer is queued before the click and runs inside the modal loop that BTiempo
    // starts. It finds the open dialog, records its lists and the practice's EnMarcha, picks, then
    // closes. With no modal dialog it does nothing, and the compares below fail.
    QTimer::singleShot(0, this, [&] {
        auto *d = qobject_cast<TFormTiempo *>(QApplication::activeModalWidget());
        if (!d)
            return;
        abierto = estadoListas(*d);
        enMarcha = w.practica.EnMarcha;
        aplica(*d, picks);
        QTest::mouseClick(acepta ? d->ui->BAceptar : d->ui->BSalir, Qt::LeftButton);
    });
    QTest::mouseClick(w.ui->BTiempo, Qt::LeftButton);

    QCOMPARE(abierto, QStringLiteral("04  Minutos. | Call | BPrueba"));
    // While the dialog was open the practice was marked "N", paused, after starting as "S".
    QCOMPARE(enMarcha, QStringLiteral("N"));
    // By the time the click returns, no TFormTiempo child is left under the main window.
    QVERIFY(w.findChildren<TFormTiempo *>().isEmpty());
    QCOMPARE(w.ui->PRestaMinutos->text(), minutos);
    QCOMPARE(w.ui->PRestaMinutos2->text(), minutos);
    QCOMPARE(w.ui->PTiempo->text(), tiempo);
    QCOMPARE(w.ui->PRestaSegundos->text(), segundos);
    QCOMPARE(w.ui->Led1->value(), led);
    QCOMPARE(w.focusWidget(), w.ui->REntrada_Texto);
}

// Accepting while the tried tune still plays: the main window shows the new time and
// alarm the moment the dialog closes, not when the tune ends.
void TstTiempo::aceptaMientrasSuenaLaPrueba()
{
    TFormContaPul w{TFormContaPul::Entorno{}};
    w.Timer02->stop();
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));

    QString alCerrar;
    // The recorder calls espera for each note. The first call clicks BAceptar and reads the main
    // window at once; later calls see alCerrar set and return.
    sistema.espera = [&](qint32) {
        // the first note of the tune: the user does not wait for the rest
        if (!alCerrar.isEmpty())
            return;
        auto *d = qobject_cast<TFormTiempo *>(QApplication::activeModalWidget());
        QVERIFY(d);
        QTest::mouseClick(d->ui->BAceptar, Qt::LeftButton);
        alCerrar = QStringLiteral("%1 %2 %3").arg(w.ui->PRestaMinutos->text(), w.ui->PRestaMinutos2->text(),
                                                  w.ui->Led1->value() ? QStringLiteral("led") : QStringLiteral("-"));
    };
    // The picks are 5 minutes and item 1 of the alarm list, then BPrueba starts the tune whose
    // first note triggers espera above.
    alAbrirse<TFormTiempo>([&](TFormTiempo *d) {
        aplica(*d, QStringLiteral("T5 S1"));
        QTest::mouseClick(d->ui->BPrueba, Qt::LeftButton);
    });
    QTest::mouseClick(w.ui->BTiempo, Qt::LeftButton);

    // The window already showed 05 in both minute fields and the LED on, taken while the tune was
    // still playing.
    QCOMPARE(alCerrar, QStringLiteral("05 05 led"));
    // The tune still played to its end after the dialog closed: two notes with a rest between
    // them.
    QCOMPARE(sistema.notas(), QStringLiteral("196/650, rest 100, 165/500"));
}

// Without the mouse: Tab goes round the lists and the buttons, Space tries the tune on the
// focused button, Enter presses the focused button.
void TstTiempo::soloConElTeclado()
{
    practica::Practica p;
    p.IndiceTiempo = 5;
    p.IndiceSonido = 2;
    TFormTiempo d(p);
    d.show();
    QVERIFY(QTest::qWaitForWindowActive(&d));
    QStringList vuelta;
    // Six Tabs visit the five controls and PDes, and the focus is back on CTiempo afterwards.
    for (int i = 0; i < 6; ++i) {
        vuelta << d.focusWidget()->objectName();
        QTest::keyClick(d.focusWidget(), Qt::Key_Tab);
    }
    QCOMPARE(vuelta.join(u' '), QStringLiteral("CTiempo CSonidos BAceptar BPrueba BSalir PDes"));
    QCOMPARE(d.focusWidget(), d.ui->CTiempo);

    d.ui->BPrueba->setFocus();
    QTest::keyClick(d.ui->BPrueba, Qt::Key_Space);
    QStringList chord;
    // The expected log is built from the Chord preset's own notes, with silences written as "rest"
    // and their duration, as the recorder writes them.
    for (const sonido::Nota &n : sonido::notas(sonido::psChord))
        chord << (n.frecuencia == sonido::kSilencio ? QStringLiteral("rest %1").arg(n.duracion)
                                                    : QStringLiteral("%1/%2").arg(n.frecuencia).arg(n.duracion));
    QCOMPARE(sistema.notas(), chord.join(QStringLiteral(", ")));
    // Trying the tune does not close the dialog.
    QVERIFY(d.isVisible());
    d.ui->BSalir->setFocus();
    // Return presses the focused BSalir, so the dialog closes Rejected.
    QTest::keyClick(d.ui->BSalir, Qt::Key_Return);
    QVERIFY(!d.isVisible());
    QCOMPARE(d.result(), int(QDialog::Rejected));
}

QTEST_MAIN(TstTiempo)
#include "tst_tiempo.moc"
