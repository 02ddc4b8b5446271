// The start screen, the practice summary, the about window and the hover label: where every
// control sits, the start gate's answers, what the summary copies, the link and the order in
// which the hover label repaints and tells.
#include "aspecto/BotonImagen.h"
#include "aspecto/Dibujo.h"
#include "aspecto/Panel.h"
#include "controls/HilightLabel.h"
#include "forms/AcercaDe.h"
#include "forms/Ajustes.h"
#include "forms/Inicio.h"
#include "forms/Principal.h"
#include "forms/Resultado.h"
#include "forms/Tiempo.h"
#include "platform/AbreUrl.h"
#include "practica/Textos.h"
#include "cronometro_prueba.h"
#include "dialogo_modal.h"

#include "ui_AcercaDe.h"
#include "ui_Inicio.h"
#include "ui_Principal.h"
#include "ui_Resultado.h"

#include <QApplication>
#include <QMetaEnum>
#include <QPointer>
#include <QTimer>
#include <QWindow>
#include <QtTest>

#include <functional>
#include <memory>
#include <string_view>

namespace {

// Fixed locales make the expected number and date texts independent of the machine. Spanish groups
// thousands with "." and English with ",", as the resumen rows show: "1.234" against "1,234".
const QLocale kEspanol(QLocale::Spanish, QLocale::Spain);
const QLocale kIngles(QLocale::English, QLocale::UnitedStates);

// A main window whose start screen is answered "yes" without being shown.
TFormContaPul::Entorno entornoAceptado(QDateTime *reloj = nullptr)
{
    TFormContaPul::Entorno e;
    // The lambda captures the pointer, not the moment, so a later change to *reloj changes what
    // ahora returns and the clock must outlive the environment. With no clock given, every call
    // returns the same fixed moment.
    e.ahora = [reloj] { return reloj ? *reloj : QDateTime(QDate(2007, 9, 4), QTime(10, 0)); };
    // The start dialog is never run. Its accept handler is called at once, so FormCreate goes on
    // as if the user had accepted. The static_cast relies on the dialog handed here always being a
    // TFormInicio.
    e.muestraInicio = [](QDialog &inicio) { static_cast<TFormInicio &>(inicio).BAceptarClick(); };
    return e;
}


// Counts the times a widget is shown.
class CuentaMuestras : public QObject {
public:
    // Number of Show events seen since the filter was installed; arranque expects it to stay 0.
    int veces = 0;
    bool eventFilter(QObject *, QEvent *e) override
    {
        if (e->type() == QEvent::Show)
            ++veces;
        // Returning false lets every event go on to the widget, so counting never changes the
        // widget's behaviour.
        return false;
    }
};

// Gives the text geometria compares for a control. For a BotonImagen it is its word, for a Dibujo
// the key name of its Dibujo::Motivo value (read through QMetaEnum, so "BarraVerde" rather than a
// number), and for a QLabel its text. Any other widget yields an empty string, which is what the
// raya entries expect.
QString textoDe(const QWidget *w)
{
    if (auto *b = qobject_cast<const BotonImagen *>(w))
        return b->palabra();
    if (auto *d = qobject_cast<const Dibujo *>(w))
        return QString::fromLatin1(QMetaEnum::fromType<Dibujo::Motivo>().valueToKey(d->motivo()));
    if (auto *l = qobject_cast<const QLabel *>(w))
        return l->text();
    return {};
}

// One control: its name, its container, its place in the container's client area, its size
// and its text (the word on a lettered button, the motif of a picture).
struct Control {
    const char *nombre;
    const char *padre;
    // Position inside the container's client area, before geometria adds the 2 px of a sunken
    // edge; the width and height are compared as given.
    int x, y, ancho, alto;
    QString texto;
};

// One dialog to check: its object name, how to build a fresh one, its fixed client size, whether
// it must have a minimize button, and the controls to find inside it.
struct Ventana {
    const char *nombre;
    // Returns a new dialog that the caller owns; geometria puts it straight into a unique_ptr.
    std::function<QDialog *()> crea;
    QSize cliente;
    bool minimizar;
    QList<Control> controles;
};

// Builds the whole table on each call. Test rows carry only an index, and geometria rebuilds the
// table to fetch its entry. The FormTiempo factory keeps a function-local static
// practica::Practica, created once and shared by every FormTiempo built here, so it outlives each
// of those dialogs.
QList<Ventana> ventanas()
{
    // Expected text for controls that show no word, motif or label text, such as panels, dividers
    // and the status bar itself.
    const QString raya;
    return {
        {"FormInicio", [] { return new TFormInicio; }, {335, 266}, false, {
            {"PDes", "FormInicio", 20, 19, 295, 42, raya},
            {"ImgDes", "PDes", 4, 5, 286, 32, "BarraVerde"},
            {"LPractica", "PDes", 56, 15, 192, 13, "Practica velocidad con el teclado"},
            {"Panel1", "FormInicio", 20, 67, 126, 115, raya},
            {"Image3", "Panel1", 17, 10, 92, 93, "Mecanografa"},
            {"PDTInicio", "FormInicio", 154, 77, 159, 95, raya},
            {"Image1", "PDTInicio", 6, 13, 142, 33, "BarraVerde"},
            {"LZentipo", "PDTInicio", 30, 22, 96, 16, "Zentipo. v.2.0"},
            {"LVandrel", "PDTInicio", 30, 62, 93, 13, "Vandrel Software."},
            {"PTeclas", "FormInicio", 20, 187, 295, 42, raya},
            {"BAceptar", "PTeclas", 10, 9, 120, 25, "Acepta"},
            {"BSalir", "PTeclas", 165, 9, 120, 25, "Cancela"},
            {"StatusBar1", "FormInicio", 0, 244, 335, 22, raya},
            {"StatusBar1Panel0", "StatusBar1", 0, 2, 233, 20, "Fecha"},
            {"StatusBar1Panel1", "StatusBar1", 235, 2, 100, 20, "Hora"},
        }},
        {"FormTiempo", [] { static practica::Practica p; return new TFormTiempo(p); }, {428, 293}, true, {
            {"PDes", "FormTiempo", 13, 14, 399, 42, raya},
            {"ImgDes", "PDes", 4, 5, 391, 32, "BarraVerde"},
            {"LPractica", "PDes", 82, 14, 233, 13, "Programa el tiempo y el sonido de alarma"},
            {"Panel3", "FormTiempo", 13, 62, 399, 168, raya},
            {"Raya1", "Panel3", 198, 2, 3, 164, raya},
            {"Panel1", "FormTiempo", 38, 69, 150, 20, "Tiempo de la práctica"},
            {"Panel2", "FormTiempo", 238, 69, 150, 20, "Alarma fin de la práctica"},
            {"CTiempo", "FormTiempo", 38, 93, 150, 21, raya},
            {"CSonidos", "FormTiempo", 238, 93, 150, 21, raya},
            {"PTeclas", "FormTiempo", 13, 237, 399, 42, raya},
            {"BAceptar", "PTeclas", 10, 9, 120, 25, "Acepta"},
            {"BPrueba", "PTeclas", 139, 9, 120, 25, "Probar Sonido"},
            {"BSalir", "PTeclas", 268, 9, 120, 25, "Salir"},
        }},
        {"FormResultado", [] { return new TFormResultado; }, {453, 331}, true, {
            {"PDes", "FormResultado", 13, 14, 427, 42, raya},
            {"ImgDes", "PDes", 18, 5, 391, 32, "BarraVerde"},
            {"LPractica", "PDes", 146, 14, 135, 13, "Resumen de la práctica"},
            {"Panel16", "FormResultado", 13, 66, 427, 199, raya},
            {"Panel5", "Panel16", 20, 16, 95, 15, "Un tiempo de"},
            {"LPHor", "Panel16", 101, 16, 40, 15, "00"},
            {"Panel6", "Panel16", 143, 16, 34, 15, "horas"},
            {"LPMin", "Panel16", 183, 16, 40, 15, "00"},
            {"Panel8", "Panel16", 225, 16, 57, 15, "minutos y"},
            {"LPSeg", "Panel16", 299, 16, 40, 15, "00"},
            {"Panel9", "Panel16", 341, 16, 61, 15, "segundos."},
            {"Panel1", "Panel16", 20, 42, 80, 15, "Has realizado"},
            {"PPulsaciones", "Panel16", 101, 42, 40, 15, "0"},
            {"Panel4", "Panel16", 143, 42, 155, 15, "pulsaciones en un total de"},
            {"PTotalLetras", "Panel16", 299, 42, 40, 15, "0"},
            {"Panel3", "Panel16", 341, 42, 71, 15, "caracteres."},
            {"Panel13", "Panel16", 20, 68, 72, 15, "Has pulsado"},
            {"PEnter", "Panel16", 101, 68, 40, 15, "0"},
            {"Panel18", "Panel16", 143, 68, 34, 15, "Enter"},
            {"PTabIzq", "Panel16", 183, 68, 40, 15, "0"},
            {"Panel19", "Panel16", 225, 68, 66, 15, "Tab. Izq. y"},
            {"PTabDer", "Panel16", 299, 68, 40, 15, "0"},
            {"Panel20", "Panel16", 341, 68, 58, 15, "Tab. Der."},
            {"Panel7", "Panel16", 20, 94, 70, 15, "Peor minuto"},
            {"PPeor", "Panel16", 101, 94, 40, 15, "0"},
            {"Panel2", "Panel16", 143, 94, 38, 15, "Con...."},
            {"PPeorMinuto", "Panel16", 183, 94, 40, 15, "0"},
            {"Panel11", "Panel16", 225, 94, 75, 15, "pulsaciones."},
            {"Panel12", "Panel16", 20, 120, 75, 15, "Mejor minuto"},
            {"PMejor", "Panel16", 101, 120, 40, 15, "0"},
            {"Panel17", "Panel16", 143, 120, 38, 15, "Con...."},
            {"PMejorMinuto", "Panel16", 183, 120, 40, 15, "0"},
            {"Panel14", "Panel16", 225, 120, 74, 15, "pulsaciones."},
            {"PRaya01", "Panel16", 3, 148, 416, 3, raya},
            {"Panel10", "Panel16", 20, 163, 188, 15, "La media de pulsaciones ha sido"},
            {"PMedia", "Panel16", 209, 163, 59, 15, "0,00"},
            {"Panel15", "Panel16", 271, 163, 138, 15, "pulsaciones por minuto."},
            {"PTeclas", "FormResultado", 12, 275, 427, 42, raya},
            {"BSalir", "PTeclas", 155, 9, 120, 25, "Salir"},
        }},
        {"FormAcercaDe", [] { return new TFormAcercaDe; }, {322, 190}, false, {
            {"PLogo", "FormAcercaDe", 22, 18, 134, 102, raya},
            {"BmpLogo", "PLogo", 4, 4, 121, 89, "Logo"},
            {"Label3", "FormAcercaDe", 208, 18, 46, 13, "Zentipo"},
            {"Image3", "FormAcercaDe", 215, 41, 32, 32, "Icono"},
            {"Label1", "FormAcercaDe", 198, 81, 69, 13, "Versión. 2.0"},
            {"Label2", "FormAcercaDe", 186, 104, 96, 13, "Septiembre 2007"},
            {"Panel1", "FormAcercaDe", 22, 130, 134, 42, raya},
            {"Internet", "Panel1", 24, 14, 89, 13, "Vandrel Software"},
            {"PTeclas", "FormAcercaDe", 162, 130, 139, 42, raya},
            {"BSalir", "PTeclas", 10, 9, 120, 25, "Salir"},
        }},
    };
}

// The hover label's look at one moment.
struct Aspecto {
    // Three properties read together; the defaulted == compares them member by member, so one
    // QCOMPARE checks the whole look.
    QColor color;
    THilightLabel::EstilosFuente estilo;
    Qt::CursorShape cursor;
    bool operator==(const Aspecto &) const = default;
};

Aspecto aspectoDe(const THilightLabel &l)
{
    // Reads the label's current colour, font style and cursor shape at the moment of the call.
    return {l.colorTexto(), l.estiloFuente(), l.cursor().shape()};
}

// Keeps the look of every paint of a label.
class RegistraPinturas : public QObject {
public:
    // The filter is installed on the label it records, so it sees every Paint event the label gets
    // from construction on.
    explicit RegistraPinturas(THilightLabel *l) : m_l(l) { l->installEventFilter(this); }
    QList<Aspecto> pinturas;
    bool eventFilter(QObject *, QEvent *e) override
    {
        // The filter runs before the label handles the event, so the look recorded is the one the
        // label holds as this paint starts.
        if (e->type() == QEvent::Paint)
            pinturas.append(aspectoDe(*m_l));
        return false;
    }

private:
    THilightLabel *m_l;
};

void entra(QWidget *w)
{
    // Enter at local point (2,2), delivered with sendEvent so the label's enter handling has
    // finished when the call returns; no real mouse movement is needed.
    QEnterEvent e(QPointF(2, 2), QPointF(2, 2), QPointF(2, 2));
    QApplication::sendEvent(w, &e);
}

void sale(QWidget *w)
{
    // Leave counterpart of entra, also delivered synchronously.
    QEvent e(QEvent::Leave);
    QApplication::sendEvent(w, &e);
}

} // namespace

