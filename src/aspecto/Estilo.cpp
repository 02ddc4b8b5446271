/*
 * Shared look of the program's windows: one light palette built on first use, stored colours
 * decoded against it, pixel font sizes pushed down a widget tree, font substitutes and comparisons
 * for font dialogs, and the fixed frame and centring of top-level windows. colorGuardado and
 * preparaVentana both use paleta(), so windows and stored system colours agree.
 */
#include "aspecto/Estilo.h"

#include <QApplication>
#include <QDialog>
#include <QFontInfo>
#include <QGuiApplication>
#include <QPalette>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QStyleFactory>
#include <QVariant>
#include <QWidget>

#include <memory>

namespace estilo {

const QPalette &paleta()
{
    // Built once, on the first call; every caller gets the same object.
    static const QPalette p = [] {
        // the light palette the program was drawn with, also under a dark desktop
        const std::unique_ptr<QStyle> fusion(QStyleFactory::create(QStringLiteral("Fusion")));
        // The Fusion style is made only to copy its standard palette and is deleted on return;
        // without it, a palette derived from one light grey is used.
        QPalette pal = fusion ? fusion->standardPalette() : QPalette(QColor(0xEF, 0xEF, 0xEF));
        pal.setColor(QPalette::Window, kFondo);
        // Only the Active and Inactive groups get black text; the Disabled group keeps its greyed
        // text.
        for (const auto grupo : {QPalette::Active, QPalette::Inactive}) {
            for (const auto rol : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
                pal.setColor(grupo, rol, Qt::black);
        }
        pal.setResolveMask(~QPalette::ResolveMask(0));
        return pal;
    }();
    return p;
}

QColor colorGuardado(qint32 valor)
{
    // Any value with the top bit set is negative and so a system colour; e.g. 0x8000000F has low
    // byte 15 and gives the palette's Button colour, and an unlisted index gives Window.
    if (valor < 0) {
        // system colours: the low byte is the index of the colour (15 = button face)
        const QPalette &pal = paleta();
        switch (valor & 0xFF) {
        case 5: return pal.color(QPalette::Base);          // window
        case 8: return pal.color(QPalette::WindowText);    // window text
        case 15: return pal.color(QPalette::Button);       // button face
        case 16: return pal.color(QPalette::Dark);         // button shadow
        case 18: return pal.color(QPalette::ButtonText);
        case 20: return pal.color(QPalette::Light);        // button highlight
        default: return pal.color(QPalette::Window);
        }
    }
    // Read unsigned so the shifts see the plain bits, and the top byte is ignored: 0x00804020
    // gives red 0x20, green 0x40, blue 0x80.
    const auto v = quint32(valor);
    return QColor(int(v & 0xFF), int((v >> 8) & 0xFF), int((v >> 16) & 0xFF));
}

void aplicaTamanosPixel(QWidget *raiz)
{
    const QVariant tam = raiz->property("tamPixel");
    if (tam.isValid()) {
        QFont f = raiz->font();
        f.setPixelSize(tam.toInt());
        raiz->setFont(f);
    }
    for (QObject *hijo : raiz->children()) {
        if (auto *w = qobject_cast<QWidget *>(hijo); w && !w->isWindow())
            aplicaTamanosPixel(w);
    }
}

void instalaSustitutosDeFuente()
{
    QFont::insertSubstitutions(QStringLiteral("MS Sans Serif"),
                               {QStringLiteral("Liberation Sans"), QStringLiteral("Arial"),
                                QStringLiteral("DejaVu Sans")});
    QFont::insertSubstitutions(QStringLiteral("Courier New"),
                               {QStringLiteral("Liberation Mono"), QStringLiteral("Cousine"),
                                QStringLiteral("DejaVu Sans Mono")});
}

QFont fuenteMostrable(const QFont &fuente)
{
    // QFontInfo reports the family and size actually matched, which can differ from those
    // requested; underline and strike-out are taken from the requested font instead.
    const QFontInfo real(fuente);
    QFont f(real.family());
    // Whole points and never below 1: 8.6 points becomes 9, 0.3 becomes 1.
    f.setPointSize(qMax(1, qRound(real.pointSizeF())));
    f.setBold(real.bold());
    f.setItalic(real.italic());
    f.setUnderline(fuente.underline());
    f.setStrikeOut(fuente.strikeOut());
    return f;
}

bool mismaFuente(const QFont &a, const QFont &b)
{
    return a.family() == b.family() && a.pointSize() == b.pointSize() && a.bold() == b.bold()
           && a.italic() == b.italic() && a.underline() == b.underline() && a.strikeOut() == b.strikeOut();
}

void preparaVentana(QWidget *ventana, int ancho, int alto, bool minimizar)
{
    // CustomizeWindowHint turns off the default decorations, so only the hints listed appear and
    // there is no maximise button.
    Qt::WindowFlags f = Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                        | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
    if (minimizar)
        f |= Qt::WindowMinimizeButtonHint;
    ventana->setWindowFlags(f);
    ventana->setFixedSize(ancho, alto);
    ventana->setWindowTitle(QStringLiteral(" Zentipo."));
    ventana->setPalette(paleta());
    ventana->setAutoFillBackground(true);
    // In a dialog Enter presses the focused button, or the default one (each dialog names
    // its own) when the focus is elsewhere.
    if (qobject_cast<QDialog *>(ventana)) {
        // Only buttons already created are found, so this must run after a dialog's buttons exist.
        for (QPushButton *b : ventana->findChildren<QPushButton *>())
            b->setAutoDefault(true);
    }
}

void centraEnPantalla(QWidget *ventana)
{
    // A window not yet on any screen falls back to the primary one; with no screen at all it stays
    // where it is.
    QScreen *pantalla = ventana->screen() ? ventana->screen() : QGuiApplication::primaryScreen();
    if (!pantalla)
        return;
    const QRect zona = pantalla->availableGeometry();
    const QSize tam = ventana->frameGeometry().size().expandedTo(ventana->size());
    // An available area of 1920x1040 at the origin and a 400x300 window give centre (959, 519), so
    // the window moves to (759, 369).
    ventana->move(zona.center() - QPoint(tam.width() / 2, tam.height() / 2));
}

} // namespace estilo
