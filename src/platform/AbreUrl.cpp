/*
 * Checks addresses before an opener gets them. paginaWeb parses strictly and keeps only valid http
 * or https urls with a host. abrePaginaWeb calls the opener only when the result is not empty.
 */
#include "platform/AbreUrl.h"

#include <QDesktopServices>

namespace plataforma {

bool AbridorEscritorio::abre(const QUrl &url)
{
    return QDesktopServices::openUrl(url);
}

AbridorUrl &abridorEscritorio()
{
    static AbridorEscritorio abridor;
    return abridor;
}

QUrl paginaWeb(const QString &direccion)
{
    QUrl url(direccion.trimmed(), QUrl::StrictMode);
    const QString esquema = url.scheme(); // QUrl keeps schemes in lower case
    if (!url.isValid() || url.host().isEmpty()
        || (esquema != QLatin1String("http") && esquema != QLatin1String("https")))
        return {};
    return url;
}

bool abrePaginaWeb(const QString &direccion, AbridorUrl &abridor)
{
    const QUrl url = paginaWeb(direccion);
    return !url.isEmpty() && abridor.abre(url);
}

} // namespace plataforma
