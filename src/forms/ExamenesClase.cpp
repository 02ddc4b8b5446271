/*
 * Dialog that lists the exams assigned to a class with each one's results, and assigns new exams,
 * doing all database work through a HiloAula worker. The constructor builds two table models
 * (exams behind a sorting proxy, results), sets up the scoring spinners and the text combo, and
 * creates the worker last. The first programmatic show calls carga once to read the exam list.
 * Picking a row makes examenElegido ask for that exam's results, and BAsignarClick sends a new
 * exam and reloads the list on success. Each request pairs a lambda run with the EnlaceAula and a
 * lambda that takes its result and updates the widgets.
 */
#include "forms/ExamenesClase.h"

#include "ui_ExamenesClase.h"

#include "accesibilidad/Interfaces.h"
#include "aspecto/Estilo.h"
#include "diario/HiloAula.h"
#include "practica/Textos.h"
#include "practica/TextosModelo.h"
#include "ventanas/ExamenesAsignados.h"
#include "ventanas/Tablas.h"

#include <QPushButton>
#include <QShowEvent>
#include <QSortFilterProxyModel>
#include <QStandardItemModel>

#include <optional>
#include <utility>

using diario::ExamenAsignado;
using diario::ResultadoAsignado;

namespace {

constexpr int kAncho = 860;
constexpr int kAlto = 560;

// Reply to a results request: examen carries the id that was asked for so the reply can be matched
// to the latest pick; resultados stays empty on failure and error then holds the message.
struct Resultados {
    QString examen;
    std::optional<QList<ResultadoAsignado>> resultados;
    QString error;
};
// Reply to an assignment: examen is set only when asigna succeeded.
struct Asignacion {
    std::optional<ExamenAsignado> examen;
    QString error;
};

} // namespace

TFormExamenesClase::TFormExamenesClase(diario::ConexionAula conexion, QWidget *parent)
    : QDialog(parent), ui(new Ui::TFormExamenesClase)
{
    accesible::instala(); // before the first of our controls is built
    ui->setupUi(this);
    estilo::aplicaTamanosPixel(this);
    estilo::preparaVentana(this, kAncho, kAlto, false);
    setModal(true);

    m_modeloExamenes = new QStandardItemModel(this);
    // The exam table sorts on column 0 (Fecha), newest first; the proxy is kept so view rows can
    // be mapped back to m_examenes.
    m_ordenExamenes = tablas::prepara(ui->LExamenes, m_modeloExamenes,
                                      {QStringLiteral("Fecha"), QStringLiteral("Título"), QStringLiteral("Minutos"),
                                       QStringLiteral("Mínimo")},
                                      {112, 180, 50, 50}, font(), 0, Qt::DescendingOrder);
    m_modeloResultados = new QStandardItemModel(this);
    tablas::prepara(ui->LResultados, m_modeloResultados,
                    {QStringLiteral("Alumno"), QStringLiteral("Fecha"), QStringLiteral("Netas/min"),
                     QStringLiteral("Errores"), QStringLiteral("Resultado")},
                    {120, 112, 64, 48, 60}, font());
    // Connected after prepara: a view has no selection model until a model is set on it.
    connect(ui->LExamenes->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            &TFormExamenesClase::examenElegido);

    // The settings in the ranges of the exam window, the texts ours.
    const practica::AjustesExamen porDefecto;
    ui->SMinutos->setRange(practica::AjustesExamen::kMinutosMin, practica::AjustesExamen::kMinutosMax);
    ui->SPenalizacion->setRange(0, practica::AjustesExamen::kPenalizacionMax);
    ui->SMinimo->setRange(0, practica::AjustesExamen::kMinimoMax);
    ui->SMaximo->setRange(0, practica::AjustesExamen::kMaximoErroresMax);
    ui->SMaximo->setDecimals(2);
    ui->SMaximo->setSingleStep(0.5);
    // The defaults are set after the ranges, so none is clamped by a spin box's initial range.
    ui->SMinutos->setValue(porDefecto.minutos);
    ui->SPenalizacion->setValue(porDefecto.penalizacion);
    ui->SMinimo->setValue(porDefecto.minimoNetas);
    ui->SMaximo->setValue(porDefecto.maximoErrores);
    ui->SMaximo->setLocale(locale);
    for (const practica::TextoModelo &t : practica::textosModelo())
        ui->CTextos->addItem(t.titulo);
    // Last item, past the model texts: CTextosChange treats any index beyond textosModelo() as
    // this one.
    ui->CTextos->addItem(QStringLiteral("Texto propio"));
    connect(ui->CTextos, &QComboBox::activated, this, &TFormExamenesClase::CTextosChange);
    // Fills title and text for the item selected at start, index 0.
    CTextosChange();

    for (QPushButton *b : {static_cast<QPushButton *>(ui->BAsignar), static_cast<QPushButton *>(ui->BSalir)}) {
        b->setFocusPolicy(Qt::StrongFocus);
        b->setAutoDefault(true);
    }
    connect(ui->BAsignar, &QPushButton::clicked, this, &TFormExamenesClase::BAsignarClick);
    connect(ui->BSalir, &QPushButton::clicked, this, &TFormExamenesClase::BSalirClick);
    estilo::centraEnPantalla(this);

    m_hilo = std::make_unique<diario::HiloAula>(std::move(conexion));
}