class TstDialogos : public QObject {
    Q_OBJECT

private slots:
    // Every check that passes no locale formats with Spanish rules.
    void initTestCase() { QLocale::setDefault(kEspanol); }

    void geometria_data();
    void geometria();

    void arranque_data();
    void arranque();
    void fechaYHoraDelInicio_data();
    void fechaYHoraDelInicio();

    void resumen_data();
    void resumen();
    void resumenDosVeces();

    void enlace_data();
    void enlace();
    void acercaDeDesdeLaVentana();

    void etiquetaResaltada_data();
    void etiquetaResaltada();
    void ordenDeAvisos();
};

void TstDialogos::geometria_data()
{
    // One row per window, named after it and carrying only its index into ventanas().
    QTest::addColumn<int>("ventana");
    const QList<Ventana> vs = ventanas();
    for (int i = 0; i < vs.size(); ++i)
        QTest::newRow(vs[i].nombre) << i;
}

void TstDialogos::geometria()
{
    QFETCH(int, ventana);
    const Ventana v = ventanas().at(ventana);
    std::unique_ptr<QDialog> d(v.crea());
    QCOMPARE(d->objectName(), QString::fromLatin1(v.nombre));
    QCOMPARE(d->windowTitle(), QStringLiteral(" Zentipo."));
    // Size, minimum and maximum are all the client size, so no window can be resized.
    QCOMPARE(d->size(), v.cliente);
    QCOMPARE(d->minimumSize(), v.cliente);
    QCOMPARE(d->maximumSize(), v.cliente);
    // Per the table, only FormTiempo and FormResultado have a minimize button; no window may have
    // a maximize button.
    QCOMPARE(d->windowFlags().testFlag(Qt::WindowMinimizeButtonHint), v.minimizar);
    QVERIFY(!d->windowFlags().testFlag(Qt::WindowMaximizeButtonHint));

    for (const Control &c : v.controles) {
        // findChild searches the whole tree, so a control with the right name but the wrong
        // container would still be found; the next check rejects that.
        const auto *w = d->findChild<QWidget *>(QString::fromLatin1(c.nombre));
        QVERIFY2(w, c.nombre);
        // an exact parent: siblings with the same name live in different containers
        QVERIFY2(w->parentWidget() && w->parentWidget()->objectName() == QLatin1String(c.padre), c.nombre);
        // a panel with a sunken edge holds its controls 2 px in from its outside
        const auto *marco = qobject_cast<const Panel *>(w->parentWidget());
        // Worked case: Image3 is listed at (17,10) in Panel1. If Panel1 has a sunken edge the
        // expected rectangle is (19,12,92,93); otherwise it is (17,10,92,93).
        const int borde = marco && marco->bordeHundido() ? 2 : 0;
        QCOMPARE(w->geometry(), QRect(c.x + borde, c.y + borde, c.ancho, c.alto));
        QCOMPARE(textoDe(w), c.texto);
    }
}

