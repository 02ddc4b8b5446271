#pragma once
// The practice summary: the totals of the current practice as six sentences. It works
// nothing out: it shows the texts it is given, as the main window's displays show them.
#include <QDialog>
#include <QString>

#include <optional>

namespace Ui {
class TFormResultado;
}

class TFormResultado : public QDialog {
    Q_OBJECT

public:
    // What the summary shows, each text as written on the main window's displays.
    struct Datos {
        QString horas, minutos, segundos;
        QString pulsaciones, totalLetras;
        QString peorMinuto, mejorMinuto, media, peor, mejor;
        QString enter, tabuladores, retrocesos;
    };

    // Without `datos` the form's own texts stay.
    explicit TFormResultado(std::optional<Datos> datos = std::nullopt, QWidget *parent = nullptr);
    ~TFormResultado() override;

    Ui::TFormResultado *ui;

    void FormActivate();
    void BSalirClick();

protected:
    void showEvent(QShowEvent *e) override;

private:
    std::optional<Datos> m_datos;
};
