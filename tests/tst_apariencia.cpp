// How the windows look whatever the desktop: every window drawn the same under a dark
// desktop palette as under a light one, Qt's own dialogs and menus in Spanish, a visible
// focus mark on a focused button that leaves its face alone, and the closed lists of the
// time dialog in the box colour.
#include "aspecto/BotonImagen.h"
#include "aspecto/Estilo.h"
#include "forms/AcercaDe.h"
#include "forms/FinTiempo.h"
#include "forms/Inicio.h"
#include "forms/Principal.h"
#include "forms/Resultado.h"
#include "forms/Tiempo.h"
#include "platform/Traducciones.h"
#include "practica/Practica.h"

#include "ui_Principal.h"
#include "ui_Tiempo.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QApplication>
#include <QColorDialog>
#include <QDialogButtonBox>
#include <QFontDialog>
#include <QMenu>
#include <QPushButton>
#include <QTextEdit>
#include <QtTest>

#include <functional>
#include <memory>

using Fabrica = std::function<std::unique_ptr<QWidget>()>;
Q_DECLARE_METATYPE(Fabrica)

namespace {

const QDateTime kAhora(QDate(2007, 9, 4), QTime(13, 5, 9));

// A desktop in the style of the dark schemes: light text on dark grey.
QPalette paletaOscura()
{
    QPalette p(QColor(0x35, 0x35, 0x35), QColor(0x2a, 0x2a, 0x2a));
    for (const auto rol : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText, QPalette::BrightText})
        p.setColor(rol, QColor(0xf0, 0xf0, 0xf0));
    p.setColor(QPalette::Base, QColor(0x20, 0x20, 0x20));
    p.setColor(QPalette::AlternateBase, QColor(0x30, 0x30, 0x30));
    p.setColor(QPalette::Light, QColor(0x50, 0x50, 0x50));
    p.setColor(QPalette::Dark, QColor(0x10, 0x10, 0x10));
    p.setColor(QPalette::Highlight, QColor(0x2a, 0x82, 0xda));
    p.setColor(QPalette::Disabled, QPalette::Text, QColor(0x70, 0x70, 0x70));
    p.setColor(QPalette::Disabled, QPalette::ButtonText, QColor(0x70, 0x70, 0x70));
    return p;
}

// The practice the dialogs that read it find, with something typed.
practica::Practica &unaPractica()
{
    static practica::Practica p;
    return p;
}

// The pixels where two pictures of the same size differ.
QList<QPoint> diferencias(const QImage &a, const QImage &b)
{
    QList<QPoint> d;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            if (a.pixel(x, y) != b.pixel(x, y))
                d << QPoint(x, y);
        }
    }
    return d;
}

// What `foto` shows is the same, pixel for pixel, under the light palette the test starts
// with and under a dark desktop's.
void mismaImagenEnOscuro(const std::function<QImage()> &foto)
{
    const QImage clara = foto();
    QApplication::setPalette(paletaOscura());
    const QImage oscura = foto();
    QVERIFY(!clara.isNull());
    QCOMPARE(oscura.size(), clara.size());
    const QList<QPoint> d = diferencias(clara, oscura);
    QVERIFY2(d.isEmpty(), qPrintable(QStringLiteral("%1 pixels differ, the first at %2,%3")
                                         .arg(d.size())
                                         .arg(d.value(0).x())
                                         .arg(d.value(0).y())));
}

} // namespace

class TstApariencia : public QObject {
    Q_OBJECT

    QPalette m_clara;

private slots:
    void initTestCase()
    {
        QLocale::setDefault(QLocale(QLocale::Spanish, QLocale::Spain));
        estilo::instalaSustitutosDeFuente();
        m_clara = QApplication::palette();
    }
    void cleanup() { QApplication::setPalette(m_clara); }

    void escritorioOscuro_data();
    void escritorioOscuro();
    void listaAbiertaOscuro();
    void menusOscuro();
    void dialogosDeQtEnEspanol();
    void marcaDeFoco();
    void listasCerradas();
    void todoTieneNombre_data() { escritorioOscuro_data(); }
    void todoTieneNombre();
};

