#include "platform/AltavozPC.h"

namespace plataforma {

namespace {

class PuertosSinAcceso : public PuertosES {
public:
    quint8 lee(quint16) override { return 0; }
    void escribe(quint16, quint8) override {}
};

} // namespace

PuertosES &puertosDelSistema()
{
    static PuertosSinAcceso puertos;
    return puertos;
}

AltavozPC::AltavozPC(PuertosES &puertos, Espera espera) : m_puertos(puertos), m_espera(std::move(espera)) {}

void AltavozPC::tono(quint16 frecuencia, qint32 ms)
{
    SpeakerOn(frecuencia);
    m_espera(ms);
    SpeakerOff();
}

void AltavozPC::silencio(qint32 ms)
{
    m_espera(ms);
}

void AltavozPC::SpeakerOn(quint16 frecuencia)
{
    if (frecuencia < kMinima || frecuencia > kMaxima)
        return;
    const quint32 divisor = kRelojEntrada / frecuencia;
    const quint8 control = m_puertos.lee(kControl);
    // The gate is programmed afresh only when it was closed; an open gate keeps counting
    // and takes the new divisor as it is.
    if ((control & 3) == 0) {
        m_puertos.escribe(kControl, quint8(control | 3));
        m_puertos.escribe(kOrdenReloj, kModoCuadrada);
    }
    m_puertos.escribe(kCanal2, quint8(divisor & 0xFF));
    m_puertos.escribe(kCanal2, quint8((divisor >> 8) & 0xFF));
}

void AltavozPC::SpeakerOff()
{
    m_puertos.escribe(kControl, quint8(m_puertos.lee(kControl) & 0xFC));
}

} // namespace plataforma
