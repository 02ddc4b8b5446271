// The main window driven as a user drives it: real key and input-method events into the
// typing box, clicks on its buttons, ticks of its timer called by hand with an injected
// clock, and its displays read back both directly and through the accessibility tree that a
// screen reader walks.
#include "forms/Principal.h"
#include "ui_Principal.h"

#include "aspecto/Estilo.h"
#include "aspecto/Panel.h"
#include "controls/ALed.h"
#include "forms/Inicio.h"
#include "lector/Anuncios.h"
#include "platform/TeclasBloqueo.h"
#include "practica/Caracteres.h"
#include "practica/Textos.h"
#include "cronometro_prueba.h"
#include "dialogo_modal.h"

#include <QAccessible>
#include <QApplication>
#include <QDialog>
#include <QFontDialog>
#include <QInputMethodEvent>
#include <QListWidget>
#include <QMenuBar>
#include <QSettings>
#include <QStyleFactory>
#include <QTemporaryDir>
#include <QTextCursor>
#include <QThread>
#include <QTimer>
#include <QtTest>

#include <functional>
#include <memory>
#include <optional>

using Accion = std::function<void(TFormContaPul &)>;
enum class Estado { Parado, EnMarcha, Pausa };
Q_DECLARE_METATYPE(Accion)
Q_DECLARE_METATYPE(Estado)
Q_DECLARE_METATYPE(std::optional<QColor>)

namespace {

const QLocale kEspanol(QLocale::Spanish, QLocale::Spain);
const QLocale kIngles(QLocale::English, QLocale::UnitedStates);

// Both locks off, whatever the machine's keyboard says: the counts below are those of
// Caps Lock off.
struct BloqueosApagados : plataforma::EstadoBloqueos {
    plataforma::Bloqueo mayusculas() override { return plataforma::Bloqueo::Apagado; }
    plataforma::Bloqueo numerico() override { return plataforma::Bloqueo::Apagado; }
};

QTextEdit *caja(TFormContaPul &w) { return w.ui->REntrada_Texto; }

// What a dead key, a compose sequence or an input method hands the box.
void confirmaIme(QWidget *destino, const QString &texto)
{
    QInputMethodEvent e;
    e.setCommitString(texto);
    QApplication::sendEvent(destino, &e);
}

void tecla(QWidget *destino, Qt::Key k, const QString &texto, Qt::KeyboardModifiers m = {})
{
    QTest::sendKeyEvent(QTest::Click, destino, k, texto, m);
}

// The six controls that carry the state of the practice, as the user sees them.
QString visibles(const TFormContaPul &w)
{
    const Ui::TFormContaPul *ui = w.ui;
    const std::pair<const char *, QWidget *> controles[] = {
        {"PNombre", ui->PNombre},       {"BTiempo", ui->BTiempo},       {"BReloj", ui->BReloj},
        {"PPausa", ui->PPausa},         {"BBorraTodo", ui->BBorraTodo}, {"BResumen", ui->BResumen},
    };
    QStringList v;
    for (const auto &[nombre, c] : controles) {
        if (c->isVisible())
            v << QLatin1String(nombre);
    }
    return v.join(u' ');
}

QString visiblesEn(Estado e)
{
    switch (e) {
    case Estado::Parado: return QStringLiteral("PNombre BTiempo");
    case Estado::EnMarcha: return QStringLiteral("BReloj BBorraTodo BResumen");
    case Estado::Pausa: return QStringLiteral("PPausa BBorraTodo BResumen");
    }
    return {};
}

QString contadores(const TFormContaPul &w)
{
    return QStringLiteral("%1 %2 %3")
        .arg(w.practica.ContEnter)
        .arg(w.practica.ContTabulador)
        .arg(w.practica.ContRetroceso);
}

QString texto(const QWidget *c)
{
    if (auto *l = qobject_cast<const QLabel *>(c))
        return l->text();
    if (auto *b = qobject_cast<const QAbstractButton *>(c))
        return b->text();
    if (auto *t = qobject_cast<const QTextEdit *>(c))
        return t->toPlainText();
    return {};
}

// The child of `contenedor` that holds whatever lies on top at `p` (a point of the
// container), or an empty name where nothing does.
QString encima(QWidget *contenedor, QPoint p)
{
    QWidget *w = contenedor->childAt(p);
    while (w && w->parentWidget() != contenedor)
        w = w->parentWidget();
    return w ? w->objectName() : QString();
}

// Every element of the accessibility tree under `raiz` whose description is `descripcion`.
QList<QAccessibleInterface *> describidos(QAccessibleInterface *raiz, const QString &descripcion)
{
    QList<QAccessibleInterface *> hallados;
    if (!raiz)
        return hallados;
    if (raiz->text(QAccessible::Description) == descripcion)
        hallados << raiz;
    for (int i = 0; i < raiz->childCount(); ++i)
        hallados += describidos(raiz->child(i), descripcion);
    return hallados;
}

} // namespace

class TstPrincipal : public QObject {
    Q_OBJECT

    std::unique_ptr<TFormContaPul> w;
    QDateTime ahora{QDate(2007, 9, 4), QTime(13, 5, 9)};
    CronometroDePrueba cronometro;
    std::optional<QFont> fuenteElegida;
    std::optional<QColor> colorElegido;
    QList<QFont> fuentesIniciales;   // what each font dialog was opened with
    QList<QColor> coloresIniciales;
    QStringList dialogos;            // each dialog opened, in order
    QStringList enMarchaAlAbrir;     // EnMarcha as each dialog found it
    bool aceptaInicio = true;
    bool fuenteReal = false;         // the real font dialog instead of the stand-in
    QTimer cerrador;                 // cancels every modal dialog as soon as it is up
    QTemporaryDir casa;              // the journal and the settings of every window here

    TFormContaPul::Entorno entorno()
    {
        TFormContaPul::Entorno e;
        e.ahora = [this] { return ahora; };
        e.cronometro = cronometro.fuente();
        if (!fuenteReal) {
            e.eligeFuente = [this](const QFont &inicial, QWidget *) {
                fuentesIniciales << inicial;
                anotaDialogo(QStringLiteral("fuente"));
                return fuenteElegida;
            };
        }
        e.eligeColor = [this](const QColor &inicial, QWidget *) {
            coloresIniciales << inicial;
            anotaDialogo(QStringLiteral("color"));
            return colorElegido;
        };
        e.bloqueos = std::make_shared<BloqueosApagados>();
        // the user answers the start screen at once
        e.muestraInicio = [this](QDialog &inicio) {
            auto &pantalla = static_cast<TFormInicio &>(inicio);
            aceptaInicio ? pantalla.BAceptarClick() : pantalla.BCancelarClick();
        };
        // the end-of-time notice is tested on its own; here it only gets noted
        e.muestraAviso = [this](QDialog &) { anotaDialogo(QStringLiteral("aviso")); };
        // a fresh journal and settings file for each window: a font chosen by one test
        // must not be the next one's
        static int n = 0;
        const QString propia = casa.filePath(QString::number(++n));
        e.rutaDiario = propia + QStringLiteral("/zentipo.sqlite");
        e.configuracion = [propia] {
            return std::make_unique<QSettings>(propia + QStringLiteral("/zentipo.conf"), QSettings::IniFormat);
        };
        return e;
    }

    void anotaDialogo(const QString &nombre)
    {
        dialogos << nombre;
        enMarchaAlAbrir << FormContaPul->practica.EnMarcha;
    }

    void cierraDialogoModal()
    {
        QWidget *modal = QApplication::activeModalWidget();
        if (!modal)
            return;
        anotaDialogo(QString::fromLatin1(modal->metaObject()->className()));
        if (auto *d = qobject_cast<QDialog *>(modal))
            d->reject();
        else
            modal->close();
    }

    // A window as the user meets it: created, through its start, shown and active. Its
    // timer is stopped so that only the tests' own ticks move the clock.
    void abre(const QLocale &locale)
    {
        w.reset();
        w = std::make_unique<TFormContaPul>(entorno());
        w->practica.locale = locale;
        QVERIFY(w->FormCreate());
        w->Timer02->stop();
        w->show();
        QVERIFY(QTest::qWaitForWindowActive(w.get()));
    }

    void compruebaEstado(Estado e)
    {
        QCOMPARE(visibles(*w), visiblesEn(e));
        QCOMPARE(w->practica.enMarcha(), e == Estado::EnMarcha);
    }

private slots:
    void initTestCase()
    {
        QStandardPaths::setTestModeEnabled(true);
        QLocale::setDefault(kEspanol);
        cerrador.setInterval(5);
        connect(&cerrador, &QTimer::timeout, this, &TstPrincipal::cierraDialogoModal);
    }

    void init()
    {
        cerrador.start();
        abre(kEspanol);
    }

