#pragma once
// The practice summary: the totals of the current practice as six sentences. It works
// nothing out: it copies what the main window's displays show and writes out three
// counters of the practice.
#include <QDialog>

namespace Ui {
class TFormResultado;
}

class TFormResultado : public QDialog {
    Q_OBJECT

public:
    explicit TFormResultado(QWidget *parent = nullptr);
    ~TFormResultado() override;

    Ui::TFormResultado *ui;

    void FormActivate();
    void BSalirClick();

protected:
    void showEvent(QShowEvent *e) override;
};
