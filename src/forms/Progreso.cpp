/*
 * Shows the journal's history in a dialog that loads once, on its first show. That load fills a
 * sortable table model and draws the calendar chart. It then draws the minutes chart for the main
 * window's practice, or for the row the list selects. ModeloHistorial keeps the rows as received
 * plus a vector of indexes, and sorting rearranges only that vector. The view's current row drives
 * the minutes chart through filaElegida. Each deletion asks first, tells the journal and then runs
 * carga again. Export writes the rows in their shown order, and messages the journal queues are
 * shown after every read.
 */
#include "forms/Progreso.h"

#include "ui_Progreso.h"

#include "accesibilidad/Interfaces.h"
#include "aspecto/AlturaFija.h"
#include "aspecto/Estilo.h"
#include "diario/Csv.h"
#include "diario/Diario.h"
#include "practica/Textos.h"
#include "ventanas/Graficos.h"
#include "ventanas/GraficosProgreso.h"

#include <QAbstractTableModel>
#include <QChart>
#include <QFileInfo>
#include <QHeaderView>
#include <QMessageBox>
#include <QPushButton>
#include <QShortcut>
#include <QShowEvent>

#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>
#include <vector>

using diario::Fila;
using diario::Tipo;

namespace {

// Width and height in pixels of the dialog, handed to estilo::preparaVentana.
constexpr int kAncho = 860;
constexpr int kAlto = 610;

// Column order of the list. kColumnas counts the others and sizes the header titles and the width
// array, so a new column goes before it and into both arrays.
enum Columna { kFecha, kTipo, kMinutos, kMedia, kNetas, kResultado, kColumnas };

// Day first, to the minute. This text appears in the list, in the minutes chart's titles and in
// the deletion question.
QString fechaCorta(const QDateTime &t)
{
    return t.toString(QStringLiteral("dd/MM/yyyy HH:mm"));
}

// A practice or exam that closed no minute has no presses per minute: an average of 0
// would read as a collapse that never happened. A lesson's is over its own time.
bool sinMedia(const Fila &f)
{
    return f.tipo != Tipo::Leccion && f.minutosCerrados == 0;
}

} // namespace

// The journal's list, formatting only the rows the view asks for: a list of years of
// practices shows in no more time than one of a week. Sorting moves indexes, not rows.
class ModeloHistorial : public QAbstractTableModel {
public:
    // Parented to the dialog, which deletes it.
    explicit ModeloHistorial(QObject *padre) : QAbstractTableModel(padre) {}

    // Copied from the dialog's locale by carga before each fill; every number data() formats uses
    // it.
    QLocale locale;

    // Replaces all rows inside a model reset and restarts the shown order as 0..n-1 (three rows
    // give {0, 1, 2}). It then reapplies the last sort, if any, so a reload after a deletion keeps
    // the user's column and direction.
    void pon(QList<Fila> filas)
    {
        beginResetModel();
        m_filas = std::move(filas);
        m_orden.resize(size_t(m_filas.size()));
        std::iota(m_orden.begin(), m_orden.end(), 0);
        endResetModel();
        if (m_columna >= 0)
            sort(m_columna, m_sentido);
    }

    // Maps a shown row to its stored row through m_orden; std::vector::at throws std::out_of_range
    // for a row past the end.
    const Fila &fila(int r) const { return m_filas.at(m_orden.at(size_t(r))); }
    // Linear search in shown order; returns the shown row holding that journal id, or -1 when none
    // does.
    int filaDe(qint64 id) const
    {
        for (int r = 0; r < rowCount(); ++r) {
            if (fila(r).id == id)
                return r;
        }
        return -1;
    }

    int rowCount(const QModelIndex &padre = {}) const override
    {
        // A flat table: no index has children.
        return padre.isValid() ? 0 : int(m_orden.size());
    }
    int columnCount(const QModelIndex &padre = {}) const override { return padre.isValid() ? 0 : kColumnas; }