    void cleanup()
    {
        w.reset();
        fuenteElegida.reset();
        colorElegido.reset();
        fuentesIniciales.clear();
        coloresIniciales.clear();
        dialogos.clear();
        enMarchaAlAbrir.clear();
        aceptaInicio = true;
        fuenteReal = false;
        cerrador.stop();
    }

    void distribucion_data();
    void distribucion();
    void ventana_data();
    void ventana();
    void capas_data();
    void capas();
    void teclado_data();
    void teclado();
    void salidaConCtrlTab_data();
    void salidaConCtrlTab();
    void estados_data();
    void estados();
    void borraTodo_data();
    void borraTodo();
    void altP();
    void historico_data();
    void historico();
    void comandosPausanPrimero_data();
    void comandosPausanPrimero();
    void comandosParado_data();
    void comandosParado();
    void fuente_data();
    void fuente();
    void fuenteSinCambio();
    void pausaCentrada_data();
    void pausaCentrada();
    void color_data();
    void color();
    void tiempo_data();
    void tiempo();
    void temporizadorDesdeLaCreacion();
    void inicioRechazado();
    void barraDeEstado_data();
    void barraDeEstado();
    void minuto();
    void relojTrasUnaParada();
    void lectorDePantalla_data();
    void lectorDePantalla();
    void descripcionesPropias();
    void valoresUnidos();
    void lamparas();
    void textoEnorme();
    void imeRaro_data();
    void imeRaro();
};

// ---------------------------------------------------------------------------------------
// Layout

void TstPrincipal::distribucion_data()
{
    QTest::addColumn<QString>("padre");
    QTest::addColumn<QRect>("geometria");   // null: not checked
    QTest::addColumn<QString>("texto");
    QTest::addColumn<bool>("visible");
    QTest::addColumn<QString>("ayuda");

    const QString top = QStringLiteral("AreaCliente"); // the client area, below the menu bar
    auto fila = [](const char *nombre, const QString &padre, QRect r, const QString &t = {}, bool v = true,
                   const QString &ayuda = {}) { QTest::newRow(nombre) << padre << r << t << v << ayuda; };
    const QString cab = QStringLiteral("PCabecera");
    fila("PCabecera", top, {13, 15, 784, 42});
    fila("BFuente", cab, {10, 9, 120, 25}, {}, true, QStringLiteral(" Cambia el tipo de letra "));
    fila("BColor", cab, {137, 9, 120, 25}, {}, true, QStringLiteral(" Cambia el color de fondo "));
    fila("ImgPeque", cab, {266, 5, 115, 32});
    fila("Label2", cab, {280, 15, 87, 13}, QStringLiteral("Zentipo 2.0"));
    fila("BTiempo", cab, {264, 9, 120, 25}, {}, true, QStringLiteral(" Ajusta el tiempo de práctica "));
    fila("PTiempo", cab, {390, 6, 126, 30}, QStringLiteral("Sin Tiempo."));
    fila("PRestaMinutos", cab, {520, 6, 28, 30}, QStringLiteral("00"));
    fila("Label1", cab, {548, 8, 7, 24}, QStringLiteral(":"));
    fila("PRestaSegundos", cab, {556, 6, 28, 30}, QStringLiteral("00"));
    fila("LSonido", cab, {587, 15, 40, 13}, QStringLiteral("Sonido"));
    fila("Led1", cab, {630, 14, 16, 16});
    fila("BAcerca", cab, {653, 9, 120, 25}, {}, true, QStringLiteral(" Zentipo "));

    fila("PFondoEsc", top, {13, 63, 784, 263});
    fila("REntrada_Texto", top, {21, 70, 766, 246});
    fila("PNombre", top, {202, 169, 411, 51});
    fila("ImgDes", QStringLiteral("PNombre"), {9, 10, 391, 31});
    fila("LPractica", QStringLiteral("PNombre"), {51, 15, 310, 23}, QStringLiteral("Puedes empezar cuando quieras"));

    fila("Panel1", top, {13, 333, 133, 20}, QStringLiteral("Reloj total práctica"));
    fila("Panel2", top, {152, 333, 133, 20}, QStringLiteral("Total pulsaciones"));
    fila("Panel7", top, {292, 333, 133, 20}, QStringLiteral("Total caracteres"));
    fila("Panel8", top, {443, 333, 133, 20}, QStringLiteral("Pulsa. en minuto"));
    fila("Panel3", top, {591, 333, 206, 20}, QStringLiteral("Histórico de pulsaciones"));
    fila("Panel6", top, {13, 407, 133, 20}, QStringLiteral("Resta de práctica"));
    fila("Panel12", top, {152, 407, 133, 20}, QStringLiteral("Peor minuto"));
    fila("Panel9", top, {292, 407, 133, 20}, QStringLiteral("Mejor minuto"));
    fila("Panel10", top, {443, 407, 133, 20}, QStringLiteral("Media pulsaciones"));

    const QString reloj = QStringLiteral("PRPartida");
    fila("PRPartida", top, {13, 355, 133, 36});
    fila("LPHor", reloj, {17, 6, 23, 24}, QStringLiteral("00"));
    fila("Label4", reloj, {44, 5, 7, 24}, QStringLiteral(":"));
    fila("LPMin", reloj, {55, 6, 23, 24}, QStringLiteral("00"));
    fila("Label5", reloj, {82, 5, 7, 24}, QStringLiteral(":"));
    fila("LPseg", reloj, {93, 6, 23, 24}, QStringLiteral("00"));
    fila("PPulsaciones", top, {152, 355, 133, 36}, QStringLiteral("0"));
    fila("PTotalLetras", top, {292, 355, 133, 36}, QStringLiteral("0"));
    fila("PResta", top, {443, 363, 41, 28}, QStringLiteral("00"));
    fila("PPorMinuto", top, {489, 355, 87, 36}, QStringLiteral("0"));
    fila("PFondoHis", top, {591, 355, 206, 110});
    fila("CHistorico", QStringLiteral("PFondoHis"), {8, 7, 188, 94});
    const QString cuenta = QStringLiteral("Panel5");
    fila("Panel5", top, {13, 429, 133, 36});
    fila("PRestaMinutos2", cuenta, {35, 6, 23, 24}, QStringLiteral("00"));
    fila("Label8", cuenta, {62, 5, 7, 24}, QStringLiteral(":"));
    fila("PRestaSegundos2", cuenta, {73, 6, 23, 24}, QStringLiteral("00"));
    fila("PPeor", top, {152, 437, 41, 28}, QStringLiteral("00"));
    fila("PPeorMinuto", top, {198, 429, 87, 36}, QStringLiteral("0"));
    fila("PMejor", top, {292, 437, 41, 28}, QStringLiteral("00"));
    fila("PMejorMinuto", top, {338, 429, 87, 36}, QStringLiteral("0"));
    fila("PMedia", top, {443, 429, 133, 36}, QStringLiteral("0,00"));
    fila("Raya1", top, {433, 333, 3, 132});
    fila("Raya2", top, {582, 333, 3, 132});
    fila("Panel4", top, {434, 398, 150, 3});

    const QString pie = QStringLiteral("PTeclas");
    fila("PTeclas", top, {13, 477, 784, 42});
    fila("Image1", pie, {10, 5, 115, 32});
    fila("Label3", pie, {24, 15, 87, 13}, QStringLiteral("Zentipo 2.0"));
    fila("BBorraTodo", pie, {10, 9, 120, 25}, {}, false, QStringLiteral(" Borra todo. Nueva practica "));
    fila("BReloj", pie, {137, 9, 120, 25}, QStringLiteral("&p"), false, QStringLiteral(" Entra en modo pausa "));
    fila("PPausa", pie, {137, 4, 145, 34}, QStringLiteral(" --(              )--"), false);
    // its left edge follows the font (see pausaCentrada)
    fila("LOpcionAbierta", QStringLiteral("PPausa"), {}, QStringLiteral("Pausa"), false);
    fila("LMayu", pie, {294, 15, 67, 13}, QStringLiteral("Mayúsculas"));
    fila("LedMay", pie, {365, 14, 16, 16});
    fila("LNum", pie, {409, 15, 54, 13}, QStringLiteral("Numérico"));
    fila("LedNum", pie, {467, 14, 16, 16});
    fila("BResumen", pie, {526, 9, 120, 25}, {}, false, QStringLiteral(" Muestra un resumen "));
    fila("BSalir", pie, {653, 9, 120, 25}, {}, true, QStringLiteral(" Cierra el programa "));

    const QString barra = QStringLiteral("StatusBar1");
    fila("StatusBar1", top, {0, 531, 810, 22});
    fila("StatusBar1Panel0", barra, {}, QStringLiteral(" Vandrel Software "));
    fila("StatusBar1Panel1", barra, {}, QStringLiteral("Zentipo   -- Practica velocidad con el teclado --"));
    fila("StatusBar1Panel2", barra, {}, QStringLiteral("Fecha"));
    fila("StatusBar1Panel3", barra, {}, QStringLiteral("Hora"));
}

