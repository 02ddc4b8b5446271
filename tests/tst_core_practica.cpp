// The practice engine as the main window drives it: keystrokes, ticks, pause and reset,
// checked on the fields and on what the displays show.
#include "practica/Practica.h"
#include "practica/Textos.h"

#include <QTest>

#include <limits>
#include <numeric>

using namespace practica;
using namespace Qt::StringLiterals;

namespace {

const QLocale kEs(QLocale::Spanish, QLocale::Spain);
const QLocale kEn(QLocale::English, QLocale::UnitedStates);
constexpr qint32 kMax = std::numeric_limits<qint32>::max();

// A practice as the main window has it once the start screen has been accepted.
Practica nueva(const QLocale &locale = kEs)
{
    Practica p;
    p.locale = locale;
    p.valoresIniciales();
    return p;
}

void teclea(Practica &p, QStringView texto)
{
    for (char32_t c : texto.toUcs4())
        p.pulsacionUnicode(c);
}

// One monotonic clock for the whole run, moved by the tests alone. It only goes forward, as
// a real one does, so practices made one after another can share it.
Instante cronometro{0};

// A tick of the timer `hueco` after the previous event.
void tic(Practica &p, Instante hueco = std::chrono::seconds(1))
{
    cronometro += hueco;
    p.tic(cronometro);
}

void tics(Practica &p, int n)
{
    for (int i = 0; i < n; ++i)
        tic(p);
}

bool pausa(Practica &p)
{
    return p.pausa(cronometro);
}

// Minutes with these keystroke counts, each closed by its 60 ticks. Backspace starts the
// practice without counting, so that a minute can close with nothing typed.
void minutos(Practica &p, const QList<int> &cuentas)
{
    p.pulsacion(8);
    for (int k : cuentas) {
        for (int i = 0; i < k; ++i)
            p.pulsacion('a');
        tics(p, 60);
    }
}

// The six state controls that are shown, in a fixed order.
QString visiblesDe(const Vista &v)
{
    QStringList s;
    const std::pair<const char *, bool> controles[] = {
        {"PNombre", v.PNombre}, {"BTiempo", v.BTiempo}, {"BReloj", v.BReloj},
        {"PPausa", v.PPausa}, {"BBorraTodo", v.BBorraTodo}, {"BResumen", v.BResumen}};
    for (const auto &[nombre, visible] : controles) {
        if (visible)
            s << QLatin1String(nombre);
    }
    return s.join(u' ');
}

QString relojDe(const Vista &v)
{
    return v.LPHor + u':' + v.LPMin + u':' + v.LPseg;
}

const QString kParado = u"PNombre BTiempo"_s;
const QString kEnMarcha = u"BReloj BBorraTodo BResumen"_s;
const QString kEnPausa = u"PPausa BBorraTodo BResumen"_s;

} // namespace

class TstPractica : public QObject {
    Q_OBJECT
private slots:
    void estadoInicial();
    void pulsacion_data();
    void pulsacion();
    void contadoresSeDetienenEnElMaximo();
    void estados_data();
    void estados();
    void pausaSoloEnMarcha();
    void reloj_data();
    void reloj();
    void historico_data();
    void historico();
    void mediaSoloAlCerrarElMinuto();
    void vueltaDelDia();
    void paradas_data();
    void paradas();
    void formatoSegunLocale_data();
    void formatoSegunLocale();
    void borraTodo_data();
    void borraTodo();
};