TFormExamenesClase::~TFormExamenesClase()
{
    // Reset before ui is deleted, since the worker's replies capture this and write to ui widgets.
    m_hilo.reset();
    delete ui;
}

void TFormExamenesClase::showEvent(QShowEvent *evento)
{
    QDialog::showEvent(evento);
    // Spontaneous shows come from the window system, such as a restore; m_cargado keeps the load
    // to the first real show.
    if (!evento->spontaneous() && !m_cargado) {
        m_cargado = true;
        carga();
        ui->CTextos->setFocus();
    }
}

void TFormExamenesClase::CTextosChange()
{
    const QList<practica::TextoModelo> textos = practica::textosModelo();
    const int i = ui->CTextos->currentIndex();
    // A model text's index fills both fields; "Texto propio" (or no selection, -1) empties them
    // and puts the cursor in the title.
    if (i >= 0 && i < textos.size()) {
        ui->ETitulo->setText(textos.at(i).titulo);
        ui->RTexto->setPlainText(textos.at(i).texto);
    } else {
        ui->ETitulo->clear();
        ui->RTexto->clear();
        ui->ETitulo->setFocus();
    }
}

void TFormExamenesClase::carga()
{
    ui->LEstado->setText(QStringLiteral("Leyendo los exámenes de la clase…"));
    asignados::lee(*m_hilo, [this](const asignados::Lectura &e) {
        // A failed read leaves an empty list, so the table is emptied too; examenElegido reads
        // column 0's UserRole as an index into this list.
        m_examenes = e.examenes.value_or(QList<ExamenAsignado>());
        const QList<QList<QStandardItem *>> filas = asignados::filas(m_examenes, false);
        tablas::pon(ui->LExamenes, m_modeloExamenes, filas);
        // The error wins, then a pending notice (exchange empties m_aviso so it shows once), then
        // the empty or hint message.
        ui->LEstado->setText(!e.examenes ? e.error
                             : !m_aviso.isEmpty() ? std::exchange(m_aviso, QString())
                             : m_examenes.isEmpty() ? QStringLiteral("Aún no se ha asignado ningún examen.")
                                                    : QStringLiteral("Elija un examen para ver sus resultados."));
        emit examenesLeidos();
    });
}

