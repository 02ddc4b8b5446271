/*
 * Shows the class read from the server: a sortable table of students and, for the picked student,
 * a calendar chart and a chart of the minutes of their latest practice. Each read goes through
 * m_hilo as a pair of functions, one that queries through the link and one that receives the
 * result and writes it into the window. The list is asked for once, on the first non-spontaneous
 * show; picking a row then asks for that student's rows. m_alumnos keeps the students in model
 * order, so the sort proxy's source rows index it directly.
 */
#include "forms/Clase.h"

#include "ui_Clase.h"

#include "accesibilidad/Interfaces.h"
#include "aspecto/Estilo.h"
#include "diario/Csv.h"
#include "diario/HiloAula.h"
#include "forms/ExamenesClase.h"
#include "practica/Curso.h"
#include "practica/Textos.h"
#include "ventanas/Graficos.h"
#include "ventanas/GraficosProgreso.h"
#include "ventanas/Tablas.h"

#include <QChart>
#include <QPushButton>
#include <QShowEvent>
#include <QSortFilterProxyModel>
#include <QStandardItemModel>

#include <optional>

using diario::AlumnoClase;
using diario::Fila;

namespace {

// Starting size of the window, handed to estilo::preparaVentana.
constexpr int kAncho = 1000;
constexpr int kAlto = 610;

// Nothing yet sorts below every value.
constexpr double kNada = -1;

// What the list is waiting for, from the thread.
struct Lista {
    // Empty when the read failed; error then holds the text shown in LEstado.
    std::optional<QList<AlumnoClase>> alumnos;
    QString error;
};
// One student's rows as the thread answers them; alumno travels with the answer so it can be
// matched against the latest pick.
struct Filas {
    QString alumno;
    std::optional<QList<Fila>> filas;
    QString error;
};

// A lesson of the course by its place, as the course window names it: "3 · Fila superior".
QString nombreLeccion(qint32 numero)
{
    // Lessons count from 1 in the window and from 0 in the list: 3 names lecciones.at(2), while 0
    // or a number past the end shows as the bare number.
    const QList<practica::Leccion> &lecciones = practica::cursoIncluido().lecciones;
    if (numero < 1 || numero > lecciones.size())
        return QString::number(numero);
    return QStringLiteral("%1 · %2").arg(numero).arg(lecciones.at(numero - 1).titulo);
}

} // namespace

TFormClase::TFormClase(diario::ConexionAula conexion, Entorno entorno, QWidget *parent)
    : QDialog(parent), ui(new Ui::TFormClase), m_conexion(std::move(conexion)), m_entorno(std::move(entorno))
{
    // Only ahora and muestraExamenes get a default here; the other two parts of Entorno are used
    // as the caller passed them.
    accesible::instala(); // before the first of our controls is built
    ui->setupUi(this);
    estilo::aplicaTamanosPixel(this);
    estilo::preparaVentana(this, kAncho, kAlto, true);
    if (!m_entorno.ahora)
        m_entorno.ahora = [] { return QDateTime::currentDateTime(); };
    if (!m_entorno.muestraExamenes)
        m_entorno.muestraExamenes = [](QDialog &d) { d.exec(); };

    // Both charts get the same look, and their viewports take no focus, so Tab moves between the
    // table and the buttons only.
    for (QChartView *vista : {ui->VistaCalendario, ui->VistaMinutos}) {
        vista->viewport()->setFocusPolicy(Qt::NoFocus);
        vista->setRenderHint(QPainter::Antialiasing);
        vista->setBackgroundBrush(estilo::kCaja);
        graficos::preparaGrafico(vista->chart(), font());
    }

    m_modelo = new QStandardItemModel(this);
    m_orden = tablas::prepara(ui->LClase, m_modelo,
                              {QStringLiteral("Alumno"), QStringLiteral("Última práctica"), QStringLiteral("Media semana"),
                               QStringLiteral("Mejor examen"), QStringLiteral("Aptos"), QStringLiteral("Lección")},
                              {290, 140, 120, 130, 130, 130}, font());
    QTableView *lista = ui->LClase;
    // Following the current row, and not the selection, makes the arrow keys redraw the charts as
    // well as mouse clicks.
    connect(lista->selectionModel(), &QItemSelectionModel::currentRowChanged, this, &TFormClase::alumnoElegido);

    for (QPushButton *b : {static_cast<QPushButton *>(ui->BExportar), static_cast<QPushButton *>(ui->BExamenes),
                           static_cast<QPushButton *>(ui->BSalir)}) {
        // Strong focus and auto-default let Tab reach each button and Enter press the one that has
        // focus.
        b->setFocusPolicy(Qt::StrongFocus);
        b->setAutoDefault(true);
    }
    // There is nothing to export until pon fills the list with at least one student.
    ui->BExportar->setEnabled(false);
    connect(ui->BExportar, &QPushButton::clicked, this, &TFormClase::BExportarClick);
    connect(ui->BExamenes, &QPushButton::clicked, this, &TFormClase::BExamenesClick);
    connect(ui->BSalir, &QPushButton::clicked, this, &TFormClase::BSalirClick);
    estilo::centraEnPantalla(this);

    // Made last, once every control its answers write to exists.
    m_hilo = std::make_unique<diario::HiloAula>(m_conexion);
}