void TstPractica::estadoInicial()
{
    // The timer ticks before the start screen is answered: it must find a stopped practice.
    Practica p;
    const auto enteros = [&p] {
        return QList<qint32>{p.Segundos, p.TotalPulsaciones, p.Minutos, p.Horas,
                             p.PulsacionesMinuto, p.MejorMinuto, p.IndiceTiempo,
                             p.IndiceSonido, p.MinutosRestantes, p.SegundosRestantes,
                             p.ContEnter, p.ContTabulador, p.ContRetroceso, p.Mayusculas,
                             p.Numerico};
    };
    const QList<qint32> ceros(15, 0);
    QCOMPARE(enteros(), ceros);
    QCOMPARE(p.PeorMinuto, 0);
    QVERIFY(p.Media == 0);
    QVERIFY(p.EnMarcha.isEmpty());
    QVERIFY(p.LineaHistorico.isEmpty());
    QVERIFY(p.Arranque.isEmpty());
    tic(p);
    QCOMPARE(p.Segundos, 0);
    QCOMPARE(relojDe(p.vista), u"00:00:00"_s);
    QCOMPARE(p.vista.PResta, u"00"_s);
    QCOMPARE(visiblesDe(p.vista), kParado);

    p.valoresIniciales();
    QCOMPARE(enteros(), ceros);
    QCOMPARE(p.PeorMinuto, 9999);
    QVERIFY(p.EnMarcha.isEmpty());
    tic(p);
    QCOMPARE(relojDe(p.vista), u"00:00:00"_s);
}

void TstPractica::pulsacion_data()
{
    QTest::addColumn<QString>("texto");
    QTest::addColumn<int>("sinBloqueo");
    QTest::addColumn<int>("conBloqueo");
    QTest::addColumn<int>("retroceso");
    QTest::addColumn<int>("tabulador");
    QTest::addColumn<int>("enter");

    QTest::newRow("abc") << u"abc"_s << 3 << 3 << 0 << 0 << 0;
    QTest::newRow("A") << u"A"_s << 2 << 1 << 0 << 0 << 0;
    QTest::newRow("á") << u"á"_s << 2 << 1 << 0 << 0 << 0;
    QTest::newRow("Á") << u"Á"_s << 3 << 2 << 0 << 0 << 0;
    QTest::newRow("Ü") << u"Ü"_s << 3 << 2 << 0 << 0 << 0;
    QTest::newRow("@") << u"@"_s << 2 << 1 << 0 << 0 << 0;
    QTest::newRow("€") << u"€"_s << 2 << 1 << 0 << 0 << 0;
    QTest::newRow(">") << u">"_s << 1 << 1 << 0 << 0 << 0;
    QTest::newRow("?") << u"?"_s << 2 << 1 << 0 << 0 << 0;
    QTest::newRow("¿Qué?") << u"¿Qué?"_s << 9 << 5 << 0 << 0 << 0;
    // outside the code page: one press, not the Shift of the '?' it is written as
    QTest::newRow("emoji") << QString::fromUcs4(U"\U0001F600", 1) << 1 << 1 << 0 << 0 << 0;
    QTest::newRow("中") << u"中"_s << 1 << 1 << 0 << 0 << 0;
    QTest::newRow("Ctrl+A") << u"\u0001"_s << 1 << 1 << 0 << 0 << 0;
    QTest::newRow("Backspace") << u"\b"_s << 0 << 0 << 1 << 0 << 0;
    QTest::newRow("Tab") << u"\t"_s << 1 << 1 << 0 << 1 << 0;
    QTest::newRow("Enter") << u"\r"_s << 1 << 1 << 0 << 0 << 1;
    QTest::newRow("a Enter b Tab Backspace") << u"a\rb\t\b"_s << 4 << 4 << 1 << 1 << 1;
}

