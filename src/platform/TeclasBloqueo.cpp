#include "platform/TeclasBloqueo.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QtGlobal>

#ifdef Q_OS_WIN
#include <windows.h>
#endif

namespace plataforma {

#if ZENTIPO_HAVE_X11
// In TeclasBloqueoX11.cpp, the one file that sees the X headers.
Bloqueo mayusculasX11();
Bloqueo numericoX11();
quint32 mascaraNumericoX11();
#endif

// In TeclasBloqueoWayland.cpp: there the locks come only with the key events.
bool enWayland();
void sigueBloqueosWayland();
Bloqueo mayusculasWayland();
Bloqueo numericoWayland();
Bloqueo mayusculasDeWayland(const QKeyEvent &tecla);
Bloqueo numericoDeWayland(const QKeyEvent &tecla);

Bloqueo deEstadoTecla(int estado)
{
    switch (estado) {
    case 1:
    case -127: return Bloqueo::Encendido;
    case 0:
    case -128: return Bloqueo::Apagado;
    default: return Bloqueo::Desconocido;
    }
}

bool hayLecturaX11()
{
#if ZENTIPO_HAVE_X11
    return true;
#else
    return false;
#endif
}

namespace {

class BloqueosDelSistema final : public EstadoBloqueos {
public:
    Bloqueo mayusculas() override
    {
        if (enWayland())
            return mayusculasWayland();
#if defined(Q_OS_WIN)
        return deEstadoTecla(GetKeyState(VK_CAPITAL));
#elif ZENTIPO_HAVE_X11
        return mayusculasX11();
#else
        return Bloqueo::Desconocido;
#endif
    }
    Bloqueo numerico() override
    {
        if (enWayland())
            return numericoWayland();
#if defined(Q_OS_WIN)
        return deEstadoTecla(GetKeyState(VK_NUMLOCK));
#elif ZENTIPO_HAVE_X11
        return numericoX11();
#else
        return Bloqueo::Desconocido;
#endif
    }
    Bloqueo mayusculasDe(const QKeyEvent &tecla) override
    {
        if (enWayland())
            return mayusculasDeWayland(tecla);
        constexpr quint32 kLockMask = 1U << 1;
        return delEvento(tecla, kLockMask);
    }
    Bloqueo numericoDe(const QKeyEvent &tecla) override
    {
        if (enWayland())
            return numericoDeWayland(tecla);
#if ZENTIPO_HAVE_X11
        if (!deX11(tecla))
            return Bloqueo::Desconocido;
        // the modifier Num Lock is bound to depends on the keymap (Mod2 almost always)
        return delEvento(tecla, mascaraNumericoX11());
#else
        Q_UNUSED(tecla);
        return Bloqueo::Desconocido;
#endif
    }

private:
    // On X the key event carries the server's modifier state at the press, the locked
    // modifiers among it. A made-up event (no scan code) carries nothing. Windows needs no
    // such thing: its key state already follows the message being handled.
    static bool deX11(const QKeyEvent &tecla)
    {
        return tecla.nativeScanCode() != 0 && QGuiApplication::platformName() == QLatin1String("xcb");
    }
    static Bloqueo delEvento(const QKeyEvent &tecla, quint32 mascara)
    {
        if (mascara == 0 || !deX11(tecla))
            return Bloqueo::Desconocido;
        return (tecla.nativeModifiers() & mascara) ? Bloqueo::Encendido : Bloqueo::Apagado;
    }
};

} // namespace

std::shared_ptr<EstadoBloqueos> bloqueosDelSistema()
{
    sigueBloqueosWayland();
    return std::make_shared<BloqueosDelSistema>();
}

} // namespace plataforma