void TstDialogos::arranque_data()
{
    using Accion = std::function<void(TFormInicio *)>;
    QTest::addColumn<Accion>("accion");
    QTest::addColumn<QString>("respuesta");
    QTest::addColumn<bool>("previa"); // put on screen before the window is built, as the program does

    // Each action gives two rows: one where FormCreate builds its own start screen, and one where
    // a screen already on display is passed in.
    const auto fila = [](const char *nombre, const Accion &accion, const char *respuesta) {
        QTest::addRow("%s", nombre) << accion << QString::fromLatin1(respuesta) << false;
        QTest::addRow("%s, puesta antes", nombre) << accion << QString::fromLatin1(respuesta) << true;
    };
    fila("Acepta con el ratón", [](TFormInicio *d) { QTest::mouseClick(d->ui->BAceptar, Qt::LeftButton); }, "S");
    fila("Enter nada más abrirse", [](TFormInicio *d) {
        // Enter accepts only because BAceptar holds the focus as the dialog opens. Checking that
        // first makes a failure point at focus rather than at key handling.
        QCOMPARE(d->focusWidget(), d->ui->BAceptar);
        QTest::keyClick(d->focusWidget(), Qt::Key_Return);
    }, "S");
    fila("Cancela", [](TFormInicio *d) { QTest::mouseClick(d->ui->BSalir, Qt::LeftButton); }, "N");
    // Escape goes to whichever widget has the focus, as a real key press would.
    fila("Escape", [](TFormInicio *d) { QTest::keyClick(d->focusWidget(), Qt::Key_Escape); }, "N");
    // the way the window system asks a window to close: what the close box and Alt+F4 do
    fila("caja de cierre", [](TFormInicio *d) { QVERIFY(d->windowHandle()->close()); }, "N");
}