void TstPractica::pulsacion()
{
    QFETCH(QString, texto);
    QFETCH(int, sinBloqueo);
    QFETCH(int, conBloqueo);
    QFETCH(int, retroceso);
    QFETCH(int, tabulador);
    QFETCH(int, enter);

    for (int bloqueo : {0, 1}) {
        Practica p = nueva();
        p.Mayusculas = bloqueo;
        teclea(p, texto);
        const int n = bloqueo ? conBloqueo : sinBloqueo;
        QCOMPARE(p.TotalPulsaciones, n);
        QCOMPARE(p.PulsacionesMinuto, n);
        QCOMPARE(p.vista.PPulsaciones, QString::number(n));
        QCOMPARE(p.vista.PPorMinuto, QString::number(n));
        QCOMPARE(p.ContRetroceso, retroceso);
        QCOMPARE(p.ContTabulador, tabulador);
        QCOMPARE(p.ContEnter, enter);
        // whatever the character, even one that counts nothing, the practice runs
        QCOMPARE(p.EnMarcha, u"S"_s);
        QCOMPARE(visiblesDe(p.vista), kEnMarcha);
    }
}

void TstPractica::contadoresSeDetienenEnElMaximo()
{
    Practica p = nueva();
    p.TotalPulsaciones = p.PulsacionesMinuto = kMax - 1;
    p.ContRetroceso = p.ContTabulador = p.ContEnter = kMax;
    teclea(p, u"A\b\t\r");
    QCOMPARE(p.TotalPulsaciones, kMax);
    QCOMPARE(p.PulsacionesMinuto, kMax);
    QCOMPARE(p.vista.PPulsaciones, u"2.147.483.647"_s);
    QCOMPARE(p.ContRetroceso, kMax);
    QCOMPARE(p.ContTabulador, kMax);
    QCOMPARE(p.ContEnter, kMax);
    tics(p, 60);
    QCOMPARE(p.vista.CHistorico.value(0), u"Minuto 01  2.147.483.647 Pulsa."_s);
    QCOMPARE(p.vista.PMedia, u"2.147.483.647,00"_s);
}

void TstPractica::estados_data()
{
    // t = a key typed, p = pause, b = reset
    QTest::addColumn<QString>("acciones");
    QTest::addColumn<QString>("enMarcha");
    QTest::addColumn<QString>("visibles");

    QTest::newRow("inicio") << QString() << QString() << kParado;
    QTest::newRow("pausa antes de empezar") << u"p"_s << QString() << kParado;
    QTest::newRow("en marcha") << u"t"_s << u"S"_s << kEnMarcha;
    QTest::newRow("en pausa") << u"tp"_s << u"N"_s << kEnPausa;
    QTest::newRow("dos pausas") << u"tpp"_s << u"N"_s << kEnPausa;
    QTest::newRow("tecla en pausa") << u"tpt"_s << u"S"_s << kEnMarcha;
    QTest::newRow("borrado en marcha") << u"tb"_s << u"N"_s << kParado;
    QTest::newRow("borrado en pausa") << u"tpb"_s << u"N"_s << kParado;
    QTest::newRow("tecla tras borrado") << u"tbt"_s << u"S"_s << kEnMarcha;
}

void TstPractica::estados()
{
    QFETCH(QString, acciones);
    QFETCH(QString, enMarcha);
    QFETCH(QString, visibles);

    Practica p = nueva();
    for (QChar a : acciones) {
        if (a == u't')
            p.pulsacion('a');
        else if (a == u'p')
            pausa(p);
        else
            p.borraTodo();
    }
    QCOMPARE(p.EnMarcha, enMarcha);
    QCOMPARE(visiblesDe(p.vista), visibles);
}

void TstPractica::pausaSoloEnMarcha()
{
    Practica p = nueva();
    QVERIFY(!pausa(p));
    QVERIFY(p.EnMarcha.isEmpty());

    teclea(p, u"ab");
    tics(p, 5);
    QVERIFY(pausa(p));
    QVERIFY(!pausa(p));
    QCOMPARE(p.EnMarcha, u"N"_s);

    // paused ticks move nothing
    tics(p, 120);
    QCOMPARE(relojDe(p.vista), u"00:00:05"_s);
    QCOMPARE(p.vista.PResta, u"55"_s);
    QVERIFY(p.vista.CHistorico.isEmpty());

    // the next key goes on from the same second
    teclea(p, u"c");
    tic(p);
    QCOMPARE(relojDe(p.vista), u"00:00:06"_s);
    QCOMPARE(p.TotalPulsaciones, 3);
}