    QVariant data(const QModelIndex &i, int rol) const override
    {
        if (!i.isValid())
            return {};
        if (rol == Qt::TextAlignmentRole) {
            // Counts align right so their digits line up, text aligns left.
            const bool numero = i.column() == kMinutos || i.column() == kMedia || i.column() == kNetas;
            return QVariant::fromValue(Qt::AlignVCenter | (numero ? Qt::AlignRight : Qt::AlignLeft));
        }
        const Fila &f = fila(i.row());
        // Only the Media cell of a row without an average has a tooltip, giving the raw presses
        // and seconds behind the dash.
        if (rol == Qt::ToolTipRole && i.column() == kMedia && sinMedia(f)) {
            return QStringLiteral("Ningún minuto cerrado: %1 pulsaciones en %2 segundos")
                .arg(practica::formatoEntero(f.pulsaciones, locale), practica::formatoEntero(f.segundos, locale));
        }
        if (rol != Qt::DisplayRole)
            return {};
        // Netas stays empty for anything but an exam, and Resultado comes from
        // diario::veredictoDe.
        const bool examen = f.tipo == Tipo::Examen;
        switch (i.column()) {
        case kFecha:
            return fechaCorta(f.inicio);
        case kTipo:
            return examen ? QStringLiteral("Examen")
                          : f.tipo == Tipo::Leccion ? QStringLiteral("Lección") : QStringLiteral("Práctica");
        case kMinutos:
            return practica::formatoEntero(f.minutosCerrados, locale);
        case kMedia:
            return sinMedia(f) ? QStringLiteral("—") : practica::formatoDecimal(f.media, locale);
        case kNetas:
            return examen ? practica::formatoDecimal(f.netasMinuto, locale) : QString();
        case kResultado:
            return diario::veredictoDe(f);
        default:
            return {};
        }
    }

    QVariant headerData(int seccion, Qt::Orientation o, int rol) const override
    {
        // Only the horizontal titles are ours; the base class answers for the rest.
        if (o != Qt::Horizontal || rol != Qt::DisplayRole)
            return QAbstractTableModel::headerData(seccion, o, rol);
        // Static, built once; its order must follow Columna.
        static const QString titulos[kColumnas] = {
            QStringLiteral("Fecha"), QStringLiteral("Tipo"),       QStringLiteral("Minutos"),
            QStringLiteral("Media"), QStringLiteral("Netas/min."), QStringLiteral("Resultado"),
        };
        return seccion >= 0 && seccion < kColumnas ? titulos[seccion] : QVariant();
    }