void TstPrincipal::distribucion()
{
    QFETCH(QString, padre);
    QFETCH(QRect, geometria);
    QFETCH(QString, texto);
    QFETCH(bool, visible);
    QFETCH(QString, ayuda);

    const QString nombre = QString::fromLatin1(QTest::currentDataTag());
    auto *c = w->findChild<QWidget *>(nombre);
    QVERIFY2(c, qPrintable(nombre));
    QCOMPARE(c->parentWidget()->objectName(), padre);
    if (!geometria.isNull())
        QCOMPARE(c->geometry(), geometria);
    QCOMPARE(::texto(c), texto);
    QCOMPARE(c->isVisible(), visible);
    QCOMPARE(c->toolTip(), ayuda);
}

// Styles size a menu bar differently: in some its height for a width is a pixel more than
// its size hint.
void TstPrincipal::ventana_data()
{
    QTest::addColumn<QString>("estilo");
    QTest::newRow("fusion") << QStringLiteral("Fusion");
    QTest::newRow("windows") << QStringLiteral("Windows");
}

void TstPrincipal::ventana()
{
    QFETCH(QString, estilo);
    const QString antes = QApplication::style()->name();
    auto vuelve = qScopeGuard([&] { QApplication::setStyle(antes); });
    QApplication::setStyle(QStyleFactory::create(estilo));
    abre(kEspanol);

    // the client area keeps its size; the menu bar sits above it
    QWidget *area = w->centralWidget();
    QCOMPARE(area->objectName(), QStringLiteral("AreaCliente"));
    QCOMPARE(area->geometry(), QRect(0, w->menuBar()->height(), 810, 553));
    QCOMPARE(w->size(), QSize(810, 553 + w->menuBar()->height()));
    QCOMPARE(w->minimumSize(), w->size());
    QCOMPARE(w->maximumSize(), w->size());
    QCOMPARE(w->windowTitle(), QStringLiteral(" Zentipo."));
    QVERIFY(!(w->windowFlags() & Qt::WindowMaximizeButtonHint));
    QVERIFY(w->windowFlags() & Qt::WindowMinimizeButtonHint);

    // the typing box has the focus when the window opens, and is the first tab stop
    QCOMPARE(QApplication::focusWidget(), w->ui->REntrada_Texto);
    QWidget *primero = w->nextInFocusChain();
    while (primero != w.get()
           && !((primero->focusPolicy() & Qt::TabFocus) && primero->isVisible() && primero->isEnabled()))
        primero = primero->nextInFocusChain();
    QCOMPARE(primero, w->ui->REntrada_Texto);
    QVERIFY(!(w->ui->CHistorico->focusPolicy() & Qt::TabFocus));
}

// What lies on top at four places: the top name plate, the bottom name plate, the middle
// of the start banner and the place of the pause button.
void TstPrincipal::capas_data()
{
    QTest::addColumn<Accion>("acciones");
    QTest::addColumn<QString>("placaArriba");
    QTest::addColumn<QString>("placaAbajo");
    QTest::addColumn<QString>("banner");
    QTest::addColumn<QString>("sitioPausa");

    const Accion escribe = [](TFormContaPul &v) { QTest::keyClick(caja(v), 'a'); };
    QTest::newRow("parado") << Accion([](TFormContaPul &) {}) << "BTiempo" << "Label3|Image1" << "PNombre"
                            << "";
    QTest::newRow("en marcha") << escribe << "Label2|ImgPeque" << "BBorraTodo" << "REntrada_Texto"
                               << "BReloj";
    QTest::newRow("en pausa") << Accion([=](TFormContaPul &v) {
        escribe(v);
        QTest::mouseClick(v.ui->BReloj, Qt::LeftButton);
    }) << "Label2|ImgPeque" << "BBorraTodo" << "REntrada_Texto" << "PPausa";
}

void TstPrincipal::capas()
{
    QFETCH(Accion, acciones);
    QFETCH(QString, placaArriba);
    QFETCH(QString, placaAbajo);
    QFETCH(QString, banner);
    QFETCH(QString, sitioPausa);

    acciones(*w);
    const Ui::TFormContaPul *ui = w->ui;
    auto unoDe = [](const QString &hallado, const QString &admitidos) {
        return admitidos.split(u'|').contains(hallado) ? admitidos : hallado;
    };
    QCOMPARE(unoDe(encima(ui->PCabecera, ui->Label2->geometry().center()), placaArriba), placaArriba);
    QCOMPARE(unoDe(encima(ui->PTeclas, ui->Label3->geometry().center()), placaAbajo), placaAbajo);
    QCOMPARE(encima(w->centralWidget(), ui->PNombre->geometry().center()), banner);
    QCOMPARE(encima(ui->PTeclas, QRect(137, 9, 120, 25).center()), sitioPausa);
}

// ---------------------------------------------------------------------------------------
// Typing

void TstPrincipal::teclado_data()
{
    QTest::addColumn<Accion>("acciones");
    QTest::addColumn<QString>("textoCaja");
    QTest::addColumn<QString>("pulsaciones");   // PPulsaciones and PPorMinuto
    QTest::addColumn<QString>("letras");
    QTest::addColumn<bool>("enMarcha");
    QTest::addColumn<QString>("contadores");    // Enter, Tab, Backspace

    auto fila = [](const char *n, Accion a, const QString &t, const char *p, const char *l, bool m,
                   const char *c = "0 0 0") { QTest::newRow(n) << a << t << p << l << m << c; };

    fila("nada", [](TFormContaPul &) {}, "", "0", "0", false);
    fila("abc", [](TFormContaPul &v) { QTest::keyClicks(caja(v), "abc"); }, "abc", "3", "3", true);
    fila("A con Mayús", [](TFormContaPul &v) { QTest::keyClick(caja(v), 'A', Qt::ShiftModifier); }, "A",
         "2", "1", true);
    fila("arroba", [](TFormContaPul &v) { QTest::keyClick(caja(v), '@'); }, "@", "2", "1", true);
    // AltGr arrives as Ctrl+Alt on Windows: a character, not a mnemonic
    fila("arroba con Ctrl+Alt",
         [](TFormContaPul &v) { tecla(caja(v), Qt::Key_2, "@", Qt::ControlModifier | Qt::AltModifier); },
         "@", "2", "1", true);
    fila("mayor que", [](TFormContaPul &v) { QTest::keyClick(caja(v), '>'); }, ">", "1", "1", true);
    fila("retroceso como primera tecla",
         [](TFormContaPul &v) { tecla(caja(v), Qt::Key_Backspace, "\b"); }, "", "0", "0", true, "0 0 1");
    fila("a y retroceso", [](TFormContaPul &v) {
        QTest::keyClick(caja(v), 'a');
        tecla(caja(v), Qt::Key_Backspace, "\b");
    }, "", "1", "0", true, "0 0 1");
    fila("tabulador", [](TFormContaPul &v) { tecla(caja(v), Qt::Key_Tab, "\t"); }, "\t", "1", "0", true,
         "0 1 0");
    fila("a Intro b", [](TFormContaPul &v) {
        QTest::keyClick(caja(v), 'a');
        tecla(caja(v), Qt::Key_Return, "\r");
        QTest::keyClick(caja(v), 'b');
    }, "a\nb", "3", "2", true, "1 0 0");
    // Shift+Tab types a tab as Tab does (X delivers it as Backtab with no text)
    fila("Mayús+Tab", [](TFormContaPul &v) { tecla(caja(v), Qt::Key_Backtab, QString(), Qt::ShiftModifier); },
         "\t", "1", "0", true, "0 1 0");
    fila("Mayús+Tab como Tab con Mayús", [](TFormContaPul &v) {
        QTest::keyClick(caja(v), 'a');
        tecla(caja(v), Qt::Key_Tab, "\t", Qt::ShiftModifier);
    }, "a\t", "2", "1", true, "0 1 0");
    // keys that type no Backspace or Enter raise neither counter: one plain press each
    fila("Ctrl+Retroceso", [](TFormContaPul &v) {
        QTest::keyClicks(caja(v), "ab cd");
        tecla(caja(v), Qt::Key_Backspace, "\b", Qt::ControlModifier);
    }, "ab ", "6", "2", true);
    fila("Ctrl+Intro", [](TFormContaPul &v) {
        QTest::keyClick(caja(v), 'a');
        tecla(caja(v), Qt::Key_Return, "\r", Qt::ControlModifier);
    }, "a", "2", "1", true);
    fila("escape", [](TFormContaPul &v) { tecla(caja(v), Qt::Key_Escape, "\x1b"); }, "", "1", "0", true);
    fila("Ctrl+A", [](TFormContaPul &v) { tecla(caja(v), Qt::Key_A, "\x01", Qt::ControlModifier); }, "", "1",
         "0", true);
    fila("Supr con U+007F", [](TFormContaPul &v) {
        caja(v)->setPlainText("ab");
        caja(v)->moveCursor(QTextCursor::Start);
        tecla(caja(v), Qt::Key_Delete, "\x7f");
    }, "b", "0", "1", false);
    fila("teclas sin carácter", [](TFormContaPul &v) {
        // (F1 to F6 and F10 are commands of the menu bar)
        for (Qt::Key k : {Qt::Key_Left, Qt::Key_Right, Qt::Key_Up, Qt::Key_Down, Qt::Key_Home, Qt::Key_F8,
                          Qt::Key_F9, Qt::Key_F12, Qt::Key_Shift, Qt::Key_Control, Qt::Key_AltGr,
                          Qt::Key_CapsLock, Qt::Key_NumLock, Qt::Key_Insert, Qt::Key_Dead_Acute,
                          Qt::Key_Dead_Diaeresis})
            tecla(caja(v), k, QString());
    }, "", "0", "0", false);
    fila("á por tecla muerta", [](TFormContaPul &v) {
        tecla(caja(v), Qt::Key_Dead_Acute, QString());
        confirmaIme(caja(v), "á");
    }, "á", "2", "1", true);
    fila("Á", [](TFormContaPul &v) { confirmaIme(caja(v), "Á"); }, "Á", "3", "1", true);
    fila("ü y Ü", [](TFormContaPul &v) {
        confirmaIme(caja(v), "ü");
        confirmaIme(caja(v), "Ü");
    }, "üÜ", "5", "2", true);
    fila("euro", [](TFormContaPul &v) { confirmaIme(caja(v), "€"); }, "€", "2", "1", true);
    fila("IME de varios caracteres", [](TFormContaPul &v) { confirmaIme(caja(v), "日本"); }, "日本", "2", "2",
         true);
    fila("IME sin confirmar", [](TFormContaPul &v) {
        QInputMethodEvent e(QStringLiteral("nihon"), {});
        QApplication::sendEvent(caja(v), &e);
    }, "", "0", "0", false);
    fila("mil pulsaciones", [](TFormContaPul &v) { QTest::keyClicks(caja(v), QString(1000, u'x')); },
         QString(1000, u'x'), "1.000", "1.000", true);
}

