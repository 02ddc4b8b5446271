#pragma once
// The PC speaker, driven through channel 2 of the interval timer. Only a system that is
// not NT-class lets a program reach these ports, so in practice only the tests come here.
#include "platform/SalidaTonos.h"

namespace plataforma {

// Byte access to the I/O ports.
class PuertosES {
public:
    virtual ~PuertosES() = default;
    virtual quint8 lee(quint16 puerto) = 0;
    virtual void escribe(quint16 puerto, quint8 valor) = 0;
};

// The ports of this machine. No system the program is built for grants them to a user
// program, so they read as zero and take no writes.
PuertosES &puertosDelSistema();

class AltavozPC : public SalidaTonos {
public:
    static constexpr quint16 kControl = 0x61;      // speaker control: bit 0 gate, bit 1 speaker
    static constexpr quint16 kOrdenReloj = 0x43;   // interval timer command
    static constexpr quint16 kCanal2 = 0x42;       // interval timer, channel 2
    static constexpr quint8 kModoCuadrada = 0xB6;  // channel 2, low then high byte, mode 3, binary
    static constexpr quint32 kRelojEntrada = 1193181;
    static constexpr quint16 kMinima = 40;
    static constexpr quint16 kMaxima = 5000;

    AltavozPC(PuertosES &puertos, Espera espera);

    // Speaker on for the note's length, then off. A frequency outside 40..5000 Hz
    // programs nothing: the note is a silent pause of the same length.
    void tono(quint16 frecuencia, qint32 ms) override;
    // A rest touches no port.
    void silencio(qint32 ms) override;

    void SpeakerOn(quint16 frecuencia);
    void SpeakerOff();

private:
    PuertosES &m_puertos;
    Espera m_espera;
};

} // namespace plataforma
