// The progress window on a real journal file in a temporary folder: its charts hold the
// journal's values, its list sorts, deletes (after a question answered in the real message
// box) and exports a CSV that reads back as the list, and the keyboard and a screen reader
// reach every control.
#include "forms/Progreso.h"
#include "ui_Progreso.h"

#include "aspecto/Estilo.h"
#include "diario/Csv.h"
#include "diario/Diario.h"
#include "dialogo_modal.h"

#include <QAbstractItemModel>
#include <QAccessible>
#include <QApplication>
#include <QBarSet>
#include <QChart>
#include <QFile>
#include <QHeaderView>
#include <QLineSeries>
#include <QMessageBox>
#include <QScatterSeries>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QStackedBarSeries>
#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <memory>
#include <optional>

using diario::Diario;
using diario::Fila;
using diario::RegistroExamen;
using diario::RegistroPractica;

namespace {

const QLocale kEspanol(QLocale::Spanish, QLocale::Spain);
const QDateTime kAhora(QDate(2024, 3, 11), QTime(20, 0));

RegistroPractica practicaDe(const QDateTime &inicio, const QList<qint32> &minutos)
{
    RegistroPractica p;
    p.inicio = inicio;
    p.minutos = minutos;
    p.segundos = qint32(minutos.size()) * 60 + 12;
    for (qint32 m : minutos)
        p.pulsaciones += m;
    p.caracteres = p.pulsaciones * 4 / 5;
    if (!minutos.isEmpty()) {
        p.mejorMinuto = *std::max_element(minutos.begin(), minutos.end());
        p.peorMinuto = *std::min_element(minutos.begin(), minutos.end());
        p.media = double(p.pulsaciones) / double(minutos.size());
    }
    return p;
}

RegistroExamen examenDe(const QDateTime &inicio, double netasMinuto, int minimo, bool apto)
{
    RegistroExamen e;
    static_cast<RegistroPractica &>(e) = practicaDe(inicio, {260, 250, 270});
    e.titulo = QStringLiteral("Carta al ayuntamiento");
    e.errores = 3;
    e.penalizacion = 15;
    e.netas = e.pulsaciones - 15;
    e.netasMinuto = netasMinuto;
    e.porcentajeErrores = 0.38;
    e.apto = apto;
    e.ajustes.minutos = 3;
    e.ajustes.minimoNetas = minimo;
    return e;
}

QXYSeries *serie(QChart *c, const QString &comienzo)
{
    for (QAbstractSeries *s : c->series()) {
        if (s->name().startsWith(comienzo))
            return qobject_cast<QXYSeries *>(s);
    }
    return nullptr;
}

QList<qreal> valores(const QBarSet *s)
{
    QList<qreal> v;
    for (int i = 0; i < s->count(); ++i)
        v << s->at(i);
    return v;
}

// The bars of the minutes chart: the plain ones, the best and the worst, each set with a
// value for every minute.
struct Barras {
    QList<qreal> normales, mejor, peor;
};

Barras barras(QChart *c)
{
    Barras b;
    const auto *serie = qobject_cast<QStackedBarSeries *>(c->series().value(0));
    if (!serie)
        return b;
    for (const QBarSet *s : serie->barSets()) {
        if (s->label() == QStringLiteral("Mejor minuto"))
            b.mejor = valores(s);
        else if (s->label() == QStringLiteral("Peor minuto"))
            b.peor = valores(s);
        else
            b.normales = valores(s);
    }
    return b;
}

QList<qreal> suma(const Barras &b)
{
    QList<qreal> t;
    for (qsizetype i = 0; i < b.normales.size(); ++i)
        t << b.normales[i] + b.mejor.value(i) + b.peor.value(i);
    return t;
}

QStringList columna(const QAbstractItemModel *m, int c)
{
    QStringList v;
    for (int r = 0; r < m->rowCount(); ++r)
        v << m->index(r, c).data().toString();
    return v;
}

// Answers the next question of the window by clicking the real message box's button.
void responde(const QString &boton, QString *pregunta = nullptr)
{
    alAbrirse<QMessageBox>([boton, pregunta](QMessageBox *caja) {
        if (pregunta)
            *pregunta = caja->text();
        for (QAbstractButton *b : caja->buttons()) {
            if (b->text() == boton) {
                QTest::mouseClick(b, Qt::LeftButton);
                return;
            }
        }
        QFAIL(qPrintable(QStringLiteral("no button %1").arg(boton)));
    });
}

} // namespace