void TstDialogos::arranque()
{
    QFETCH(std::function<void(TFormInicio *)>, accion);
    QFETCH(QString, respuesta);
    QFETCH(bool, previa);

    // A fixed clock but no muestraInicio, so the start screen really opens and the row's action
    // answers it from the alAbrirse callback.
    TFormContaPul::Entorno e;
    e.ahora = [] { return QDateTime(QDate(2007, 9, 4), QTime(10, 0)); };
    std::unique_ptr<TFormInicio> puesta;
    if (previa) {
        // Built with the same clock and shown before the main window exists. Its exposure is
        // checked so the row really starts with a screen on display.
        puesta = std::make_unique<TFormInicio>(e.ahora);
        puesta->muestraAntes();
        QVERIFY(puesta->windowHandle()->isExposed());
    }
    TFormContaPul ventana(e);
    CuentaMuestras muestras;
    ventana.installEventFilter(&muestras);

    QPointer<TFormInicio> inicio;
    QString mientras;
    bool ventanaOculta = false;
    // While the screen is open, this records the value of Arranque and whether the main window is
    // still hidden, then runs the row's action on the dialog.
    alAbrirse([&](QDialog *d) {
        inicio = qobject_cast<TFormInicio *>(d);
        QVERIFY(inicio);
        mientras = ventana.practica.Arranque;
        ventanaOculta = !ventana.isVisible();
        accion(inicio);
    });
    // puesta.get() is null in rows without a screen shown beforehand.
    const bool sigue = ventana.FormCreate(puesta.get());

    // While the question is open, Arranque holds a single space: neither the "S" of accept nor the
    // "N" of any refusal.
    QCOMPARE(mientras, QStringLiteral(" "));
    QVERIFY(ventanaOculta);
    QCOMPARE(ventana.practica.Arranque, respuesta);
    // FormCreate returns true exactly when the answer is "S"; every other way out, including the
    // close box, gives "N" and false.
    QCOMPARE(sigue, respuesta == QLatin1String("S"));
    if (previa) {
        // the very screen already up was the one answered, and it is still its owner's
        QCOMPARE(inicio.data(), puesta.get());
        QVERIFY(!puesta->isVisible());
    } else {
        // A QPointer turns null when its object is destroyed, so this proves the self-built screen
        // was deleted after closing.
        QVERIFY2(!inicio, "the start screen is freed as soon as it closes");
    }
    // In no row is the main window shown during FormCreate.
    QCOMPARE(muestras.veces, 0);
}

