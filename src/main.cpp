#include "Arte.h"
#include "Estilo.h"
#include "Principal.h"
#include "Traducciones.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    // Lowercase: it names the folders of the settings and the journal (~/.config/zentipo,
    // ~/.local/share/zentipo) and the X11 window class the desktop entry's StartupWMClass
    // matches; the desktop file name ties the windows to the menu entry on Wayland.
    QApplication::setApplicationName(QStringLiteral("zentipo"));
    QApplication::setApplicationVersion(QStringLiteral("2.0"));
    QGuiApplication::setDesktopFileName(QStringLiteral("example.vandrel.Zentipo"));
    QApplication::setWindowIcon(arte::icono());
    estilo::instalaSustitutosDeFuente();
    plataforma::instalaTraduccionesQt();

    TFormContaPul ventana;
    if (!ventana.FormCreate())
        return 1;
    ventana.show();
    return QApplication::exec();
}
