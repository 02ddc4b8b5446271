#include "ALed.h"

#include <QPainter>

ThhALed::ThhALed(QWidget *parent) : QWidget(parent), m_border(palette().color(QPalette::Button))
{
    resize(16, 16);
}

void ThhALed::setTrueColor(const QColor &c) { m_true = c; update(); }
void ThhALed::setFalseColor(const QColor &c) { m_false = c; update(); }
void ThhALed::setBorderColor(const QColor &c) { m_border = c; update(); }
void ThhALed::setBlink(bool b) { m_blink = b; }
void ThhALed::setBordered(bool b) { m_bordered = b; update(); }
void ThhALed::setValue(bool v)
{
    if (v == m_value)
        return;
    m_value = v;
    update();
}
void ThhALed::setInterval(int ms) { m_interval = ms; }
void ThhALed::setLEDStyle(TLEDStyle s) { m_style = s; update(); }

void ThhALed::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), m_border);
    p.fillRect(rect().adjusted(1, 1, -1, -1), Qt::black);
    p.fillRect(rect().adjusted(4, 4, -4, -4), m_value ? m_true : m_false);
}