TFormClase::~TFormClase()
{
    // The thread object goes while ui, which its answers write into, still exists.
    m_hilo.reset();
    delete ui;
}

QChart *TFormClase::graficoCalendario() const
{
    return ui->VistaCalendario->chart();
}

QChart *TFormClase::graficoMinutos() const
{
    return ui->VistaMinutos->chart();
}

QList<AlumnoClase> TFormClase::alumnosMostrados() const
{
    QList<AlumnoClase> lista;
    // Each proxy row is mapped back to its source row, so the result follows the sort the user
    // clicked. With the list sorted by name descending, row 0 gives the m_alumnos entry whose
    // source row sorts last by name.
    lista.reserve(m_orden->rowCount());
    for (int r = 0; r < m_orden->rowCount(); ++r)
        lista.append(m_alumnos.at(m_orden->mapToSource(m_orden->index(r, 0)).row()));
    return lista;
}

void TFormClase::showEvent(QShowEvent *evento)
{
    QDialog::showEvent(evento);
    // Spontaneous shows come from the window system, such as a restore after minimising; m_cargado
    // keeps the server read to the first real show.
    if (!evento->spontaneous() && !m_cargado) {
        m_cargado = true;
        carga();
        ui->LClase->setFocus();
    }
}

void TFormClase::carga()
{
    ui->LEstado->setText(QStringLiteral("Leyendo la clase del servidor…"));
    m_hilo->pide<Lista>(
        [](diario::EnlaceAula &enlace) {
            Lista l;
            // A link that failed to open reports its message instead of querying.
            if (!enlace.abierto())
                l.error = enlace.mensaje();
            else
                l.alumnos = diario::clase::lista(enlace.db(), l.error);
            return l;
        },
        [this](const Lista &l) {
            // A failed read leaves the table and the charts as they were.
            if (!l.alumnos) {
                ui->LEstado->setText(l.error);
            } else {
                pon(*l.alumnos);
                ui->LEstado->setText(l.alumnos->isEmpty() ? QStringLiteral("La clase no tiene alumnos.")
                                                          : QStringLiteral("%1 alumnos.").arg(l.alumnos->size()));
                // the charts show someone from the start: the first of the list
                if (!l.alumnos->isEmpty() && !ui->LClase->currentIndex().isValid())
                    ui->LClase->setCurrentIndex(m_orden->index(0, 0));
            }
            // Sent whether the read succeeded or not.
            emit claseLeida();
        });
}

void TFormClase::pon(const QList<AlumnoClase> &alumnos)
{
    // Stored before the rows are built and in the same order, which is what lets a proxy row map
    // back to an m_alumnos entry.
    m_alumnos = alumnos;
    const QString nada = QStringLiteral("—");
    using tablas::celda;
    // A missing value shows "—" and sorts as kNada, below every number.
    const auto decimal = [&](const std::optional<double> &v) {
        return celda(v ? practica::formatoDecimal(*v, locale) : nada, v ? *v : kNada, true);
    };
    // The whole list at once: one reset of the view, however large the class.
    QList<QList<QStandardItem *>> filas;
    filas.reserve(alumnos.size());
    for (const AlumnoClase &a : alumnos) {
        // The second argument of each cell is its sort key: the name in lower case, the practice
        // as milliseconds since the epoch, and the passed exams as aptos * 1e6 + examenes. For
        // example, 3 of 5 gives 3000005 and 2 of 9 gives 2000009, so more passes rank higher and a
        // tie is broken by the number of exams.
        filas.append({
            celda(a.alumno, a.alumno.toLower(), false),
            celda(a.ultimaPractica.isValid() ? a.ultimaPractica.toString(QStringLiteral("dd/MM/yyyy HH:mm")) : nada,
                  a.ultimaPractica.isValid() ? double(a.ultimaPractica.toMSecsSinceEpoch()) : kNada, false),
            decimal(a.mediaSemana),
            decimal(a.mejorNetasMinuto),
            celda(a.examenes == 0 ? nada : QStringLiteral("%1 de %2").arg(a.aptos).arg(a.examenes),
                  a.examenes == 0 ? kNada : a.aptos * 1e6 + a.examenes, true),
            celda(a.leccion ? nombreLeccion(*a.leccion) : nada, a.leccion ? double(*a.leccion) : kNada, !a.leccion),
        });
    }
    tablas::pon(ui->LClase, m_modelo, filas);
    ui->BExportar->setEnabled(!alumnos.isEmpty());
}

