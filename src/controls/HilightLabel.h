#pragma once
#include <QColor>
#include <QCursor>
#include <QLabel>

// A label that takes on a highlight look while the mouse is over it: its font colour, font
// style and cursor are swapped for the HiLight ones on entering and put back on leaving.
// The look is painted before OnMouseEnter / OnMouseLeave fire, so a handler sees (and a
// screen shows) the new look already.
class THilightLabel : public QLabel {
    Q_OBJECT
    Q_PROPERTY(QColor HiLightColor READ HiLightColor WRITE setHiLightColor)
    Q_PROPERTY(EstilosFuente HiLightStyle READ HiLightStyle WRITE setHiLightStyle)
    Q_PROPERTY(Qt::CursorShape HiLightCursor READ HiLightCursor WRITE setHiLightCursor)
    Q_PROPERTY(QColor colorTexto READ colorTexto WRITE setColorTexto)

public:
    // The four font styles, as a set.
    enum EstiloFuente { fsBold = 0x1, fsItalic = 0x2, fsUnderline = 0x4, fsStrikeOut = 0x8 };
    Q_DECLARE_FLAGS(EstilosFuente, EstiloFuente)
    Q_FLAG(EstilosFuente)

    explicit THilightLabel(QWidget *parent = nullptr);

    // Stored only: the next mouse enter uses them.
    QColor HiLightColor() const { return m_hiColor; }
    void setHiLightColor(const QColor &c) { m_hiColor = c; }
    EstilosFuente HiLightStyle() const { return m_hiStyle; }
    void setHiLightStyle(EstilosFuente s) { m_hiStyle = s; }
    Qt::CursorShape HiLightCursor() const { return m_hiCursor; }
    void setHiLightCursor(Qt::CursorShape c) { m_hiCursor = c; }

    // What mouse enter saved and mouse leave puts back.
    QColor SavedColor() const { return m_savedColor; }
    EstilosFuente SavedStyle() const { return m_savedStyle; }
    QCursor SavedCursor() const { return m_savedCursor; }

    // The font colour: the palette's text colour of the label.
    QColor colorTexto() const;
    void setColorTexto(const QColor &c);

    EstilosFuente estiloFuente() const;
    void setEstiloFuente(EstilosFuente s);

signals:
    void OnMouseEnter(THilightLabel *sender);
    void OnMouseLeave(THilightLabel *sender);
    void OnClick(THilightLabel *sender);

protected:
    void enterEvent(QEnterEvent *e) override;
    void leaveEvent(QEvent *e) override;
    void mousePressEvent(QMouseEvent *e) override;
    void mouseReleaseEvent(QMouseEvent *e) override;

private:
    QColor m_hiColor;
    QColor m_savedColor;
    EstilosFuente m_hiStyle;
    EstilosFuente m_savedStyle;
    Qt::CursorShape m_hiCursor;
    QCursor m_savedCursor;
    bool m_pulsado = false;
};

Q_DECLARE_OPERATORS_FOR_FLAGS(THilightLabel::EstilosFuente)
