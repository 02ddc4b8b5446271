/*
 * Plays preset melodies and single tones through one of two tone outputs, chosen by the static
 * IsNTPlatform, which each new beeper sets from a process-wide environment. cambiaEntorno can
 * replace the outputs and the platform test. Replaced outputs are used from the next note, but a
 * changed platform test only takes effect when the next beeper is constructed.
 */
#include "controls/BTOdeum.h"

#include "platform/SalidasSistema.h"

using plataforma::SalidaTonos;

namespace {

TBTBeeper::Entorno entornoReal()
{
    TBTBeeper::Entorno e;
    e.plataformaNT = plataforma::plataformaNT;
    return e;
}

TBTBeeper::Entorno &entorno()
{
    static TBTBeeper::Entorno e = entornoReal();
    return e;
}

// The real back ends come to life only when a note needs them: a window with a beeper
// that never plays opens nothing.
SalidaTonos &salidaSistema()
{
    return entorno().sistema ? *entorno().sistema : plataforma::salidaDelSistema();
}

SalidaTonos &salidaAltavoz()
{
    return entorno().altavoz ? *entorno().altavoz : plataforma::altavozDelSistema();
}

SalidaTonos &salidaActual()
{
    return TBTBeeper::IsNTPlatform ? salidaSistema() : salidaAltavoz();
}

} // namespace

bool TBTBeeper::IsNTPlatform = false;

void TBTBeeper::cambiaEntorno(const Entorno &e)
{
    entorno() = e;
    // An environment given without a platform test keeps the real one, so the constructor always
    // has one to call.
    if (!entorno().plataformaNT)
        entorno().plataformaNT = plataforma::plataformaNT;
}

void TBTBeeper::restableceEntorno()
{
    entorno() = entornoReal();
}

TBTBeeper::TBTBeeper(QObject *owner) : QObject(owner)
{
    IsNTPlatform = entorno().plataformaNT();
}

void TBTBeeper::Play()
{
    PlayPreset(FDefaultSound);
}

void TBTBeeper::PlayPreset(TPresetSound Sound)
{
    const auto notas = sonido::notas(Sound);
    if (notas.empty())
        return;
    // Picked once for the bracketing calls; each PlayTone picks again, which gives the same output
    // as long as IsNTPlatform does not change meanwhile.
    SalidaTonos &salida = salidaActual();
    salida.empiezaMelodia();
    for (const sonido::Nota &n : notas)
        PlayTone(n.frecuencia, n.duracion);
    salida.terminaMelodia();
}

void TBTBeeper::PlayTone(quint16 Frequency, qint32 Duration)
{
    SalidaTonos &salida = salidaActual();
    // The silence frequency is a rest lasting Duration, not a tone.
    if (Frequency == sonido::kSilencio)
        salida.silencio(Duration);
    else
        salida.tono(Frequency, Duration);
}
