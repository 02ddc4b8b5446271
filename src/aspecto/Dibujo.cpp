/*
 * Paints one of the arte pictures, picked with setMotivo, stretched over the whole widget, and
 * lets mouse clicks pass through to whatever lies beneath.
 */
#include "aspecto/Dibujo.h"

#include "aspecto/Arte.h"

#include <QPainter>

Dibujo::Dibujo(QWidget *parent) : QWidget(parent)
{
    // decoration: mouse clicks go to whatever lies under it
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void Dibujo::setMotivo(Motivo m)
{
    // Setting the motif it already shows causes no repaint.
    if (m == m_motivo)
        return;
    m_motivo = m;
    update();
}

void Dibujo::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    const QRectF r = rect();
    switch (m_motivo) {
    case Placa: arte::pintaPlaca(p, r); break;
    case Banner: arte::pintaBanner(p, r); break;
    case BarraVerde: arte::pintaBarraVerde(p, r); break;
    case Mecanografa: arte::pintaMecanografa(p, r); break;
    case Logo: arte::pintaLogo(p, r); break;
    case Icono: arte::pintaIcono(p, r); break;
    }
}