void TstDialogos::fechaYHoraDelInicio_data()
{
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<QDateTime>("antes");
    QTest::addColumn<QString>("fechaAntes");
    QTest::addColumn<QDateTime>("despues");
    QTest::addColumn<QString>("fechaDespues");

    // ten milliseconds across midnight: the next tick already shows the new day
    QTest::newRow("español, medianoche")
        << kEspanol << QDateTime(QDate(2007, 9, 4), QTime(23, 59, 59, 995)) << "martes, 4 de septiembre de 2007"
        << QDateTime(QDate(2007, 9, 5), QTime(0, 0, 0, 5)) << "miércoles, 5 de septiembre de 2007";
    // Day and month names come from the locale, but the "de" words stay in both locales, as the
    // expected texts show. The two rows cross a day and a year boundary.
    QTest::newRow("inglés, fin de año")
        << kIngles << QDateTime(QDate(2007, 12, 31), QTime(23, 59, 59, 995)) << "Monday, 31 de December de 2007"
        << QDateTime(QDate(2008, 1, 1), QTime(0, 0, 0, 5)) << "Tuesday, 1 de January de 2008";
}

void TstDialogos::fechaYHoraDelInicio()
{
    QFETCH(QLocale, locale);
    QFETCH(QDateTime, antes);
    QFETCH(QString, fechaAntes);
    QFETCH(QDateTime, despues);
    QFETCH(QString, fechaDespues);

    QDateTime reloj = antes;
    // The clock is captured by reference, so assigning reloj below moves the time that the next
    // tick reads.
    TFormInicio inicio([&reloj] { return reloj; }, locale);
    // the first tick 10 ms after the window exists, each later one as the next second begins
    QCOMPARE(inicio.Timer02->interval(), 10);
    QVERIFY(inicio.Timer02->isActive());
    QVERIFY(inicio.Timer02->isSingleShot());
    QCOMPARE(inicio.Timer02->timerType(), Qt::PreciseTimer);
    QCOMPARE(inicio.ui->StatusBar1Panel0->text(), QStringLiteral("Fecha"));
    QCOMPARE(inicio.ui->StatusBar1Panel1->text(), QStringLiteral("Hora"));

    // The timer slot is called directly, so the test does not wait for real time to pass.
    inicio.Timer02Timer();
    QCOMPARE(inicio.ui->StatusBar1Panel0->text(), fechaAntes);
    QCOMPARE(inicio.ui->StatusBar1Panel1->text(), practica::horaLarga(antes.time(), locale));
    QVERIFY(inicio.Timer02->isActive());
    // Worked case: at 995 ms past the second the next interval is 1000 − 995 = 5 ms, landing on
    // the next second. After the clock moves to 5 ms past, the interval is 995 ms.
    QCOMPARE(inicio.Timer02->interval(), 1000 - antes.time().msec());
    reloj = despues;
    inicio.Timer02Timer();
    QCOMPARE(inicio.ui->StatusBar1Panel0->text(), fechaDespues);
    QCOMPARE(inicio.ui->StatusBar1Panel1->text(), practica::horaLarga(despues.time(), locale));
    QCOMPARE(inicio.Timer02->interval(), 1000 - despues.time().msec());
}

void TstDialogos::resumen_data()
{
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<QStringList>("contadores"); // Enter, Tab, Backspace as shown

    // ContEnter is 1234, formatted with the practice's locale: "1.234" in Spanish and "1,234" in
    // English. 3 and 5 need no separator.
    QTest::newRow("español") << kEspanol << QStringList{"1.234", "3", "5"};
    QTest::newRow("inglés") << kIngles << QStringList{"1,234", "3", "5"};
}

