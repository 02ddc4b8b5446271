/*
 * Lists the class's assigned exams in a sorted table and shows the current one's text beneath it.
 * Reading starts at the first show, on the window's own HiloAula, and its answer fills the table,
 * the status line and m_examenes. Each table row carries its exam's place in m_examenes. Choosing
 * a row finds its text through that place, and "Hacer el examen" copies the exam into m_elegido
 * before accepting.
 */
#include "forms/Asignados.h"

#include "ui_Asignados.h"

#include "accesibilidad/Interfaces.h"
#include "aspecto/Estilo.h"
#include "diario/HiloAula.h"
#include "ventanas/ExamenesAsignados.h"
#include "ventanas/Tablas.h"

#include <QPushButton>
#include <QShowEvent>
#include <QSortFilterProxyModel>
#include <QStandardItemModel>

using diario::ExamenAsignado;

namespace {

constexpr int kAncho = 640;
constexpr int kAlto = 470;

} // namespace

TFormAsignados::TFormAsignados(diario::ConexionAula conexion, QWidget *parent)
    : QDialog(parent), ui(new Ui::TFormAsignados)
{
    accesible::instala(); // before the first of our controls is built
    ui->setupUi(this);
    estilo::aplicaTamanosPixel(this);
    estilo::preparaVentana(this, kAncho, kAlto, false);
    setModal(true);

    m_modelo = new QStandardItemModel(this);
    m_orden = tablas::prepara(ui->LAsignados, m_modelo,
                              {QStringLiteral("Fecha"), QStringLiteral("Título"), QStringLiteral("Profesor"),
                               QStringLiteral("Minutos"), QStringLiteral("Mínimo")},
                              {112, 250, 110, 60, 60}, font(), 0, Qt::DescendingOrder);
    connect(ui->LAsignados->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            &TFormAsignados::examenElegido);
    connect(ui->LAsignados, &QAbstractItemView::activated, this, &TFormAsignados::BHacerClick);
    QPalette pal = ui->RTexto->palette();
    pal.setColor(QPalette::Base, estilo::kCaja);
    ui->RTexto->setPalette(pal);

    for (QPushButton *b : {static_cast<QPushButton *>(ui->BHacer), static_cast<QPushButton *>(ui->BSalir)}) {
        b->setFocusPolicy(Qt::StrongFocus);
        b->setAutoDefault(true);
    }
    ui->BHacer->setEnabled(false);
    connect(ui->BHacer, &QPushButton::clicked, this, &TFormAsignados::BHacerClick);
    connect(ui->BSalir, &QPushButton::clicked, this, &TFormAsignados::BSalirClick);
    estilo::centraEnPantalla(this);

    // Made last, and reset first in the destructor, so a reading in flight is waited for while ui
    // still exists.
    m_hilo = std::make_unique<diario::HiloAula>(std::move(conexion));
}

TFormAsignados::~TFormAsignados()
{
    m_hilo.reset();
    delete ui;
}

void TFormAsignados::showEvent(QShowEvent *evento)
{
    QDialog::showEvent(evento);
    // Read only once, at the first show the program makes.
    if (!evento->spontaneous() && !m_cargado) {
        m_cargado = true;
        carga();
        ui->LAsignados->setFocus();
    }
}

void TFormAsignados::carga()
{
    ui->LEstado->setText(QStringLiteral("Leyendo los exámenes asignados…"));
    asignados::lee(*m_hilo, [this](const asignados::Lectura &e) {
        // No list means the reading failed: the table is emptied and the status line shows the
        // error instead.
        m_examenes = e.examenes.value_or(QList<ExamenAsignado>());
        const QList<QList<QStandardItem *>> filas = asignados::filas(m_examenes, true);
        tablas::pon(ui->LAsignados, m_modelo, filas);
        ui->LEstado->setText(!e.examenes ? e.error
                             : m_examenes.isEmpty() ? QStringLiteral("El profesor no ha asignado ningún examen.")
                                                    : QString());
        // The proxy's first row under the order set above (column 0, descending).
        if (!m_examenes.isEmpty())
            ui->LAsignados->setCurrentIndex(m_orden->index(0, 0));
        emit leidos();
    });
}

int TFormAsignados::actual() const
{
    const QModelIndex i = ui->LAsignados->currentIndex();
    // Column 0 of the source row holds the exam's index in m_examenes under Qt::UserRole. Mapping
    // through the proxy undoes the sorting, and the result is -1 when no row is current.
    return i.isValid() ? m_orden->mapToSource(i.siblingAtColumn(0)).data(Qt::UserRole).toInt() : -1;
}

void TFormAsignados::examenElegido()
{
    const int n = actual();
    ui->RTexto->setPlainText(n >= 0 ? m_examenes.at(n).texto : QString());
    ui->BHacer->setEnabled(n >= 0);
}

void TFormAsignados::BHacerClick()
{
    const int n = actual();
    // No row is current: the window stays open.
    if (n < 0)
        return;
    m_elegido = m_examenes.at(n);
    accept();
}

void TFormAsignados::BSalirClick()
{
    reject();
}