    // Called by QTableView when sorting is enabled and on each header click. Each stored row gets
    // a numeric key, and the (key, index) pairs are stably sorted and written back into m_orden.
    // The persistent indexes, which hold the view's current row and selection, are then moved so
    // they follow the same stored rows.
    void sort(int columna, Qt::SortOrder sentido) override
    {
        m_columna = columna;
        m_sentido = sentido;
        // a practice has no net per minute nor verdict: below every exam
        const auto clave = [this, columna](int i) -> double {
            const Fila &f = m_filas.at(i);
            const bool examen = f.tipo == Tipo::Examen;
            switch (columna) {
            case kTipo: return double(f.tipo);
            case kMinutos: return f.minutosCerrados;
            case kMedia: return sinMedia(f) ? std::numeric_limits<double>::quiet_NaN() : f.media;
            case kNetas: return examen ? f.netasMinuto : -1.0;
            case kResultado: return f.tipo == Tipo::Practica ? -1.0 : double(f.apto) + 2 * double(f.tipo);
            default: return double(f.inicio.toMSecsSinceEpoch());
            }
        };
        // Views must hear of the move before m_orden changes, so they can save what they hold.
        emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
        const QModelIndexList antes = persistentIndexList();
        // Records, for each persistent index, the stored row behind it while the old order is
        // still in place.
        std::vector<int> filasAntes;
        filasAntes.reserve(size_t(antes.size()));
        for (const QModelIndex &i : antes)
            filasAntes.push_back(m_orden.at(size_t(i.row())));
        // Pairs are built in the current shown order, so the stable sort leaves tied keys in that
        // order.
        std::vector<std::pair<double, int>> claves;
        claves.reserve(m_orden.size());
        for (int i : m_orden)
            claves.emplace_back(clave(i), i);
        // ties keep the newest first, whichever way the column goes; no figure at all (NaN)
        // goes after every figure, whichever way too
        std::stable_sort(claves.begin(), claves.end(), [sentido](const auto &a, const auto &b) {
            // A NaN is "less" only when the other key is a number, so NaNs end up last either way.
            // Ascending {NaN, 3, 1} gives {1, 3, NaN}; descending gives {3, 1, NaN}.
            if (std::isnan(a.first) || std::isnan(b.first))
                return !std::isnan(a.first) && std::isnan(b.first);
            return sentido == Qt::AscendingOrder ? a.first < b.first : a.first > b.first;
        });
        // donde is the inverse of the new order. Sorted pairs holding stored rows 2, 0, 1 give
        // m_orden {2, 0, 1} and donde[2]=0, donde[0]=1, donde[1]=2.
        std::vector<int> donde(m_orden.size());
        for (size_t r = 0; r < claves.size(); ++r) {
            m_orden[r] = claves[r].second;
            donde[size_t(claves[r].second)] = int(r);
        }
        // Each persistent index moves to the new row of the same stored row and keeps its column.
        for (qsizetype k = 0; k < antes.size(); ++k)
            changePersistentIndex(antes[k], index(donde[size_t(filasAntes[size_t(k)])], antes[k].column()));
        emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
    }

private:
    QList<Fila> m_filas;       // as the journal gave them, newest first
    std::vector<int> m_orden;  // the shown order: indexes into m_filas
    // -1 until the first sort, so pon skips re-sorting until then.
    int m_columna = -1;
    Qt::SortOrder m_sentido = Qt::DescendingOrder;
};