// The summary copies the displays as they stand, even a text the practice would not have
// written (its separators are the main window's), and writes out the three counters.
void TstDialogos::resumen()
{
    QFETCH(QLocale, locale);
    QFETCH(QStringList, contadores);

    TFormContaPul ventana(entornoAceptado());
    QVERIFY(ventana.FormCreate());
    ventana.show();
    ventana.practica.locale = locale;
    // Running, so the summary must pause it; the callback reads EnMarcha while the summary is open
    // and expects "N".
    ventana.practica.EnMarcha = QStringLiteral("S");
    ventana.practica.ContEnter = 1234;
    ventana.practica.ContTabulador = 3;
    ventana.practica.ContRetroceso = 5;
    using V = practica::Vista;
    // Pointers to members of practica::Vista, each paired with the text to put there. The
    // separators are mixed on purpose, for example "2.345" beside "2,101", to show the summary
    // copies text verbatim whatever the locale.
    const QList<std::pair<QString V::*, QString>> displays = {
        {&V::LPHor, "01"}, {&V::LPMin, "12"}, {&V::LPseg, "40"},
        {&V::PPulsaciones, "2.345"}, {&V::PTotalLetras, "2,101"},
        {&V::PPeor, "03"}, {&V::PPeorMinuto, "148"},
        {&V::PMejor, "09"}, {&V::PMejorMinuto, "1.231"}, {&V::PMedia, "195,42"},
    };
    for (const auto &[display, texto] : displays)
        ventana.practica.vista.*display = texto;
    ventana.muestra();

    QStringList celdas;
    QString enMarcha;
    alAbrirse([&](QDialog *d) {
        auto *r = qobject_cast<TFormResultado *>(d);
        QVERIFY(r);
        enMarcha = ventana.practica.EnMarcha;
        // The order is the ten displays as listed, then PEnter, PTabIzq and PTabDer. This matches
        // esperadas + contadores, that is Enter, Tab and Backspace.
        for (Panel *p : {r->ui->LPHor, r->ui->LPMin, r->ui->LPSeg, r->ui->PPulsaciones, r->ui->PTotalLetras,
                         r->ui->PPeor, r->ui->PPeorMinuto, r->ui->PMejor, r->ui->PMejorMinuto, r->ui->PMedia,
                         r->ui->PEnter, r->ui->PTabIzq, r->ui->PTabDer})
            celdas << p->text();
        // Clicking Salir inside the callback closes the summary, so BResumenClick can return.
        QTest::mouseClick(r->ui->BSalir, Qt::LeftButton);
        QVERIFY(!r->isVisible());
    });
    ventana.BResumenClick();

    QCOMPARE(enMarcha, QStringLiteral("N"));
    QStringList esperadas;
    for (const auto &d : displays)
        esperadas << d.second;
    QCOMPARE(celdas, esperadas + contadores);
    // After the summary closes, the focus is back in the typing box.
    QCOMPARE(ventana.focusWidget(), ventana.ui->REntrada_Texto);
}

// Two openings in a row, from a practice with typing but no full minute: a new window each
// time, the same values, and the main window's initial texts where nothing was measured.
void TstDialogos::resumenDosVeces()
{
    CronometroDePrueba cronometro;
    TFormContaPul::Entorno e = entornoAceptado();
    e.cronometro = cronometro.fuente();
    TFormContaPul ventana(e);
    QVERIFY(ventana.FormCreate());
    ventana.practica.locale = kEspanol;
    // Eleven key presses here plus the backspace below make 12 pulsaciones: one carriage return
    // for PEnter, one tab for PTabIzq and one backspace for PTabDer.
    for (char32_t c : std::u32string_view(U"Hola\tmundo\r"))
        ventana.REntrada_TextoKeyPress(c);
    ventana.REntrada_TextoKeyPress(U'\b');
    // Seven ticks give LPSeg=07, short of a full minute. So the worst and best minute cells keep
    // "0" and the average keeps "0,00".
    cronometro.tic(ventana, 7);

    QList<QStringList> vistas;
    QList<QPointer<QDialog>> abiertas;
    for (int vez = 0; vez < 2; ++vez) {
        // A callback is registered again before each opening.
        alAbrirse([&](QDialog *d) {
            auto *r = qobject_cast<TFormResultado *>(d);
            QVERIFY(r);
            abiertas << d;
            QStringList celdas;
            // findChildren searches recursively. The two lists are compared in order, so both
            // windows must also list their panels in the same order.
            for (Panel *p : r->ui->Panel16->findChildren<Panel *>())
                celdas << p->objectName() + "=" + p->text();
            vistas << celdas;
        });
        ventana.BResumenClick();
    }
    QCOMPARE(abiertas.size(), 2);
    // Both QPointers are null, so each opening built its own summary and freed it after it closed.
    QVERIFY(!abiertas[0] && !abiertas[1]);
    QCOMPARE(vistas[0], vistas[1]);
    for (const char *celda : {"LPHor=00", "LPMin=00", "LPSeg=07", "PPulsaciones=12", "PPeor=00", "PPeorMinuto=0",
                              "PMejor=00", "PMejorMinuto=0", "PMedia=0,00", "PEnter=1", "PTabIzq=1", "PTabDer=1"})
        QVERIFY2(vistas[0].contains(QString::fromUtf8(celda)), celda);
}

