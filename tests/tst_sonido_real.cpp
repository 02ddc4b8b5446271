// A tune through the real sound path: a PulseAudio server of the test's own with a null
// sink, the beeper playing into it through the sound-card back end, and parec recording
// what reached the sink. The notes are measured from the recording. The test also prints
// how long the first note took to reach the sink and how much processor the tune cost.
#include "controls/BTOdeum.h"
#include "platform/TonosTarjeta.h"

#include <QAudioDevice>
#include <QElapsedTimer>
#include <QMediaDevices>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/resource.h>

#include <cmath>
#include <memory>

namespace {

constexpr int kTasa = 44100;
const QString kSumidero = QStringLiteral("zsink");

struct Trozo {
    qint64 llegadaNs;   // when it arrived from parec
    qint64 finMuestras; // samples recorded up to its end
};

// A stretch of sound in the recording.
struct Tramo {
    double inicioMs;
    double largoMs;
    double frecuencia;
};

double cpuSegundos()
{
    rusage r{};
    getrusage(RUSAGE_SELF, &r);
    return double(r.ru_utime.tv_sec + r.ru_stime.tv_sec) + (r.ru_utime.tv_usec + r.ru_stime.tv_usec) / 1e6;
}

// Stretches of sound: 1 ms windows louder than a tenth of the note's level, joined across
// gaps shorter than 20 ms; the frequency comes from the rising zero crossings of the
// stretch's steady middle, interpolated between samples.
QList<Tramo> tramos(const QList<qint16> &m)
{
    constexpr int kVentana = kTasa / 1000;
    constexpr int kUmbral = 1000;
    QList<std::pair<qsizetype, qsizetype>> sonoros;
    for (qsizetype v = 0; v + kVentana <= m.size(); v += kVentana) {
        int pico = 0;
        for (qsizetype i = v; i < v + kVentana; ++i)
            pico = qMax(pico, std::abs(int(m[i])));
        if (pico < kUmbral)
            continue;
        if (!sonoros.isEmpty() && v - sonoros.last().second < 20 * kVentana)
            sonoros.last().second = v + kVentana;
        else
            sonoros.append({v, v + kVentana});
    }
    QList<Tramo> resultado;
    for (const auto &[a, b] : sonoros) {
        if (b - a < 20 * kVentana)
            continue;
        const qsizetype desde = a + 10 * kVentana, hasta = b - 10 * kVentana;
        double primero = -1, ultimo = -1;
        int cruces = 0;
        for (qsizetype i = desde; i + 1 < hasta; ++i) {
            if (m[i] < 0 && m[i + 1] >= 0) {
                const double t = i + double(-m[i]) / (m[i + 1] - m[i]);
                if (primero < 0)
                    primero = t;
                ultimo = t;
                ++cruces;
            }
        }
        const double f = cruces > 1 ? (cruces - 1) * kTasa / (ultimo - primero) : 0;
        resultado.append({a * 1000.0 / kTasa, (b - a) * 1000.0 / kTasa, f});
    }
    return resultado;
}

} // namespace

class TstSonidoReal : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void melodiaGrabada();

private:
    bool esperaA(const std::function<bool()> &condicion, int ms = 5000);

    QTemporaryDir m_dir;
    QProcess m_servidor;
};

bool TstSonidoReal::esperaA(const std::function<bool()> &condicion, int ms)
{
    QElapsedTimer t;
    t.start();
    while (!condicion()) {
        if (t.elapsed() > ms)
            return false;
        QTest::qWait(20);
    }
    return true;
}

