#pragma once
// The program's pictures, drawn as vectors so that they stay sharp at any device pixel ratio.
// Each routine maps its own design size onto the target rectangle and leaves the painter's
// state as it found it.
#include <QIcon>
#include <QPainter>
#include <QRectF>
#include <QString>

namespace arte {

struct OpcionesCara {
    bool rojoOscuro = false; // lettering in dark red (the "leave/cancel" buttons)
    int subrayado = -1;      // index of a letter drawn underlined (mnemonic), -1 none
    bool pulsado = false;    // button held down: plate shifted 1 px right/down, slightly darker
    bool activo = true;      // disabled: greyed lettering
};

// Design sizes, for callers that place the pictures at their natural size.
inline constexpr QSizeF tamCara{132, 40};
inline constexpr QSizeF tamPlaca{115, 32};
inline constexpr QSizeF tamBanner{299, 32};
inline constexpr QSizeF tamBarraVerde{299, 32};
inline constexpr QSizeF tamMecanografa{92, 93};
inline constexpr QSizeF tamLogo{121, 89};
inline constexpr QSizeF tamIcono{32, 32};

// A lettered button face: the 132x40 picture scaled into `r` with its aspect kept. Only the
// olive-gold plate in the central 116x21 is painted (the part a 120x25 button shows inside
// its own 2-px bevel); the rest stays transparent.
void pintaCara(QPainter &p, const QRectF &r, const QString &palabra, const OpcionesCara &o = {});

// The engraved name plate (115x32). It carries no text: the label is drawn over it.
void pintaPlaca(QPainter &p, const QRectF &r);

// The start banner (299x32, stretched to `r`), light in the middle for black text on top.
void pintaBanner(QPainter &p, const QRectF &r);

// The decorative green bar (299x32, stretched to `r`), light enough for a black title.
void pintaBarraVerde(QPainter &p, const QRectF &r);

// A person typing at a computer (92x93, stretched to `r`).
void pintaMecanografa(QPainter &p, const QRectF &r);

// The maker's logo (121x89, stretched to `r`): a mark and the words "Vandrel Software".
void pintaLogo(QPainter &p, const QRectF &r);

// The program's icon (32x32, stretched to `r`): a key cap with a "Z".
void pintaIcono(QPainter &p, const QRectF &r);

// The icon with pixmaps at 16, 24, 32, 48, 64, 128 and 256 px.
QIcon icono();

} // namespace arte