// How far apart two colours look (CIE76 ΔE in L*a*b*), to someone with typical colour
// vision or, simulated by Machado, Oliveira and Fernandes' matrices (2009, full severity),
// with deuteranopia or protanopia.
enum class Vision { Normal, Deuteranopia, Protanopia };

double lineal(int c)
{
    const double v = c / 255.0;
    return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
}

std::array<double, 3> lab(const std::array<double, 3> &rgbLineal)
{
    const auto [r, g, b] = rgbLineal;
    const double x = (0.4124 * r + 0.3576 * g + 0.1805 * b) / 0.95047;
    const double y = 0.2126 * r + 0.7152 * g + 0.0722 * b;
    const double z = (0.0193 * r + 0.1192 * g + 0.9505 * b) / 1.08883;
    const auto f = [](double t) { return t > 0.008856 ? std::cbrt(t) : 7.787 * t + 16.0 / 116.0; };
    return {116 * f(y) - 16, 500 * (f(x) - f(y)), 200 * (f(y) - f(z))};
}

double distancia(const QColor &a, const QColor &b, Vision vision)
{
    static const double kMatrices[3][3][3] = {
        {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}},
        {{0.367322, 0.860646, -0.227968}, {0.280085, 0.672501, 0.047413}, {-0.011820, 0.042940, 0.968881}},
        {{0.152286, 1.052583, -0.204868}, {0.114503, 0.786281, 0.099216}, {-0.003882, -0.048116, 1.051998}},
    };
    const auto &m = kMatrices[int(vision)];
    const auto visto = [&m](const QColor &c) {
        const double v[3] = {lineal(c.red()), lineal(c.green()), lineal(c.blue())};
        std::array<double, 3> s{};
        for (int i = 0; i < 3; ++i)
            s[size_t(i)] = std::clamp(m[i][0] * v[0] + m[i][1] * v[1] + m[i][2] * v[2], 0.0, 1.0);
        return lab(s);
    };
    const auto la = visto(a), lb = visto(b);
    return std::hypot(la[0] - lb[0], la[1] - lb[1], la[2] - lb[2]);
}

// Each series' name and colour, in the legend's order.
QList<std::pair<QString, QColor>> coloresDeSeries(QChart *c)
{
    QList<std::pair<QString, QColor>> colores;
    for (QAbstractSeries *s : c->series()) {
        if (auto *puntos = qobject_cast<QScatterSeries *>(s)) {
            colores.append({s->name(), puntos->color()});
        } else if (auto *linea = qobject_cast<QLineSeries *>(s)) {
            colores.append({s->name(), linea->pen().color()});
        } else if (auto *apiladas = qobject_cast<QStackedBarSeries *>(s)) {
            for (QBarSet *b : apiladas->barSets())
                colores.append({b->label(), b->color()});
        }
    }
    return colores;
}

class TstProgreso : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> tmp;
    std::unique_ptr<Diario> diario;
    std::unique_ptr<TFormProgreso> w;
    QStringList avisos;
    QString archivoElegido;
    // the journal's rows: three practices (one without a closed minute) and two exams
    qint64 idPrimera = 0, idSegunda = 0, idSinMinutos = 0, idExamen1 = 0, idExamen2 = 0;

    QString ruta() const { return tmp->filePath(QStringLiteral("zentipo.sqlite")); }

    void abre(qint64 idActual = 0, const QList<qint32> &minutosActuales = {})
    {
        w.reset();
        TFormProgreso::Entorno e;
        e.ahora = [] { return kAhora; };
        e.eligeArchivo = [this](QWidget *, const QString &sugerido) {
            avisos << QStringLiteral("sugerido %1").arg(sugerido);
            return archivoElegido;
        };
        e.avisa = [this](const QString &texto, QWidget *) { avisos << texto; };
        w = std::make_unique<TFormProgreso>(*diario, e);
        w->locale = kEspanol;
        w->setPracticaActual(idActual, minutosActuales);
        w->show();
        QVERIFY(QTest::qWaitForWindowActive(w.get()));
    }

    qsizetype filasEnArchivo()
    {
        Diario otro(ruta());
        return otro.filas().value_or(QList<Fila>()).size();
    }

