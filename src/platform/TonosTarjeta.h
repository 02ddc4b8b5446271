#pragma once
// Notes through the sound card, on Qt Multimedia. Opening an audio stream takes far
// longer than a short note, so one stream lasts a whole tune: each note is written into
// it as it comes, as long as the clock gives it, and the stream closes a moment after the
// tune has ended. With no audio device the notes are silent and keep their length; a
// failing sound system is never reported and never holds the windows up.
#include "platform/SalidaTonos.h"

#include <QAudioDevice>
#include <QAudioFormat>
#include <QByteArray>
#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

#include <deque>
#include <optional>

class QAudioSink;
class QIODevice;

namespace plataforma {

// The samples of a tune: the notes one after another, silence whenever none is due.
// Each note is a soft square wave (a sine rounded off at the top, which small speakers
// carry even at 65 Hz) that fades in and out over a few milliseconds, so it never clicks.
class GeneradorTonos {
public:
    explicit GeneradorTonos(const QAudioFormat &formato);

    // Queues a note of exactly `ms` milliseconds to start at frame `desde` of the stream,
    // or right after what is still to come when that is later; the gap up to it is
    // silence. Frequency kSilencio, one below 20 Hz or one the rate cannot carry gives
    // silence of that length. A note that arrives while much of the queue still lies past
    // its start (a tune played from inside a note of another) cuts that short, fading it
    // out, as a new note does on a speaker.
    void agrega(qint64 desde, quint16 frecuencia, qint32 ms);

    // Writes the next `bytes` (whole frames) and returns how many it wrote.
    qint64 genera(char *datos, qint64 bytes);

    // Frames of queued notes not yet written.
    qint64 pendientes() const;
    // Frames written since the stream began.
    qint64 escritas() const { return m_escritas; }

    const QAudioFormat &formato() const { return m_formato; }

    static constexpr double kAmplitud = 0.3;
    static constexpr int kFundidoMs = 4;
    static constexpr int kToleranciaMs = 25;

private:
    struct Nota {
        double paso;   // radians per frame; 0 for silence
        qint64 total;
        qint64 hecho;
    };
    float siguiente();

    QAudioFormat m_formato;
    std::deque<Nota> m_cola;
    qint64 m_escritas = 0;
};

class TonosTarjeta : public QObject, public SalidaTonos {
    Q_OBJECT

public:
    using Dispositivo = std::function<QAudioDevice()>;

    // The delay of every note, which the sound server splits between its stream and the
    // card. Less than this starves the stream whenever the machine is busy for a moment.
    static constexpr int kBufferMs = 40;
    static constexpr int kRellenoMs = 10;
    static constexpr int kCierreMs = 300;  // silence kept after a tune, then the stream closes

    // `dispositivo` names the output; by default the system's default output, none when
    // there is no sound server.
    explicit TonosTarjeta(Espera espera, Dispositivo dispositivo = {});
    ~TonosTarjeta() override;

    void empiezaMelodia() override;
    void terminaMelodia() override;
    void tono(quint16 frecuencia, qint32 ms) override;
    void silencio(qint32 ms) override;

    bool flujoAbierto() const { return m_salida != nullptr; }

private:
    bool abre();
    void rellena();
    void cierra();
    void programaCierre();

    Espera m_espera;
    Dispositivo m_dispositivo;
    QAudioSink *m_salida = nullptr;
    QIODevice *m_escritura = nullptr;
    std::optional<GeneradorTonos> m_generador;
    QByteArray m_bloque;
    QTimer m_relleno;
    QTimer m_cierre;
    QElapsedTimer m_reloj;      // since the stream began
    qint64 m_retardo = 0;       // frames between a note's call and its sound
    int m_melodias = 0;     // tunes under way, nested ones included
    bool m_fallo = false;   // the stream would not open: silent until the tunes end
};

} // namespace plataforma
