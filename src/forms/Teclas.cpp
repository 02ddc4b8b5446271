/*
 * Shows per-key typing statistics in a dialog: a coloured keyboard, a sortable table of keys, and
 * a bar chart of the error rate per finger. carga reads one key summary from the journal for the
 * chosen period into m_resumen, then repaints the map, refills the table and redraws the chart
 * from it. It runs on the first show, on the user's period choice, and from setPeriodo once
 * loaded. Changing the colour scheme only repaints the map. Messages the journal queues are
 * drained and shown after each read.
 */
#include "forms/Teclas.h"

#include "ui_Teclas.h"

#include "accesibilidad/Interfaces.h"
#include "aspecto/Estilo.h"
#include "aspecto/ListaDesplegable.h"
#include "diario/Diario.h"
#include "lector/Anuncios.h"
#include "practica/Textos.h"
#include "ventanas/Graficos.h"
#include "ventanas/Tablas.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QMessageBox>
#include <QShowEvent>
#include <QSortFilterProxyModel>
#include <QStandardItemModel>

#include <algorithm>
#include <array>
#include <cmath>

using accesible::ponTexto;
using practica::teclado::Dedo;
using practica::teclado::Tecla;
namespace teclado = practica::teclado;

namespace {

// Width and height in pixels of the dialog, handed to estilo::preparaVentana.
constexpr int kAncho = 940;
constexpr int kAlto = 650;

// The keys a text is typed with: the list leaves out Ctrl, Alt, the system keys and Caps
// Lock, which no statistics ever charge.
bool enLista(Tecla t)
{
    switch (t) {
    case Tecla::CtrlIzquierda:
    case Tecla::SistemaIzquierda:
    case Tecla::Alt:
    case Tecla::SistemaDerecha:
    case Tecla::Menu:
    case Tecla::CtrlDerecha:
    case Tecla::BloqMayus:
    case Tecla::Ninguna:
        return false;
    default:
        return true;
    }
}

// The fingers as the chart's columns name them, written upwards: nine side by side leave
// a column too narrow for a word across.
QString dedoCorto(Dedo d)
{
    // Pulgar and any value outside the listed cases fall through to the final return.
    switch (d) {
    case Dedo::MeniqueIzquierdo: return QStringLiteral("Meñique i.");
    case Dedo::AnularIzquierdo: return QStringLiteral("Anular i.");
    case Dedo::CorazonIzquierdo: return QStringLiteral("Corazón i.");
    case Dedo::IndiceIzquierdo: return QStringLiteral("Índice i.");
    case Dedo::IndiceDerecho: return QStringLiteral("Índice d.");
    case Dedo::CorazonDerecho: return QStringLiteral("Corazón d.");
    case Dedo::AnularDerecho: return QStringLiteral("Anular d.");
    case Dedo::MeniqueDerecho: return QStringLiteral("Meñique d.");
    case Dedo::Pulgar: break;
    }
    return QStringLiteral("Pulgar");
}

// "1 vez", "3 veces": a count with its word.
QString cuenta(qint64 n, const QString &una, const QString &varias, const QLocale &locale)
{
    // Only exactly 1 takes the singular, so 0 reads "0 veces".
    return practica::formatoEntero(n, locale) + u' ' + (n == 1 ? una : varias);
}

QString veces(qint64 n, const QLocale &locale)
{
    return cuenta(n, QStringLiteral("vez"), QStringLiteral("veces"), locale);
}

QString muestra(const QColor &c)
{
    // A rich-text swatch: four non-breaking spaces on the colour's background, named as #rrggbb.
    return QStringLiteral("<span style=\"background-color:%1\">&nbsp;&nbsp;&nbsp;&nbsp;</span>").arg(c.name());
}

} // namespace