void TstPrincipal::teclado()
{
    QFETCH(Accion, acciones);
    QFETCH(QString, textoCaja);
    QFETCH(QString, pulsaciones);
    QFETCH(QString, letras);
    QFETCH(bool, enMarcha);
    QFETCH(QString, contadores);

    acciones(*w);
    const Ui::TFormContaPul *ui = w->ui;
    QCOMPARE(ui->REntrada_Texto->toPlainText(), textoCaja);
    QCOMPARE(ui->PPulsaciones->text(), pulsaciones);
    QCOMPARE(ui->PPorMinuto->text(), pulsaciones);
    QCOMPARE(ui->PTotalLetras->text(), letras);
    QCOMPARE(::contadores(*w), contadores);
    compruebaEstado(enMarcha ? Estado::EnMarcha : Estado::Parado);
    QCOMPARE(QApplication::focusWidget(), ui->REntrada_Texto);
}

// Ctrl+Tab and Ctrl+Shift+Tab are the one way the keyboard leaves the typing box: they
// type and count nothing, and the practice goes on as it was.
void TstPrincipal::salidaConCtrlTab_data()
{
    QTest::addColumn<Qt::Key>("tecla");
    QTest::addColumn<QString>("texto");
    QTest::addColumn<Qt::KeyboardModifiers>("mods");
    QTest::newRow("Ctrl+Tab") << Qt::Key_Tab << "\t" << Qt::KeyboardModifiers(Qt::ControlModifier);
    QTest::newRow("Ctrl+Mayús+Tab") << Qt::Key_Backtab << ""
                                    << Qt::KeyboardModifiers(Qt::ControlModifier | Qt::ShiftModifier);
}

void TstPrincipal::salidaConCtrlTab()
{
    QFETCH(Qt::Key, tecla);
    QFETCH(QString, texto);
    QFETCH(Qt::KeyboardModifiers, mods);
    const Ui::TFormContaPul *ui = w->ui;
    QTest::keyClick(ui->REntrada_Texto, 'a');
    ::tecla(ui->REntrada_Texto, tecla, texto, mods);
    QCOMPARE(ui->REntrada_Texto->toPlainText(), QStringLiteral("a"));
    QCOMPARE(ui->PPulsaciones->text(), QStringLiteral("1"));
    QCOMPARE(contadores(*w), QStringLiteral("0 0 0"));
    compruebaEstado(Estado::EnMarcha);
    QWidget *foco = QApplication::focusWidget();
    QVERIFY(foco && foco != ui->REntrada_Texto && w->isAncestorOf(foco));
}

void TstPrincipal::estados_data()
{
    QTest::addColumn<Accion>("acciones");
    QTest::addColumn<Estado>("estado");
    QTest::addColumn<QString>("pulsaciones");
    QTest::addColumn<QString>("textoCaja");

    auto escribe = [](const char *s) { return [=](TFormContaPul &v) { QTest::keyClicks(caja(v), s); }; };
    auto pausa = [](TFormContaPul &v) { QTest::mouseClick(v.ui->BReloj, Qt::LeftButton); };
    auto borra = [](TFormContaPul &v) { QTest::mouseClick(v.ui->BBorraTodo, Qt::LeftButton); };
    auto seguidas = [](std::initializer_list<Accion> l) {
        return Accion([v = std::vector<Accion>(l)](TFormContaPul &f) {
            for (const auto &a : v)
                a(f);
        });
    };

    QTest::newRow("al empezar") << Accion([](TFormContaPul &) {}) << Estado::Parado << "0" << "";
    QTest::newRow("escribiendo") << Accion(escribe("ab")) << Estado::EnMarcha << "2" << "ab";
    QTest::newRow("pausa") << seguidas({escribe("ab"), pausa}) << Estado::Pausa << "2" << "ab";
    QTest::newRow("pausa dos veces") << seguidas({escribe("ab"), pausa, [](TFormContaPul &v) { v.BRelojClick(); }})
                                     << Estado::Pausa << "2" << "ab";
    QTest::newRow("sigue al escribir en pausa")
        << seguidas({escribe("ab"), pausa, escribe("c")}) << Estado::EnMarcha << "3" << "abc";
    QTest::newRow("borra en marcha") << seguidas({escribe("ab"), borra}) << Estado::Parado << "0" << "";
    QTest::newRow("borra en pausa") << seguidas({escribe("ab"), pausa, borra}) << Estado::Parado << "0" << "";
    QTest::newRow("escribe tras borrar")
        << seguidas({escribe("ab"), pausa, borra, escribe("c")}) << Estado::EnMarcha << "1" << "c";
}

void TstPrincipal::estados()
{
    QFETCH(Accion, acciones);
    QFETCH(Estado, estado);
    QFETCH(QString, pulsaciones);
    QFETCH(QString, textoCaja);

    acciones(*w);
    compruebaEstado(estado);
    QCOMPARE(w->ui->PPulsaciones->text(), pulsaciones);
    QCOMPARE(w->ui->REntrada_Texto->toPlainText(), textoCaja);
    QCOMPARE(QApplication::focusWidget(), w->ui->REntrada_Texto);
}

// Reset after a practice with a closed minute and a chosen practice time: every display
// back to its reset text, whatever the locale, the chosen time and alarm kept.
void TstPrincipal::borraTodo_data()
{
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<bool>("enPausa");
    QTest::newRow("español, en marcha") << kEspanol << false;
    QTest::newRow("inglés, en pausa") << kIngles << true;
}

