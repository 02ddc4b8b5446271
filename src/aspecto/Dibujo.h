#pragma once
#include <QWidget>

// A picture of the program's own artwork, drawn as vectors and stretched over the whole
// control, so it stays sharp at any screen scale.
class Dibujo : public QWidget {
    Q_OBJECT
    Q_PROPERTY(Motivo motivo READ motivo WRITE setMotivo)

public:
    enum Motivo { Placa, Banner, BarraVerde, Mecanografa, Logo, Icono };
    Q_ENUM(Motivo)

    explicit Dibujo(QWidget *parent = nullptr);

    Motivo motivo() const { return m_motivo; }
    void setMotivo(Motivo m);

protected:
    void paintEvent(QPaintEvent *e) override;

private:
    Motivo m_motivo = Placa;
};
