/*
 * Waits while keeping the event loop running, and tells whether Windows is of the NT class; every
 * other system counts as NT.
 */
#include "platform/SalidaTonos.h"

#include <QEventLoop>
#include <QTimer>

#ifdef Q_OS_WIN
#include <windows.h>
#endif

namespace plataforma {

void esperaViva(qint32 ms)
{
    if (ms <= 0)
        return;
    // Both objects live on the stack, so the wait returns only after the timer ends the loop.
    QEventLoop bucle;
    QTimer reloj;
    reloj.setSingleShot(true);
    reloj.setTimerType(Qt::PreciseTimer);
    QObject::connect(&reloj, &QTimer::timeout, &bucle, &QEventLoop::quit);
    reloj.start(ms);
    bucle.exec();
}

bool plataformaNT()
{
#ifdef Q_OS_WIN
    OSVERSIONINFOA version{};
    version.dwOSVersionInfoSize = 148;
#ifdef _MSC_VER
#pragma warning(suppress : 4996)
#endif
    if (!GetVersionExA(&version))
        return true;   // every Windows that can run this program is NT-class
    return version.dwPlatformId == VER_PLATFORM_WIN32_NT;
#else
    return true;
#endif
}

} // namespace plataforma