void TstPractica::reloj_data()
{
    QTest::addColumn<int>("ticks");
    QTest::addColumn<QString>("reloj");
    QTest::addColumn<QString>("resta");
    QTest::addColumn<int>("lineas");

    QTest::newRow("sin tics") << 0 << u"00:00:00"_s << u"00"_s << 0;
    QTest::newRow("1") << 1 << u"00:00:01"_s << u"59"_s << 0;
    QTest::newRow("50") << 50 << u"00:00:50"_s << u"10"_s << 0;
    QTest::newRow("51") << 51 << u"00:00:51"_s << u"09"_s << 0;
    QTest::newRow("59") << 59 << u"00:00:59"_s << u"01"_s << 0;
    QTest::newRow("60") << 60 << u"00:01:00"_s << u"00"_s << 1;
    QTest::newRow("61") << 61 << u"00:01:01"_s << u"59"_s << 1;
    QTest::newRow("3599") << 3599 << u"00:59:59"_s << u"01"_s << 59;
    QTest::newRow("3600") << 3600 << u"01:00:00"_s << u"00"_s << 60;
    QTest::newRow("3661") << 3661 << u"01:01:01"_s << u"59"_s << 61;
    QTest::newRow("10 horas") << 36000 << u"10:00:00"_s << u"00"_s << 600;
}

void TstPractica::reloj()
{
    QFETCH(int, ticks);
    QFETCH(QString, reloj);
    QFETCH(QString, resta);
    QFETCH(int, lineas);

    Practica p = nueva();
    teclea(p, u"a");
    tics(p, ticks);
    QCOMPARE(relojDe(p.vista), reloj);
    QCOMPARE(p.vista.PResta, resta);
    QCOMPARE(p.vista.CHistorico.size(), lineas);
}

void TstPractica::historico_data()
{
    QTest::addColumn<QList<int>>("cuentas"); // keystrokes of each closed minute
    QTest::addColumn<QString>("ultimaLinea");
    QTest::addColumn<QString>("mejor");       // PMejor PMejorMinuto
    QTest::addColumn<QString>("peor");        // PPeor PPeorMinuto
    QTest::addColumn<QString>("media");

    QTest::newRow("un minuto") << QList<int>{1} << u"Minuto 01      1 Pulsa."_s << u"01 1"_s
                               << u"01 1"_s << u"1,00"_s;
    QTest::newRow("85 en el tercero") << QList<int>{10, 20, 85} << u"Minuto 03     85 Pulsa."_s
                                      << u"03 85"_s << u"01 10"_s << u"38,33"_s;
    QTest::newRow("1.234 en el tercero")
        << QList<int>{10, 20, 1234} << u"Minuto 03  1.234 Pulsa."_s << u"03 1.234"_s
        << u"01 10"_s << u"421,33"_s;
    // a tie leaves the earlier minute in place, best and worst alike
    QTest::newRow("empate") << QList<int>{120, 120} << u"Minuto 02    120 Pulsa."_s
                            << u"01 120"_s << u"01 120"_s << u"120,00"_s;
    QTest::newRow("primero vacío") << QList<int>{0} << u"Minuto 01      0 Pulsa."_s
                                   << u"00 0"_s << u"01 0"_s << u"0,00"_s;
    QTest::newRow("9999 no es peor") << QList<int>{9999} << u"Minuto 01  9.999 Pulsa."_s
                                     << u"01 9.999"_s << u"00 0"_s << u"9.999,00"_s;
    QTest::newRow("300 en 2") << QList<int>{100, 200} << u"Minuto 02    200 Pulsa."_s
                              << u"02 200"_s << u"01 100"_s << u"150,00"_s;
    QTest::newRow("100 en 3") << QList<int>{100, 0, 0} << u"Minuto 03      0 Pulsa."_s
                              << u"01 100"_s << u"02 0"_s << u"33,33"_s;
    QTest::newRow("1001 en 8") << QList<int>{1001, 0, 0, 0, 0, 0, 0, 0}
                               << u"Minuto 08      0 Pulsa."_s << u"01 1.001"_s << u"02 0"_s
                               << u"125,13"_s;
    // the sixtieth minute carries the label 00, in the history and in best or worst
    QTest::newRow("minuto 60 el mejor") << (QList<int>(59, 1) << 5) << u"Minuto 00      5 Pulsa."_s
                                        << u"00 5"_s << u"01 1"_s << u"1,07"_s;
    QTest::newRow("minuto 60 el peor") << (QList<int>(59, 5) << 1) << u"Minuto 00      1 Pulsa."_s
                                       << u"01 5"_s << u"00 1"_s << u"4,93"_s;
}

