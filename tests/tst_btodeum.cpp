// The beeper: its thirteen tunes note by note, what it does with values and settings that
// play nothing or change nothing, the platform query that picks the back end, the PC
// speaker's port protocol, the wait that keeps windows alive, and the sound-card back end
// where no sound card is. Notes go into recording doubles; nothing here waits for a tune.
#include "controls/BTOdeum.h"
#include "platform/TonosTarjeta.h"
#include "dobles_sonido.h"

#include <QAudioDevice>
#include <QElapsedTimer>
#include <QMetaEnum>
#include <QTimer>
#include <QtTest>

#include <cmath>

using namespace sonido;
using plataforma::AltavozPC;
using plataforma::GeneradorTonos;

using Accion = std::function<void(TBTBeeper &)>;
Q_DECLARE_METATYPE(Accion)

class TstBTOdeum : public QObject {
    Q_OBJECT

    GrabadoraTonos sistema;
    PuertosGrabados puertos;
    std::unique_ptr<AltavozPC> altavoz;
    bool nt = true;

private slots:
    void init();
    void cleanup();

    void melodias_data();
    void melodias();
    void porDefecto();
    void fueraDeTabla();
    void beatDuration_data();
    void beatDuration();
    void plataforma_data();
    void plataforma();
    void altavozPC_data();
    void altavozPC();
    void esperaViva();
    void tocaDentroDeEspera();
    void tarjetaSinDispositivo();
    void generador_data();
    void generador();
    void generadorCorte_data();
    void generadorCorte();
};

void TstBTOdeum::init()
{
    sistema = {};
    puertos = {};
    nt = true;
    altavoz = std::make_unique<AltavozPC>(puertos, puertos.espera());
    TBTBeeper::cambiaEntorno({[this] { return nt; }, &sistema, altavoz.get()});
}

void TstBTOdeum::cleanup()
{
    TBTBeeper::restableceEntorno();
}

// Every tune as the tables write it, with the entries and total length the tables give.
void TstBTOdeum::melodias_data()
{
    QTest::addColumn<int>("valor");
    QTest::addColumn<QString>("nombre");
    QTest::addColumn<QString>("notas");
    QTest::addColumn<int>("entradas");
    QTest::addColumn<int>("totalMs");
    auto fila = [](int valor, const char *nombre, const char *notas, int entradas, int total) {
        QTest::newRow(nombre) << valor << nombre << notas << entradas << total;
    };
    fila(0, "psOK", "932/100, 988/100, 1046/100", 3, 300);
    fila(1, "psError", "92/150, rest 200, 65/500", 3, 850);
    fila(2, "psWelcome", "932/100, 988/100, 1046/100, rest 100, 1046/100, 988/100, 932/100", 7, 700);
    fila(3, "psEmergency", "698/200, 494/200, 698/200, 494/200, 698/200, 494/200, 698/200, 494/200", 8, 1600);
    fila(4, "psWrong",
         "261/150, 247/50, 233/50, 220/50, 207/50, 196/50, 189/50, 174/50, 165/50, 155/50, 149/50, 138/50, "
         "131/100, 65/200", 14, 1000);
    fila(5, "psCall", "196/650, rest 100, 165/500", 3, 1250);
    fila(6, "psOfficial",
         "196/200, rest 50, 196/200, rest 50, 196/200, rest 50, 165/700, rest 100, 261/200, rest 50, 261/200, "
         "rest 50, 261/200, rest 50, 131/700", 15, 3000);
    fila(7, "psDaze",
         "329/100, 311/100, 293/100, 311/100, 329/100, 311/100, 293/100, 311/100, 329/100, 311/100, 293/100, 311/100",
         12, 1200);
    fila(8, "psFall",
         "329/100, 311/100, 293/100, 311/100, 349/100, 329/100, 311/100, 329/100, 370/100, 349/100, 329/100, 349/100",
         12, 1200);
    fila(9, "psChord",
         "494/80, 466/80, 440/80, 415/80, 392/80, 370/80, 349/80, 329/80, 311/80, 293/80, 277/80, 261/80", 12, 960);
    fila(10, "psWhisle", "523/80, 698/80, 784/80, 1046/80", 4, 320);
    fila(11, "psHanging",
         "784/80, 1046/80, 830/80, 1109/80, 880/80, 1174/80, 932/80, 1244/80, 988/80, 1318/80, 1046/80, 1397/80", 12,
         960);
    fila(12, "psClimb",
         "261/80, 277/80, 293/80, 311/80, 329/80, 349/80, 370/80, 392/80, 415/80, 440/80, 466/80, 494/80", 12, 960);
}

