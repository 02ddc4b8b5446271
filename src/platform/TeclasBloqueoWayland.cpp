// Lock keys on Wayland, where a client cannot ask for them: all it learns is what the
// compositor sends, and Qt's Wayland plugin hands that on only inside key events, as the
// event's native modifiers (xkb's depressed, latched and locked modifiers together, the state
// before the key went down). A key counts with the locks of its own event, as on X11; the
// lamps follow the last key event the application was given.
#include "platform/TeclasBloqueo.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QPointer>

namespace plataforma {

namespace {

// xkbcommon, which both sides serialize the modifiers with, numbers the eight core modifiers
// in X11's order in every keymap, and sends a virtual modifier as the core one the keymap
// binds it to: Caps Lock sets Lock (bit 1); Num Lock sets Mod2 (bit 4), where
// xkeyboard-config binds it in every layout (the X11 layer asks the server instead).
constexpr quint32 kLock = 1U << 1;
constexpr quint32 kMod2 = 1U << 4;

Bloqueo de(bool encendido)
{
    return encendido ? Bloqueo::Encendido : Bloqueo::Apagado;
}

bool real(const QKeyEvent &tecla)
{
    // a made-up event (no scan code) carries no modifiers of the compositor's
    return tecla.nativeScanCode() != 0;
}

// Sees every key event before any window does and keeps the locks as they stand after it.
// A lock key's own events lag behind it: its press carries the state before it, and its
// release the state between press and release, where a lock being turned off is still on
// (xkb unlocks at the release; the modifiers that tell it come after the key). So the press
// of a lock key turns its lock over, and its release leaves that lock as the press set it:
// the lamp is right as soon as the key goes down, both ways. Any other key's event carries
// the true state and overrides, also after a keymap whose lock key does something else.
class SeguidorBloqueos final : public QObject {
public:
    using QObject::QObject;

    Bloqueo mayusculas = Bloqueo::Desconocido;
    Bloqueo numerico = Bloqueo::Desconocido;

protected:
    bool eventFilter(QObject *objeto, QEvent *evento) override
    {
        const QEvent::Type tipo = evento->type();
        if (tipo != QEvent::KeyPress && tipo != QEvent::KeyRelease)
            return QObject::eventFilter(objeto, evento);
        // A key event reaches the filter once for each widget it is offered to on its way up:
        // every reading below comes from the event alone, so each gives the same answer.
        const auto &tecla = *static_cast<const QKeyEvent *>(evento);
        if (!real(tecla) || tecla.isAutoRepeat())
            return false;
        const quint32 mods = tecla.nativeModifiers();
        const int k = tecla.key();
        const bool pulsa = tipo == QEvent::KeyPress;
        if (k == Qt::Key_CapsLock)
            mayusculas = pulsa ? de(!(mods & kLock)) : mayusculas;
        else
            mayusculas = de(mods & kLock);
        if (k == Qt::Key_NumLock)
            numerico = pulsa ? de(!(mods & kMod2)) : numerico;
        else
            numerico = de(mods & kMod2);
        return false;
    }
};

QPointer<SeguidorBloqueos> &seguidor()
{
    static QPointer<SeguidorBloqueos> s;
    return s;
}

} // namespace

bool enWayland()
{
    return QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
}

void sigueBloqueosWayland()
{
    if (seguidor() || !qGuiApp || !enWayland())
        return;
    // lives as long as the application, and sees what reaches every window of it
    seguidor() = new SeguidorBloqueos(qGuiApp);
    qGuiApp->installEventFilter(seguidor());
}

Bloqueo mayusculasWayland()
{
    return seguidor() ? seguidor()->mayusculas : Bloqueo::Desconocido;
}

Bloqueo numericoWayland()
{
    return seguidor() ? seguidor()->numerico : Bloqueo::Desconocido;
}

Bloqueo mayusculasDeWayland(const QKeyEvent &tecla)
{
    return real(tecla) ? de(tecla.nativeModifiers() & kLock) : Bloqueo::Desconocido;
}

Bloqueo numericoDeWayland(const QKeyEvent &tecla)
{
    return real(tecla) ? de(tecla.nativeModifiers() & kMod2) : Bloqueo::Desconocido;
}

} // namespace plataforma
