#pragma once
// Where file dialogs open. Without a folder Qt's dialog opens in the working directory,
// which for a program started from a terminal is wherever that terminal was; many desktops
// have no Documents folder at all, and a dialog aimed at a missing one does the same.
#include <QDir>
#include <QStandardPaths>

namespace plataforma {

inline QString carpetaDeDocumentos()
{
    const QString documentos = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    return !documentos.isEmpty() && QDir(documentos).exists() ? documentos : QDir::homePath();
}

} // namespace plataforma
