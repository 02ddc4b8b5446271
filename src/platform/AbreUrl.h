#pragma once
// Asking the desktop to open a web page. The program only ever opens web pages, so anything
// that is not an http or https address is refused before it reaches the desktop.
#include <QList>
#include <QString>
#include <QUrl>

namespace plataforma {

class AbridorUrl {
public:
    virtual ~AbridorUrl() = default;
    // Hands the address to the desktop; false when nothing could open it.
    virtual bool abre(const QUrl &url) = 0;
};

// The desktop's web browser, through QDesktopServices.
class AbridorEscritorio : public AbridorUrl {
public:
    bool abre(const QUrl &url) override;
};

// For tests: keeps every address it is given and answers `respuesta`.
class AbridorGrabador : public AbridorUrl {
public:
    bool abre(const QUrl &url) override
    {
        abiertas.append(url);
        return respuesta;
    }
    QList<QUrl> abiertas;
    bool respuesta = true;
};

// The one desktop opener of the program.
AbridorUrl &abridorEscritorio();

// The address as a web page, or an empty url when it is not an absolute http or https
// address with a host.
QUrl paginaWeb(const QString &direccion);

// Opens `direccion` with `abridor` when it is a web page; false when it was refused or
// could not be opened.
bool abrePaginaWeb(const QString &direccion, AbridorUrl &abridor);

} // namespace plataforma