void TFormExamenesClase::examenElegido()
{
    const QModelIndex i = ui->LExamenes->currentIndex();
    if (!i.isValid())
        return;
    // Mapped through the proxy because sorted view rows differ from model rows; an out-of-range n
    // gives a default ExamenAsignado with an empty id.
    const int n = m_ordenExamenes->mapToSource(i.siblingAtColumn(0)).data(Qt::UserRole).toInt();
    const QString id = m_examenes.value(n).id;
    // Only the latest pick counts: replies for earlier picks are dropped, so quick row changes
    // show just the last exam's results.
    m_pedido = id;
    m_hilo->pide<Resultados>(
        [id](diario::EnlaceAula &enlace) {
            Resultados r;
            r.examen = id;
            if (!enlace.abierto())
                r.error = enlace.mensaje();
            else
                r.resultados = diario::clase::resultados(enlace.db(), id, r.error);
            return r;
        },
        [this](const Resultados &r) {
            if (r.examen != m_pedido)
                return;
            QList<QList<QStandardItem *>> filas;
            for (const ResultadoAsignado &x : r.resultados.value_or(QList<ResultadoAsignado>())) {
                const diario::RegistroExamen &e = x.examen;
                // Each cell gets display text and a sort key: the name lowercased so case does not
                // change the order, and the date as milliseconds since the epoch.
                filas.append({tablas::celda(x.alumno, x.alumno.toLower()),
                              tablas::celda(e.inicio.toString(QStringLiteral("dd/MM/yyyy HH:mm")),
                                            double(e.inicio.toMSecsSinceEpoch())),
                              tablas::celda(practica::formatoDecimal(e.netasMinuto, locale), e.netasMinuto, true),
                              tablas::celda(QString::number(e.errores), e.errores, true),
                              tablas::celda(diario::veredicto(e.apto), int(e.apto))});
            }
            const qsizetype n = filas.size();
            tablas::pon(ui->LResultados, m_modeloResultados, filas);
            // Same order as the exam list: error first, then an empty message, then the count,
            // e.g. 3 rows give "3 resultados.".
            ui->LEstado->setText(!r.resultados ? r.error
                                 : n == 0     ? QStringLiteral("Nadie ha hecho aún este examen.")
                                              : QStringLiteral("%1 resultados.").arg(n));
            emit resultadosLeidos();
        });
}

void TFormExamenesClase::BAsignarClick()
{
    ExamenAsignado x;
    x.titulo = ui->ETitulo->text().trimmed();
    x.texto = ui->RTexto->toPlainText();
    // The title is stored trimmed; the text is checked trimmed but kept exactly as typed.
    if (x.titulo.isEmpty() || x.texto.trimmed().isEmpty()) {
        ui->LEstado->setText(QStringLiteral("El examen necesita un título y un texto."));
        (x.titulo.isEmpty() ? static_cast<QWidget *>(ui->ETitulo) : ui->RTexto)->setFocus();
        return;
    }
    x.ajustes.minutos = ui->SMinutos->value();
    x.ajustes.penalizacion = ui->SPenalizacion->value();
    x.ajustes.minimoNetas = ui->SMinimo->value();
    x.ajustes.maximoErrores = ui->SMaximo->value();
    x.ajustes.limita();
    // Disabled until the reply comes, so one assignment runs at a time; it is re-enabled on
    // failure and success alike.
    ui->BAsignar->setEnabled(false);
    ui->LEstado->setText(QStringLiteral("Asignando el examen…"));
    m_hilo->pide<Asignacion>(
        [x](diario::EnlaceAula &enlace) {
            Asignacion a;
            // A mutable copy, since the captured x is const and asigna takes the exam by non-const
            // reference.
            ExamenAsignado e = x;
            if (!enlace.abierto())
                a.error = enlace.mensaje();
            else if (diario::clase::asigna(enlace.db(), e, a.error))
                a.examen = e;
            return a;
        },
        [this](const Asignacion &a) {
            ui->BAsignar->setEnabled(true);
            if (!a.examen) {
                ui->LEstado->setText(a.error);
                return;
            }
            // Kept for carga, whose status line would otherwise overwrite it straight away.
            m_aviso = QStringLiteral("Examen «%1» asignado a la clase.").arg(a.examen->titulo);
            emit asignado();
            carga();
        });
}

void TFormExamenesClase::BSalirClick()
{
    accept();
}
