#pragma once
#include <QPushButton>

// A push button whose face is a lettered picture instead of a caption. The word on the
// face is also its accessible name. A caption with an '&' (only the pause button has one)
// gives the button its Alt mnemonic without being drawn.
class BotonImagen : public QPushButton {
    Q_OBJECT
    Q_PROPERTY(QString palabra READ palabra WRITE setPalabra)
    Q_PROPERTY(int subrayado READ subrayado WRITE setSubrayado)
    Q_PROPERTY(bool rojoOscuro READ rojoOscuro WRITE setRojoOscuro)

public:
    explicit BotonImagen(QWidget *parent = nullptr);

    QString palabra() const { return m_palabra; }
    void setPalabra(const QString &p);
    int subrayado() const { return m_subrayado; }
    void setSubrayado(int i);
    bool rojoOscuro() const { return m_rojo; }
    void setRojoOscuro(bool r);

    QSize sizeHint() const override { return {120, 25}; }

protected:
    void paintEvent(QPaintEvent *e) override;

private:
    QString m_palabra;
    int m_subrayado = -1;
    bool m_rojo = false;
};
