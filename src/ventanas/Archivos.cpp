/*
 * Opens Qt's file dialogs in the folder plataforma::carpetaDeDocumentos gives; saving joins the
 * suggested name to it, so the dialog starts with that name. Both return the chosen path, empty on
 * cancel.
 */
#include "ventanas/Archivos.h"

#include "platform/Carpetas.h"

#include <QDir>
#include <QFileDialog>

namespace archivos {

QString eligeParaAbrir(QWidget *padre, const QString &titulo, const QString &filtro)
{
    return QFileDialog::getOpenFileName(padre, titulo, plataforma::carpetaDeDocumentos(), filtro);
}

QString eligeParaGuardar(QWidget *padre, const QString &titulo, const QString &sugerido, const QString &filtro)
{
    return QFileDialog::getSaveFileName(padre, titulo, QDir(plataforma::carpetaDeDocumentos()).filePath(sugerido),
                                        filtro);
}

} // namespace archivos