private slots:
    void initTestCase()
    {
        QStandardPaths::setTestModeEnabled(true);
        QLocale::setDefault(kEspanol);
    }

    void init()
    {
        tmp = std::make_unique<QTemporaryDir>();
        QVERIFY(tmp->isValid());
        diario = std::make_unique<Diario>(ruta());
        RegistroPractica primera = practicaDe(QDateTime(QDate(2024, 3, 5), QTime(9, 30)), {180, 200, 190});
        RegistroExamen examen1 = examenDe(QDateTime(QDate(2024, 3, 5), QTime(18, 0)), 241.5, 250, false);
        RegistroPractica sinMinutos = practicaDe(QDateTime(QDate(2024, 3, 8), QTime(10, 0)), {});
        sinMinutos.pulsaciones = 40;
        RegistroPractica segunda = practicaDe(QDateTime(QDate(2024, 3, 10), QTime(11, 15)), {210, 260, 150, 230});
        RegistroExamen examen2 = examenDe(QDateTime(QDate(2024, 3, 11), QTime(12, 0)), 262.25, 260, true);
        QCOMPARE(diario->guardaPractica(primera), Diario::Estado::Hecho);
        QCOMPARE(diario->guardaExamen(examen1), Diario::Estado::Hecho);
        QCOMPARE(diario->guardaPractica(sinMinutos), Diario::Estado::Hecho);
        QCOMPARE(diario->guardaPractica(segunda), Diario::Estado::Hecho);
        QCOMPARE(diario->guardaExamen(examen2), Diario::Estado::Hecho);
        idPrimera = primera.id;
        idSegunda = segunda.id;
        idSinMinutos = sinMinutos.id;
        idExamen1 = examen1.id;
        idExamen2 = examen2.id;
    }

    void cleanup()
    {
        w.reset();
        diario.reset();
        tmp.reset();
        avisos.clear();
        archivoElegido.clear();
    }

    void calendario();
    void minutos_data();
    void minutos();
    void lista();
    void lecciones();
    void borra_data();
    void borra();
    void exporta();
    void exportaFallida();
    void sinHistorial();
    void teclado();
    void lectorDePantalla();
    void coloresPropios();
    void seriesDistinguibles_data();
    void seriesDistinguibles();
};

// Each practice with a closed minute is a point at its start with its average; the week's
// average line is the journal's over the 7 days up to now; each exam is a point at its net
// per minute, and the pass line follows each exam's minimum.
void TstProgreso::calendario()
{
    abre();
    QChart *c = w->graficoCalendario();
    const auto x = [](int d, int h, int m) { return qreal(QDateTime(QDate(2024, 3, d), QTime(h, m)).toMSecsSinceEpoch()); };

    const QXYSeries *practicas = serie(c, QStringLiteral("Media de cada práctica"));
    QVERIFY(practicas);
    QCOMPARE(practicas->points(), (QList<QPointF>{{x(5, 9, 30), 190.0}, {x(10, 11, 15), 212.5}}));

    const std::optional<double> semana = diario->mediaSemana(kAhora);
    QVERIFY(semana);
    // the journal weighs each practice by its minutes: (570 + 850) / 7, not (190 + 212.5) / 2
    QCOMPARE(*semana, (570.0 + 850.0) / 7.0);
    const QXYSeries *lineaSemana = serie(c, QStringLiteral("Media de la última semana"));
    QVERIFY(lineaSemana);
    QCOMPARE(lineaSemana->name(), QStringLiteral("Media de la última semana: 202,86"));
    QCOMPARE(lineaSemana->points(), (QList<QPointF>{{qreal(kAhora.addDays(-7).toMSecsSinceEpoch()), *semana},
                                                    {qreal(kAhora.toMSecsSinceEpoch()), *semana}}));

    const QXYSeries *examenes = serie(c, QStringLiteral("Netas por minuto de cada examen"));
    QVERIFY(qobject_cast<const QScatterSeries *>(examenes));
    QCOMPARE(examenes->points(), (QList<QPointF>{{x(5, 18, 0), 241.5}, {x(11, 12, 0), 262.25}}));
    const QXYSeries *minimo = serie(c, QStringLiteral("Mínimo para apto"));
    QVERIFY(minimo);
    // 250 until the second exam, 260 from it on, to the last point of the chart
    QCOMPARE(minimo->points(), (QList<QPointF>{{x(5, 18, 0), 250}, {x(11, 12, 0), 250}, {x(11, 12, 0), 260},
                                               {qreal(kAhora.toMSecsSinceEpoch()), 260}}));
}