TFormProgreso::TFormProgreso(diario::Diario &diario, Entorno entorno, QWidget *parent)
    : QDialog(parent), ui(new Ui::TFormProgreso), m_diario(diario), m_entorno(std::move(entorno))
{
    accesible::instala(); // before the first of our controls is built
    ui->setupUi(this);
    estilo::aplicaTamanosPixel(this);
    estilo::preparaVentana(this, kAncho, kAlto, true);
    // dibujaCalendario calls m_entorno.ahora unconditionally, so a missing clock is replaced by
    // the system's.
    if (!m_entorno.ahora)
        m_entorno.ahora = [] { return QDateTime::currentDateTime(); };

    for (QChartView *vista : {ui->VistaCalendario, ui->VistaMinutos}) {
        // pictures, not controls: a click leaves the focus where it was
        vista->viewport()->setFocusPolicy(Qt::NoFocus);
        vista->setRenderHint(QPainter::Antialiasing);
        vista->setBackgroundBrush(estilo::kCaja);
        // Both views get the same background and the window's font for their charts.
        graficos::preparaGrafico(vista->chart(), font());
    }

    m_modelo = new ModeloHistorial(this);
    QTableView *lista = ui->LHistorial;
    lista->setModel(m_modelo);
    // Selected rows in navy with white text, alternate rows on the background colour.
    QPalette pal = lista->palette();
    pal.setColor(QPalette::Base, estilo::kCaja);
    pal.setColor(QPalette::AlternateBase, estilo::kFondo);
    pal.setColor(QPalette::Highlight, estilo::kMarino);
    pal.setColor(QPalette::HighlightedText, Qt::white);
    lista->setPalette(pal);
    lista->setAlternatingRowColors(true);
    // Rows of one height and columns of set widths: the view then asks for the rows it
    // shows and no others.
    QHeaderView *filas = lista->verticalHeader();
    filas->hide();
    filas->setSectionResizeMode(QHeaderView::Fixed);
    filas->setDefaultSectionSize(17);
    QHeaderView *columnas = lista->horizontalHeader();
    // a desktop theme names a font of its own for headers: the list's is the window's
    columnas->setFont(font());
    // Widths come from anchos in Columna order.
    columnas->setSectionResizeMode(QHeaderView::Fixed);
    columnas->setHighlightSections(false);
    const int anchos[kColumnas] = {112, 64, 56, 66, 72, 76};
    for (int c = 0; c < kColumnas; ++c)
        lista->setColumnWidth(c, anchos[c]);
    // The indicator is set before sorting is enabled, so the sort the view asks for at once is
    // date, newest first.
    columnas->setSortIndicator(kFecha, Qt::DescendingOrder);
    lista->setSortingEnabled(true);
    // Fires on every change of the current row, including carga's own setCurrentIndex, and redraws
    // the minutes chart.
    connect(lista->selectionModel(), &QItemSelectionModel::currentRowChanged, this, &TFormProgreso::filaElegida);
    // Delete works only while the list itself has the focus (WidgetShortcut) and runs the same
    // confirmation as the button.
    auto *suprimir = new QShortcut(QKeySequence::Delete, lista, this, &TFormProgreso::BBorrarClick, Qt::WidgetShortcut);
    suprimir->setObjectName(QStringLiteral("AtajoBorrar"));

    // Tab stops with the focus mark, and Enter presses the one that has the focus.
    for (QPushButton *b : {ui->BBorrar, ui->BBorrarTodo, ui->BExportar, ui->BSalir}) {
        b->setFocusPolicy(Qt::StrongFocus);
        b->setAutoDefault(true);
    }
    connect(ui->BBorrar, &QPushButton::clicked, this, &TFormProgreso::BBorrarClick);
    connect(ui->BBorrarTodo, &QPushButton::clicked, this, &TFormProgreso::BBorrarTodoClick);
    connect(ui->BExportar, &QPushButton::clicked, this, &TFormProgreso::BExportarClick);
    connect(ui->BSalir, &QPushButton::clicked, this, &TFormProgreso::BSalirClick);
    estilo::centraEnPantalla(this);
}

TFormProgreso::~TFormProgreso()
{
    // ui is a raw pointer created in the constructor and owned here.
    delete ui;
}

QChart *TFormProgreso::graficoCalendario() const
{
    // The chart dibujaCalendario draws into.
    return ui->VistaCalendario->chart();
}

QChart *TFormProgreso::graficoMinutos() const
{
    // The chart dibujaMinutos draws into.
    return ui->VistaMinutos->chart();
}

QList<Fila> TFormProgreso::filasMostradas() const
{
    QList<Fila> filas;
    filas.reserve(m_modelo->rowCount());
    for (int r = 0; r < m_modelo->rowCount(); ++r)
        filas.append(m_modelo->fila(r));
    return filas;
}

// Only stores the values; they take effect at the next carga, which runs on the first show and
// after each deletion.
void TFormProgreso::setPracticaActual(qint64 id, const QList<qint32> &minutos)
{
    m_idActual = id;
    m_minutosActuales = minutos;
}

void TFormProgreso::showEvent(QShowEvent *evento)
{
    QDialog::showEvent(evento);
    // Loads only on the first show the application causes itself. A spontaneous show from the
    // window system, or a second show, leaves the list as it was.
    if (!evento->spontaneous() && !m_cargado) {
        m_cargado = true;
        carga();
        ui->LHistorial->setFocus();
    }
}