void TstPrincipal::borraTodo()
{
    QFETCH(QLocale, locale);
    QFETCH(bool, enPausa);
    abre(locale);
    const Ui::TFormContaPul *ui = w->ui;
    // a 5-minute practice accepted in the time dialog, with an alarm
    w->practica.IndiceTiempo = 5;
    w->practica.MinutosRestantes = 5;
    w->practica.IndiceSonido = 2;
    w->practica.vista.PTiempo = QStringLiteral("05  Minutos.");
    w->muestra();
    ui->Led1->setValue(true);

    QTest::keyClicks(ui->REntrada_Texto, "Hola mundo");
    cronometro.tic(*w, 61);
    QTest::keyClick(ui->REntrada_Texto, 'x');
    QCOMPARE(ui->CHistorico->count(), 1);
    if (enPausa)
        QTest::mouseClick(ui->BReloj, Qt::LeftButton);

    QTest::mouseClick(ui->BBorraTodo, Qt::LeftButton);
    compruebaEstado(Estado::Parado);
    QCOMPARE(ui->REntrada_Texto->toPlainText(), QString());
    QCOMPARE(ui->CHistorico->count(), 0);
    const std::pair<QLabel *, const char *> esperados[] = {
        {ui->LPHor, "00"},          {ui->LPMin, "00"},           {ui->LPseg, "00"},
        {ui->PResta, "00"},         {ui->PPulsaciones, "0"},     {ui->PTotalLetras, "0"},
        {ui->PPorMinuto, "0"},      {ui->PPeor, "00"},           {ui->PPeorMinuto, "0"},
        {ui->PMejor, "00"},         {ui->PMejorMinuto, "0"},     {ui->PMedia, "0,00"},
        {ui->PRestaMinutos, "05"},  {ui->PRestaMinutos2, "05"},  {ui->PRestaSegundos, "00"},
        {ui->PRestaSegundos2, "00"}, {ui->PTiempo, "05  Minutos."},
    };
    for (const auto &[etiqueta, t] : esperados)
        QVERIFY2(etiqueta->text() == QLatin1String(t),
                 qPrintable(etiqueta->objectName() + QStringLiteral(": ") + etiqueta->text()));
    QVERIFY(ui->Led1->value());
    QCOMPARE(QApplication::focusWidget(), ui->REntrada_Texto);

    // a new practice starts from zero, and its clock from 00:00:00
    QTest::keyClick(ui->REntrada_Texto, 'a');
    cronometro.tic(*w);
    QCOMPARE(ui->PPulsaciones->text(), QStringLiteral("1"));
    QCOMPARE(ui->LPseg->text(), QStringLiteral("01"));
    QCOMPARE(ui->LPMin->text(), QStringLiteral("00"));
}

// Alt+P is the pause button's mnemonic: it pauses a running practice, and where the button
// is hidden it is no character either.
void TstPrincipal::altP()
{
    QTextEdit *c = w->ui->REntrada_Texto;
    QTest::keyClick(c, Qt::Key_P, Qt::AltModifier);
    compruebaEstado(Estado::Parado);
    QCOMPARE(c->toPlainText(), QString());
    QCOMPARE(w->ui->PPulsaciones->text(), QStringLiteral("0"));

    QTest::keyClick(c, 'a');
    QTest::keyClick(c, Qt::Key_P, Qt::AltModifier);
    // a mnemonic presses the button as a click would, which shows it down for a moment
    QTRY_COMPARE(visibles(*w), visiblesEn(Estado::Pausa));
    compruebaEstado(Estado::Pausa);
    QCOMPARE(QApplication::focusWidget(), c);

    QTest::keyClick(c, Qt::Key_P, Qt::AltModifier);
    compruebaEstado(Estado::Pausa);
    QCOMPARE(c->toPlainText(), QStringLiteral("a"));
    QCOMPARE(w->ui->PPulsaciones->text(), QStringLiteral("1"));
}

// ---------------------------------------------------------------------------------------
// Commands

void TstPrincipal::historico_data()
{
    QTest::addColumn<Estado>("antes");
    QTest::addColumn<bool>("doble");
    QTest::addColumn<Qt::MouseButton>("boton");
    QTest::addColumn<Estado>("despues");
    const Qt::MouseButton izq = Qt::LeftButton, der = Qt::RightButton;
    QTest::newRow("clic en marcha") << Estado::EnMarcha << false << izq << Estado::Pausa;
    QTest::newRow("doble clic en marcha") << Estado::EnMarcha << true << izq << Estado::Pausa;
    QTest::newRow("clic parado") << Estado::Parado << false << izq << Estado::Parado;
    QTest::newRow("clic en pausa") << Estado::Pausa << false << izq << Estado::Pausa;
    // a right click is no command: the practice runs on, and the typing with it
    QTest::newRow("clic derecho en marcha") << Estado::EnMarcha << false << der << Estado::EnMarcha;
    QTest::newRow("doble clic derecho en marcha") << Estado::EnMarcha << true << der << Estado::EnMarcha;
}

void TstPrincipal::historico()
{
    QFETCH(Estado, antes);
    QFETCH(bool, doble);
    QFETCH(Qt::MouseButton, boton);
    QFETCH(Estado, despues);
    const Ui::TFormContaPul *ui = w->ui;
    if (antes != Estado::Parado)
        QTest::keyClick(ui->REntrada_Texto, 'a');
    if (antes == Estado::Pausa)
        QTest::mouseClick(ui->BReloj, Qt::LeftButton);
    compruebaEstado(antes);

    QWidget *lista = ui->CHistorico->viewport();
    if (doble)
        QTest::mouseDClick(lista, boton, {}, QPoint(20, 20));
    else
        QTest::mouseClick(lista, boton, {}, QPoint(20, 20));
    compruebaEstado(despues);
    // the focus goes back to the typing box when the click paused the practice, and a
    // right click never takes it away
    QCOMPARE(QApplication::focusWidget(),
             antes == Estado::EnMarcha ? static_cast<QWidget *>(ui->REntrada_Texto) : ui->CHistorico);
}

void TstPrincipal::comandosPausanPrimero_data()
{
    QTest::addColumn<QString>("boton");
    QTest::addColumn<QString>("dialogo");   // the dialog it opens, if any
    QTest::addColumn<bool>("cierra");
    QTest::newRow("BFuente") << "BFuente" << "fuente" << false;
    QTest::newRow("BColor") << "BColor" << "color" << false;
    QTest::newRow("BAcerca") << "BAcerca" << "TFormAcercaDe" << false;
    QTest::newRow("BResumen") << "BResumen" << "TFormResultado" << false;
    QTest::newRow("BSalir") << "BSalir" << "" << true;
}

void TstPrincipal::comandosPausanPrimero()
{
    QFETCH(QString, boton);
    QFETCH(QString, dialogo);
    QFETCH(bool, cierra);
    const Ui::TFormContaPul *ui = w->ui;
    QTest::keyClicks(ui->REntrada_Texto, "ab");
    compruebaEstado(Estado::EnMarcha);

    auto *b = w->findChild<QAbstractButton *>(boton);
    QVERIFY(b && b->isVisible());
    QTest::mouseClick(b, Qt::LeftButton);
    // the dialog opens on a practice already paused
    QCOMPARE(dialogos, dialogo.isEmpty() ? QStringList() : QStringList{dialogo});
    QCOMPARE(enMarchaAlAbrir, dialogo.isEmpty() ? QStringList() : QStringList{QStringLiteral("N")});
    QCOMPARE(w->practica.EnMarcha, QStringLiteral("N"));
    QCOMPARE(ui->PPulsaciones->text(), QStringLiteral("2"));
    QCOMPARE(ui->REntrada_Texto->toPlainText(), QStringLiteral("ab"));
    if (cierra) {
        // the exit ends even a running practice, without a question
        QVERIFY(!w->isVisible());
        return;
    }
    compruebaEstado(Estado::Pausa);
    QVERIFY(w->isVisible());
    QCOMPARE(w->focusWidget(), ui->REntrada_Texto);
}

// Before the first keystroke the pause inside each command does nothing.
void TstPrincipal::comandosParado_data()
{
    QTest::addColumn<QString>("boton");
    QTest::addColumn<QString>("dialogo");
    QTest::newRow("BFuente") << "BFuente" << "fuente";
    QTest::newRow("BColor") << "BColor" << "color";
    QTest::newRow("BTiempo") << "BTiempo" << "TFormTiempo";
    QTest::newRow("BAcerca") << "BAcerca" << "TFormAcercaDe";
}

void TstPrincipal::comandosParado()
{
    QFETCH(QString, boton);
    QFETCH(QString, dialogo);
    QTest::mouseClick(w->findChild<QAbstractButton *>(boton), Qt::LeftButton);
    QCOMPARE(dialogos, QStringList{dialogo});
    QCOMPARE(enMarchaAlAbrir, QStringList{QString()});
    QCOMPARE(w->practica.EnMarcha, QString());
    compruebaEstado(Estado::Parado);
    QCOMPARE(w->focusWidget(), w->ui->REntrada_Texto);
}

// The chosen font goes to the selection, or with none to what is typed next; the dialog
// always opens with the box's own font, never with the format at the caret.
void TstPrincipal::fuente_data()
{
    QTest::addColumn<bool>("seleccion");   // b selected with Shift+Right
    QTest::addColumn<bool>("acepta");
    QTest::addColumn<QString>("textoCaja");
    QTest::addColumn<QString>("marcas");   // E: the character carries the chosen font

    QTest::newRow("sin selección") << false << true << "abcx" << "---E";
    QTest::newRow("con selección") << true << true << "abcx" << "-E--";
    QTest::newRow("cancelada sin selección") << false << false << "abcx" << "----";
    QTest::newRow("cancelada con selección") << true << false << "abcx" << "----";
}

