#pragma once
#include <QColor>
#include <QWidget>

// An indicator lamp: lit or unlit, blinking while lit if asked.
class ThhALed : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QColor TrueColor READ trueColor WRITE setTrueColor)
    Q_PROPERTY(QColor FalseColor READ falseColor WRITE setFalseColor)
    Q_PROPERTY(QColor BorderColor READ borderColor WRITE setBorderColor)
    Q_PROPERTY(bool Blink READ blink WRITE setBlink)
    Q_PROPERTY(bool Bordered READ bordered WRITE setBordered)
    Q_PROPERTY(bool Value READ value WRITE setValue)
    Q_PROPERTY(int Interval READ interval WRITE setInterval)
    Q_PROPERTY(TLEDStyle LEDStyle READ ledStyle WRITE setLEDStyle)

public:
    enum TLEDStyle { LEDSmall, LEDLarge, LEDSqSmall, LEDSqLarge, LEDVertical, LEDHorizontal };
    Q_ENUM(TLEDStyle)

    explicit ThhALed(QWidget *parent = nullptr);

    QColor trueColor() const { return m_true; }
    void setTrueColor(const QColor &c);
    QColor falseColor() const { return m_false; }
    void setFalseColor(const QColor &c);
    QColor borderColor() const { return m_border; }
    void setBorderColor(const QColor &c);
    bool blink() const { return m_blink; }
    void setBlink(bool b);
    bool bordered() const { return m_bordered; }
    void setBordered(bool b);
    bool value() const { return m_value; }
    void setValue(bool v);
    int interval() const { return m_interval; }
    void setInterval(int ms);
    TLEDStyle ledStyle() const { return m_style; }
    void setLEDStyle(TLEDStyle s);

signals:
    void OnTimer(ThhALed *sender);
    void OnMouseEnter(ThhALed *sender);
    void OnMouseLeave(ThhALed *sender);

protected:
    void paintEvent(QPaintEvent *e) override;

private:
    QColor m_true{0, 255, 0};
    QColor m_false{192, 192, 192};
    QColor m_border;
    bool m_blink = true;
    bool m_bordered = true;
    bool m_value = false;
    int m_interval = 1000;
    TLEDStyle m_style = LEDSmall;
};