void TstSonidoReal::initTestCase()
{
    const QString pulseaudio = QStandardPaths::findExecutable(QStringLiteral("pulseaudio"));
    if (pulseaudio.isEmpty() || QStandardPaths::findExecutable(QStringLiteral("parec")).isEmpty())
        QSKIP("pulseaudio and parec (pulseaudio, pulseaudio-utils) are needed to record a tune");
    QVERIFY(m_dir.isValid());

    // A server of our own, reached only through our own runtime directory: nothing of
    // the machine's sound is touched, and nothing of it reaches the recording.
    const QString socket = m_dir.filePath(QStringLiteral("pulse/native"));
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(m_dir.path()));
    qputenv("PULSE_SERVER", "unix:" + QFile::encodeName(socket));
    QProcessEnvironment entorno = QProcessEnvironment::systemEnvironment();
    entorno.insert(QStringLiteral("HOME"), m_dir.path());
    m_servidor.setProcessEnvironment(entorno);
    m_servidor.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_servidor.start(pulseaudio, {QStringLiteral("--daemonize=no"), QStringLiteral("--exit-idle-time=-1"),
                                  QStringLiteral("-n"), QStringLiteral("--log-level=error"),
                                  QStringLiteral("--load=module-native-protocol-unix auth-anonymous=1"),
                                  QStringLiteral("--load=module-null-sink sink_name=") + kSumidero});
    QVERIFY2(m_servidor.waitForStarted(), "pulseaudio did not start");
    QVERIFY2(esperaA([&] { return QFile::exists(socket) || m_servidor.state() == QProcess::NotRunning; }),
             "pulseaudio did not open its socket");
    QVERIFY2(m_servidor.state() == QProcess::Running, "pulseaudio ended at once");
}

void TstSonidoReal::cleanupTestCase()
{
    if (m_servidor.state() != QProcess::NotRunning) {
        m_servidor.terminate();
        if (!m_servidor.waitForFinished(3000))
            m_servidor.kill();
        m_servidor.waitForFinished(1000);
    }
}

namespace {

// What is wrong with the recorded notes of psCall, or nothing.
QString fallos(const QList<Tramo> &notas)
{
    QStringList vistas;
    for (const Tramo &t : notas)
        vistas << QStringLiteral("%1 Hz for %2 ms at %3 ms").arg(t.frecuencia, 0, 'f', 1).arg(t.largoMs).arg(t.inicioMs);
    const QString todo = vistas.join(QStringLiteral("; "));
    if (notas.size() != 2)
        return QStringLiteral("%1 stretches of sound: %2").arg(notas.size()).arg(todo);
    const double frecuencias[] = {196, 165}, largos[] = {650, 500};
    for (int i = 0; i < 2; ++i) {
        if (std::abs(notas[i].frecuencia - frecuencias[i]) > 0.02 * frecuencias[i]
            || std::abs(notas[i].largoMs - largos[i]) > 30)
            return todo;
    }
    const double silencio = notas[1].inicioMs - notas[0].inicioMs - notas[0].largoMs;
    if (std::abs(silencio - 100) > 30)
        return QStringLiteral("a rest of %1 ms: %2").arg(silencio).arg(todo);
    return {};
}

} // namespace

