#pragma once
#include <QLabel>

class QTimer;

// A label that blinks by itself: its own timer flips its visibility every `Velocidad` ms,
// from construction on, until the period is set to 0.
class TBlinkLabel : public QLabel {
    Q_OBJECT
    Q_PROPERTY(int Velocidad READ velocidad WRITE setVelocidad)

public:
    explicit TBlinkLabel(QWidget *parent = nullptr);
    ~TBlinkLabel() override;

    int velocidad() const { return m_velocidad; }
    // Equal value: nothing at all. Negative: 0. Then the timer runs exactly when the
    // period is above 0, and the label is made visible.
    void setVelocidad(int ms);

    QTimer *BlinkTimer() const { return m_timer; }
    void BlinkTick();

private:
    int m_velocidad = 400;
    QTimer *m_timer;
};