void TstPractica::historico()
{
    QFETCH(QList<int>, cuentas);
    QFETCH(QString, ultimaLinea);
    QFETCH(QString, mejor);
    QFETCH(QString, peor);
    QFETCH(QString, media);

    Practica p = nueva();
    minutos(p, cuentas);
    const Vista &v = p.vista;
    QCOMPARE(v.CHistorico.size(), cuentas.size());
    QCOMPARE(v.CHistorico.last(), ultimaLinea);
    // the same minutes as numbers, for the journal
    QCOMPARE(p.minutosCerrados(), QList<qint32>(cuentas.begin(), cuentas.end()));
    QCOMPARE(p.LineaHistorico, ultimaLinea);
    QCOMPARE(v.PMejor + u' ' + v.PMejorMinuto, mejor);
    QCOMPARE(v.PPeor + u' ' + v.PPeorMinuto, peor);
    QCOMPARE(v.PMedia, media);
    QCOMPARE(v.PPorMinuto, u"0"_s);
    QCOMPARE(p.PulsacionesMinuto, 0);
    QCOMPARE(p.TotalPulsaciones, std::accumulate(cuentas.begin(), cuentas.end(), 0));
}

void TstPractica::mediaSoloAlCerrarElMinuto()
{
    Practica p = nueva();
    minutos(p, {100});
    for (int i = 0; i < 50; ++i)
        p.pulsacion('a');
    tics(p, 59);
    QCOMPARE(p.vista.PPulsaciones, u"150"_s);
    QCOMPARE(p.vista.PMedia, u"100,00"_s);
    tic(p);
    QCOMPARE(p.vista.PMedia, u"75,00"_s);
}

void TstPractica::vueltaDelDia()
{
    Practica p = nueva();
    teclea(p, u"abcdefg");
    p.Horas = 23;
    p.Minutos = 59;
    p.Segundos = 58;

    tic(p);
    QCOMPARE(relojDe(p.vista), u"23:59:59"_s);
    QCOMPARE(p.vista.PResta, u"01"_s);
    QVERIFY(p.vista.CHistorico.isEmpty());

    // the last minute of the day is closed like any other, and the clock starts over
    tic(p);
    QCOMPARE(relojDe(p.vista), u"00:00:00"_s);
    QCOMPARE(p.vista.PResta, u"00"_s);
    QCOMPARE(p.vista.CHistorico, QStringList{u"Minuto 00      7 Pulsa."_s});
    QCOMPARE(p.vista.PMejor, u"00"_s);
    QCOMPARE(p.PulsacionesMinuto, 0);

    tic(p);
    QCOMPARE(relojDe(p.vista), u"00:00:01"_s);
}

