#include "Guardado.h"

#include <QPainter>
#include <QPixmap>
#include <QPixmapCache>

#include <cmath>

namespace guardado {

bool copiaExacta(const QPainter &p)
{
    if (!p.isActive())
        return false;
    const QTransform t = p.deviceTransform();
    const auto entero = [](qreal v) { return v == std::round(v); };
    return t.type() <= QTransform::TxScale && t.m11() == t.m22() && t.m11() >= 1 && entero(t.m11())
           && entero(t.dx()) && entero(t.dy());
}

void pinta(QPainter &p, const QString &clave, const QSize &tam, bool repetida,
           const std::function<void(QPainter &)> &dibuja)
{
    if (tam.isEmpty() || !copiaExacta(p)) {
        dibuja(p);
        return;
    }
    // the device pixel ratio, or a scale a caller's painter adds to it: the copy is drawn
    // at the scale it is shown at
    const qreal dpr = p.deviceTransform().m11();
    const QString llave = clave + QStringLiteral("@%1x%2@%3").arg(tam.width()).arg(tam.height()).arg(dpr);
    QPixmap copia;
    if (!QPixmapCache::find(llave, &copia)) {
        if (!repetida) {
            dibuja(p);
            return;
        }
        copia = QPixmap(tam * dpr);
        copia.setDevicePixelRatio(dpr);
        // What the picture leaves untouched stays transparent, so the copy lets through
        // what lies beneath, as drawing directly does: at 2x a 1-px bevel line covers only
        // part of its pixels' worth of device pixels.
        copia.fill(Qt::transparent);
        QPainter q(&copia);
        dibuja(q);
        q.end();
        QPixmapCache::insert(llave, copia);
    }
    p.drawPixmap(QPoint(0, 0), copia);
}

} // namespace guardado