void TstProgreso::minutos_data()
{
    QTest::addColumn<QList<qint32>>("actuales");   // the main window's closed minutes
    QTest::addColumn<bool>("actualEnLista");        // its row is the second practice's
    QTest::addColumn<QList<qreal>>("normales");
    QTest::addColumn<QList<qreal>>("mejor");
    QTest::addColumn<QList<qreal>>("peor");

    QTest::newRow("práctica actual sin fila") << QList<qint32>{120, 140, 90} << false
                                             << QList<qreal>{120, 0, 0} << QList<qreal>{0, 140, 0}
                                             << QList<qreal>{0, 0, 90};
    // the first best and the first worst, as the main window names them
    QTest::newRow("empates") << QList<qint32>{100, 150, 100, 150} << false << QList<qreal>{0, 0, 100, 150}
                             << QList<qreal>{0, 150, 0, 0} << QList<qreal>{100, 0, 0, 0};
    QTest::newRow("un minuto es el mejor") << QList<qint32>{77} << false << QList<qreal>{0}
                                           << QList<qreal>{77} << QList<qreal>{0};
    QTest::newRow("ninguno todavía") << QList<qint32>{} << false << QList<qreal>{} << QList<qreal>{}
                                     << QList<qreal>{};
    // the running practice's own minutes, newer than its row
    QTest::newRow("práctica actual en la lista") << QList<qint32>{210, 260, 150, 230, 300} << true
                                                << QList<qreal>{210, 260, 0, 230, 0}
                                                << QList<qreal>{0, 0, 0, 0, 300} << QList<qreal>{0, 0, 150, 0, 0};
}

// The bars show the running practice at first, then whatever row is picked in the list.
void TstProgreso::minutos()
{
    QFETCH(QList<qint32>, actuales);
    QFETCH(bool, actualEnLista);
    QFETCH(QList<qreal>, normales);
    QFETCH(QList<qreal>, mejor);
    QFETCH(QList<qreal>, peor);
    abre(actualEnLista ? idSegunda : 0, actuales);
    QChart *c = w->graficoMinutos();
    QCOMPARE(c->title(), actuales.isEmpty() ? QStringLiteral("La práctica actual aún no ha cerrado ningún minuto")
                                            : QStringLiteral("Minutos de la práctica actual"));
    const Barras b = barras(c);
    QCOMPARE(b.normales, normales);
    QCOMPARE(b.mejor, mejor);
    QCOMPARE(b.peor, peor);
    QTableView *lista = w->ui->LHistorial;
    QCOMPARE(lista->currentIndex().isValid(), actualEnLista);
    QCOMPARE(w->ui->BBorrar->isEnabled(), actualEnLista);

    // picked with the keyboard: the first row (newest, the second exam), then the next
    lista->setFocus();
    lista->setCurrentIndex({});
    QTest::keyClick(lista, Qt::Key_Home);
    QCOMPARE(lista->currentIndex().row(), 0);
    QCOMPARE(c->title(), QStringLiteral("Minutos del examen del 11/03/2024 12:00"));
    QCOMPARE(suma(barras(c)), (QList<qreal>{260, 250, 270}));
    QCOMPARE(barras(c).peor, (QList<qreal>{0, 250, 0}));
    QTest::keyClick(lista, Qt::Key_Down);
    if (actualEnLista) {
        QCOMPARE(c->title(), QStringLiteral("Minutos de la práctica actual"));
        QCOMPARE(suma(barras(c)), QList<qreal>(actuales.begin(), actuales.end()));
    } else {
        QCOMPARE(c->title(), QStringLiteral("Minutos de la práctica del 10/03/2024 11:15"));
        QCOMPARE(suma(barras(c)), (QList<qreal>{210, 260, 150, 230}));
    }
}

// Newest first, one line each, and every column sorts both ways; the rows keep their
// values whatever the order.
// The course's attempts are listed with the practices and exams, their verdict worded as
// the course words it; the chart of practices leaves them out.
void TstProgreso::lecciones()
{
    diario::RegistroLeccion l;
    l.inicio = QDateTime(QDate(2024, 3, 12), QTime(8, 0));
    l.segundos = 60;
    l.pulsaciones = 300;
    l.media = 300;
    l.titulo = QStringLiteral("Fila central");
    l.leccion = QStringLiteral("fila-central");
    l.superada = true;
    diario::RegistroLeccion m = l;
    m.inicio = l.inicio.addSecs(60);
    m.superada = false;
    m.media = 90;
    QCOMPARE(diario->guardaLeccion(l), Diario::Estado::Hecho);
    QCOMPARE(diario->guardaLeccion(m), Diario::Estado::Hecho);
    abre();
    const QAbstractItemModel *modelo = w->ui->LHistorial->model();
    QCOMPARE(modelo->rowCount(), 7);
    QStringList filas;
    for (int r = 0; r < 2; ++r) {
        QStringList v;
        for (int c = 0; c < modelo->columnCount(); ++c)
            v << modelo->index(r, c).data().toString();
        filas << v.join(u'|');
    }
    QCOMPARE(filas, (QStringList{"12/03/2024 08:01|Lección|0|90,00||No superada",
                                 "12/03/2024 08:00|Lección|0|300,00||Superada"}));
    // the practices' averages only, neither exams nor lessons
    const QXYSeries *practicas = serie(w->graficoCalendario(), QStringLiteral("Media de cada práctica"));
    QVERIFY(practicas);
    QCOMPARE(practicas->points().size(), 2);
}