void TstDialogos::enlace_data()
{
    QTest::addColumn<QString>("direccion");
    QTest::addColumn<QString>("abierta"); // empty: refused, the opener never asked

    // The first row uses whatever address ajustes::kWebFabricante holds, as both input and
    // expected result.
    const QString fabricante = QString::fromLatin1(ajustes::kWebFabricante);
    QTest::newRow("la del fabricante") << fabricante << fabricante;
    QTest::newRow("http") << "http://vandrel.example/" << "http://vandrel.example/";
    // An upper-case scheme is accepted, and the expected opened address has it in lower case.
    QTest::newRow("esquema en mayúsculas") << "HTTPS://vandrel.example/a" << "https://vandrel.example/a";
    // Only http and https addresses with a host reach the opener. Rows with any other scheme, no
    // scheme, no host or an empty text expect no call at all.
    QTest::newRow("ftp") << "ftp://vandrel.example/" << "";
    QTest::newRow("archivo") << "file:///etc/passwd" << "";
    QTest::newRow("javascript") << "javascript:alert(1)" << "";
    QTest::newRow("correo") << "mailto:info@vandrel.example" << "";
    QTest::newRow("sin esquema") << "vandrel.example/zentipo" << "";
    QTest::newRow("sin servidor") << "https:///zentipo" << "";
    QTest::newRow("vacía") << "" << "";
}

// Each click asks the opener once; whatever it answers the window stays, and an address
// that is not a web page never reaches it.
void TstDialogos::enlace()
{
    QFETCH(QString, direccion);
    QFETCH(QString, abierta);

    // The recording opener keeps each URL it is asked to open. Setting respuesta to false makes it
    // report failure, which must not close the window.
    plataforma::AbridorGrabador abridor;
    abridor.respuesta = false; // no browser: still nothing to see
    TFormAcercaDe acerca(nullptr, &abridor);
    // setDireccion is called only when the address differs, so the first row checks the address
    // the window starts with.
    if (direccion != acerca.direccion())
        acerca.setDireccion(direccion);
    // The tooltip is the address with one space on each side.
    QCOMPARE(acerca.ui->Internet->toolTip(), " " + direccion + " ");
    acerca.show();
    QVERIFY(QTest::qWaitForWindowExposed(&acerca));

    QTest::mouseClick(acerca.ui->Internet, Qt::LeftButton);
    // Two clicks give two identical entries for an accepted address and none for a refused one.
    QTest::mouseClick(acerca.ui->Internet, Qt::LeftButton);
    QVERIFY(acerca.isVisible());
    const QList<QUrl> esperadas =
        abierta.isEmpty() ? QList<QUrl>{} : QList<QUrl>{QUrl(abierta), QUrl(abierta)};
    QCOMPARE(abridor.abiertas, esperadas);
}

// From the main window: paused, Enter right away closes it (the focus is on Salir), and the
// typing box has the focus back.
void TstDialogos::acercaDeDesdeLaVentana()
{
    TFormContaPul ventana(entornoAceptado());
    QVERIFY(ventana.FormCreate());
    ventana.show();
    ventana.practica.EnMarcha = QStringLiteral("S");

    QString enMarcha;
    bool cerradaConEnter = false;
    alAbrirse([&](QDialog *d) {
        auto *a = qobject_cast<TFormAcercaDe *>(d);
        QVERIFY(a);
        enMarcha = ventana.practica.EnMarcha;
        // Enter closes the window only because BSalir holds the focus as it opens.
        QCOMPARE(a->focusWidget(), a->ui->BSalir);
        QTest::keyClick(a->focusWidget(), Qt::Key_Return);
        cerradaConEnter = !a->isVisible();
    });
    ventana.BAcercaClick();
    // Opening the about window paused the running practice.
    QCOMPARE(enMarcha, QStringLiteral("N"));
    QVERIFY(cerradaConEnter);
    QCOMPARE(ventana.focusWidget(), ventana.ui->REntrada_Texto);
}