void TstBTOdeum::melodias()
{
    QFETCH(int, valor);
    QFETCH(QString, nombre);
    QFETCH(QString, notas);
    QFETCH(int, entradas);
    QFETCH(int, totalMs);
    QCOMPARE(QString::fromLatin1(QMetaEnum::fromType<TPresetSound>().valueToKey(valor)), nombre);

    TBTBeeper b;
    b.setDefaultSound(TPresetSound(valor));
    b.Play();
    QCOMPARE(sistema.notas(), notas);
    // one tune: the back end keeps one stream for all of it
    QCOMPARE(sistema.registro.first(), QStringLiteral("["));
    QCOMPARE(sistema.registro.last(), QStringLiteral("]"));
    QCOMPARE(sistema.registro.size(), entradas + 2);
    int total = 0;
    for (const Nota &n : sonido::notas(valor))
        total += n.duracion;
    QCOMPARE(total, totalMs);

    // PlayPreset plays the same whatever DefaultSound says
    sistema.registro.clear();
    b.setDefaultSound(TPresetSound((valor + 1) % 13));
    b.PlayPreset(TPresetSound(valor));
    QCOMPARE(sistema.notas(), notas);
}

void TstBTOdeum::porDefecto()
{
    TBTBeeper b;
    QCOMPARE(b.BeatDuration(), bd_1000);
    QCOMPARE(b.DefaultSound(), psOK);
    QCOMPARE(b.property("DefaultSound").toInt(), int(psOK));
    b.Play();
    QCOMPARE(sistema.notas(), QStringLiteral("932/100, 988/100, 1046/100"));
}

void TstBTOdeum::fueraDeTabla()
{
    nt = false;   // neither back end hears of it
    TBTBeeper b;
    b.PlayPreset(TPresetSound(13));
    b.setDefaultSound(TPresetSound(255));
    b.Play();
    nt = true;
    TBTBeeper c;
    c.PlayPreset(TPresetSound(13));
    QVERIFY(sistema.registro.isEmpty());
    QVERIFY(puertos.registro.isEmpty());
}

void TstBTOdeum::beatDuration_data()
{
    QTest::addColumn<int>("pulso");
    QTest::newRow("bd_500") << int(bd_500);
    QTest::newRow("bd_1500") << int(bd_1500);
    QTest::newRow("bd_2000") << int(bd_2000);
}

void TstBTOdeum::beatDuration()
{
    QFETCH(int, pulso);
    TBTBeeper b;
    for (int t = 0; t <= psClimb; ++t)
        b.PlayPreset(TPresetSound(t));
    const QStringList conMil = sistema.registro;

    sistema.registro.clear();
    b.setBeatDuration(TBeatDuration(pulso));
    QCOMPARE(int(b.BeatDuration()), pulso);
    for (int t = 0; t <= psClimb; ++t)
        b.PlayPreset(TPresetSound(t));
    QCOMPARE(sistema.registro, conMil);
}

// Each construction asks the platform again; the answer picks the back end for notes. A
// frequency outside the speaker's range still reaches the system's beep unchanged.
void TstBTOdeum::plataforma_data()
{
    QTest::addColumn<bool>("esNT");
    QTest::addColumn<QString>("sistemaOye");
    QTest::addColumn<QString>("puertosOyen");
    QTest::newRow("NT") << true << "30/100, rest 200, 440/50" << "";
    QTest::newRow("no NT")
        << false << ""
        << "wait 100, in 61, out 61 00, wait 200, in 61, out 61 03, out 43 b6, out 42 97, out 42 0a, wait 50, in 61, "
           "out 61 00";
}

void TstBTOdeum::plataforma()
{
    QFETCH(bool, esNT);
    QFETCH(QString, sistemaOye);
    QFETCH(QString, puertosOyen);
    nt = !esNT;
    TBTBeeper primero;
    QCOMPARE(TBTBeeper::IsNTPlatform, !esNT);
    nt = esNT;
    TBTBeeper b;
    QCOMPARE(TBTBeeper::IsNTPlatform, esNT);
    b.PlayTone(30, 100);
    b.PlayTone(1, 200);
    b.PlayTone(440, 50);
    QCOMPARE(sistema.notas(), sistemaOye);
    QCOMPARE(puertos.registro.join(QStringLiteral(", ")), puertosOyen);
}