void TstSonidoReal::melodiaGrabada()
{
    QAudioDevice sumidero;
    QVERIFY(esperaA([&] {
        for (const QAudioDevice &d : QMediaDevices::audioOutputs()) {
            if (d.id() == kSumidero.toUtf8())
                sumidero = d;
        }
        return !sumidero.isNull();
    }));
    plataforma::TonosTarjeta tarjeta(plataforma::esperaViva, [&] { return sumidero; });
    QElapsedTimer reloj;
    reloj.start();

    // One play recorded by parec, each piece of the recording stamped as it arrives.
    struct Toma {
        QList<Tramo> notas;
        double primerSonidoMs = -1;   // from Play to the first note's first sample
        double cpuMs = 0;
        double duracionMs = 0;
        bool abiertoAlAcabar = false;   // the stream, when Play returned
    };
    auto graba = [&]() -> Toma {
        Toma toma;
        QProcess grabadora;
        QByteArray grabado;
        QList<Trozo> trozos;
        connect(&grabadora, &QProcess::readyReadStandardOutput, this, [&] {
            grabado += grabadora.readAllStandardOutput();
            trozos.append({reloj.nsecsElapsed(), grabado.size() / 2});
        });
        grabadora.start(QStringLiteral("parec"),
                        {QStringLiteral("-d"), kSumidero + QStringLiteral(".monitor"), QStringLiteral("--format=s16le"),
                         QStringLiteral("--rate=%1").arg(kTasa), QStringLiteral("--channels=1"),
                         QStringLiteral("--latency-msec=5")});
        if (!grabadora.waitForStarted() || !esperaA([&] { return grabado.size() >= kTasa / 5 * 2; }))
            return toma;

        TBTBeeper::cambiaEntorno({[] { return true; }, &tarjeta, nullptr});
        TBTBeeper beeper;
        beeper.setDefaultSound(sonido::psCall);
        const qint64 muestrasAntes = grabado.size() / 2;
        const double cpuAntes = cpuSegundos();
        const qint64 inicioNs = reloj.nsecsElapsed();
        beeper.Play();
        toma.duracionMs = (reloj.nsecsElapsed() - inicioNs) / 1e6;
        toma.cpuMs = (cpuSegundos() - cpuAntes) * 1000;
        toma.abiertoAlAcabar = tarjeta.flujoAbierto();
        TBTBeeper::restableceEntorno();
        QTest::qWait(400);
        grabadora.terminate();
        grabadora.waitForFinished(2000);

        QList<qint16> muestras(grabado.size() / 2);
        memcpy(muestras.data(), grabado.constData(), size_t(muestras.size()) * 2);
        toma.notas = tramos(muestras.mid(muestrasAntes));
        if (!toma.notas.isEmpty()) {
            // dated by the piece of the recording that brought it (parec's small delay included)
            const qint64 primera = muestrasAntes + qint64(toma.notas[0].inicioMs * kTasa / 1000);
            for (const Trozo &t : trozos) {
                if (t.finMuestras > primera) {
                    toma.primerSonidoMs =
                        (t.llegadaNs - inicioNs) / 1e6 - (t.finMuestras - primera) * 1000.0 / kTasa;
                    break;
                }
            }
        }
        return toma;
    };

    Toma toma = graba();
    // the stream outlives the tune by a moment, so that its tail is heard, and no longer
    QVERIFY(toma.abiertoAlAcabar);
    QTest::qWait(plataforma::TonosTarjeta::kCierreMs + 200);
    QVERIFY(!tarjeta.flujoAbierto());
    QString error = fallos(toma.notas);
    if (!error.isEmpty()) {
        // An overloaded machine can starve a stream for a moment; a fault of ours fails
        // again.
        qWarning("first take failed (%s); once more", qPrintable(error));
        toma = graba();
        error = fallos(toma.notas);
    }
    QVERIFY2(error.isEmpty(), qPrintable(error));

    // Figures for the record, not checked.
    for (int i = 0; i < 2; ++i)
        qInfo("note %d: %.1f Hz for %.1f ms", i + 1, toma.notas[i].frecuencia, toma.notas[i].largoMs);
    qInfo("rest: %.1f ms", toma.notas[1].inicioMs - toma.notas[0].inicioMs - toma.notas[0].largoMs);
    qInfo("Play to first sound in the sink: %.1f ms (parec's delay included)", toma.primerSonidoMs);
    qInfo("Play lasted %.1f ms while recording; processor %.1f ms", toma.duracionMs, toma.cpuMs);

    // the same tune with nobody reading a recording in this process
    QTest::qWait(plataforma::TonosTarjeta::kCierreMs + 200);
    TBTBeeper::cambiaEntorno({[] { return true; }, &tarjeta, nullptr});
    TBTBeeper beeper;
    beeper.setDefaultSound(sonido::psCall);
    const double cpuAntes = cpuSegundos();
    const qint64 inicio = reloj.nsecsElapsed();
    beeper.Play();
    const double duracion = (reloj.nsecsElapsed() - inicio) / 1e9;
    const double cpu = cpuSegundos() - cpuAntes;
    TBTBeeper::restableceEntorno();
    qInfo("Play alone: %.1f ms, processor %.1f ms = %.2f %% of a core", duracion * 1000, cpu * 1000,
          100 * cpu / duracion);
}

QTEST_MAIN(TstSonidoReal)
#include "tst_sonido_real.moc"