void TstPractica::paradas_data()
{
    // A practice started with one key, `antes` running seconds ticked on the beat, then
    // `guion`: t<ms> a tick, p<ms> a pause, that many ms after the event before it; k a key.
    QTest::addColumn<int>("indiceTiempo"); // practice length armed from the start, 0 none
    QTest::addColumn<int>("antes");
    QTest::addColumn<QString>("guion");
    QTest::addColumn<QStringList>("relojes"); // the clock after each event of the script
    QTest::addColumn<int>("lineas");
    QTest::addColumn<QString>("ultimaLinea");
    QTest::addColumn<QString>("resta");       // PRestaMinutos PRestaSegundos at the end
    QTest::addColumn<QStringList>("avisos");  // clock and countdown as each notice opened
    QTest::addColumn<bool>("enMarcha");

    const auto fila = [](const char *nombre, int indice, int antes, const char *guion, const char *relojes,
                         int lineas, const QString &ultima, const char *resta, const QStringList &avisos,
                         bool enMarcha) {
        QTest::newRow(nombre) << indice << antes << QString::fromLatin1(guion)
                              << QString::fromLatin1(relojes).split(u' ') << lineas << ultima
                              << QString::fromLatin1(resta) << avisos << enMarcha;
    };
    const QString m01 = u"Minuto 01      1 Pulsa."_s;

    // stalls while the practice runs, each second counted in order
    fila("1,5 s a mitad de minuto", 0, 20, "t1500 t1000 t1000", "00:00:21 00:00:22 00:00:23", 0, {}, "00 00", {},
         true);
    fila("dos de 1,5 s", 0, 20, "t1500 t1500", "00:00:21 00:00:23", 0, {}, "00 00", {}, true);
    fila("3,2 s", 0, 20, "t3200 t1000", "00:00:23 00:00:24", 0, {}, "00 00", {}, true);
    fila("61 s", 0, 20, "t61000", "00:01:21", 1, m01, "00 00", {}, true);
    fila("2 h", 0, 20, "t7200000", "02:00:20", 120, u"Minuto 00      0 Pulsa."_s, "00 00", {}, true);
    // the keys typed before the stall belong to the first minute it closes, not the last
    fila("3,2 s cerrando el minuto", 0, 58, "t3200", "00:01:01", 1, m01, "00 00", {}, true);
    fila("61 s cerrando dos minutos", 0, 59, "t61000", "00:02:00", 2, u"Minuto 02      0 Pulsa."_s, "00 00", {},
         true);
    // a timed practice ends at its second: the clock stops there, whatever the stall held
    fila("fin de práctica en 3,2 s", 1, 58, "t3200 t1000", "00:01:00 00:01:00", 1, m01, "01 00",
         {u"00:01:00 00 00"_s}, false);
    fila("fin de práctica en 2 h, y otra", 5, 30, "t7200000 k t400", "00:05:00 00:05:00 00:05:01", 5,
         u"Minuto 05      0 Pulsa."_s, "04 59", {u"00:05:00 00 00"_s}, true);
    fila("vuelta del día en 61 s", 0, 86390, "t61000", "00:00:51", 1440, u"Minuto 00      0 Pulsa."_s, "00 00",
         {}, true);
    fila("vuelta del día en 2 h", 0, 86390, "t7200000", "01:59:50", 1559, u"Minuto 59      0 Pulsa."_s, "00 00",
         {}, true);
    // a pause handled only after the stall it waited behind: the stall ran, the pause did not
    fila("pausa tras 3,7 s", 0, 20, "p3700 t300 t1000", "00:00:23 00:00:23 00:00:23", 0, {}, "00 00", {}, false);
    fila("pausa tras 3,7 s, y sigue", 0, 20, "p3700 t300 k t600 t1000",
         "00:00:23 00:00:23 00:00:23 00:00:24 00:00:25", 0, {}, "00 00", {}, true);
    fila("2 h en pausa", 0, 20, "p500 t7200000 k t1000", "00:00:20 00:00:20 00:00:20 00:00:21", 0, {}, "00 00",
         {}, true);
    fila("pausa tras el fin de práctica", 1, 58, "p3200 t800", "00:01:00 00:01:00", 1, m01, "01 00",
         {u"00:01:00 00 00"_s}, false);
    // the timer's own unevenness: every tick one second, also right after a stall that
    // left the count a quarter second ahead
    fila("vaivén", 0, 20, "t990 t1010 t960 t1040 t1049 t951",
         "00:00:21 00:00:22 00:00:23 00:00:24 00:00:25 00:00:26", 0, {}, "00 00", {}, true);
    fila("vaivén tras 1,75 s", 0, 20, "t1750 t990 t1010 t990 t1010",
         "00:00:22 00:00:23 00:00:24 00:00:25 00:00:26", 0, {}, "00 00", {}, true);
    // a tick out of step adds what really passed, and no more
    fila("tic adelantado", 0, 20, "t300 t700 t1000", "00:00:20 00:00:21 00:00:22", 0, {}, "00 00", {}, true);
    fila("tic retrasado", 0, 20, "t1300 t700 t1000", "00:00:21 00:00:22 00:00:23", 0, {}, "00 00", {}, true);
    // the first tick of a run counts its one second, as the timer's beat always has
    fila("primer tic tras 3,2 s", 0, 0, "t3200 t1000", "00:00:01 00:00:02", 0, {}, "00 00", {}, true);
}

