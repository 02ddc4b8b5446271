#include "Arte.h"
#include "Estilo.h"
#include "Principal.h"
#include "Traducciones.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Zentipo"));
    QApplication::setApplicationVersion(QStringLiteral("2.0"));
    QGuiApplication::setDesktopFileName(QStringLiteral("zentipo"));
    QApplication::setWindowIcon(arte::icono());
    estilo::instalaSustitutosDeFuente();
    plataforma::instalaTraduccionesQt();

    TFormContaPul ventana;
    if (!ventana.FormCreate())
        return 1;
    ventana.show();
    return QApplication::exec();
}
