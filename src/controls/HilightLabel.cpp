/*
 * Carries out the highlight label. The font colour is read from and written to the palette's text
 * colour (colorTexto), and the font's four style flags are handled as one set (estiloFuente).
 * Mouse enter saves the current colour, style and cursor, applies the HiLight ones and repaints;
 * mouse leave puts the saved ones back the same way. A left press followed by a left release
 * inside the label emits OnClick.
 */
#include "controls/HilightLabel.h"

#include <QMouseEvent>

THilightLabel::THilightLabel(QWidget *parent)
    : QLabel(parent), m_hiColor(0x00, 0x00, 0x80), m_hiStyle(fsBold | fsUnderline),
      m_hiCursor(Qt::PointingHandCursor)
{
}

QColor THilightLabel::colorTexto() const
{
    return palette().color(foregroundRole());
}

void THilightLabel::setColorTexto(const QColor &c)
{
    // An equal colour returns early, so the palette is left untouched.
    if (c == colorTexto())
        return;
    QPalette pal = palette();
    pal.setColor(foregroundRole(), c);
    setPalette(pal);
}

THilightLabel::EstilosFuente THilightLabel::estiloFuente() const
{
    const QFont f = font();
    EstilosFuente s;
    // Each flag mirrors one font attribute; a bold, underlined font gives fsBold | fsUnderline,
    // that is 0x5.
    s.setFlag(fsBold, f.bold());
    s.setFlag(fsItalic, f.italic());
    s.setFlag(fsUnderline, f.underline());
    s.setFlag(fsStrikeOut, f.strikeOut());
    return s;
}

void THilightLabel::setEstiloFuente(EstilosFuente s)
{
    if (s == estiloFuente())
        return;
    QFont f = font();
    f.setBold(s.testFlag(fsBold));
    f.setItalic(s.testFlag(fsItalic));
    f.setUnderline(s.testFlag(fsUnderline));
    f.setStrikeOut(s.testFlag(fsStrikeOut));
    setFont(f);
}

void THilightLabel::enterEvent(QEnterEvent *e)
{
    QLabel::enterEvent(e);
    // The look is saved before the highlight replaces it, so leaveEvent can restore what was shown
    // before.
    m_savedColor = colorTexto();
    m_savedStyle = estiloFuente();
    m_savedCursor = cursor();
    setColorTexto(m_hiColor);
    setEstiloFuente(m_hiStyle);
    setCursor(m_hiCursor);
    // repaint paints at once, not on a later update, so the new look is on screen before the
    // signal fires.
    repaint();
    emit OnMouseEnter(this);
}

void THilightLabel::leaveEvent(QEvent *e)
{
    QLabel::leaveEvent(e);
    setColorTexto(m_savedColor);
    setEstiloFuente(m_savedStyle);
    setCursor(m_savedCursor);
    repaint();
    emit OnMouseLeave(this);
}

void THilightLabel::mousePressEvent(QMouseEvent *e)
{
    if (e->button() != Qt::LeftButton)
        return QLabel::mousePressEvent(e);
    // taken here, so that the release comes back to the label
    m_pulsado = true;
    e->accept();
}

void THilightLabel::mouseReleaseEvent(QMouseEvent *e)
{
    if (e->button() != Qt::LeftButton)
        return QLabel::mouseReleaseEvent(e);
    // a click is a press and a release of the left button, both on the label
    const bool clic = m_pulsado && rect().contains(e->position().toPoint());
    // Cleared on every left release, inside or outside the label, so a later release alone cannot
    // count as a click.
    m_pulsado = false;
    e->accept();
    if (clic)
        emit OnClick(this);
}