void TstApariencia::escritorioOscuro_data()
{
    QTest::addColumn<Fabrica>("fabrica");
    QTest::newRow("principal") << Fabrica([] {
        TFormContaPul::Entorno e;
        e.ahora = [] { return kAhora; };
        auto w = std::make_unique<TFormContaPul>(e);
        w->Timer02->stop();
        w->Timer02Timer();
        QTest::keyClicks(w->ui->REntrada_Texto, QStringLiteral("Hola, mundo"));
        w->BRelojClick();
        w->ui->CHistorico->addItem(QStringLiteral("Minuto 01     12 Pulsa."));
        return std::unique_ptr<QWidget>(std::move(w));
    });
    QTest::newRow("tiempo") << Fabrica([] {
        auto d = std::make_unique<TFormTiempo>(unaPractica());
        d->FormActivate(); // "Sin Tiempo." with the alarm list disabled
        return std::unique_ptr<QWidget>(std::move(d));
    });
    QTest::newRow("aviso") << Fabrica([] { return std::make_unique<TFormFinTiempo>(); });
    QTest::newRow("resumen") << Fabrica([] { return std::make_unique<TFormResultado>(); });
    QTest::newRow("acerca de") << Fabrica([] { return std::make_unique<TFormAcercaDe>(); });
    QTest::newRow("inicio") << Fabrica([] { return std::make_unique<TFormInicio>([] { return kAhora; }); });
}

// The windows have fixed light colours: a dark desktop changes no pixel of them, text
// included.
void TstApariencia::escritorioOscuro()
{
    QFETCH(Fabrica, fabrica);
    mismaImagenEnOscuro([&] { return fabrica()->grab().toImage(); });
}

// The menus of the main window, which open as windows of their own, keep the program's
// colours too.
void TstApariencia::menusOscuro()
{
    mismaImagenEnOscuro([] {
        TFormContaPul w;
        w.Timer02->stop();
        QMenu *menu = w.findChild<QMenu *>(QStringLiteral("MenuOpciones"));
        menu->popup(QPoint(0, 0));
        QTest::qWaitForWindowExposed(menu);
        const QImage img = menu->grab().toImage();
        menu->hide();
        return img;
    });
}

// The time list, open: its items keep their dark text on the box colour.
void TstApariencia::listaAbiertaOscuro()
{
    mismaImagenEnOscuro([] {
        TFormTiempo d(unaPractica());
        d.show();
        QTest::qWaitForWindowExposed(&d);
        d.ui->CTiempo->showPopup();
        QAbstractItemView *vista = d.ui->CTiempo->view();
        QTest::qWaitFor([vista] { return vista->isVisible(); });
        const QImage img = vista->viewport()->grab().toImage();
        d.ui->CTiempo->hidePopup();
        return img;
    });
}

// Qt's own dialogs and the typing box's menu speak Spanish, whatever the locale.
void TstApariencia::dialogosDeQtEnEspanol()
{
    QVERIFY2(plataforma::instalaTraduccionesQt(), "Qt's Spanish catalogue is not installed");
    const auto botones = [](QDialog &d) {
        QStringList textos;
        for (QAbstractButton *b : d.findChild<QDialogButtonBox *>()->buttons())
            textos << b->text().remove(u'&');
        textos.sort();
        return textos.join(u' ');
    };
    QFontDialog fuente;
    fuente.setOption(QFontDialog::DontUseNativeDialog);
    QCOMPARE(botones(fuente), QStringLiteral("Aceptar Cancelar"));
    QVERIFY2(!fuente.windowTitle().contains(QStringLiteral("Font")), qPrintable(fuente.windowTitle()));

    QColorDialog color;
    color.setOption(QColorDialog::DontUseNativeDialog);
    QCOMPARE(botones(color), QStringLiteral("Aceptar Cancelar"));
    QVERIFY2(!color.windowTitle().contains(QStringLiteral("Color")), qPrintable(color.windowTitle()));

    QTextEdit caja;
    caja.setPlainText(QStringLiteral("texto"));
    caja.selectAll();
    std::unique_ptr<QMenu> menu(caja.createStandardContextMenu());
    QStringList acciones;
    for (QAction *a : menu->actions()) {
        if (!a->isSeparator())
            acciones << a->text().remove(u'&').section(u'\t', 0, 0);
    }
    QVERIFY2(acciones.contains(QStringLiteral("Copiar")) && acciones.contains(QStringLiteral("Pegar")),
             qPrintable(acciones.join(u',')));
}

