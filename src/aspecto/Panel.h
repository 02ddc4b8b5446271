#pragma once
#include <QColor>
#include <QLabel>

// A panel: a coloured rectangle with an optional raised or lowered bevel on its outside
// and inside, and a caption. It is a label, so a screen reader reads its caption as it
// reads any other text; value displays are panels whose caption is the value.
class Panel : public QLabel {
    Q_OBJECT
    Q_PROPERTY(QColor color READ color WRITE setColor)
    Q_PROPERTY(Bisel biselExterior READ biselExterior WRITE setBiselExterior)
    Q_PROPERTY(Bisel biselInterior READ biselInterior WRITE setBiselInterior)
    Q_PROPERTY(int anchoBisel READ anchoBisel WRITE setAnchoBisel)
    Q_PROPERTY(bool bordeHundido READ bordeHundido WRITE setBordeHundido)
    Q_PROPERTY(QColor colorTexto READ colorTexto WRITE setColorTexto)

public:
    enum Bisel { Ninguno, Elevado, Hundido };
    Q_ENUM(Bisel)

    explicit Panel(QWidget *parent = nullptr);

    QColor color() const { return m_color; }
    void setColor(const QColor &c);
    Bisel biselExterior() const { return m_exterior; }
    void setBiselExterior(Bisel b);
    Bisel biselInterior() const { return m_interior; }
    void setBiselInterior(Bisel b);
    int anchoBisel() const { return m_ancho; }
    void setAnchoBisel(int n);
    bool bordeHundido() const { return m_hundido; }
    void setBordeHundido(bool b);

    // Caption colour; none means the palette's window-text colour.
    QColor colorTexto() const { return m_colorTexto; }
    void setColorTexto(const QColor &c);

    // Where the caption is drawn: the whole panel for a centred one, the inside of the
    // bevels for any other.
    QRect zonaTexto() const;

    // Framed look: raised outside, lowered inside.
    bool enmarcado() const { return m_exterior == Elevado && m_interior == Hundido; }

protected:
    void paintEvent(QPaintEvent *e) override;

private:
    void actualizaMargenes();

    QColor m_color;
    Bisel m_exterior = Elevado;
    Bisel m_interior = Hundido;
    int m_ancho = 1;
    bool m_hundido = false;
    QColor m_colorTexto;
};