// The speaker's protocol, note by note, through the beeper on a platform that is not NT.
void TstBTOdeum::altavozPC_data()
{
    QTest::addColumn<int>("latch");   // port 0x61 before the first note
    QTest::addColumn<Accion>("toca");
    QTest::addColumn<QString>("accesos");

    QTest::newRow("a rest touches no port") << 0 << Accion([](TBTBeeper &b) { b.PlayTone(1, 200); }) << "wait 200";
    QTest::newRow("30 Hz programs nothing, and the gate is cleared")
        << 3 << Accion([](TBTBeeper &b) { b.PlayTone(30, 100); }) << "wait 100, in 61, out 61 00";
    QTest::newRow("5001 Hz programs nothing")
        << 0 << Accion([](TBTBeeper &b) { b.PlayTone(5001, 10); }) << "wait 10, in 61, out 61 00";
    QTest::newRow("440 Hz for 0 ms: on and at once off")
        << 0 << Accion([](TBTBeeper &b) { b.PlayTone(440, 0); })
        << "in 61, out 61 03, out 43 b6, out 42 97, out 42 0a, wait 0, in 61, out 61 00";
    QTest::newRow("40 and 5000 Hz, the edges: each note opens the gate again")
        << 0 << Accion([](TBTBeeper &b) {
               b.PlayTone(40, 20);
               b.PlayTone(5000, 20);
           })
        << "in 61, out 61 03, out 43 b6, out 42 85, out 42 74, wait 20, in 61, out 61 00, "
           "in 61, out 61 03, out 43 b6, out 42 ee, out 42 00, wait 20, in 61, out 61 00";
    QTest::newRow("an open gate only takes the divisor")
        << 1 << Accion([](TBTBeeper &b) { b.PlayTone(440, 10); })
        << "in 61, out 42 97, out 42 0a, wait 10, in 61, out 61 00";
    QTest::newRow("the latch's other bits are kept")
        << 0x4C << Accion([](TBTBeeper &b) { b.PlayTone(1000, 10); })
        << "in 61, out 61 4f, out 43 b6, out 42 a9, out 42 04, wait 10, in 61, out 61 4c";
    QTest::newRow("a tune: the gate closed during rests")
        << 0 << Accion([](TBTBeeper &b) { b.PlayPreset(psCall); })
        << "in 61, out 61 03, out 43 b6, out 42 c7, out 42 17, wait 650, in 61, out 61 00, wait 100, "
           "in 61, out 61 03, out 43 b6, out 42 3f, out 42 1c, wait 500, in 61, out 61 00";
}

void TstBTOdeum::altavozPC()
{
    QFETCH(int, latch);
    QFETCH(Accion, toca);
    QFETCH(QString, accesos);
    nt = false;
    puertos.control = quint8(latch);
    TBTBeeper b;
    toca(b);
    QCOMPARE(puertos.registro.join(QStringLiteral(", ")), accesos);
    QVERIFY(sistema.registro.isEmpty());
}

// The real wait: events are handled during it, and nothing at all happens for zero or
// less.
void TstBTOdeum::esperaViva()
{
    int atendidos = 0;
    QTimer::singleShot(0, this, [&] { ++atendidos; });
    plataforma::esperaViva(0);
    plataforma::esperaViva(-5);
    QCOMPARE(atendidos, 0);

    QElapsedTimer t;
    t.start();
    plataforma::esperaViva(30);
    QCOMPARE(atendidos, 1);
    QVERIFY(t.elapsed() >= 29);
}

// A play that an event handled during a wait starts runs whole inside that wait; the
// interrupted call ends only after it.
void TstBTOdeum::tocaDentroDeEspera()
{
    sistema.espera = plataforma::esperaViva;
    QTimer::singleShot(5, this, [&] {
        sistema.espera = {};
        TBTBeeper otro;
        otro.PlayPreset(psOK);
    });
    TBTBeeper b;
    b.PlayTone(1, 40);
    QCOMPARE(sistema.registro, (QStringList{"rest 40", "[", "932/100", "988/100", "1046/100", "]"}));
}

// With no audio device every note is silent and lasts as long as it should.
void TstBTOdeum::tarjetaSinDispositivo()
{
    QStringList esperas;
    plataforma::TonosTarjeta tarjeta([&](qint32 ms) { esperas << QString::number(ms); }, [] { return QAudioDevice(); });
    TBTBeeper::cambiaEntorno({[] { return true; }, &tarjeta, nullptr});
    TBTBeeper b;
    b.PlayPreset(psCall);
    b.PlayTone(440, 0);
    QCOMPARE(esperas, (QStringList{"650", "100", "500", "0"}));
    QVERIFY(!tarjeta.flujoAbierto());
}

namespace {

QAudioFormat formato(int tasa, int canales, QAudioFormat::SampleFormat muestra)
{
    QAudioFormat f;
    f.setSampleRate(tasa);
    f.setChannelCount(canales);
    f.setSampleFormat(muestra);
    return f;
}

// The first channel of `ms` milliseconds of the generator's output, as -1..1.
QList<double> genera(GeneradorTonos &g, int ms)
{
    const QAudioFormat &f = g.formato();
    QByteArray datos(f.bytesForDuration(qint64(ms) * 1000), '\0');
    datos.resize(g.genera(datos.data(), datos.size()));
    QList<double> v;
    for (qsizetype i = 0; i < datos.size(); i += f.bytesPerFrame())
        v << f.normalizedSampleValue(datos.constData() + i);
    return v;
}

// Frames from the first to the last that can be heard (an 8-bit silence reads as 1/255).
std::pair<qsizetype, qsizetype> sonoro(const QList<double> &v)
{
    qsizetype a = 0, b = v.size();
    while (a < b && std::abs(v[a]) < 0.01)
        ++a;
    while (b > a && std::abs(v[b - 1]) < 0.01)
        --b;
    return {a, b};
}

} // namespace