void TFormProgreso::carga()
{
    // The model reads the locale set on the dialog, which may have changed since construction.
    m_modelo->locale = locale;
    // nullopt means the journal is unavailable this session. The list and calendar then get an
    // empty list, and the calendar takes the message as its title.
    const std::optional<QList<Fila>> filas = m_diario.filas();
    const bool disponible = filas.has_value();
    m_modelo->pon(filas.value_or(QList<Fila>()));
    dibujaCalendario(filas.value_or(QList<Fila>()));
    // These titles are set after dibujaCalendario so they replace the title it drew.
    if (!disponible)
        graficoCalendario()->setTitle(QStringLiteral("El historial de prácticas no está disponible en esta sesión."));
    else if (m_modelo->rowCount() == 0)
        graficoCalendario()->setTitle(QStringLiteral("Todavía no hay prácticas ni exámenes en el historial."));
    ui->BBorrarTodo->setEnabled(disponible && m_modelo->rowCount() > 0);
    ui->BExportar->setEnabled(disponible && m_modelo->rowCount() > 0);

    // the practice of the main window, picked in the list when the journal has it
    const int actual = m_idActual != 0 ? m_modelo->filaDe(m_idActual) : -1;
    if (actual >= 0) {
        ui->LHistorial->setCurrentIndex(m_modelo->index(actual, kFecha));
    } else {
        ui->LHistorial->setCurrentIndex({});
        dibujaMinutos(m_minutosActuales.isEmpty() ? QStringLiteral("La práctica actual aún no ha cerrado ningún minuto")
                                                  : QStringLiteral("Minutos de la práctica actual"),
                      m_minutosActuales);
    }
    ui->BBorrar->setEnabled(ui->LHistorial->currentIndex().isValid());
    // tomaMensajes drains the messages the journal calls above queued, and each is shown.
    for (const QString &m : m_diario.tomaMensajes())
        avisa(m);
}

void TFormProgreso::dibujaCalendario(const QList<Fila> &filas)
{
    const QDateTime ahora = m_entorno.ahora();
    // The chart routine returns the text a screen reader gets for the view.
    ui->VistaCalendario->setAccessibleDescription(graficos::dibujaCalendario(
        graficoCalendario(), filas, m_diario.mediaSemana(ahora), ahora, locale, font()));
}

void TFormProgreso::dibujaMinutos(const QString &titulo, const QList<qint32> &minutos)
{
    ui->VistaMinutos->setAccessibleDescription(
        graficos::dibujaMinutos(graficoMinutos(), titulo, minutos, locale, font()));
}

void TFormProgreso::filaElegida()
{
    // An invalid index, as carga sets when nothing is picked, disables Borrar and leaves the chart
    // alone.
    const QModelIndex i = ui->LHistorial->currentIndex();
    ui->BBorrar->setEnabled(i.isValid());
    if (!i.isValid())
        return;
    const Fila &f = m_modelo->fila(i.row());
    const bool examen = f.tipo == Tipo::Examen;
    // The title names the kind of row. The main window's practice is recognised by id whatever its
    // kind.
    const QString titulo = f.id == m_idActual
        ? QStringLiteral("Minutos de la práctica actual")
        : examen ? QStringLiteral("Minutos del examen del %1").arg(fechaCorta(f.inicio))
        : f.tipo == Tipo::Leccion ? QStringLiteral("Lección «%1» del %2").arg(f.titulo, fechaCorta(f.inicio))
                                  : QStringLiteral("Minutos de la práctica del %1").arg(fechaCorta(f.inicio));
    // the running practice as the main window has it, its last minutes included
    const QList<qint32> minutos = f.id == m_idActual ? m_minutosActuales
                                                      : m_diario.minutosDe(f.id).value_or(QList<qint32>());
    dibujaMinutos(titulo, minutos);
    for (const QString &m : m_diario.tomaMensajes())
        avisa(m);
}

