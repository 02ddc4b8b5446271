#pragma once
// The look every window shares: colours, fonts and placement.
#include <QColor>
#include <QFont>
#include <QPalette>

class QWidget;

namespace estilo {

// A colour as the program's window descriptions store it: the low byte red, then green,
// then blue. A value with the top bit set names a system colour (the button face, say),
// taken from the application palette.
QColor colorGuardado(qint32 valor);

inline const QColor kFondo{0xE6, 0xDE, 0xB7};   // window background
inline const QColor kPanel{0xCD, 0xBF, 0x74};   // framed panels
inline const QColor kCaja{0xFE, 0xF5, 0xD8};    // text and list boxes
inline const QColor kOliva{0x80, 0x80, 0x00};
inline const QColor kAmarillo{0xFF, 0xFF, 0x00};
inline const QColor kMarino{0x00, 0x00, 0x80};

// The colours of every window of the program: light, with dark text, whatever the
// desktop's palette. The windows are drawn in fixed light colours; a dark desktop's light
// text on them would be unreadable. Every role is set, so nothing of the desktop's
// palette shows through.
const QPalette &paleta();

// The window descriptions give font sizes in pixels, which a .ui file cannot hold; they
// carry them in the dynamic property "tamPixel" and this applies them, parents first, so
// that children without a size of their own inherit the right one.
void aplicaTamanosPixel(QWidget *raiz);

// "MS Sans Serif" and "Courier New" are rarely installed outside Windows: name free
// fonts of similar build as their stand-ins, so the pixel sizes keep the layout.
void instalaSustitutosDeFuente();

// A font as a font dialog can show it: the family the system really draws for `fuente`
// and its size in whole points.
QFont fuenteMostrable(const QFont &fuente);
// The same family, point size and style, as far as a font dialog tells them apart.
bool mismaFuente(const QFont &a, const QFont &b);

// Fixed client size, title bar without maximise, the program's palette and background
// colour, and caption: the frame every window of the program has. `minimizar` adds the minimise button.
void preparaVentana(QWidget *ventana, int ancho, int alto, bool minimizar);

// Places a top-level window in the centre of the screen it will open on.
void centraEnPantalla(QWidget *ventana);

} // namespace estilo