void TstProgreso::lista()
{
    abre();
    const QAbstractItemModel *m = w->ui->LHistorial->model();
    QCOMPARE(m->rowCount(), 5);
    QStringList cabecera;
    for (int c = 0; c < m->columnCount(); ++c)
        cabecera << m->headerData(c, Qt::Horizontal).toString();
    QCOMPARE(cabecera, (QStringList{"Fecha", "Tipo", "Minutos", "Media", "Netas/min.", "Resultado"}));
    const auto fila = [m](int r) {
        QStringList v;
        for (int c = 0; c < m->columnCount(); ++c)
            v << m->index(r, c).data().toString();
        return v.join(u'|');
    };
    QCOMPARE(fila(0), QStringLiteral("11/03/2024 12:00|Examen|3|260,00|262,25|APTO"));
    QCOMPARE(fila(1), QStringLiteral("10/03/2024 11:15|Práctica|4|212,50||"));
    // no closed minute, no average: a dash, with what it did say in its tooltip
    QCOMPARE(fila(2), QStringLiteral("08/03/2024 10:00|Práctica|0|—||"));
    QCOMPARE(m->index(2, 3).data(Qt::ToolTipRole).toString(),
             QStringLiteral("Ningún minuto cerrado: 40 pulsaciones en 12 segundos"));
    QVERIFY(m->index(1, 3).data(Qt::ToolTipRole).isNull());
    QCOMPARE(fila(4), QStringLiteral("05/03/2024 09:30|Práctica|3|190,00||"));
    QCOMPARE(fila(3), QStringLiteral("05/03/2024 18:00|Examen|3|260,00|241,50|NO APTO"));

    QHeaderView *cabeza = w->ui->LHistorial->horizontalHeader();
    const auto clic = [cabeza](int c) {
        QTest::mouseClick(cabeza->viewport(), Qt::LeftButton, {},
                          QPoint(cabeza->sectionViewportPosition(c) + 5, cabeza->height() / 2));
    };
    clic(3); // Media: the practice without one after every figure, whichever way
    const QStringList medias = columna(m, 3);
    clic(3);
    const QStringList mediasAlReves = columna(m, 3);
    const bool subiendo = medias.first() == QStringLiteral("190,00");
    QCOMPARE(subiendo ? medias : mediasAlReves, (QStringList{"190,00", "212,50", "260,00", "260,00", "—"}));
    QCOMPARE(subiendo ? mediasAlReves : medias, (QStringList{"260,00", "260,00", "212,50", "190,00", "—"}));
    clic(4); // net per minute: practices, which have none, together at one end
    const QStringList netas = columna(m, 4);
    QVERIFY2(netas == (QStringList{"", "", "", "241,50", "262,25"}) || netas == (QStringList{"262,25", "241,50", "", "", ""}),
             qPrintable(netas.join(u'|')));
    clic(0);
    QStringList fechas = columna(m, 0);
    if (fechas.first() != QStringLiteral("05/03/2024 09:30"))
        clic(0);
    QCOMPARE(columna(m, 0), (QStringList{"05/03/2024 09:30", "05/03/2024 18:00", "08/03/2024 10:00",
                                         "10/03/2024 11:15", "11/03/2024 12:00"}));
    QCOMPARE(fila(4), QStringLiteral("11/03/2024 12:00|Examen|3|260,00|262,25|APTO"));
}

void TstProgreso::borra_data()
{
    QTest::addColumn<bool>("todo");
    QTest::addColumn<QString>("respuesta");
    QTest::addColumn<QString>("pregunta");
    QTest::addColumn<int>("quedan");

    QTest::newRow("una, sí") << false << "Sí"
                             << "¿Borrar del historial la práctica del 10/03/2024 11:15? No se podrá recuperar." << 4;
    QTest::newRow("una, no") << false << "No"
                             << "¿Borrar del historial la práctica del 10/03/2024 11:15? No se podrá recuperar." << 5;
    QTest::newRow("todo, sí") << true << "Sí"
                              << "¿Borrar todo el historial, las 5 prácticas y exámenes que guarda? No se podrá recuperar."
                              << 0;
    QTest::newRow("todo, no") << true << "No"
                              << "¿Borrar todo el historial, las 5 prácticas y exámenes que guarda? No se podrá recuperar."
                              << 5;
}

