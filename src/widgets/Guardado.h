#pragma once
// Pictures kept once drawn. A lettered button face or the typist is drawn from paths and
// gradients; drawn again on every paint, it makes each repaint of the whole window (a
// dialog closed over it, a button pressed) cost more than anything else on it. Drawn once
// into a pixmap for its size, look and device pixel ratio, every later paint copies it.
// Plain bevels and fills are cheaper to draw than to look up: they are not kept.
#include <QString>

#include <functional>

class QPainter;
class QSize;

namespace guardado {

// Paints `dibuja` (which draws in the widget's own coordinates, inside `tam`) through a
// pixmap kept under `clave` with the size and device pixel ratio added. Every pixel
// `dibuja` draws must come out opaque (smoothed edges only over its own opaque fill): the
// copy, laid over what lies beneath, then gives the very pixels drawing directly would.
// It is taken only where the painter maps whole device pixels at a whole-number scale;
// elsewhere the picture is drawn directly.
// A picture is kept from its second paint by the same widget on (`repetida`), or when
// another widget already keeps it: a window's first paint fills no memory with pictures
// that are never painted again.
void pinta(QPainter &p, const QString &clave, const QSize &tam, bool repetida,
           const std::function<void(QPainter &)> &dibuja);

// Whether `p` maps whole device pixels at a whole-number scale (the device pixel ratio, at
// the least), so that a picture drawn at (0, 0) of a pixmap and copied gives the very
// pixels drawing through `p` would.
bool copiaExacta(const QPainter &p);

} // namespace guardado