TFormTeclas::TFormTeclas(diario::Diario &diario, Entorno entorno, const QLocale &locale, QWidget *parent)
    : QDialog(parent), ui(new Ui::TFormTeclas), m_diario(diario), m_entorno(std::move(entorno)), m_locale(locale)
{
    accesible::instala(); // before the first of our controls is built
    ui->setupUi(this);
    estilo::aplicaTamanosPixel(this);
    estilo::preparaVentana(this, kAncho, kAlto, true);
    // carga calls m_entorno.ahora unconditionally, so a missing clock is replaced by the system's.
    if (!m_entorno.ahora)
        m_entorno.ahora = [] { return QDateTime::currentDateTime(); };

    // Entry order must match Periodo and Mapa, since periodo() and mapa() cast the current index
    // straight to them.
    estilo::preparaLista(ui->CPeriodo, {QStringLiteral("Últimos 7 días"), QStringLiteral("Últimos 30 días"),
                                        QStringLiteral("Todo")});
    estilo::preparaLista(ui->CColor, {QStringLiteral("Porcentaje de errores"), QStringLiteral("Tiempo medio")});
    // The window opens on the last 30 days.
    ui->CPeriodo->setCurrentIndex(int(Periodo::Mes));
    ui->VTeclado->setPalette(palette());

    ui->VistaDedos->viewport()->setFocusPolicy(Qt::NoFocus);
    ui->VistaDedos->setRenderHint(QPainter::Antialiasing);
    ui->VistaDedos->setBackgroundBrush(estilo::kCaja);
    graficos::preparaGrafico(graficoDedos(), font());

    m_modelo = new QStandardItemModel(this);
    // Headers and widths go column by column. The table starts sorted on column kPorcentaje,
    // descending.
    tablas::prepara(ui->LTeclas, m_modelo,
                    {QStringLiteral("Tecla"), QStringLiteral("Dedo"), QStringLiteral("Pulsaciones"),
                     QStringLiteral("Errores"), QStringLiteral("% errores"), QStringLiteral("Tiempo medio (ms)"),
                     QStringLiteral("Pulsada en su lugar")},
                    {110, 130, 90, 80, 80, 120, 250}, font(), kPorcentaje, Qt::DescendingOrder);

    ui->BSalir->setFocusPolicy(Qt::StrongFocus);
    connect(ui->BSalir, &QPushButton::clicked, this, &QDialog::accept);
    // `activated`: the user's choice; code that sets the index calls what it needs itself
    connect(ui->CPeriodo, &QComboBox::activated, this, [this] { carga(); });
    connect(ui->CColor, &QComboBox::activated, this, [this] { pintaMapa(); });
    estilo::centraEnPantalla(this);
}

TFormTeclas::~TFormTeclas()
{
    delete ui;
}

QChart *TFormTeclas::graficoDedos() const
{
    return ui->VistaDedos->chart();
}

// Before the first show only the choice is stored, and showEvent's carga reads it then.
void TFormTeclas::setPeriodo(Periodo periodo)
{
    ui->CPeriodo->setCurrentIndex(int(periodo));
    if (m_cargado)
        carga();
}

TFormTeclas::Periodo TFormTeclas::periodo() const
{
    return Periodo(ui->CPeriodo->currentIndex());
}

void TFormTeclas::setMapa(Mapa mapa)
{
    // Repaints at once. Before any load this colours the map from an empty summary.
    ui->CColor->setCurrentIndex(int(mapa));
    pintaMapa();
}

TFormTeclas::Mapa TFormTeclas::mapa() const
{
    return Mapa(ui->CColor->currentIndex());
}

void TFormTeclas::showEvent(QShowEvent *evento)
{
    QDialog::showEvent(evento);
    // Loads only on the first show the application causes itself, not on a restore or a second
    // show.
    if (!evento->spontaneous() && !m_cargado) {
        m_cargado = true;
        carga();
        ui->VTeclado->setFocus();
    }
}

void TFormTeclas::carga()
{
    const QDateTime ahora = m_entorno.ahora();
    QDateTime desde;
    switch (periodo()) {
    case Periodo::Semana: desde = ahora.addDays(-7); break;
    case Periodo::Mes: desde = ahora.addDays(-30); break;
    case Periodo::Todo: break;
    }
    const std::optional<practica::ResumenTeclas> leido = m_diario.resumenTeclas(desde);
    // A failed read leaves an empty summary, so the map, table and chart all show no figures.
    m_resumen = leido.value_or(practica::ResumenTeclas());
    // The label explains an unavailable journal or an empty period, and is cleared otherwise.
    ponTexto(ui->LPracticas, !leido ? QStringLiteral("El historial de prácticas no está disponible en esta sesión.")
                             : m_resumen.total().vacia() ? QStringLiteral("Todavía no hay cifras de teclas en este periodo.")
                                                         : QString());
    pintaMapa();
    llenaLista();
    dibujaDedos();
    // Each queued message goes to the injected notifier or a warning box, and the keyboard is
    // handed back to this window afterwards.
    for (const QString &m : m_diario.tomaMensajes()) {
        if (m_entorno.avisa) {
            m_entorno.avisa(m, this);
        } else {
            QMessageBox caja(QMessageBox::Warning, windowTitle(), m, QMessageBox::Ok, this);
            caja.setPalette(estilo::paleta());
            caja.exec();
        }
        if (isVisible())
            activateWindow();
    }
}