// Nothing goes without a question; what goes is gone from the file, the list and the charts.
void TstProgreso::borra()
{
    QFETCH(bool, todo);
    QFETCH(QString, respuesta);
    QFETCH(QString, pregunta);
    QFETCH(int, quedan);
    abre();
    QTableView *lista = w->ui->LHistorial;
    lista->setCurrentIndex(lista->model()->index(1, 0)); // the second practice
    QString preguntada;
    responde(respuesta, &preguntada);
    QTest::mouseClick(todo ? w->ui->BBorrarTodo : w->ui->BBorrar, Qt::LeftButton);
    QCOMPARE(preguntada, pregunta);
    QCOMPARE(filasEnArchivo(), quedan);
    QCOMPARE(lista->model()->rowCount(), quedan);
    const QXYSeries *practicas = serie(w->graficoCalendario(), QStringLiteral("Media de cada práctica"));
    QCOMPARE(practicas->count(), quedan == 5 ? 2 : quedan == 4 ? 1 : 0);
    if (quedan == 4) {
        QVERIFY(!columna(lista->model(), 0).contains(QStringLiteral("10/03/2024 11:15")));
        // the row below takes the place of the one deleted
        QCOMPARE(lista->currentIndex().row(), 1);
        QCOMPARE(lista->model()->index(1, 0).data().toString(), QStringLiteral("08/03/2024 10:00"));
    }
    if (quedan == 0) {
        QCOMPARE(w->graficoCalendario()->title(), QStringLiteral("Todavía no hay prácticas ni exámenes en el historial."));
        QVERIFY(!w->ui->BBorrar->isEnabled());
        QVERIFY(!w->ui->BBorrarTodo->isEnabled());
        QVERIFY(!w->ui->BExportar->isEnabled());
    }
    // the Delete key asks the same question
    if (quedan > 0) {
        QVERIFY(QTest::qWaitForWindowActive(w.get()));
        lista->setFocus();
        responde(QStringLiteral("No"), &preguntada);
        preguntada.clear();
        QTest::keyClick(lista, Qt::Key_Delete);
        QVERIFY(preguntada.startsWith(QStringLiteral("¿Borrar del historial")));
        QCOMPARE(filasEnArchivo(), quedan);
    }
    QVERIFY(avisos.isEmpty());
}

// The list as shown, in its order, read back from the file the save dialog named; a name
// without an extension gets ".csv".
void TstProgreso::exporta()
{
    abre();
    archivoElegido = tmp->filePath(QStringLiteral("mis prácticas"));
    QHeaderView *cabeza = w->ui->LHistorial->horizontalHeader();
    w->ui->LHistorial->sortByColumn(3, Qt::AscendingOrder);
    QCOMPARE(cabeza->sortIndicatorSection(), 3);
    QTest::mouseClick(w->ui->BExportar, Qt::LeftButton);
    QCOMPARE(avisos, QStringList{QStringLiteral("sugerido historial-zentipo.csv")});

    QFile f(archivoElegido + QStringLiteral(".csv"));
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    QVERIFY(bytes.startsWith("\xEF\xBB\xBF"));
    QCOMPARE(bytes, diario::textoCsv(w->filasMostradas()));
    const QStringList lineas = QString::fromUtf8(bytes.mid(3)).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    QCOMPARE(lineas.size(), 6);
    QVERIFY(lineas[0].startsWith(QStringLiteral("Fecha;Hora;Tipo;")));
    // sorted by average: the first practice first, the practice without a minute last
    const QStringList primera = lineas[1].split(u';');
    QCOMPARE(primera.mid(0, 13), (QStringList{"05/03/2024", "09:30:00", "Práctica", "192", "3", "570", "456", "0", "0",
                                             "0", "200", "180", "190,00"}));
    const QStringList examen = lineas[4].split(u';');
    QCOMPARE(examen.value(2), QStringLiteral("Examen"));
    // the two exams tie on their average: the newer first, as the list had them
    // the lesson columns after the exam's, empty for an exam
    QCOMPARE(examen.mid(13), (QStringList{"Carta al ayuntamiento", "3", "15", "765", "241,50", "0,38", "NO APTO",
                                           "3", "5", "250", "3,00", "", "", "", ""}));
    QVERIFY2(lineas[5].startsWith(QStringLiteral("08/03/2024;10:00:00;Práctica;12;0;40;")), qPrintable(lineas[5]));
}

