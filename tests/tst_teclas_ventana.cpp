// "Teclas…" on a real journal file in a temporary folder: the list and the heat map hold
// the figures of the period chosen, a key never pressed has none (not 0 %), the chart
// gives each finger's error rate, and the keyboard alone reaches every key's figures, as
// a screen reader reads them.
#include "forms/Teclas.h"
#include "ui_Teclas.h"

#include "diario/Diario.h"
#include "teclado/TecladoEnPantalla.h"
#include "ventanas/Graficos.h"

#include <QAbstractItemModel>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QComboBox>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

using namespace Qt::StringLiterals;
using practica::CifrasTecla;
using practica::EstadisticasTeclas;
using practica::teclado::Tecla;
using Periodo = TFormTeclas::Periodo;
using Mapa = TFormTeclas::Mapa;

namespace {

const QLocale kEspanol(QLocale::Spanish, QLocale::Spain);
const QDateTime kAhora(QDate(2024, 3, 11), QTime(20, 0));

// One key's figures: `errores` of `debidas` steps missed, each for the key of
// `en`, and `cronometradas` presses of `ms` each.
void pon(EstadisticasTeclas &e, Tecla t, qint32 pulsaciones, qint32 debidas, QList<std::pair<Tecla, qint32>> en,
         qint32 cronometradas, qint32 ms)
{
    CifrasTecla &c = e[t];
    c.pulsaciones = pulsaciones;
    c.debidas = debidas;
    for (const auto &[otra, veces] : en) {
        c.errores += veces;
        e.confusiones[std::size_t(t)][std::size_t(otra)] = veces;
    }
    c.cronometradas = cronometradas;
    c.milisegundos = qint64(cronometradas) * ms;
}

void guarda(diario::Diario &d, int diasAntes, const EstadisticasTeclas &e)
{
    diario::RegistroPractica p;
    p.inicio = kAhora.addDays(-diasAntes);
    p.pulsaciones = 100;
    p.teclas = e.empaqueta();
    QCOMPARE(d.guardaPractica(p), diario::Diario::Estado::Hecho);
}

} // namespace

class TstTeclasVentana : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> casa;
    std::unique_ptr<diario::Diario> diario;
    std::unique_ptr<TFormTeclas> w;
    QStringList avisos;

    void abre()
    {
        TFormTeclas::Entorno e;
        e.ahora = [] { return kAhora; };
        e.avisa = [this](const QString &texto, QWidget *) { avisos << texto; };
        w = std::make_unique<TFormTeclas>(*diario, e, kEspanol);
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w.get()));
    }

    // The list's row of a key, cell by cell from the finger on, as it shows them.
    QStringList fila(const QString &tecla) const
    {
        const QAbstractItemModel *m = w->ui->LTeclas->model();
        for (int r = 0; r < m->rowCount(); ++r) {
            if (m->index(r, TFormTeclas::kTecla).data().toString() != tecla)
                continue;
            QStringList celdas;
            for (int c = TFormTeclas::kDedo; c < TFormTeclas::kColumnas; ++c)
                celdas << m->index(r, c).data().toString();
            return celdas;
        }
        return {};
    }

private slots:
    void init();
    void cleanup();
    void ventana();
    void periodos_data();
    void periodos();
    void ordenaLaLista();
    void teclaNuncaPulsada();
    void conElTeclado();
    void sinHistorial();
};

void TstTeclasVentana::init()
{
    casa = std::make_unique<QTemporaryDir>();
    QVERIFY(casa->isValid());
    diario = std::make_unique<diario::Diario>(casa->filePath(QStringLiteral("zentipo.sqlite")));
    avisos.clear();
    // two days ago: p missed 4 times in 40 (3 times o, once l), a once in 100 (s)
    EstadisticasTeclas semana;
    pon(semana, Tecla::P, 40, 40, {{Tecla::O, 3}, {Tecla::L, 1}}, 40, 300);
    pon(semana, Tecla::A, 100, 100, {{Tecla::S, 1}}, 100, 150);
    pon(semana, Tecla::O, 3, 0, {}, 0, 0);
    pon(semana, Tecla::L, 1, 0, {}, 0, 0);
    pon(semana, Tecla::S, 1, 0, {}, 0, 0);
    guarda(*diario, 2, semana);
    // twenty days ago: ñ missed twice in 12 (l), pressed 10 times
    EstadisticasTeclas mes;
    pon(mes, Tecla::Enie, 10, 12, {{Tecla::L, 2}}, 10, 200);
    pon(mes, Tecla::L, 2, 0, {}, 0, 0);
    guarda(*diario, 20, mes);
    // a hundred days ago: p right 60 times in 60, 200 ms each
    EstadisticasTeclas antes;
    pon(antes, Tecla::P, 60, 60, {}, 60, 200);
    guarda(*diario, 100, antes);
    // and a practice of free typing without statistics, which adds nothing
    diario::RegistroPractica libre;
    libre.inicio = kAhora.addDays(-1);
    libre.pulsaciones = 50;
    QCOMPARE(diario->guardaPractica(libre), diario::Diario::Estado::Hecho);
    abre();
}

