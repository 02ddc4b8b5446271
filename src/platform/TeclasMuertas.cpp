#include "platform/TeclasMuertas.h"

#include <QCoreApplication>

#if ZENTIPO_HAVE_X11 && __has_include(<xcb/xcb.h>)
#include <xcb/xcb.h>
#define ZENTIPO_MUERTAS_XCB 1
#endif

namespace plataforma {

#if ZENTIPO_MUERTAS_XCB
// In TeclasBloqueoX11.cpp, with the other X calls: Qt's key for the dead key a key code
// gives in a modifier state, 0 for any other key.
int teclaMuertaX11(quint32 codigo, quint32 estado);
#endif

TeclasMuertas::TeclasMuertas(std::function<void(int)> aviso) : m_aviso(std::move(aviso))
{
    if (QCoreApplication::instance())
        QCoreApplication::instance()->installNativeEventFilter(this);
}

TeclasMuertas::~TeclasMuertas()
{
    if (QCoreApplication::instance())
        QCoreApplication::instance()->removeNativeEventFilter(this);
}

bool TeclasMuertas::nativeEventFilter(const QByteArray &tipo, void *mensaje, qintptr *resultado)
{
    Q_UNUSED(resultado);
#if ZENTIPO_MUERTAS_XCB
    if (tipo != "xcb_generic_event_t")
        return false;
    const auto *e = static_cast<const xcb_generic_event_t *>(mensaje);
    if ((e->response_type & 0x7F) != XCB_KEY_PRESS)
        return false;
    const auto *k = static_cast<const xcb_key_press_event_t *>(mensaje);
    if (const int tecla = teclaMuertaX11(k->detail, k->state); tecla != 0 && m_aviso)
        m_aviso(tecla);
#else
    Q_UNUSED(tipo);
    Q_UNUSED(mensaje);
#endif
    return false;
}

} // namespace plataforma