void TstProgreso::exportaFallida()
{
    abre();
    // cancelled: nothing written, nothing said
    QTest::mouseClick(w->ui->BExportar, Qt::LeftButton);
    QCOMPARE(avisos.size(), 1);
    // a folder that is a file
    QFile bloque(tmp->filePath(QStringLiteral("bloque")));
    QVERIFY(bloque.open(QIODevice::WriteOnly));
    bloque.close();
    archivoElegido = tmp->filePath(QStringLiteral("bloque/lista.csv"));
    QTest::mouseClick(w->ui->BExportar, Qt::LeftButton);
    QCOMPARE(avisos.size(), 3);
    QVERIFY2(avisos.last().startsWith(QStringLiteral("No se ha podido guardar la lista en")), qPrintable(avisos.last()));
}

// A journal off for the run (a newer file): the window still opens, says so, and offers
// nothing to delete or export. The journal's message is told once.
void TstProgreso::sinHistorial()
{
    w.reset();
    diario.reset();
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("crudo"));
        db.setDatabaseName(ruta());
        QVERIFY(db.open());
        QSqlQuery(db).exec(QStringLiteral("PRAGMA user_version = 999"));
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("crudo"));
    diario = std::make_unique<Diario>(ruta());
    abre(0, {100, 120});
    QCOMPARE(avisos.size(), 1);
    QVERIFY2(avisos.first().contains(QStringLiteral("versión más nueva")), qPrintable(avisos.first()));
    QCOMPARE(w->graficoCalendario()->title(), QStringLiteral("El historial de prácticas no está disponible en esta sesión."));
    QCOMPARE(w->ui->LHistorial->model()->rowCount(), 0);
    QVERIFY(!w->ui->BBorrarTodo->isEnabled());
    QVERIFY(!w->ui->BExportar->isEnabled());
    // the running practice is still there to see
    QCOMPARE(suma(barras(w->graficoMinutos())), (QList<qreal>{100, 120}));
}

// Tab goes list, Borrar, Borrar Todo, Exportar, Salir; Enter presses the focused button and
// Escape leaves.
void TstProgreso::teclado()
{
    abre(idSegunda, {210, 260, 150, 230});
    QTableView *lista = w->ui->LHistorial;
    QCOMPARE(QApplication::focusWidget(), lista);
    QStringList orden;
    for (int i = 0; i < 5; ++i) {
        orden << QApplication::focusWidget()->objectName();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    }
    QCOMPARE(orden, (QStringList{"LHistorial", "BBorrar", "BBorrarTodo", "BExportar", "BSalir"}));
    QCOMPARE(QApplication::focusWidget(), lista);

    // Enter on "Borrar Todo", then "No" by Escape: nothing deleted
    w->ui->BBorrarTodo->setFocus();
    QString preguntada;
    alAbrirse<QMessageBox>([&preguntada](QMessageBox *caja) {
        preguntada = caja->text();
        QTest::keyClick(caja, Qt::Key_Escape);
    });
    QTest::keyClick(w->ui->BBorrarTodo, Qt::Key_Return);
    QVERIFY(preguntada.startsWith(QStringLiteral("¿Borrar todo el historial")));
    QCOMPARE(filasEnArchivo(), 5);
    // Enter on a question's default answer says no as well
    alAbrirse<QMessageBox>([](QMessageBox *caja) { QTest::keyClick(caja, Qt::Key_Return); });
    QTest::keyClick(w->ui->BBorrarTodo, Qt::Key_Return);
    QCOMPARE(filasEnArchivo(), 5);

    w->ui->BSalir->setFocus();
    QTest::keyClick(w->ui->BSalir, Qt::Key_Return);
    QVERIFY(!w->isVisible());
    abre();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    QVERIFY(!w->isVisible());
}