void TstPractica::paradas()
{
    QFETCH(int, indiceTiempo);
    QFETCH(int, antes);
    QFETCH(QString, guion);
    QFETCH(QStringList, relojes);
    QFETCH(int, lineas);
    QFETCH(QString, ultimaLinea);
    QFETCH(QString, resta);
    QFETCH(QStringList, avisos);
    QFETCH(bool, enMarcha);

    Practica p = nueva();
    p.IndiceTiempo = p.MinutosRestantes = indiceTiempo; // as the practice-time dialog leaves them
    p.pulsacion('a');
    tics(p, antes);
    const auto cuenta = [&p] { return p.vista.PRestaMinutos + u' ' + p.vista.PRestaSegundos; };
    QStringList abiertos;
    const auto finDeTiempo = [&] {
        QVERIFY(!p.enMarcha());
        abiertos << relojDe(p.vista) + u' ' + cuenta();
        p.finAvisoTiempo(); // the notice closed at once
    };
    QStringList vistos;
    for (const QString &paso : guion.split(u' ')) {
        const Instante hueco(paso.mid(1).toLongLong());
        cronometro += hueco;
        if (paso.startsWith(u't'))
            p.tic(cronometro, finDeTiempo);
        else if (paso.startsWith(u'p'))
            p.pausa(cronometro, finDeTiempo);
        else
            p.pulsacion('a');
        vistos << relojDe(p.vista);
    }
    QCOMPARE(vistos, relojes);
    QCOMPARE(p.vista.CHistorico.size(), lineas);
    QCOMPARE(p.minutosCerrados().size(), lineas);
    QCOMPARE(p.vista.CHistorico.value(lineas - 1), ultimaLinea);
    if (lineas > 0)
        QCOMPARE(p.vista.PMedia, formatoDecimal(redondea15(1.0L / lineas), p.locale));
    QCOMPARE(cuenta(), resta);
    QCOMPARE(abiertos, avisos);
    QCOMPARE(p.enMarcha(), enMarcha);
    // the clock's display is the clock
    QCOMPARE(relojDe(p.vista), dosDigitos(p.Horas) + u':' + dosDigitos(p.Minutos) + u':' + dosDigitos(p.Segundos));
}

void TstPractica::formatoSegunLocale_data()
{
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<QString>("mil");
    QTest::addColumn<QString>("milQuinientos");

    QTest::newRow("es") << kEs << u"1.000"_s << u"1.500"_s;
    QTest::newRow("en") << kEn << u"1,000"_s << u"1,500"_s;
}