void TstTeclasVentana::cleanup()
{
    w.reset();
    diario.reset();
}

void TstTeclasVentana::ventana()
{
    QCOMPARE(w->objectName(), QStringLiteral("FormTeclas"));
    QCOMPARE(w->windowTitle(), QStringLiteral(" Zentipo."));
    QVERIFY(w->width() <= 1024 && w->height() <= 700);
    // the last 30 days at first, errors on the map; the keyboard has the focus
    QCOMPARE(w->periodo(), Periodo::Mes);
    QCOMPARE(w->mapa(), Mapa::Errores);
    QCOMPARE(w->focusWidget(), w->ui->VTeclado);
    QCOMPARE(w->ui->LTeclas->model()->headerData(TFormTeclas::kTiempo, Qt::Horizontal).toString(),
             QStringLiteral("Tiempo medio (ms)"));
    // the keys of the space-bar row that type nothing are not listed
    QCOMPARE(w->ui->LTeclas->model()->rowCount(), practica::teclado::kTeclas - 7);
    QVERIFY(avisos.isEmpty());
}

void TstTeclasVentana::periodos_data()
{
    QTest::addColumn<Periodo>("periodo");
    QTest::addColumn<QStringList>("p");
    QTest::addColumn<QStringList>("enie");
    QTest::addColumn<QColor>("colorP");
    QTest::addColumn<QColor>("colorEnie");
    QTest::addColumn<QColor>("tiempoP");
    QTest::addColumn<QString>("dedos");

    const QString dedo = QStringLiteral("Meñique derecho");
    const QStringList sinCifras{dedo, u"—"_s, u"—"_s, u"—"_s, u"—"_s, u"—"_s};
    // a week: p 4 in 40 = 10 % (hot), 300 ms against a median of (150 + 300) / 2 = 225:
    // 1.33 times (orange); ñ none
    QTest::newRow("7 días") << Periodo::Semana
                            << QStringList{dedo, u"40"_s, u"4"_s, u"10,0 %"_s, u"300"_s, u"o (3 veces)"_s}
                            << sinCifras << graficos::kBermellon << QColor() << graficos::kNaranja
                            << u"Meñique izquierdo: 1,0 %; Anular izquierdo: sin datos"_s;
    // 30 days: ñ 2 in 12 = 16.7 %; the right little finger p and ñ, 6 in 52 = 11.5 %
    QTest::newRow("30 días") << Periodo::Mes
                             << QStringList{dedo, u"40"_s, u"4"_s, u"10,0 %"_s, u"300"_s, u"o (3 veces)"_s}
                             << QStringList{dedo, u"10"_s, u"2"_s, u"16,7 %"_s, u"200"_s, u"l (2 veces)"_s}
                             << graficos::kBermellon << graficos::kBermellon << graficos::kNaranja
                             << u"Meñique derecho: 11,5 %"_s;
    // all: p 4 in 100 = 4 % (yellow), with ñ 6 in 112 = 5.4 %; p's time weighs the older practice 2^(-1/5) times
    // the newer: (60·200·0.8706 + 40·300) / (60·0.8706 + 40) = 243 ms, against a median of
    // 200 (150, 200, 243): 1.22 times (yellow)
    QTest::newRow("todo") << Periodo::Todo
                          << QStringList{dedo, u"100"_s, u"4"_s, u"4,0 %"_s, u"243"_s, u"o (3 veces)"_s}
                          << QStringList{dedo, u"10"_s, u"2"_s, u"16,7 %"_s, u"200"_s, u"l (2 veces)"_s}
                          << graficos::kAmarillo << graficos::kBermellon << graficos::kAmarillo
                          << u"Meñique derecho: 5,4 %"_s;
}

void TstTeclasVentana::periodos()
{
    QFETCH(Periodo, periodo);
    QFETCH(QStringList, p);
    QFETCH(QStringList, enie);
    QFETCH(QColor, colorP);
    QFETCH(QColor, colorEnie);
    QFETCH(QColor, tiempoP);
    QFETCH(QString, dedos);

    // chosen from the keyboard as a user chooses it
    QComboBox *lista = w->ui->CPeriodo;
    lista->setFocus();
    while (lista->currentIndex() != int(periodo))
        QTest::keyClick(lista, lista->currentIndex() < int(periodo) ? Qt::Key_Down : Qt::Key_Up);
    QCOMPARE(w->periodo(), periodo);
    QCOMPARE(fila(u"p"_s), p);
    QCOMPARE(fila(u"ñ"_s), enie);
    TecladoEnPantalla *mapa = w->ui->VTeclado;
    QCOMPARE(mapa->colorDe(Tecla::P), colorP);
    QCOMPARE(mapa->colorDe(Tecla::Enie), colorEnie);
    // a: 1 in 100, cool, and the fastest
    QCOMPARE(mapa->colorDe(Tecla::A), graficos::kCeleste);
    QVERIFY(w->ui->VistaDedos->accessibleDescription().contains(dedos));

    w->setMapa(Mapa::Tiempo);
    QCOMPARE(mapa->colorDe(Tecla::P), tiempoP);
    QCOMPARE(mapa->colorDe(Tecla::A), graficos::kCeleste);
    // o was pressed, never due nor timed: no figure on either map
    QCOMPARE(mapa->colorDe(Tecla::O), QColor());
    w->setMapa(Mapa::Errores);
    QCOMPARE(mapa->colorDe(Tecla::O), QColor());
}