void TFormClase::alumnoElegido()
{
    const QModelIndex i = ui->LClase->currentIndex();
    if (!i.isValid())
        return;
    // The proxy index is mapped back to its source row to find the student whatever the sort.
    const QString alumno = m_alumnos.at(m_orden->mapToSource(i).row()).alumno;
    // Recorded before asking, so each answer can be checked against the latest pick.
    m_pedido = alumno;
    m_hilo->pide<Filas>(
        [alumno](diario::EnlaceAula &enlace) {
            Filas f;
            f.alumno = alumno;
            if (!enlace.abierto())
                f.error = enlace.mensaje();
            else
                f.filas = diario::clase::filasDe(enlace.db(), alumno, f.error);
            return f;
        },
        [this](const Filas &f) {
            // an answer overtaken by a later pick draws nothing
            if (f.alumno != m_pedido)
                return;
            if (!f.filas)
                ui->LEstado->setText(f.error);
            // A failed read draws with an empty list, so the charts stop showing the previous
            // student.
            dibuja(f.alumno, f.filas.value_or(QList<Fila>()));
            emit alumnoLeido();
        });
}

void TFormClase::dibuja(const QString &alumno, const QList<Fila> &filas)
{
    // The week's average and the calendar take the same instant, so both end at the same moment.
    const QDateTime ahora = m_entorno.ahora();
    // The text the drawing returns becomes the chart's accessible description, which is what a
    // screen reader gets instead of the picture.
    ui->VistaCalendario->setAccessibleDescription(graficos::dibujaCalendario(
        graficoCalendario(), filas, diario::mediaSemana(filas, ahora), ahora, locale, font()));
    graficoCalendario()->setTitle(filas.isEmpty() ? QStringLiteral("%1 aún no tiene prácticas ni exámenes.").arg(alumno)
                                                  : alumno);
    // the bars of the last practice with a closed minute
    const auto ultima = std::find_if(filas.begin(), filas.end(), [](const Fila &f) {
        return f.tipo == diario::Tipo::Practica && !f.minutos.isEmpty();
    });
    const QList<qint32> minutos = ultima != filas.end() ? ultima->minutos : QList<qint32>();
    // The date comes from the start of that practice.
    const QString titulo = ultima != filas.end()
        ? QStringLiteral("Minutos de su última práctica (%1)").arg(ultima->inicio.toString(QStringLiteral("dd/MM/yyyy")))
        : QStringLiteral("Ninguna práctica con un minuto cerrado");
    ui->VistaMinutos->setAccessibleDescription(graficos::dibujaMinutos(graficoMinutos(), titulo, minutos, locale, font()));
}

void TFormClase::BExportarClick()
{
    const QString ruta = m_entorno.eligeArchivo(this, QStringLiteral("clase.csv"));
    if (ruta.isEmpty())
        return;
    QString mensaje;
    // What is exported is the list in its shown order; any failure message is passed to avisa.
    if (!diario::exportaCsvClase(alumnosMostrados(), ruta, &mensaje))
        m_entorno.avisa(mensaje, this);
}

void TFormClase::BExamenesClick()
{
    // Built on the stack: the default muestraExamenes runs it with exec, which returns only once
    // it has closed.
    TFormExamenesClase examenes(m_conexion, this);
    examenes.locale = locale;
    m_entorno.muestraExamenes(examenes);
}

void TFormClase::BSalirClick()
{
    accept();
}