void TstPrincipal::fuente()
{
    QFETCH(bool, seleccion);
    QFETCH(bool, acepta);
    QFETCH(QString, textoCaja);
    QFETCH(QString, marcas);
    QTextEdit *c = w->ui->REntrada_Texto;
    QTest::keyClicks(c, "abc");
    if (seleccion) {
        QTest::keyClick(c, Qt::Key_Home);
        QTest::keyClick(c, Qt::Key_Right);
        QTest::keyClick(c, Qt::Key_Right, Qt::ShiftModifier);
    }
    QFont elegida(QStringLiteral("Zentipo Prueba"));
    elegida.setPixelSize(22);
    elegida.setItalic(true);
    if (acepta)
        fuenteElegida = elegida;
    QTest::mouseClick(w->ui->BFuente, Qt::LeftButton);
    QCOMPARE(QApplication::focusWidget(), c);
    if (seleccion)
        QTest::keyClick(c, Qt::Key_End);
    QTest::keyClick(c, 'x');

    // a second opening, with the caret now in whatever format the first one left
    fuenteElegida.reset();
    QTest::mouseClick(w->ui->BFuente, Qt::LeftButton);
    QCOMPARE(fuentesIniciales.size(), 2);
    // the family really drawn for the box's 15-pixel "Courier New", in whole points
    const QFontInfo real(c->font());
    for (const QFont &f : fuentesIniciales) {
        QCOMPARE(f.family(), real.family());
        QCOMPARE(f.pointSize(), qRound(real.pointSizeF()));
        QVERIFY(!f.bold() && !f.italic());
    }

    QCOMPARE(c->toPlainText(), textoCaja);
    QString halladas;
    for (int i = 0; i < textoCaja.size(); ++i) {
        QTextCursor cur(c->document());
        cur.setPosition(i + 1);
        const QFont f = cur.charFormat().font();
        halladas += f.family() == elegida.family() && f.pixelSize() == 22 && f.italic() ? u'E' : u'-';
    }
    QCOMPARE(halladas, marcas);
}

// The real font dialog, accepted without a change: the text typed next looks exactly as
// before, family and pixel size.
void TstPrincipal::fuenteSinCambio()
{
    fuenteReal = true;
    abre(kEspanol);
    QTextEdit *c = w->ui->REntrada_Texto;
    const auto fuenteDe = [c](int posicion) {
        QTextCursor cur(c->document());
        cur.setPosition(posicion);
        return QFontInfo(cur.charFormat().font().resolve(c->document()->defaultFont()));
    };
    QTest::keyClick(c, 'a');
    const QFontInfo antes = fuenteDe(1);

    QString familiaEnDialogo;
    alAbrirse<QFontDialog>([&](QFontDialog *d) {
        familiaEnDialogo = d->currentFont().family();
        d->accept();
    });
    cerrador.stop(); // the font dialog is accepted above, not cancelled
    QTest::mouseClick(w->ui->BFuente, Qt::LeftButton);
    QCOMPARE(familiaEnDialogo, antes.family());

    QTest::keyClick(c, 'b');
    const QFontInfo despues = fuenteDe(2);
    QCOMPARE(despues.family(), antes.family());
    QCOMPARE(despues.pixelSize(), antes.pixelSize());
    QCOMPARE(despues.pixelSize(), 15);
}

// "Pausa" stands in the middle of the gap between the brackets of its panel, clear of
// both, at 1x and at 2x.
void TstPrincipal::pausaCentrada_data()
{
    QTest::addColumn<qreal>("escala");
    QTest::newRow("1x") << qreal(1);
    QTest::newRow("2x") << qreal(2);
}

void TstPrincipal::pausaCentrada()
{
    QFETCH(qreal, escala);
    Panel *panel = w->ui->PPausa;
    QWidget *etiqueta = w->ui->LOpcionAbierta;
    // the columns of the panel where dark ink lies, in the band of the caption's text
    const auto tinta = [&](bool conEtiqueta) {
        etiqueta->setVisible(conEtiqueta);
        QImage img(panel->size() * escala, QImage::Format_RGB32);
        img.setDevicePixelRatio(escala);
        panel->render(&img);
        QList<bool> columnas(img.width(), false);
        for (int x = 0; x < img.width(); ++x) {
            for (int y = img.height() / 4; y < img.height() * 3 / 4; ++y)
                columnas[x] = columnas[x] || qGray(img.pixel(x, y)) < 80;
        }
        return columnas;
    };
    // the gap: the widest run of columns without ink between the brackets
    const QList<bool> parentesis = tinta(false);
    int desde = -1, hasta = -1;
    for (int x = 0, inicio = -1; x < parentesis.size(); ++x) {
        if (!parentesis[x] && inicio < 0)
            inicio = x;
        if (parentesis[x] && inicio >= 0) {
            if (x - inicio > hasta - desde && inicio > 0) {
                desde = inicio;
                hasta = x;
            }
            inicio = -1;
        }
    }
    QVERIFY(desde > 0 && hasta > desde);
    const QList<bool> conPausa = tinta(true);
    int primera = -1, ultima = -1;
    for (int x = desde; x < hasta; ++x) {
        if (conPausa[x]) {
            if (primera < 0)
                primera = x;
            ultima = x;
        }
    }
    QVERIFY2(primera > 0, "no ink of the label inside the gap");
    const int izquierda = primera - desde, derecha = hasta - 1 - ultima;
    const QString medidas = QStringLiteral("gap %1..%2, label ink %3..%4").arg(desde).arg(hasta).arg(primera).arg(ultima);
    QVERIFY2(izquierda >= 2 * escala && derecha >= 2 * escala, qPrintable(medidas));
    QVERIFY2(qAbs(izquierda - derecha) <= 2 * escala, qPrintable(medidas));
}

void TstPrincipal::color_data()
{
    QTest::addColumn<std::optional<QColor>>("elegido");
    QTest::addColumn<QColor>("fondo");
    const QColor azul(0x20, 0x40, 0x60);
    QTest::newRow("aceptado") << std::optional<QColor>(azul) << azul;
    QTest::newRow("cancelado") << std::optional<QColor>() << estilo::kCaja;
}

void TstPrincipal::color()
{
    QFETCH(std::optional<QColor>, elegido);
    QFETCH(QColor, fondo);
    QTextEdit *c = w->ui->REntrada_Texto;
    QTest::keyClicks(c, "ab");
    colorElegido = elegido;
    QTest::mouseClick(w->ui->BColor, Qt::LeftButton);
    QCOMPARE(coloresIniciales, QList<QColor>{estilo::kCaja});
    QCOMPARE(c->palette().color(QPalette::Base), fondo);
    // what is painted behind the text; the history list keeps its own colour
    QCOMPARE(c->viewport()->palette().color(c->viewport()->backgroundRole()), fondo);
    QCOMPARE(w->ui->CHistorico->palette().color(QPalette::Base), estilo::kCaja);
    QCOMPARE(QApplication::focusWidget(), c);

    // the next opening starts from the colour the box has now
    colorElegido.reset();
    QTest::mouseClick(w->ui->BColor, Qt::LeftButton);
    QCOMPARE(coloresIniciales.last(), fondo);
    QCOMPARE(c->palette().color(QPalette::Base), fondo);
}

// Even when the practice-time dialog is cancelled, the button refreshes the minutes left in
// both places and the alarm LED from what the practice holds.
void TstPrincipal::tiempo_data()
{
    QTest::addColumn<int>("minutosRestantes");
    QTest::addColumn<int>("indiceSonido");
    QTest::addColumn<bool>("ledAntes");
    QTest::addColumn<QString>("minutos");
    QTest::addColumn<bool>("led");
    QTest::newRow("7 minutos con alarma") << 7 << 3 << false << "07" << true;
    QTest::newRow("sin tiempo ni alarma") << 0 << 0 << true << "00" << false;
    QTest::newRow("59 minutos, alarma 13") << 59 << 13 << false << "59" << true;
}

void TstPrincipal::tiempo()
{
    QFETCH(int, minutosRestantes);
    QFETCH(int, indiceSonido);
    QFETCH(bool, ledAntes);
    QFETCH(QString, minutos);
    QFETCH(bool, led);
    const Ui::TFormContaPul *ui = w->ui;
    ui->Led1->setValue(ledAntes);
    w->practica.MinutosRestantes = minutosRestantes;
    w->practica.IndiceSonido = indiceSonido;
    QTest::mouseClick(ui->BTiempo, Qt::LeftButton);
    QCOMPARE(dialogos, QStringList{QStringLiteral("TFormTiempo")});
    QCOMPARE(ui->PRestaMinutos->text(), minutos);
    QCOMPARE(ui->PRestaMinutos2->text(), minutos);
    QCOMPARE(ui->Led1->value(), led);
    compruebaEstado(Estado::Parado);
    QCOMPARE(w->focusWidget(), ui->REntrada_Texto);
}