void TstPractica::formatoSegunLocale()
{
    QFETCH(QLocale, locale);
    QFETCH(QString, mil);
    QFETCH(QString, milQuinientos);

    Practica p = nueva(locale);
    for (int i = 0; i < 1000; ++i)
        p.pulsacion('a');
    QCOMPARE(p.vista.PPulsaciones, mil);
    QCOMPARE(p.vista.PPorMinuto, mil);
    p.textoCambiado(QString(1500, u'a'));
    QCOMPARE(p.vista.PTotalLetras, milQuinientos);
}

void TstPractica::borraTodo_data()
{
    QTest::addColumn<int>("indiceTiempo");
    QTest::addColumn<QString>("restaMinutos");

    QTest::newRow("5 minutos") << 5 << u"05"_s;
    QTest::newRow("sin tiempo") << 0 << u"00"_s;
}

void TstPractica::borraTodo()
{
    QFETCH(int, indiceTiempo);
    QFETCH(QString, restaMinutos);

    // English, so that a locale-formatted average would read 0.00
    Practica p = nueva(kEn);
    p.IndiceTiempo = p.MinutosRestantes = indiceTiempo; // as the practice-time dialog leaves them
    p.IndiceSonido = 3;
    p.vista.PTiempo = u"elegido"_s;
    teclea(p, u"Hola\t\r\b");
    p.Mayusculas = p.Numerico = 1;
    tics(p, 75);
    p.textoCambiado(u"Hola");
    const QString linea = p.LineaHistorico;
    QVERIFY(!linea.isEmpty());
    pausa(p);

    p.borraTodo();
    const Vista &v = p.vista;
    QCOMPARE(p.EnMarcha, u"N"_s);
    QCOMPARE(QList<qint32>({p.Segundos, p.Minutos, p.Horas, p.TotalPulsaciones,
                            p.PulsacionesMinuto, p.MejorMinuto, p.SegundosRestantes,
                            p.ContEnter, p.ContTabulador, p.ContRetroceso, p.Mayusculas,
                            p.Numerico}),
             QList<qint32>(12, 0));
    QCOMPARE(p.PeorMinuto, 9999);
    QVERIFY(p.Media == 0);
    QCOMPARE(QStringList({relojDe(v), v.PResta, v.PPorMinuto, v.PPulsaciones, v.PTotalLetras,
                          v.PMejor, v.PMejorMinuto, v.PPeor, v.PPeorMinuto, v.PMedia}),
             QStringList({u"00:00:00"_s, u"00"_s, u"0"_s, u"0"_s, u"0"_s, u"00"_s, u"0"_s,
                          u"00"_s, u"0"_s, u"0,00"_s}));
    QVERIFY(v.CHistorico.isEmpty());
    QVERIFY(p.minutosCerrados().isEmpty());
    QCOMPARE(visiblesDe(v), kParado);
    // the countdown is armed again from the chosen time
    QCOMPARE(p.MinutosRestantes, indiceTiempo);
    QCOMPARE(QStringList({v.PRestaMinutos, v.PRestaMinutos2, v.PRestaSegundos,
                          v.PRestaSegundos2}),
             QStringList({restaMinutos, restaMinutos, u"00"_s, u"00"_s}));
    // what the reset leaves alone
    QCOMPARE(p.IndiceTiempo, indiceTiempo);
    QCOMPARE(p.IndiceSonido, 3);
    QCOMPARE(v.PTiempo, u"elegido"_s);
    QCOMPARE(p.LineaHistorico, linea);

    // a new practice from zero: its first minute is the worst again
    teclea(p, u"a");
    tics(p, 60);
    QCOMPARE(v.CHistorico, QStringList{u"Minuto 01      1 Pulsa."_s});
    QCOMPARE(p.minutosCerrados(), QList<qint32>{1});
    QCOMPARE(v.PPeor + u' ' + v.PPeorMinuto, u"01 1"_s);
    QCOMPARE(v.PPulsaciones, u"1"_s);
}

QTEST_GUILESS_MAIN(TstPractica)
#include "tst_core_practica.moc"
