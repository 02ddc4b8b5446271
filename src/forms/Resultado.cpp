#include "Resultado.h"

#include "ui_Principal.h"
#include "ui_Resultado.h"

#include "Accesible.h"
#include "Estilo.h"
#include "Principal.h"
#include "practica/Textos.h"

#include <QMap>
#include <QShowEvent>

TFormResultado::TFormResultado(QWidget *parent) : QDialog(parent), ui(new Ui::TFormResultado)
{
    ui->setupUi(this);
    estilo::aplicaTamanosPixel(this);
    estilo::preparaVentana(this, 453, 331, true);
    ui->BSalir->setDefault(true);
    // Each row reads to a screen reader as the sentence it makes, numbers and all, not as
    // seven labels; the panel that takes the focus is named after the window.
    ui->Panel16->setAccessibleName(QStringLiteral("Resumen de la práctica"));
    QMap<int, QMap<int, QLabel *>> filas;
    for (QLabel *celda : ui->Panel16->findChildren<QLabel *>(Qt::FindDirectChildrenOnly)) {
        if (!celda->text().isEmpty())
            filas[celda->y()][celda->x()] = celda;
    }
    for (const auto &fila : std::as_const(filas))
        accesible::uneComoValor(fila.values(), QStringLiteral(" "));
    connect(ui->BSalir, &QPushButton::clicked, this, &TFormResultado::BSalirClick);
    estilo::centraEnPantalla(this);
}

TFormResultado::~TFormResultado()
{
    delete ui;
}

void TFormResultado::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    // a restore from the task bar is not an opening
    if (!e->spontaneous())
        FormActivate();
}

void TFormResultado::FormActivate()
{
    if (!FormContaPul)
        return;
    const Ui::TFormContaPul &p = *FormContaPul->ui;
    const practica::Practica &pr = FormContaPul->practica;
    // the texts as the displays show them, separators and all
    ui->LPHor->setText(p.LPHor->text());
    ui->LPMin->setText(p.LPMin->text());
    ui->LPSeg->setText(p.LPseg->text());
    ui->PPulsaciones->setText(p.PPulsaciones->text());
    ui->PTotalLetras->setText(p.PTotalLetras->text());
    ui->PPeorMinuto->setText(p.PPeorMinuto->text());
    ui->PMejorMinuto->setText(p.PMejorMinuto->text());
    ui->PMedia->setText(p.PMedia->text());
    ui->PPeor->setText(p.PPeor->text());
    ui->PMejor->setText(p.PMejor->text());
    ui->PEnter->setText(practica::formatoEntero(pr.ContEnter, pr.locale));
    ui->PTabIzq->setText(practica::formatoEntero(pr.ContTabulador, pr.locale));
    // the last cell of the row, before "Tab. Der.", is the Backspace count
    ui->PTabDer->setText(practica::formatoEntero(pr.ContRetroceso, pr.locale));
}

void TFormResultado::BSalirClick()
{
    close();
}
