#include "aspecto/Arte.h"
#include "aspecto/Estilo.h"
#include "forms/Inicio.h"
#include "forms/Principal.h"
#include "platform/Traducciones.h"
#include "tecleo/ReposoCursor.h"

#include <QApplication>

#include <memory>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    // Lowercase: it names the folders of the settings and the journal (~/.config/zentipo,
    // ~/.local/share/zentipo) and the X11 window class the desktop entry's StartupWMClass
    // matches; the desktop file name ties the windows to the menu entry on Wayland.
    QApplication::setApplicationName(QStringLiteral("zentipo"));
    QApplication::setApplicationVersion(QStringLiteral("2.0"));
    QGuiApplication::setDesktopFileName(QStringLiteral("example.vandrel.Zentipo"));
    estilo::instalaSustitutosDeFuente();
    plataforma::instalaTraduccionesQt();
    ReposoCursor reposo;

    // The start screen goes up before anything else is built: the main window, the
    // costliest thing made at start-up, is built while the start screen is on screen.
    auto inicio = std::make_unique<TFormInicio>();
    inicio->muestraAntes();
    // Drawn in seven sizes, the icon costs more than any one window: it is set once the start
    // screen is up, which takes it then, and before the main window is built.
    QApplication::setWindowIcon(arte::icono());
    TFormContaPul ventana;
    if (!ventana.FormCreate(inicio.get()))
        return 1;
    inicio.reset();
    ventana.show();
    // The keyboard goes to the main window as the start screen leaves, also where no window
    // manager hands it over: the user types at once.
    ventana.activateWindow();
    return QApplication::exec();
}