// A focused button shows a dotted mark, whether its window or a Tab gave it the focus,
// and nothing else of its face changes.
void TstApariencia::marcaDeFoco()
{
    QWidget ventana;
    ventana.setPalette(estilo::paleta());
    auto *otro = new BotonImagen(&ventana);
    otro->setGeometry(10, 10, 120, 25);
    otro->setPalabra(QStringLiteral("Cancela"));
    auto *boton = new BotonImagen(&ventana);
    boton->setGeometry(10, 50, 120, 25);
    boton->setPalabra(QStringLiteral("Acepta"));
    otro->setFocus();
    ventana.show();
    QVERIFY(QTest::qWaitForWindowActive(&ventana));
    const QImage sinFoco = boton->grab().toImage();

    // where the mark may go: the outline of a rectangle inside the button's frame
    const QRect marca = boton->rect().adjusted(4, 4, -4, -4);
    const auto enLaMarca = [&](QPoint p) {
        return marca.contains(p) && (p.x() == marca.left() || p.x() == marca.right() || p.y() == marca.top()
                                     || p.y() == marca.bottom());
    };
    const auto compruebaMarca = [&](const char *como) {
        QVERIFY(boton->hasFocus());
        const QList<QPoint> d = diferencias(sinFoco, boton->grab().toImage());
        // a dotted outline: every other pixel of it, less any that were dark already
        QVERIFY2(d.size() > (marca.width() + marca.height()) / 2, qPrintable(QStringLiteral("%1: %2 pixels changed").arg(como).arg(d.size())));
        for (const QPoint &p : d)
            QVERIFY2(enLaMarca(p), qPrintable(QStringLiteral("%1: face changed at %2,%3").arg(como).arg(p.x()).arg(p.y())));
    };
    boton->setFocus();
    compruebaMarca("focus from the window");
    otro->setFocus();
    QTest::keyClick(&ventana, Qt::Key_Tab);
    compruebaMarca("focus from Tab");
}

// Closed, the lists of the time dialog show a flat face in the box colour.
void TstApariencia::listasCerradas()
{
    TFormTiempo d(unaPractica());
    d.FormActivate();
    for (QComboBox *lista : {d.ui->CTiempo, d.ui->CSonidos}) {
        const QImage cara = lista->grab().toImage();
        const int y = cara.height() - 3;
        for (const QPoint p : {QPoint(2, 2), QPoint(cara.width() / 2, 2), QPoint(2, y), QPoint(cara.width() / 2, y)})
            QCOMPARE(QColor(cara.pixel(p)), estilo::kCaja);
    }
}

// What a screen reader would announce with nothing to say: a node that takes the focus, a
// value display (it has a description), a button, list or check box, with no name.
void TstApariencia::todoTieneNombre()
{
    QFETCH(Fabrica, fabrica);
    const std::unique_ptr<QWidget> ventana = fabrica();
    ventana->show();
    QVERIFY(QTest::qWaitForWindowExposed(ventana.get()));
    QStringList faltan;
    std::function<void(QAccessibleInterface *)> recorre = [&](QAccessibleInterface *i) {
        if (!i || i->state().invisible)
            return;
        const QAccessible::Role rol = i->role();
        const bool anuncia = i->state().focusable || !i->text(QAccessible::Description).isEmpty()
                             || rol == QAccessible::PushButton || rol == QAccessible::CheckBox
                             || rol == QAccessible::ComboBox || rol == QAccessible::EditableText
                             || rol == QAccessible::List;
        if (anuncia && i->text(QAccessible::Name).trimmed().isEmpty())
            faltan << i->object()->objectName();
        for (int n = 0; n < i->childCount(); ++n)
            recorre(i->child(n));
    };
    QAccessibleInterface *raiz = QAccessible::queryAccessibleInterface(ventana.get());
    recorre(raiz);
    QCOMPARE(faltan, QStringList());
    QCOMPARE(raiz->text(QAccessible::Name), QStringLiteral(" Zentipo."));
    QVERIFY(raiz->role() == QAccessible::Window || raiz->role() == QAccessible::Dialog);
}

QTEST_MAIN(TstApariencia)
#include "tst_apariencia.moc"