bool TFormProgreso::pregunta(const QString &texto)
{
    // Spanish Yes/No buttons. Enter and Escape both give No, so only a click or keypress on Sí
    // returns true.
    QMessageBox caja(QMessageBox::Question, windowTitle(), texto, QMessageBox::NoButton, this);
    caja.setPalette(estilo::paleta());
    QPushButton *si = caja.addButton(QStringLiteral("Sí"), QMessageBox::YesRole);
    QPushButton *no = caja.addButton(QStringLiteral("No"), QMessageBox::NoRole);
    // a deletion is never the answer a stray Enter gives
    caja.setDefaultButton(no);
    caja.setEscapeButton(no);
    caja.exec();
    vuelve();
    return caja.clickedButton() == si;
}

// Back from a message box: the keyboard goes on in this window even where no window
// manager hands the activation back to it.
void TFormProgreso::vuelve()
{
    if (isVisible())
        activateWindow();
}

void TFormProgreso::avisa(const QString &texto)
{
    // An injected notifier replaces the message box when set.
    if (m_entorno.avisa) {
        m_entorno.avisa(texto, this);
        vuelve();
        return;
    }
    QMessageBox caja(QMessageBox::Warning, windowTitle(), texto, QMessageBox::Ok, this);
    caja.setPalette(estilo::paleta());
    caja.exec();
    vuelve();
}

void TFormProgreso::BBorrarClick()
{
    const QModelIndex i = ui->LHistorial->currentIndex();
    if (!i.isValid())
        return;
    // The row is read while the model still holds it; carga below replaces every row.
    const Fila f = m_modelo->fila(i.row());
    const QString que = f.tipo == Tipo::Examen ? QStringLiteral("el examen del %1").arg(fechaCorta(f.inicio))
                        : f.tipo == Tipo::Leccion ? QStringLiteral("la lección del %1").arg(fechaCorta(f.inicio))
                                                  : QStringLiteral("la práctica del %1").arg(fechaCorta(f.inicio));
    // Nothing is deleted unless the user answers Sí.
    if (!pregunta(QStringLiteral("¿Borrar del historial %1? No se podrá recuperar.").arg(que)))
        return;
    m_diario.borra(f.id);
    carga();
    // the row that took its place, or the last one
    if (m_modelo->rowCount() > 0)
        ui->LHistorial->setCurrentIndex(m_modelo->index(std::min(i.row(), m_modelo->rowCount() - 1), kFecha));
    ui->LHistorial->setFocus();
}

void TFormProgreso::BBorrarTodoClick()
{
    const int n = m_modelo->rowCount();
    // Nothing to ask about when the list is empty.
    if (n == 0)
        return;
    // Singular for exactly one row. Twelve rows read "las 12 prácticas y exámenes", with the count
    // in the dialog's locale.
    const QString cuantas = n == 1 ? QStringLiteral("la única práctica o examen que guarda")
                                   : QStringLiteral("las %1 prácticas y exámenes que guarda")
                                         .arg(practica::formatoEntero(n, locale));
    if (!pregunta(QStringLiteral("¿Borrar todo el historial, %1? No se podrá recuperar.").arg(cuantas)))
        return;
    m_diario.borraTodo();
    carga();
    ui->LHistorial->setFocus();
}

void TFormProgreso::BExportarClick()
{
    // Without a chooser the path is empty and nothing is exported.
    QString ruta = m_entorno.eligeArchivo ? m_entorno.eligeArchivo(this, QStringLiteral("historial-zentipo.csv"))
                                          : QString();
    if (ruta.isEmpty())
        return;
    // Only a name with no extension gets ".csv": "historial" becomes "historial.csv", "datos.txt"
    // stays as it is.
    if (QFileInfo(ruta).suffix().isEmpty())
        ruta += QStringLiteral(".csv");
    QString mensaje;
    // exportaCsv reports failure by returning false, with its text in mensaje.
    if (!diario::exportaCsv(filasMostradas(), ruta, &mensaje))
        avisa(mensaje);
}

void TFormProgreso::BSalirClick()
{
    close();
}
