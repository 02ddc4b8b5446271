#include "platform/SalidasSistema.h"

#include "platform/AltavozPC.h"
#include "platform/TonosTarjeta.h"

#include <QCoreApplication>

#include <memory>

#ifdef Q_OS_WIN
#include <windows.h>
#endif

namespace plataforma {

#ifdef Q_OS_WIN
namespace {

// The system beep: it blocks for the note's length, as it always has.
class TonosBeep : public SalidaTonos {
public:
    void tono(quint16 frecuencia, qint32 ms) override
    {
        // a negative length would become a beep of weeks
        if (ms > 0)
            Beep(frecuencia, DWORD(ms));
    }
    void silencio(qint32 ms) override { esperaViva(ms); }
};

} // namespace
#endif

namespace {

struct Sistema {
    std::unique_ptr<SalidaTonos> salida;
    std::unique_ptr<SalidaTonos> altavoz;
};

Sistema &sistema()
{
    static Sistema s;
    static bool registrado = false;
    if (!registrado && QCoreApplication::instance()) {
        // an audio stream must close while the application still runs
        registrado = true;
        qAddPostRoutine([] {
            sistema().salida.reset();
            sistema().altavoz.reset();
        });
    }
    return s;
}

} // namespace

SalidaTonos &salidaDelSistema()
{
    Sistema &s = sistema();
    if (!s.salida) {
#ifdef Q_OS_WIN
        s.salida = std::make_unique<TonosBeep>();
#else
        s.salida = std::make_unique<TonosTarjeta>(esperaViva);
#endif
    }
    return *s.salida;
}

SalidaTonos &altavozDelSistema()
{
    Sistema &s = sistema();
    if (!s.altavoz)
        s.altavoz = std::make_unique<AltavozPC>(puertosDelSistema(), esperaViva);
    return *s.altavoz;
}

} // namespace plataforma