void TstTeclasVentana::ordenaLaLista()
{
    // by error rate, the worst first; the keys without a rate after every one with it
    const QAbstractItemModel *m = w->ui->LTeclas->model();
    QCOMPARE(m->index(0, TFormTeclas::kTecla).data().toString(), u"ñ"_s);
    QCOMPARE(m->index(1, TFormTeclas::kTecla).data().toString(), u"p"_s);
    QCOMPARE(m->index(2, TFormTeclas::kTecla).data().toString(), u"a"_s);
    QCOMPARE(m->index(3, TFormTeclas::kPorcentaje).data().toString(), u"—"_s);
    // a click on the title turns it round: no rate as the lowest, then the rates
    w->ui->LTeclas->sortByColumn(TFormTeclas::kPorcentaje, Qt::AscendingOrder);
    const int n = m->rowCount();
    QCOMPARE(m->index(0, TFormTeclas::kPorcentaje).data().toString(), u"—"_s);
    QCOMPARE(m->index(n - 3, TFormTeclas::kTecla).data().toString(), u"a"_s);
    QCOMPARE(m->index(n - 1, TFormTeclas::kTecla).data().toString(), u"ñ"_s);
}

void TstTeclasVentana::teclaNuncaPulsada()
{
    // q was never pressed: no figure anywhere, which is no 0 %
    QCOMPARE(fila(u"q"_s), (QStringList{u"Meñique izquierdo"_s, u"—"_s, u"—"_s, u"—"_s, u"—"_s, u"—"_s}));
    TecladoEnPantalla *mapa = w->ui->VTeclado;
    QCOMPARE(mapa->colorDe(Tecla::Q), QColor());
    mapa->setFocus();
    mapa->enfoca(Tecla::Q);
    QCOMPARE(mapa->accessibleDescription(), u"q, meñique izquierdo: sin datos"_s);
    // the pointer over it says the same
    const QPoint centro = mapa->rectTecla(Tecla::Q).center().toPoint();
    QCOMPARE(mapa->teclaEn(centro), Tecla::Q);
}

void TstTeclasVentana::conElTeclado()
{
    // Tab from the lists reaches the keyboard; the arrows go from key to key, each read
    // with its figures
    TecladoEnPantalla *mapa = w->ui->VTeclado;
    w->ui->CColor->setFocus();
    QTest::keyClick(w->ui->CColor, Qt::Key_Tab);
    QCOMPARE(w->focusWidget(), mapa);
    QCOMPARE(mapa->enfocada(), Tecla::A);
    QCOMPARE(mapa->accessibleDescription(),
             u"a, meñique izquierdo: 100 pulsaciones, 1 error (1,0 %), tiempo medio 150 ms, "
             "en su lugar, sobre todo s (1 vez)"_s);
    QTest::keyClick(mapa, Qt::Key_Up);
    QCOMPARE(mapa->enfocada(), Tecla::Q);
    QTest::keyClick(mapa, Qt::Key_Down);
    QTest::keyClick(mapa, Qt::Key_Right);
    QCOMPARE(mapa->enfocada(), Tecla::S);
    for (int i = 0; i < 8; ++i)
        QTest::keyClick(mapa, Qt::Key_Right);
    QCOMPARE(mapa->enfocada(), Tecla::Enie);
    QCOMPARE(mapa->accessibleDescription(),
             u"ñ, meñique derecho: 10 pulsaciones, 2 errores (16,7 %), tiempo medio 200 ms, "
             "en su lugar, sobre todo l (2 veces)"_s);
    QTest::keyClick(mapa, Qt::Key_Up);
    QCOMPARE(mapa->enfocada(), Tecla::P);
    QTest::keyClick(mapa, Qt::Key_Tab);
    QCOMPARE(w->focusWidget(), w->ui->LTeclas);
    QTest::keyClick(w->ui->LTeclas, Qt::Key_Tab);
    QCOMPARE(w->focusWidget(), w->ui->BSalir);
    QTest::keyClick(w->ui->BSalir, Qt::Key_Space);
    QVERIFY(!w->isVisible());
}

void TstTeclasVentana::sinHistorial()
{
    // A journal not made yet: nothing anywhere, and said so; nothing is made.
    w.reset();
    diario = std::make_unique<diario::Diario>(casa->filePath(QStringLiteral("otro/zentipo.sqlite")));
    abre();
    QCOMPARE(w->ui->LPracticas->text(), u"Todavía no hay cifras de teclas en este periodo."_s);
    QCOMPARE(fila(u"p"_s).at(1), u"—"_s);
    QCOMPARE(w->ui->VTeclado->colorDe(Tecla::A), QColor());
    QVERIFY(!QFile::exists(casa->filePath(QStringLiteral("otro/zentipo.sqlite"))));
}

QTEST_MAIN(TstTeclasVentana)
#include "tst_teclas_ventana.moc"
