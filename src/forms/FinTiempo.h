#pragma once
// The end-of-time notice: opened by the countdown once the practice time has run out and
// the practice is paused. It plays the chosen alarm once and offers the summary.
#include <QDialog>

class TBTBeeper;
namespace Ui {
class TFormFinTiempo;
}

class TFormFinTiempo : public QDialog {
    Q_OBJECT

public:
    explicit TFormFinTiempo(QWidget *parent = nullptr);
    ~TFormFinTiempo() override;

    Ui::TFormFinTiempo *ui;
    TBTBeeper *TipoSonido;

    void FormActivate();
    void BVerResumenClick();
    void BAceptarClick();

protected:
    void showEvent(QShowEvent *evento) override;
    void keyPressEvent(QKeyEvent *evento) override;
    void paintEvent(QPaintEvent *evento) override;

private:
    void tocaAlarma();

    bool m_alarmaPendiente = false; // opened, but not yet drawn
};