// A note comes out at its frequency, exactly as long as asked, fading in and out, never
// louder than the set level; and it starts where the clock placed it.
void TstBTOdeum::generador_data()
{
    QTest::addColumn<QAudioFormat>("fmt");
    QTest::addColumn<int>("frecuencia");
    QTest::addColumn<int>("desdeMs");
    QTest::addColumn<bool>("suena");
    QTest::newRow("196 Hz, 44.1 kHz, 16 bits") << formato(44100, 1, QAudioFormat::Int16) << 196 << 0 << true;
    QTest::newRow("1397 Hz, 48 kHz stereo float, 20 ms on")
        << formato(48000, 2, QAudioFormat::Float) << 1397 << 20 << true;
    QTest::newRow("65 Hz, 8 kHz, 8 bits") << formato(8000, 1, QAudioFormat::UInt8) << 65 << 0 << true;
    QTest::newRow("a rest") << formato(44100, 1, QAudioFormat::Int16) << 1 << 0 << false;
    QTest::newRow("above what the rate carries") << formato(8000, 1, QAudioFormat::Int16) << 4000 << 0 << false;
}

void TstBTOdeum::generador()
{
    QFETCH(QAudioFormat, fmt);
    QFETCH(int, frecuencia);
    QFETCH(int, desdeMs);
    QFETCH(bool, suena);
    GeneradorTonos g(fmt);
    const int tasa = fmt.sampleRate();
    g.agrega(qint64(desdeMs) * tasa / 1000, quint16(frecuencia), 300);
    QCOMPARE(g.pendientes(), qint64(desdeMs + 300) * tasa / 1000);
    const QList<double> v = genera(g, desdeMs + 400);
    QCOMPARE(g.pendientes(), 0);
    const auto [a, b] = sonoro(v);
    if (!suena) {
        QCOMPARE(a, b);
        return;
    }
    // the fades take a little off what can be heard at each end
    const double paso = fmt.sampleFormat() == QAudioFormat::UInt8 ? 2.0 / 255 : 1e-4;
    const int unMs = tasa / 1000;
    QVERIFY2(a >= desdeMs * unMs && a <= (desdeMs + 1) * unMs, qPrintable(QString::number(a)));
    QVERIFY2(b - a <= 300 * unMs && b - a >= 298 * unMs, qPrintable(QString::number(b - a)));
    double pico = 0;
    int cruces = 0;
    for (qsizetype i = a; i < b; ++i) {
        pico = std::max(pico, std::abs(v[i]));
        if (i > a && v[i - 1] < 0 && v[i] >= 0)
            ++cruces;
    }
    QVERIFY(pico <= GeneradorTonos::kAmplitud + paso);
    QVERIFY(pico >= GeneradorTonos::kAmplitud * 0.95);
    QVERIFY2(std::abs(cruces - frecuencia * 0.3) <= 1.5, qPrintable(QString::number(cruces)));
    // no click: the note rises from silence and falls back to it
    QVERIFY(std::abs(v[a - 1]) < 0.01 && std::abs(v[a]) < 0.05);
    QVERIFY(std::abs(v[b]) < 0.01 && std::abs(v[b - 1]) < 0.05);
}

// A note called while much of the queue still lies past its place cuts that short with a
// brief fade; one called a moment early (a timer's jitter) waits for the previous note.
void TstBTOdeum::generadorCorte_data()
{
    QTest::addColumn<int>("escritoMs");   // of a 650 ms note, before the next one comes
    QTest::addColumn<int>("totalMs");     // written until the queue is empty
    QTest::newRow("cut at 100 ms") << 100 << 100 + GeneradorTonos::kFundidoMs + 100;
    QTest::newRow("not begun: dropped") << 0 << 100;
    QTest::newRow("10 ms early: kept whole") << 640 << 650 + 100;
}

void TstBTOdeum::generadorCorte()
{
    QFETCH(int, escritoMs);
    QFETCH(int, totalMs);
    GeneradorTonos g(formato(8000, 1, QAudioFormat::Int16));
    g.agrega(0, 196, 650);
    genera(g, escritoMs);
    g.agrega(g.escritas(), 440, 100);
    QCOMPARE(g.escritas() + g.pendientes(), qint64(totalMs) * 8);
}

QTEST_MAIN(TstBTOdeum)
#include "tst_btodeum.moc"
