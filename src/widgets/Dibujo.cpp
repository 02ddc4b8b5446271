#include "Dibujo.h"

#include "Arte.h"
#include "Guardado.h"

#include <QPainter>

Dibujo::Dibujo(QWidget *parent) : QWidget(parent)
{
    // decoration: mouse clicks go to whatever lies under it
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void Dibujo::setMotivo(Motivo m)
{
    if (m == m_motivo)
        return;
    m_motivo = m;
    m_pintado = false;
    update();
}

void Dibujo::pintaMotivo(QPainter &p) const
{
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

void Dibujo::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    // Only a picture that covers its whole rectangle can be kept and copied: one with
    // transparent edges, drawn into a pixmap and laid over what lies beneath, would round
    // its smoothed edges differently from one drawn straight onto it.
    const bool opaco = m_motivo == Mecanografa || m_motivo == Logo;
    if (!opaco) {
        pintaMotivo(p);
        return;
    }
    const QString clave = QStringLiteral("dibujo/%1").arg(int(m_motivo));
    const bool repetida = m_pintado;
    m_pintado = true;
    guardado::pinta(p, clave, size(), repetida, [this](QPainter &q) { pintaMotivo(q); });
}
