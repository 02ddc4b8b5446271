#pragma once
#include <QColor>
#include <QImage>
#include <QWidget>

class QTimer;

// An indicator lamp: lit or unlit, blinking while lit if asked. Each shape has a picture
// whose pure-green face is recoloured into a lit and an unlit copy; without a frame the
// silver surround takes BorderColor, so the lamp sits seamlessly on a coloured panel.
//
// Every setter compares first and does nothing for an unchanged value, except Interval.
// The setters run in the order a form description gives them, and each one's effect
// depends on that order (a colour setter passes through the steady picture and back).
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
    enum TLEDStyle : quint8 { LEDSmall, LEDLarge, LEDSqSmall, LEDSqLarge, LEDVertical, LEDHorizontal };
    Q_ENUM(TLEDStyle)

    explicit ThhALed(QWidget *parent = nullptr);
    ~ThhALed() override;

    QColor trueColor() const { return m_trueColor; }
    void setTrueColor(const QColor &c);
    QColor falseColor() const { return m_falseColor; }
    void setFalseColor(const QColor &c);
    QColor borderColor() const { return m_borderColor; }
    void setBorderColor(const QColor &c);
    bool blink() const { return m_blink; }
    void setBlink(bool b);
    bool bordered() const { return m_bordered; }
    void setBordered(bool b);
    bool value() const { return m_value; }
    void setValue(bool v);
    int interval() const { return m_interval; }
    void setInterval(int ms);
    TLEDStyle ledStyle() const { return m_ledStyle; }
    void setLEDStyle(TLEDStyle s);

    // The shape's size, and the name of its picture with or without the raised frame.
    static QSize tamano(TLEDStyle s);
    static QString nombreImagen(TLEDStyle s, bool conMarco);
    // The lamp's pictures by name (BSM, NSM, BLG, NLG, BSQSM, NSQSM, BSQLG, NSQLG, BVT, NVT,
    // BHZ, NHZ), in five exact colours: white, silver, black, grey and the pure green of
    // the face. A null image for any other name.
    static QImage imagenRecurso(const QString &nombre);

    // What the lamp holds; ShownImage is 0 while TrueBitmap is up, 1 while FalseBitmap is.
    const QImage &TrueBitmap() const { return m_trueBitmap; }
    const QImage &FalseBitmap() const { return m_falseBitmap; }
    QTimer *BlinkTimer() const { return m_blinkTimer; }
    int ShownImage() const { return m_shownImage; }

    // One blink step: the other picture goes up, then OnTimer fires.
    void BlinkTick();

signals:
    void OnTimer(ThhALed *sender);
    void OnMouseEnter(ThhALed *sender);
    void OnMouseLeave(ThhALed *sender);
    void OnClick(ThhALed *sender);

protected:
    void paintEvent(QPaintEvent *e) override;
    void enterEvent(QEnterEvent *e) override;
    void leaveEvent(QEvent *e) override;
    void mousePressEvent(QMouseEvent *e) override;
    void mouseReleaseEvent(QMouseEvent *e) override;

private:
    void BuildBitmaps();
    void FreeBitmaps();
    void ShowTrue();
    void ShowFalse();
    void StartBlink();
    void StopBlink();
    void cambiaColor(QColor ThhALed::*campo, const QColor &c);
    void ajustaPeriodo();

    QImage m_trueBitmap;
    QImage m_falseBitmap;
    QTimer *m_blinkTimer = nullptr;
    QColor m_trueColor{0, 255, 0};
    QColor m_falseColor{192, 192, 192};
    QColor m_borderColor;
    bool m_bordered = true;
    bool m_blink = true;
    TLEDStyle m_ledStyle = LEDSmall;
    int m_interval = 1000;
    bool m_value = false;
    quint8 m_shownImage = 1;
    bool m_pulsado = false;
};