QString TFormTeclas::descripcion(Tecla t) const
{
    // Key name, then its finger in lower case.
    const QString nombre = QStringLiteral("%1, %2").arg(practica::nombreCorto(t), teclado::nombreDedo(teclado::dedoDe(t)).toLower());
    const practica::CifrasTecla &c = m_resumen[t];
    const auto tasa = m_resumen.tasaError(t);
    const auto tiempo = m_resumen.tiempoMedio(t);
    // Only a key with no rate, no time and no presses is reduced to "sin datos".
    if (!tasa && !tiempo && c.pulsaciones == 0)
        return nombre + QStringLiteral(": sin datos");
    QStringList partes;
    partes << cuenta(c.pulsaciones, QStringLiteral("pulsación"), QStringLiteral("pulsaciones"), m_locale);
    if (tasa) {
        // A rate of 0.034 shows as 3.4 with one decimal, in the locale's notation.
        partes << QStringLiteral("%1 (%2 %)")
                      .arg(cuenta(c.errores, QStringLiteral("error"), QStringLiteral("errores"), m_locale),
                           m_locale.toString(100 * *tasa, 'f', 1));
    } else {
        partes << QStringLiteral("errores sin datos");
    }
    // The mean time is rounded to the nearest millisecond.
    partes << (tiempo ? QStringLiteral("tiempo medio %1 ms").arg(practica::formatoEntero(std::llround(*tiempo), m_locale))
                      : QStringLiteral("tiempo sin datos"));
    const QList<practica::Confusion> en = m_resumen.confusiones(t, 1);
    // Only the first entry confusiones(t, 1) returns is named.
    if (!en.isEmpty()) {
        partes << QStringLiteral("en su lugar, sobre todo %1 (%2)")
                      .arg(practica::nombreCorto(en.first().pulsada), veces(en.first().veces, m_locale));
    }
    return nombre + QStringLiteral(": ") + partes.join(QStringLiteral(", "));
}

void TFormTeclas::pintaMapa()
{
    const bool errores = mapa() == Mapa::Errores;
    // The timing scale compares each key's mean time with the median over the summary.
    const auto mediana = m_resumen.medianaTiempo();
    QList<QColor> colores;
    QStringList textos;
    // Walks every key value 0..kTeclas-1, including those the table leaves out. The colour and
    // description lists therefore go in key order, one entry per key.
    for (int i = 0; i < teclado::kTeclas; ++i) {
        const Tecla t = Tecla(i);
        colores << graficos::colorCalor(errores ? practica::calorPorErrores(m_resumen.tasaError(t))
                                                : practica::calorPorTiempo(m_resumen.tiempoMedio(t), mediana));
        textos << descripcion(t);
    }
    ui->VTeclado->setColores(colores);
    ui->VTeclado->setDescripciones(textos);
    using graficos::colorCalor;
    using practica::Calor;
    // The four swatches follow the Calor levels in order. The legend's accessible description
    // spells the colours out in words.
    const QString escala = errores
        ? QStringLiteral("%1 menos del 2 % de errores &nbsp; %2 del 2 al 5 % &nbsp; %3 del 5 al 10 % &nbsp; %4 10 % o más")
        : QStringLiteral("%1 tan rápida como tu mediana o más &nbsp; %2 hasta 1,25 veces más lenta &nbsp; "
                         "%3 hasta 1,5 veces &nbsp; %4 más lenta");
    ui->LLeyenda->setText(escala.arg(muestra(colorCalor(Calor::Frio)), muestra(colorCalor(Calor::Templado)),
                                     muestra(colorCalor(Calor::Caliente)), muestra(colorCalor(Calor::Ardiente)))
                          + QStringLiteral("<br>Rayada en gris: sin datos. Flechas: de tecla en tecla."));
    ui->LLeyenda->setAccessibleDescription(
        errores ? QStringLiteral("Azul: menos del 2 % de errores; amarillo: del 2 al 5 %; naranja: del 5 al 10 %; "
                                 "bermellón: 10 % o más; gris rayado: sin datos.")
                : QStringLiteral("Azul: tan rápida como tu mediana o más; amarillo: hasta 1,25 veces más lenta; "
                                 "naranja: hasta 1,5 veces; bermellón: más lenta; gris rayado: sin datos."));
}