// ---------------------------------------------------------------------------------------
// The tick

// The timer runs from the moment the window exists, before its start; a tick then finds
// the practice stopped and only dates the status bar.
void TstPrincipal::temporizadorDesdeLaCreacion()
{
    w.reset();
    TFormContaPul v(entorno());
    QCOMPARE(FormContaPul, &v);
    v.practica.locale = kEspanol;
    QVERIFY(v.Timer02->isActive());
    QCOMPARE(v.Timer02->interval(), 1000);
    cronometro.tic(v);
    QCOMPARE(v.ui->StatusBar1Panel2->text(), QStringLiteral("martes, 4 de septiembre de 2007"));
    QCOMPARE(v.practica.EnMarcha, QString());
    QCOMPARE(v.ui->LPseg->text(), QStringLiteral("00"));
    QVERIFY(v.FormCreate());
    QCOMPARE(v.practica.PeorMinuto, 9999);
}

// Refusing the start screen ends the run before the window is ever shown.
void TstPrincipal::inicioRechazado()
{
    w.reset();
    aceptaInicio = false;
    TFormContaPul v(entorno());
    QVERIFY(!v.FormCreate());
    QCOMPARE(v.practica.Arranque, QStringLiteral("N"));
    QVERIFY(!v.isVisible());
}

void TstPrincipal::barraDeEstado_data()
{
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<QDateTime>("momento");
    QTest::addColumn<QString>("fecha");
    QTest::addColumn<QString>("hora");
    QTest::newRow("español") << kEspanol << QDateTime(QDate(2007, 9, 4), QTime(13, 5, 9))
                             << "martes, 4 de septiembre de 2007" << "13:05:09";
    QTest::newRow("español, de madrugada") << kEspanol << QDateTime(QDate(2024, 1, 1), QTime(0, 0, 7))
                                           << "lunes, 1 de enero de 2024" << "0:00:07";
    QTest::newRow("inglés") << kIngles << QDateTime(QDate(2007, 9, 4), QTime(13, 5, 9))
                            << "Tuesday, 4 de September de 2007" << "1:05:09 PM";
}

void TstPrincipal::barraDeEstado()
{
    QFETCH(QLocale, locale);
    QFETCH(QDateTime, momento);
    QFETCH(QString, fecha);
    QFETCH(QString, hora);
    abre(locale);
    ahora = momento;
    cronometro.tic(*w);
    QCOMPARE(w->ui->StatusBar1Panel2->text(), fecha);
    QCOMPARE(w->ui->StatusBar1Panel3->text(), hora);
    // stopped, the tick dates the bar and nothing else
    QCOMPARE(w->ui->LPseg->text(), QStringLiteral("00"));
    QCOMPARE(w->ui->PResta->text(), QStringLiteral("00"));

    // it does so on every tick, also while paused
    QTest::keyClick(w->ui->REntrada_Texto, 'a');
    QTest::mouseClick(w->ui->BReloj, Qt::LeftButton);
    ahora = momento.addSecs(1);
    cronometro.tic(*w);
    QVERIFY(w->ui->StatusBar1Panel3->text() != hora);
}

void TstPrincipal::minuto()
{
    const Ui::TFormContaPul *ui = w->ui;
    QTest::keyClicks(ui->REntrada_Texto, "abc");
    cronometro.tic(*w);
    QCOMPARE(ui->LPseg->text(), QStringLiteral("01"));
    QCOMPARE(ui->PResta->text(), QStringLiteral("59"));
    cronometro.tic(*w, 59);
    QCOMPARE(ui->LPHor->text() + ui->LPMin->text() + ui->LPseg->text(), QStringLiteral("000100"));
    QCOMPARE(ui->PResta->text(), QStringLiteral("00"));
    QCOMPARE(ui->PPorMinuto->text(), QStringLiteral("0"));
    QCOMPARE(ui->PPulsaciones->text(), QStringLiteral("3"));
    QCOMPARE(ui->CHistorico->count(), 1);
    QCOMPARE(ui->CHistorico->item(0)->text(), QStringLiteral("Minuto 01      3 Pulsa."));
    QCOMPARE(ui->PMejor->text() + u' ' + ui->PMejorMinuto->text(), QStringLiteral("01 3"));
    QCOMPARE(ui->PPeor->text() + u' ' + ui->PPeorMinuto->text(), QStringLiteral("01 3"));
    QCOMPARE(ui->PMedia->text(), QStringLiteral("3,00"));

    // a paused practice's clock stands still
    QTest::mouseClick(ui->BReloj, Qt::LeftButton);
    cronometro.tic(*w, 5);
    QCOMPARE(ui->LPMin->text() + ui->LPseg->text(), QStringLiteral("0100"));
    QCOMPARE(ui->PResta->text(), QStringLiteral("00"));
    compruebaEstado(Estado::Pausa);
}

// The window busy for 3.5 s (a huge paste, a slow disk) while the practice runs: that time
// is practice time all the same. Real time and the real timer, as the user lives it.
void TstPrincipal::relojTrasUnaParada()
{
    w.reset();
    TFormContaPul::Entorno e = entorno();
    e.cronometro = {}; // the real one
    w = std::make_unique<TFormContaPul>(e);
    w->practica.locale = kEspanol;
    QVERIFY(w->FormCreate());
    w->show();
    QVERIFY(QTest::qWaitForWindowActive(w.get()));
    const Ui::TFormContaPul *ui = w->ui;
    const auto reloj = [ui] {
        return ui->LPHor->text().toInt() * 3600 + ui->LPMin->text().toInt() * 60 + ui->LPseg->text().toInt();
    };
    QTest::keyClick(ui->REntrada_Texto, 'a');
    QTRY_COMPARE_WITH_TIMEOUT(reloj(), 1, 3000);

    int antes = -1;
    QTimer::singleShot(0, w.get(), [&] {
        antes = reloj();
        QThread::msleep(3500);
    });
    QTRY_VERIFY_WITH_TIMEOUT(antes >= 0 && reloj() != antes, 3000);
    const int avance = reloj() - antes;
    QVERIFY2(avance == 3 || avance == 4, qPrintable(QString::number(avance)));
}

// ---------------------------------------------------------------------------------------
// Screen readers

void TstPrincipal::lectorDePantalla_data()
{
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("despues");   // its value after the practice below
    QTest::newRow("Total pulsaciones") << "PPulsaciones" << "4";
    QTest::newRow("Total caracteres") << "PTotalLetras" << "3";
    QTest::newRow("Pulsa. en minuto") << "PPorMinuto" << "1";
    QTest::newRow("Peor minuto") << "PPeorMinuto" << "3";
    QTest::newRow("Mejor minuto") << "PMejorMinuto" << "3";
    QTest::newRow("Media pulsaciones") << "PMedia" << "3,00";
}

// A screen reader finds each display by its description and reads its value as its name.
void TstPrincipal::lectorDePantalla()
{
    QFETCH(QString, control);
    QFETCH(QString, despues);
    const QString descripcion = QString::fromUtf8(QTest::currentDataTag());
    QAccessibleInterface *raiz = QAccessible::queryAccessibleInterface(w.get());
    QVERIFY(raiz);
    const auto hallados = describidos(raiz, descripcion);
    QCOMPARE(hallados.size(), 1);
    QAccessibleInterface *display = hallados.first();
    QCOMPARE(display->object()->objectName(), control);
    const QString antes = display->text(QAccessible::Name);
    QCOMPARE(antes, texto(static_cast<QWidget *>(display->object())));

    QTest::keyClick(w->ui->REntrada_Texto, 'A', Qt::ShiftModifier);
    QTest::keyClick(w->ui->REntrada_Texto, 'b');
    cronometro.tic(*w, 60);
    QTest::keyClick(w->ui->REntrada_Texto, 'c');
    QCOMPARE(display->text(QAccessible::Name), despues);

    // the history list is found the same way, and its lines are read as its children
    const auto listas = describidos(raiz, QStringLiteral("Histórico de pulsaciones"));
    QCOMPARE(listas.size(), 1);
    QCOMPARE(listas.first()->object(), w->ui->CHistorico);
    QStringList lineas;
    for (int i = 0; i < listas.first()->childCount(); ++i)
        lineas << listas.first()->child(i)->text(QAccessible::Name);
    QVERIFY2(lineas.contains(QStringLiteral("Minuto 01      3 Pulsa.")), qPrintable(lineas.join(u'|')));
}

