#include "controls/Blinklbl.h"

#include <QTimer>

TBlinkLabel::TBlinkLabel(QWidget *parent) : QLabel(parent), m_timer(new QTimer(this))
{
    connect(m_timer, &QTimer::timeout, this, &TBlinkLabel::BlinkTick);
    m_timer->start(m_velocidad);
}

TBlinkLabel::~TBlinkLabel()
{
    // the timer goes first, so no tick can reach a half-destroyed label
    delete m_timer;
}

void TBlinkLabel::setVelocidad(int ms)
{
    if (ms == m_velocidad)
        return;
    m_velocidad = ms < 0 ? 0 : ms;
    if (m_velocidad == 0)
        m_timer->stop();
    else
        m_timer->start(m_velocidad);
    setVisible(true);
}

void TBlinkLabel::BlinkTick()
{
    if (m_timer->isActive())
        setVisible(isHidden()); // its own flag: the panel it sits in may be hidden
}
