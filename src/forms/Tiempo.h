#pragma once
// The practice time and alarm dialog. It writes the choices straight into the practice:
// the time and alarm indexes as soon as the user picks them, the countdown on accepting.
// Leaving, by its button or by the close box, puts the two indexes back as they were.
#include <QDialog>

class TBTBeeper;
class QComboBox;
namespace practica {
class Practica;
}
namespace Ui {
class TFormTiempo;
}

class TFormTiempo : public QDialog {
    Q_OBJECT

public:
    explicit TFormTiempo(practica::Practica &practica, QWidget *parent = nullptr);
    ~TFormTiempo() override;

    Ui::TFormTiempo *ui;
    TBTBeeper *TipoSonido;

    // the indexes as they were when the dialog opened
    qint32 IndiceTiempoAnterior = 0;
    qint32 IndiceSonidoAnterior = 0;

    void FormActivate();
    void CTiempoChange();
    void CSonidosChange();
    void BPruebaClick();
    void BAceptarClick();
    void BSalirClick();

    // The close box, Escape and anything else that rejects the dialog leave as BSalir
    // does: otherwise the new indexes would stay armed while the countdown and its
    // caption keep the old time.
    void reject() override;

protected:
    void showEvent(QShowEvent *evento) override;

private:
    void ajustaAlarma();

    practica::Practica &m_practica;
};