void TstDialogos::etiquetaResaltada_data()
{
    using L = THilightLabel;
    QTest::addColumn<std::function<void(L &)>>("antes");    // done before entering
    QTest::addColumn<std::function<void(L &)>>("mientras"); // done while highlighted
    QTest::addColumn<Aspecto>("resaltada");
    QTest::addColumn<Aspecto>("despues"); // after leaving
    QTest::addColumn<Aspecto>("otraVez"); // after entering again

    // marino is navy, 0x000080, the highlight colour the rows expect by default.
    const QColor negro(Qt::black), marino(0, 0, 0x80), rojo(Qt::red), verde(Qt::green);
    const auto mano = Qt::PointingHandCursor;
    const L::EstilosFuente bu = L::fsBold | L::fsUnderline;
    // The about window's label at rest: black, bold and underlined, with a pointing hand. The
    // highlighted look differs only in colour.
    const Aspecto normal{negro, bu, mano};
    const Aspecto alta{marino, bu, mano};
    const std::function<void(L &)> nada = [](L &) {};

    // the about window's settings: only the colour changes
    QTest::newRow("navy y vuelta a negro") << nada << nada << alta << normal << alta;
    // A colour set while highlighted is overwritten on leaving by the colour held from before
    // entering.
    QTest::newRow("color puesto mientras: se pierde")
        << nada << std::function<void(L &)>([=](L &l) { l.setColorTexto(rojo); }) << alta << normal << alta;
    // Changing the highlight colour while highlighted leaves the current look alone and only takes
    // effect on the next enter.
    QTest::newRow("HiLightColor cambiado mientras: hasta la próxima entrada")
        << nada << std::function<void(L &)>([=](L &l) { l.setHiLightColor(verde); }) << alta << normal
        << Aspecto{verde, bu, mano};
    const L::EstilosFuente bi = L::fsBold | L::fsItalic;
    // With an empty highlight style, the text is plain while highlighted. On leaving, the bold
    // italic set before entering returns. The cursor stays a hand in every row.
    QTest::newRow("HiLightStyle vacío: texto llano")
        << std::function<void(L &)>([=](L &l) {
               l.setEstiloFuente(bi);
               l.setHiLightStyle({});
           })
        << nada << Aspecto{marino, {}, mano} << Aspecto{negro, bi, mano} << Aspecto{marino, {}, mano};
}

void TstDialogos::etiquetaResaltada()
{
    QFETCH(std::function<void(THilightLabel &)>, antes);
    QFETCH(std::function<void(THilightLabel &)>, mientras);
    QFETCH(Aspecto, resaltada);
    QFETCH(Aspecto, despues);
    QFETCH(Aspecto, otraVez);

    TFormAcercaDe acerca;
    // The label belongs to the dialog's ui, so the reference is valid only while acerca exists.
    THilightLabel &l = *acerca.ui->Internet;
    antes(l);
    acerca.show();
    QVERIFY(QTest::qWaitForWindowExposed(&acerca));

    entra(&l);
    QCOMPARE(aspectoDe(l), resaltada);
    // The row's change is made while the label is highlighted, before leaving.
    mientras(l);
    sale(&l);
    QCOMPARE(aspectoDe(l), despues);
    entra(&l);
    QCOMPARE(aspectoDe(l), otraVez);
}

// Each event fires once, after a paint with its look: the look is on screen when it is told.
void TstDialogos::ordenDeAvisos()
{
    // A bare parent, so the label has only the settings made here. Entering must show the default
    // navy, and leaving must restore the black set below.
    QWidget fondo;
    THilightLabel l(&fondo);
    l.setText(QStringLiteral("Vandrel Software"));
    l.setColorTexto(Qt::black);
    l.setGeometry(10, 10, 120, 16);
    fondo.show();
    QVERIFY(QTest::qWaitForWindowExposed(&fondo));
    // The recorder is added only after the window is exposed, and cleared again before entering.
    // Only paints caused by enter and leave are counted.
    RegistraPinturas registro(&l);

    QStringList avisos;
    // For each signal, this checks three things: the sender is this label, at least one paint
    // happened since the last notice, and the last paint showed the current look. So the label
    // repainted before telling. It then records the painted colour and clears the paints for the
    // next notice.
    auto anota = [&](const char *nombre, THilightLabel *emisor) {
        QCOMPARE(emisor, &l);
        QVERIFY2(!registro.pinturas.isEmpty() && registro.pinturas.last() == aspectoDe(l), nombre);
        avisos << QString::fromLatin1(nombre) + ":" + registro.pinturas.last().color.name();
        registro.pinturas.clear();
    };
    connect(&l, &THilightLabel::OnMouseEnter, this, [&](THilightLabel *e) { anota("entra", e); });
    connect(&l, &THilightLabel::OnMouseLeave, this, [&](THilightLabel *e) { anota("sale", e); });

    registro.pinturas.clear();
    entra(&l);
    sale(&l);
    // Exactly one notice per event, in order: navy after entering, black after leaving.
    QCOMPARE(avisos, (QStringList{"entra:#000080", "sale:#000000"}));
}

// QTEST_MAIN creates the QApplication that the widget tests need and runs every private slot in
// turn.
QTEST_MAIN(TstDialogos)
#include "tst_dialogos.moc"