// The other displays carry a description of their own, so a screen reader can tell them
// from the displays above and from each other.
void TstPrincipal::descripcionesPropias()
{
    QAccessibleInterface *raiz = QAccessible::queryAccessibleInterface(w.get());
    const QStringList fijas = {"Total pulsaciones", "Total caracteres", "Pulsa. en minuto", "Peor minuto",
                               "Mejor minuto", "Media pulsaciones", "Histórico de pulsaciones"};
    QStringList vistas;
    for (QWidget *c : {static_cast<QWidget *>(w->ui->PRPartida), static_cast<QWidget *>(w->ui->PRestaMinutos),
                       static_cast<QWidget *>(w->ui->Panel5), static_cast<QWidget *>(w->ui->PResta),
                       static_cast<QWidget *>(w->ui->PPeor), static_cast<QWidget *>(w->ui->PMejor)}) {
        QAccessibleInterface *i = QAccessible::queryAccessibleInterface(c);
        const QString d = i->text(QAccessible::Description);
        QVERIFY2(!d.trimmed().isEmpty(), qPrintable(c->objectName()));
        QVERIFY2(!fijas.contains(d) && !vistas.contains(d), qPrintable(c->objectName() + u' ' + d));
        QCOMPARE(describidos(raiz, d).size(), 1);
        vistas << d;
    }
}

namespace {
QList<QPair<QObject *, QAccessible::Event>> g_anuncios; // what a screen reader was told
void anota(QAccessibleEvent &e) { g_anuncios.append({e.object(), e.type()}); }
} // namespace

// Each clock reads as one value under its own description, with no pieces of its own for
// a screen reader to stumble through, and is announced once a minute, not every second.
void TstPrincipal::valoresUnidos()
{
    const Ui::TFormContaPul *ui = w->ui;
    w->practica.IndiceTiempo = 5;
    w->BBorraTodoClick();
    QAccessibleInterface *raiz = QAccessible::queryAccessibleInterface(w.get());
    const auto valor = [raiz](const char *descripcion) {
        const auto hallados = describidos(raiz, QString::fromUtf8(descripcion));
        return hallados.size() == 1 ? hallados.first()->text(QAccessible::Name) : QStringLiteral("?");
    };
    QCOMPARE(valor("Reloj total práctica"), QStringLiteral("00:00:00"));
    QCOMPARE(valor("Tiempo restante"), QStringLiteral("05:00"));
    QCOMPARE(valor("Resta de práctica"), QStringLiteral("05:00"));
    // the pieces are no nodes: nothing under the clock, no colon beside the countdown
    QCOMPARE(QAccessible::queryAccessibleInterface(ui->PRPartida)->childCount(), 0);
    QAccessibleInterface *cabecera = QAccessible::queryAccessibleInterface(ui->PCabecera);
    for (int i = 0; i < cabecera->childCount(); ++i) {
        QObject *o = cabecera->child(i)->object();
        QVERIFY2(o != ui->Label1 && o != ui->PRestaSegundos, qPrintable(o->objectName()));
    }

    g_anuncios.clear();
    accesible::escuchaAnuncios(anota);
    QTest::keyClick(ui->REntrada_Texto, 'a');
    cronometro.tic(*w, 61);
    accesible::escuchaAnuncios({});
    QCOMPARE(valor("Reloj total práctica"), QStringLiteral("00:01:01"));
    QCOMPARE(valor("Tiempo restante"), QStringLiteral("03:59"));
    QCOMPARE(valor("Resta de práctica"), QStringLiteral("03:59"));
    const auto veces = [](QObject *o) {
        return std::count_if(g_anuncios.cbegin(), g_anuncios.cend(), [o](const auto &a) {
            return a.first == o && a.second == QAccessible::NameChanged;
        });
    };
    QCOMPARE(veces(ui->PRPartida), 1);     // at 00:01:00
    QCOMPARE(veces(ui->PRestaMinutos), 2); // at 04:59 and at 03:59
    QCOMPARE(veces(ui->Panel5), 2);
    QCOMPARE(veces(ui->PResta), 0);
    for (QObject *pieza : {static_cast<QObject *>(ui->LPseg), static_cast<QObject *>(ui->PRestaSegundos)})
        QCOMPARE(veces(pieza), 0);
}

// The lamps read as check boxes named after their labels, checked while lit, and say so
// when they change.
void TstPrincipal::lamparas()
{
    const Ui::TFormContaPul *ui = w->ui;
    const std::pair<ThhALed *, const char *> lamparas[] = {
        {ui->Led1, "Sonido"}, {ui->LedMay, "Mayúsculas"}, {ui->LedNum, "Numérico"}};
    for (const auto &[led, nombre] : lamparas) {
        QAccessibleInterface *i = QAccessible::queryAccessibleInterface(led);
        QCOMPARE(i->role(), QAccessible::CheckBox);
        QCOMPARE(i->text(QAccessible::Name), QString::fromUtf8(nombre));
        QVERIFY(!i->state().checked);
        g_anuncios.clear();
        accesible::escuchaAnuncios(anota);
        led->setValue(true);
        accesible::escuchaAnuncios({});
        QVERIFY(i->state().checked);
        QCOMPARE(g_anuncios.size(), 1);
        QCOMPARE(g_anuncios.first().second, QAccessible::StateChanged);
    }
    // the window itself is a frame named by its caption
    QAccessibleInterface *ventana = QAccessible::queryAccessibleInterface(w.get());
    QCOMPARE(ventana->role(), QAccessible::Window);
    QCOMPARE(ventana->text(QAccessible::Name), QStringLiteral(" Zentipo."));
}

// ---------------------------------------------------------------------------------------
// Odd input

// A megabyte at once, as a paste would bring it: counted, not typed, and the window goes on.
void TstPrincipal::textoEnorme()
{
    const Ui::TFormContaPul *ui = w->ui;
    const QString linea = QStringLiteral("Hola  mundo\tcamión\n");   // 15 characters counted
    const int veces = (1 << 20) / int(linea.size()) + 1;
    ui->REntrada_Texto->insertPlainText(linea.repeated(veces));
    const QString crudo = ui->REntrada_Texto->document()->toRawText();
    QCOMPARE(ui->PTotalLetras->text(), practica::formatoEntero(practica::cuentaCaracteres(crudo), kEspanol));
    QCOMPARE(ui->PTotalLetras->text(), practica::formatoEntero(15LL * veces, kEspanol));
    QCOMPARE(ui->PPulsaciones->text(), QStringLiteral("0"));
    compruebaEstado(Estado::Parado);

    QTest::keyClick(ui->REntrada_Texto, 'z');
    QCOMPARE(ui->PPulsaciones->text(), QStringLiteral("1"));
    QCOMPARE(ui->PTotalLetras->text(), practica::formatoEntero(15LL * veces + 1, kEspanol));
    compruebaEstado(Estado::EnMarcha);
}

void TstPrincipal::imeRaro_data()
{
    QTest::addColumn<QString>("confirmado");
    QTest::addColumn<QString>("pulsaciones");
    QTest::addColumn<QString>("letras");
    QTest::addColumn<QString>("contadores");

    QTest::newRow("emoji") << QStringLiteral("😀👍") << "2" << "2" << "0 0 0";
    QTest::newRow("emoji unidos con ZWJ") << QStringLiteral("👩\u200D💻") << "3" << "3" << "0 0 0";
    QTest::newRow("hebreo") << QStringLiteral("שלום") << "4" << "4" << "0 0 0";
    QTest::newRow("árabe y marca RTL") << QStringLiteral("\u200Fمرحبا") << "6" << "6" << "0 0 0";
    QTest::newRow("marca combinante") << QStringLiteral("e\u0301") << "2" << "2" << "0 0 0";
    QTest::newRow("controles dentro") << QStringLiteral("a\x01" "b") << "3" << "3" << "0 0 0";
    QTest::newRow("controles al borde") << QStringLiteral("\x02" "a\x1f") << "3" << "1" << "0 0 0";
    QTest::newRow("tab e intro") << QStringLiteral("a\tb\rc") << "5" << "3" << "1 1 0";
    QTest::newRow("retroceso") << QStringLiteral("\b") << "0" << "0" << "0 0 1";
    QTest::newRow("sustituto suelto") << QString(QChar(0xD800)) << "1" << "1" << "0 0 0";
}

void TstPrincipal::imeRaro()
{
    QFETCH(QString, confirmado);
    QFETCH(QString, pulsaciones);
    QFETCH(QString, letras);
    QFETCH(QString, contadores);
    confirmaIme(w->ui->REntrada_Texto, confirmado);
    QCOMPARE(w->ui->PPulsaciones->text(), pulsaciones);
    QCOMPARE(w->ui->PTotalLetras->text(), letras);
    QCOMPARE(::contadores(*w), contadores);
    compruebaEstado(Estado::EnMarcha);
    // and the box still takes keys
    QTest::keyClick(w->ui->REntrada_Texto, 'z');
    QVERIFY(w->ui->REntrada_Texto->toPlainText().endsWith(u'z'));
}

QTEST_MAIN(TstPrincipal)
#include "tst_principal.moc"
