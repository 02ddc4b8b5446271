/*
 * Plays notes through an audio stream: GeneradorTonos keeps a queue of notes, each with a
 * per-frame phase step, a length and a count of frames already made, and turns it into samples,
 * while TonosTarjeta opens a QAudioSink at the first note, places each note at its call time plus
 * the buffer delay, and tops the stream up from a timer every kRellenoMs. A count of tunes under
 * way keeps the stream open between notes, and a single-shot timer closes it once the last tune's
 * notes and the buffer have drained. A stream that fails to open stays silent until every tune has
 * ended, and notes still take their time.
 */
#include "platform/TonosTarjeta.h"

#include <QAudioSink>
#include <QMediaDevices>

#include <cmath>
#include <numbers>

namespace plataforma {

namespace {

constexpr double kRedondeo = 2.5;   // how square the wave is: tanh(k·sin)

} // namespace

GeneradorTonos::GeneradorTonos(const QAudioFormat &formato) : m_formato(formato) {}

void GeneradorTonos::agrega(qint64 desde, quint16 frecuencia, qint32 ms)
{
    const int tasa = m_formato.sampleRate();
    // At 48000 Hz a 100 ms note is 4800 frames; a length too short for one frame queues nothing,
    // not even the gap before it.
    const qint64 total = qint64(ms) * tasa / 1000;
    if (total <= 0)
        return;
    const qint64 tolerancia = qint64(kToleranciaMs) * tasa / 1000;
    // Escritas plus pendientes is the frame where the queue ends. If that lies more than 25 ms
    // (1200 frames at 48000 Hz) past the new start, a note not yet begun is dropped with
    // everything after it, and one already sounding keeps at most a fade's length more.
    if (m_escritas + pendientes() - desde > tolerancia && !m_cola.empty()) {
        const qint64 fundido = qint64(kFundidoMs) * tasa / 1000;
        Nota &actual = m_cola.front();
        if (actual.hecho == 0) {
            m_cola.clear();
        } else {
            actual.total = qMin(actual.total, actual.hecho + fundido);
            m_cola.resize(1);
        }
    }
    // When the start lies before the queue's end, no gap is added and the note follows straight
    // on, later than asked.
    const qint64 hueco = desde - (m_escritas + pendientes());
    if (hueco > 0)
        m_cola.push_back({0.0, hueco, 0});
    // Only 20 Hz up to just under half the rate can sound: at 44100 Hz, 22050 Hz is queued as
    // silence of the same length.
    const bool suena = frecuencia >= 20 && frecuencia < tasa / 2;
    const double paso = suena ? 2 * std::numbers::pi * frecuencia / tasa : 0.0;
    m_cola.push_back({paso, total, 0});
}

qint64 GeneradorTonos::pendientes() const
{
    qint64 n = 0;
    for (const Nota &nota : m_cola)
        n += nota.total - nota.hecho;
    return n;
}

float GeneradorTonos::siguiente()
{
    // Silent frames count too, so this stays the stream position that agrega measures starts
    // against.
    ++m_escritas;
    if (m_cola.empty())
        return 0.0f;
    Nota &n = m_cola.front();
    float v = 0.0f;
    if (n.paso > 0) {
        // The fade is held to half the note so fade in and fade out never overlap: 4 ms at 48000
        // Hz is 192 frames, cut to 50 for a note of 100.
        const qint64 fundido = qMin<qint64>(qint64(kFundidoMs) * m_formato.sampleRate() / 1000, n.total / 2);
        double envolvente = 1.0;
        const qint64 desdeFin = n.total - 1 - n.hecho;
        const qint64 borde = qMin(n.hecho, desdeFin);
        // A raised cosine climbs from near 0 at the edge frame to 1 at the fade's length; the half
        // frame keeps the first frame from being exactly zero.
        if (borde < fundido)
            envolvente = 0.5 - 0.5 * std::cos(std::numbers::pi * (borde + 0.5) / fundido);
        // Dividing by tanh(k) brings the peak back to 1, so kAmplitud sets the loudness.
        const double onda = std::tanh(kRedondeo * std::sin(n.paso * double(n.hecho))) / std::tanh(kRedondeo);
        v = float(kAmplitud * envolvente * onda);
    }
    if (++n.hecho >= n.total)
        m_cola.pop_front();
    return v;
}

qint64 GeneradorTonos::genera(char *datos, qint64 bytes)
{
    const int porMuestra = m_formato.bytesPerSample();
    const int canales = m_formato.channelCount();
    // A zero frame size would divide by zero below.
    if (m_formato.bytesPerFrame() <= 0)
        return 0;
    const qint64 tramas = bytes / m_formato.bytesPerFrame();
    char *p = datos;
    for (qint64 i = 0; i < tramas; ++i) {
        const float v = siguiente();
        // Every channel gets the same sample; any format not handled by name is written as float.
        for (int c = 0; c < canales; ++c, p += porMuestra) {
            switch (m_formato.sampleFormat()) {
            case QAudioFormat::UInt8: *reinterpret_cast<quint8 *>(p) = quint8(128 + std::lround(v * 127)); break;
            case QAudioFormat::Int16: *reinterpret_cast<qint16 *>(p) = qint16(std::lround(v * 32767)); break;
            case QAudioFormat::Int32: *reinterpret_cast<qint32 *>(p) = qint32(std::lround(double(v) * 2147483647.0)); break;
            default: *reinterpret_cast<float *>(p) = v; break;
            }
        }
    }
    return tramas * m_formato.bytesPerFrame();
}

TonosTarjeta::TonosTarjeta(Espera espera, Dispositivo dispositivo)
    : m_espera(std::move(espera)), m_dispositivo(std::move(dispositivo))
{
    if (!m_dispositivo)
        m_dispositivo = [] { return QMediaDevices::defaultAudioOutput(); };
    m_relleno.setInterval(kRellenoMs);
    m_relleno.setTimerType(Qt::PreciseTimer);
    connect(&m_relleno, &QTimer::timeout, this, &TonosTarjeta::rellena);
    m_cierre.setSingleShot(true);
    connect(&m_cierre, &QTimer::timeout, this, &TonosTarjeta::cierra);
}

TonosTarjeta::~TonosTarjeta()
{
    cierra();
}

void TonosTarjeta::empiezaMelodia()
{
    // The first of nested tunes clears the failure, so a new tune tries to open the stream again.
    if (m_melodias++ == 0)
        m_fallo = false;
    m_cierre.stop();
}

void TonosTarjeta::terminaMelodia()
{
    if (m_melodias > 0 && --m_melodias == 0)
        programaCierre();
}

void TonosTarjeta::tono(quint16 frecuencia, qint32 ms)
{
    m_cierre.stop();   // a stream left open by the last tune takes this note
    if (ms > 0 && abre()) {
        // Each note sounds a fixed delay after its call, the clock saying where in the
        // stream that falls: the first note of a stream comes as late as the others, so
        // the gaps between notes are those between the calls.
        const qint64 ahora = m_reloj.nsecsElapsed() * m_generador->formato().sampleRate() / 1000000000;
        m_generador->agrega(ahora + m_retardo, frecuencia, ms);
        rellena();
    }
    // The wait happens even with no stream, so a silent tune keeps its timing.
    m_espera(ms);
    if (m_melodias == 0)
        programaCierre();
}

void TonosTarjeta::silencio(qint32 ms)
{
    m_espera(ms);
}

bool TonosTarjeta::abre()
{
    if (m_salida)
        return true;
    if (m_fallo)
        return false;
    const QAudioDevice dispositivo = m_dispositivo();
    if (dispositivo.isNull()) {
        // A failure is remembered only inside a tune; a lone note tries again next time.
        m_fallo = m_melodias > 0;
        return false;
    }
    QAudioFormat formato;
    const int tasa = dispositivo.preferredFormat().sampleRate();
    formato.setSampleRate(tasa > 0 ? tasa : 44100);
    formato.setChannelCount(1);
    formato.setSampleFormat(QAudioFormat::Int16);
    // Mono Int16 at the device's rate comes first; otherwise the device's own format, whatever its
    // channels and sample type, which genera writes.
    if (!dispositivo.isFormatSupported(formato))
        formato = dispositivo.preferredFormat();
    if (!formato.isValid()) {
        m_fallo = m_melodias > 0;
        return false;
    }
    m_salida = new QAudioSink(dispositivo, formato, this);
    m_salida->setBufferSize(formato.bytesForDuration(qint64(kBufferMs) * 1000));
    m_escritura = m_salida->start();
    if (!m_escritura || m_salida->error() != QAudio::NoError) {
        cierra();
        m_fallo = m_melodias > 0;
        return false;
    }
    // A stream that dies on its way (the server goes away) is dropped without a word;
    // the notes that follow keep their length in silence.
    connect(m_salida, &QAudioSink::stateChanged, this, [this](QAudio::State estado) {
        if (estado == QAudio::StoppedState && m_salida && m_salida->error() != QAudio::NoError) {
            m_fallo = m_melodias > 0;
            QTimer::singleShot(0, this, &TonosTarjeta::cierra);
        }
    });
    m_generador.emplace(formato);
    // The buffer in frames is the delay of every note: 40 ms at 48000 Hz is 1920 frames.
    m_retardo = formato.framesForBytes(m_salida->bufferSize());
    m_reloj.start();
    m_relleno.start();
    return true;
}

void TonosTarjeta::rellena()
{
    if (!m_salida || !m_escritura)
        return;
    const int trama = m_generador->formato().bytesPerFrame();
    if (trama <= 0)
        return; // a stream without a usable format plays nothing
    qint64 libre = m_salida->bytesFree();
    // Only whole frames are written.
    libre -= libre % trama;
    if (libre <= 0)
        return;
    if (m_bloque.size() < libre)
        m_bloque.resize(libre);
    const qint64 n = m_generador->genera(m_bloque.data(), libre);
    m_escritura->write(m_bloque.constData(), n);
}

void TonosTarjeta::programaCierre()
{
    if (!m_salida)
        return;
    // what is queued, what the stream holds, then a little silence in case another
    // tune follows at once
    const qint64 pendiente = m_generador->formato().durationForFrames(m_generador->pendientes()) / 1000;
    m_cierre.start(int(pendiente) + kBufferMs + kCierreMs);
}

void TonosTarjeta::cierra()
{
    m_relleno.stop();
    m_cierre.stop();
    // detach first: closing a stream lets events run, and one may start a tune
    QAudioSink *salida = std::exchange(m_salida, nullptr);
    m_escritura = nullptr;
    m_generador.reset();
    if (salida) {
        salida->disconnect(this);
        salida->stop();
        delete salida;
    }
}

} // namespace plataforma
