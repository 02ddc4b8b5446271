#include "forms/Resultado.h"

#include "ui_Resultado.h"

#include "accesibilidad/Interfaces.h"
#include "aspecto/Estilo.h"
#include "lector/Anuncios.h"

#include <QMap>
#include <QShowEvent>

TFormResultado::TFormResultado(std::optional<Datos> datos, QWidget *parent)
    : QDialog(parent), ui(new Ui::TFormResultado), m_datos(std::move(datos))
{
    accesible::instala(); // before the first of our controls is built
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
    if (!m_datos)
        return;
    const Datos &d = *m_datos;
    ui->LPHor->setText(d.horas);
    ui->LPMin->setText(d.minutos);
    ui->LPSeg->setText(d.segundos);
    ui->PPulsaciones->setText(d.pulsaciones);
    ui->PTotalLetras->setText(d.totalLetras);
    ui->PPeorMinuto->setText(d.peorMinuto);
    ui->PMejorMinuto->setText(d.mejorMinuto);
    ui->PMedia->setText(d.media);
    ui->PPeor->setText(d.peor);
    ui->PMejor->setText(d.mejor);
    ui->PEnter->setText(d.enter);
    ui->PTabIzq->setText(d.tabuladores);
    // the last cell of the row, before "Tab. Der.", is the Backspace count
    ui->PTabDer->setText(d.retrocesos);
}

void TFormResultado::BSalirClick()
{
    close();
}