void TFormTeclas::llenaLista()
{
    // no figure sorts below every figure, either way round: by a value no figure takes
    constexpr double kNada = -1;
    QList<QList<QStandardItem *>> filas;
    // Only keys enLista accepts get a row, and each cell carries a display text and a sort value.
    for (int i = 0; i < teclado::kTeclas; ++i) {
        const Tecla t = Tecla(i);
        if (!enLista(t))
            continue;
        const practica::CifrasTecla &c = m_resumen[t];
        const auto tasa = m_resumen.tasaError(t);
        const auto tiempo = m_resumen.tiempoMedio(t);
        const QList<practica::Confusion> en = m_resumen.confusiones(t, 1);
        // A key counts as pressed when it was struck or was due, and its press count then shows
        // even at zero.
        const bool pulsada = c.pulsaciones > 0 || c.debidas > 0;
        const QString raya = QStringLiteral("—");
        // The key column sorts by its enum value i, and the finger column by the finger's enum
        // value.
        filas << QList<QStandardItem *>{
            tablas::celda(practica::nombreCorto(t), i),
            tablas::celda(teclado::nombreDedo(teclado::dedoDe(t)), int(teclado::dedoDe(t))),
            tablas::celda(pulsada ? practica::formatoEntero(c.pulsaciones, m_locale) : raya,
                          pulsada ? double(c.pulsaciones) : kNada, true),
            tablas::celda(tasa ? practica::formatoEntero(c.errores, m_locale) : raya, tasa ? double(c.errores) : kNada,
                          true),
            tablas::celda(tasa ? m_locale.toString(100 * *tasa, 'f', 1) + QStringLiteral(" %") : raya,
                          tasa ? *tasa : kNada, true),
            tablas::celda(tiempo ? practica::formatoEntero(std::llround(*tiempo), m_locale) : raya,
                          tiempo ? *tiempo : kNada, true),
            tablas::celda(en.isEmpty() ? raya
                                       : QStringLiteral("%1 (%2)")
                                             .arg(practica::nombreCorto(en.first().pulsada),
                                                  veces(en.first().veces, m_locale)),
                          en.isEmpty() ? kNada : double(en.first().veces)),
        };
    }
    // Replaces the table's rows with the new ones.
    tablas::pon(ui->LTeclas, m_modelo, filas);
}

void TFormTeclas::dibujaDedos()
{
    QChart *c = graficoDedos();
    // The chart is cleared before new series and axes are added.
    graficos::limpia(c);
    std::array<qint64, teclado::kDedos> errores{};
    std::array<qint64, teclado::kDedos> debidas{};
    // Errors and due presses are summed per finger over every key, including those the table
    // leaves out.
    for (int i = 0; i < teclado::kTeclas; ++i) {
        const practica::CifrasTecla &k = m_resumen[Tecla(i)];
        const auto d = std::size_t(teclado::dedoDe(Tecla(i)));
        errores[d] += k.errores;
        debidas[d] += k.debidas;
    }
    auto *serie = new QBarSeries;
    auto *barras = new QBarSet(QStringLiteral("% de errores"));
    barras->setColor(graficos::kBermellon);
    barras->setBorderColor(graficos::kBermellon);
    QStringList categorias;
    QStringList dichos;
    double maximo = 0;
    for (int d = 0; d < teclado::kDedos; ++d) {
        const QString nombre = teclado::nombreDedo(Dedo(d));
        // A finger with no due presses gets no bar and no category, but is still named in the
        // accessible text as without data.
        if (debidas[std::size_t(d)] == 0) {
            dichos << nombre + QStringLiteral(": sin datos");
            continue;
        }
        // 6 errors over 150 due presses give 4.0 %.
        const double porcentaje = 100.0 * double(errores[std::size_t(d)]) / double(debidas[std::size_t(d)]);
        barras->append(porcentaje);
        categorias << dedoCorto(Dedo(d));
        maximo = std::max(maximo, porcentaje);
        dichos << nombre + QStringLiteral(": ") + m_locale.toString(porcentaje, 'f', 1) + QStringLiteral(" %");
    }
    // The set goes into the series and the series into the chart, which takes ownership of them.
    serie->append(barras);
    c->addSeries(serie);
    c->legend()->hide();
    c->setTitle(categorias.isEmpty() ? QStringLiteral("Errores por dedo: sin datos en este periodo")
                                     : QStringLiteral("Errores por dedo (%)"));
    auto *ejeX = new QBarCategoryAxis;
    ejeX->append(categorias);
    // The vertical axis reaches at least 5 %, so a top rate of 1.2 % still draws against a 0–5 %
    // scale.
    graficos::ponEjes(c, ejeX, std::max(maximo, 5.0), font());
    ejeX->setLabelsAngle(-90);
    serie->attachAxis(ejeX);
    // The series attaches to the vertical axis ponEjes added to the chart.
    serie->attachAxis(c->axes(Qt::Vertical).constFirst());
    ui->VistaDedos->setAccessibleDescription(dichos.join(QStringLiteral("; ")));
}
