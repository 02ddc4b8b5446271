#include "platform/Traducciones.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QPointer>
#include <QTranslator>

namespace plataforma {

bool instalaTraduccionesQt()
{
    static QPointer<QTranslator> qt; // gone with the application that owns it
    if (qt)
        return true;
    auto *t = new QTranslator(QCoreApplication::instance());
    // qtbase holds every text of the widgets the program shows
    if (!t->load(QLocale(QLocale::Spanish, QLocale::Spain), QStringLiteral("qtbase"), QStringLiteral("_"),
                 QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete t;
        return false;
    }
    QCoreApplication::installTranslator(t);
    qt = t;
    return true;
}

} // namespace plataforma