// A dialog named by its caption; every control that takes the focus or holds a value has a
// name, and the charts tell in words what they draw.
void TstProgreso::lectorDePantalla()
{
    abre(0, {120, 140, 90});
    QAccessibleInterface *ventana = QAccessible::queryAccessibleInterface(w.get());
    QCOMPARE(ventana->role(), QAccessible::Dialog);
    QCOMPARE(ventana->text(QAccessible::Name), QStringLiteral(" Zentipo."));
    QStringList sinNombre;
    const std::function<void(QAccessibleInterface *)> recorre = [&](QAccessibleInterface *a) {
        const bool importa = a->state().focusable || a->valueInterface();
        if (importa && a->text(QAccessible::Name).trimmed().isEmpty())
            sinNombre << QStringLiteral("%1 (role %2)").arg(a->object() ? QString::fromLatin1(a->object()->metaObject()->className()) : QString()).arg(a->role());
        // a table's cells are its text, empty where the list shows nothing
        if (a->tableInterface())
            return;
        for (int i = 0; i < a->childCount(); ++i)
            recorre(a->child(i));
    };
    recorre(ventana);
    QVERIFY2(sinNombre.isEmpty(), qPrintable(sinNombre.join(u' ')));
    QCOMPARE(w->ui->VistaMinutos->accessibleDescription(),
             QStringLiteral("3 minutos. Mejor minuto: 2, con 140 pulsaciones. Peor minuto: 3, con 90 pulsaciones."));
    QCOMPARE(w->ui->VistaCalendario->accessibleDescription(),
             QStringLiteral("2 prácticas con algún minuto y 2 exámenes. Media de la última semana: 202,86."));
    // the list's cells read as the text they show
    QAccessibleInterface *tabla = QAccessible::queryAccessibleInterface(w->ui->LHistorial);
    QVERIFY(tabla->tableInterface());
    QCOMPARE(tabla->tableInterface()->cellAt(0, 5)->text(QAccessible::Name), QStringLiteral("APTO"));
}

// Under a dark desktop palette the charts and the list keep the windows' light colours.
void TstProgreso::coloresPropios()
{
    const QPalette antes = QApplication::palette();
    QPalette oscura(QColor(0x30, 0x30, 0x30), QColor(0x20, 0x20, 0x20));
    oscura.setColor(QPalette::Base, QColor(0x18, 0x18, 0x18));
    oscura.setColor(QPalette::Text, Qt::white);
    oscura.setColor(QPalette::WindowText, Qt::white);
    QApplication::setPalette(oscura);
    abre(0, {120, 140, 90});
    QApplication::setPalette(antes);
    for (QWidget *vista : {static_cast<QWidget *>(w->ui->VistaCalendario), static_cast<QWidget *>(w->ui->VistaMinutos),
                           static_cast<QWidget *>(w->ui->LHistorial)}) {
        const QImage img = vista->grab().toImage();
        qint64 luz = 0, oscuros = 0;
        for (int y = 0; y < img.height(); y += 2) {
            for (int x = 0; x < img.width(); x += 2) {
                const int g = qGray(img.pixel(x, y));
                luz += g;
                oscuros += g < 60 ? 1 : 0;
            }
        }
        const qint64 n = qint64(img.width() / 2 + 1) * (img.height() / 2 + 1);
        // mostly light ground, and some dark text on it
        QVERIFY2(luz / n > 200, qPrintable(vista->objectName() + QString::number(luz / n)));
        QVERIFY2(oscuros > 0, qPrintable(vista->objectName()));
    }
}

void TstProgreso::seriesDistinguibles_data()
{
    QTest::addColumn<QString>("grafico");
    QTest::addColumn<QStringList>("leyenda");   // what each series begins with, in order
    QTest::newRow("calendario") << "calendario"
                                << QStringList{"Media de cada práctica", "Media de la última semana",
                                               "Netas por minuto de cada examen", "Mínimo para apto"};
    QTest::newRow("minutos") << "minutos" << QStringList{"Pulsaciones", "Mejor minuto", "Peor minuto"};
}

// Every series of a chart has its own colour, told apart also with the common colour-vision
// deficiencies, and the legend keeps its order.
void TstProgreso::seriesDistinguibles()
{
    QFETCH(QString, grafico);
    QFETCH(QStringList, leyenda);
    abre(0, {120, 140, 90});
    QChart *c = grafico == QLatin1String("calendario") ? w->graficoCalendario() : w->graficoMinutos();
    const auto colores = coloresDeSeries(c);
    QCOMPARE(colores.size(), leyenda.size());
    for (qsizetype i = 0; i < colores.size(); ++i)
        QVERIFY2(colores[i].first.startsWith(leyenda[i]), qPrintable(colores[i].first));
    for (const Vision v : {Vision::Normal, Vision::Deuteranopia, Vision::Protanopia}) {
        for (qsizetype i = 0; i < colores.size(); ++i) {
            for (qsizetype j = i + 1; j < colores.size(); ++j) {
                const double d = distancia(colores[i].second, colores[j].second, v);
                // ΔE 20: two hues no one takes for each other at a glance
                QVERIFY2(d >= 20, qPrintable(QStringLiteral("%1 / %2, visión %3: ΔE %4")
                                                 .arg(colores[i].first, colores[j].first)
                                                 .arg(int(v))
                                                 .arg(d, 0, 'f', 1)));
            }
        }
    }
}

QTEST_MAIN(TstProgreso)
#include "tst_progreso.moc"
