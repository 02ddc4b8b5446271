// The floor the real program's figures are read against: what the same toolkit costs on
// this machine with nothing of ours in it.
//   suelo reloj   a label showing the time, set once a second (the least a window with a
//                 seconds clock can cost when idle)
//   suelo caja    a text box with the keyboard, in a window of the main window's size (the
//                 least a typed key can cost)
#include <QApplication>
#include <QLabel>
#include <QTextEdit>
#include <QTime>
#include <QTimer>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    const QString modo = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString();
    if (modo == u"reloj") {
        QLabel reloj;
        reloj.resize(200, 40);
        QTimer tic;
        QObject::connect(&tic, &QTimer::timeout, &reloj,
                         [&reloj] { reloj.setText(QTime::currentTime().toString()); });
        tic.start(1000);
        reloj.show();
        return QApplication::exec();
    }
    QTextEdit caja;
    caja.resize(810, 573);
    caja.show();
    caja.activateWindow();
    caja.setFocus();
    return QApplication::exec();
}
