// Lock keys on X11, through XKB's named indicators. The X headers stay in this file: their
// macros (KeyPress, None, Bool, Status) break Qt headers included after them.
#include "platform/TeclasBloqueo.h"

#if ZENTIPO_HAVE_X11

#include <QGuiApplication>

#include <X11/XKBlib.h>
#include <X11/keysym.h>

namespace plataforma {

namespace {

// The display Qt talks to, or none when the application does not run on X (offscreen,
// Wayland) or Qt was built without Xlib.
Display *pantalla()
{
    auto *app = qGuiApp;
    if (!app)
        return nullptr;
    auto *x11 = app->nativeInterface<QNativeInterface::QX11Application>();
    return x11 ? x11->display() : nullptr;
}

// The X server answers for the keyboard as it is now, which is the state after the key
// event being handled, with one exception: a press that unlocks still reads locked,
// since X unlocks on the release. Callers read again when a lock key is released.
Bloqueo indicador(const char *nombre)
{
    Display *dpy = pantalla();
    if (!dpy)
        return Bloqueo::Desconocido;
    const Atom atomo = XInternAtom(dpy, nombre, True); // answered from Xlib's cache after the first time
    if (atomo == 0)
        return Bloqueo::Desconocido;
    int encendido = 0;
    if (!XkbGetNamedIndicator(dpy, atomo, nullptr, &encendido, nullptr, nullptr))
        return Bloqueo::Desconocido;
    return encendido ? Bloqueo::Encendido : Bloqueo::Apagado;
}

} // namespace

Bloqueo mayusculasX11() { return indicador("Caps Lock"); }
Bloqueo numericoX11() { return indicador("Num Lock"); }

quint32 mascaraNumericoX11()
{
    // Asked once: the answer comes from Xlib's copy of the keymap, and keymaps that move
    // Num Lock off its modifier are not met in practice. No answer leaves it to the
    // indicator, asked on each key.
    static const quint32 mascara = [] {
        Display *dpy = pantalla();
        return dpy ? quint32(XkbKeysymToModifiers(dpy, XK_Num_Lock)) : 0U;
    }();
    return mascara;
}

int teclaMuertaX11(quint32 codigo, quint32 estado)
{
    Display *dpy = pantalla();
    if (!dpy)
        return 0;
    // the group XKB keeps in bits 13-14 of the state; Shift picks the second level
    const int grupo = int((estado >> 13) & 3);
    const KeySym s = XkbKeycodeToKeysym(dpy, KeyCode(codigo), grupo, (estado & ShiftMask) ? 1 : 0);
    switch (s) {
    case XK_dead_acute: return Qt::Key_Dead_Acute;
    case XK_dead_diaeresis: return Qt::Key_Dead_Diaeresis;
    case XK_dead_grave: return Qt::Key_Dead_Grave;
    case XK_dead_circumflex: return Qt::Key_Dead_Circumflex;
    default: return 0;
    }
}

} // namespace plataforma

#endif
