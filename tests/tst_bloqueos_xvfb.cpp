// Caps Lock and Num Lock on a real X server: the test starts a private Xvfb, runs the main
// window on it through the xcb platform, and presses the lock keys with xdotool. Skipped
// when Xvfb or xdotool is missing or the build cannot ask an X server.
#include "forms/Principal.h"
#include "ui_Principal.h"

#include "platform/TeclasBloqueo.h"

#include <QApplication>
#include <QLocale>
#include <QProcess>
#include <QStandardPaths>
#include <QtTest>

#include <csignal>
#include <optional>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// An Xvfb on the first free display, which it reports through a pipe; stopped on exit.
class XvfbPropio {
public:
    XvfbPropio()
    {
        const QString xvfb = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
        if (xvfb.isEmpty()) {
            motivo = "Xvfb is not installed";
            return;
        }
        int tubo[2];
        if (pipe(tubo) != 0)
            return;
        const QByteArray ruta = xvfb.toLocal8Bit(), fd = QByteArray::number(tubo[1]);
        m_pid = fork();
        if (m_pid == 0) {
            close(tubo[0]);
            execl(ruta.constData(), "Xvfb", "-displayfd", fd.constData(), "-screen", "0", "640x480x24",
                  "-nolisten", "tcp", static_cast<char *>(nullptr));
            _exit(127);
        }
        close(tubo[1]);
        QByteArray leido;
        pollfd p{tubo[0], POLLIN, 0};
        while (m_pid > 0 && !leido.contains('\n') && poll(&p, 1, 10000) > 0) {
            char buf[32];
            const ssize_t n = read(tubo[0], buf, sizeof buf);
            if (n <= 0)
                break;
            leido.append(buf, n);
        }
        close(tubo[0]);
        bool ok = false;
        const int numero = leido.trimmed().toInt(&ok);
        if (ok)
            pantalla = ':' + QByteArray::number(numero);
        else
            motivo = "Xvfb did not start";
    }
    ~XvfbPropio()
    {
        if (m_pid > 0) {
            kill(m_pid, SIGTERM);
            waitpid(m_pid, nullptr, 0);
        }
    }
    QByteArray pantalla; // ":N" once running
    const char *motivo = nullptr;

private:
    pid_t m_pid = -1;
};

const char *g_sinX = nullptr; // why the test cannot run, or null

bool xdotool(const QStringList &teclas, const char *orden = "key")
{
    QProcess p;
    p.start(QStringLiteral("xdotool"), QStringList{QString::fromLatin1(orden)} + teclas);
    return p.waitForFinished(5000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

// The system's own reading, counting how often the keyboard itself is asked.
struct BloqueosContados final : plataforma::EstadoBloqueos {
    std::shared_ptr<plataforma::EstadoBloqueos> real = plataforma::bloqueosDelSistema();
    int preguntas = 0;
    plataforma::Bloqueo mayusculas() override
    {
        ++preguntas;
        return real->mayusculas();
    }
    plataforma::Bloqueo numerico() override
    {
        ++preguntas;
        return real->numerico();
    }
    plataforma::Bloqueo mayusculasDe(const QKeyEvent &e) override { return real->mayusculasDe(e); }
    plataforma::Bloqueo numericoDe(const QKeyEvent &e) override { return real->numericoDe(e); }
};

struct Teclas : QObject {
    int pulsadas = 0;
    bool eventFilter(QObject *, QEvent *e) override
    {
        pulsadas += e->type() == QEvent::KeyPress;
        return false;
    }
};

} // namespace

class TstBloqueosXvfb : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QLocale::setDefault(QLocale(QLocale::Spanish, QLocale::Spain));
        if (g_sinX)
            QSKIP(g_sinX);
        if (QGuiApplication::platformName() != u"xcb")
            QSKIP("the xcb platform plugin did not load");
        if (!plataforma::hayLecturaX11())
            QSKIP("built without X11 lock-key support");
    }

    // Caps Lock already on when the window opens, then each lock key by itself, and the
    // keystroke cost of A on either side of it.
    void teclasReales()
    {
        QVERIFY(xdotool({QStringLiteral("Caps_Lock")})); // before the window exists
        TFormContaPul w;
        w.practica.locale = QLocale(QLocale::Spanish, QLocale::Spain);
        ThhALed *may = w.ui->LedMay, *num = w.ui->LedNum;
        w.show();
        w.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        QTRY_VERIFY(may->value()); // lit on activation, before any key
        QCOMPARE(w.practica.Mayusculas, 1);
        w.ui->REntrada_Texto->setFocus();
        QTRY_VERIFY(w.ui->REntrada_Texto->hasFocus());

        QVERIFY(xdotool({QStringLiteral("a")}));
        QTRY_COMPARE(w.ui->REntrada_Texto->toPlainText(), QStringLiteral("A"));
        QCOMPARE(w.practica.TotalPulsaciones, 1);

        // X unlocks on the release: held down, the key still reads locked
        Teclas teclas;
        w.ui->REntrada_Texto->installEventFilter(&teclas);
        QVERIFY(xdotool({QStringLiteral("Caps_Lock")}, "keydown"));
        QTRY_COMPARE(teclas.pulsadas, 1);
        QVERIFY(may->value());
        QVERIFY(xdotool({QStringLiteral("Caps_Lock")}, "keyup"));
        QTRY_VERIFY(!may->value());
        QCOMPARE(w.practica.Mayusculas, 0);
        QVERIFY(xdotool({QStringLiteral("shift+a")}));
        QTRY_COMPARE(w.ui->REntrada_Texto->toPlainText(), QStringLiteral("AA"));
        QCOMPARE(w.practica.TotalPulsaciones, 3);

        const bool numAntes = num->value();
        QVERIFY(xdotool({QStringLiteral("Num_Lock")}));
        QTRY_COMPARE(num->value(), !numAntes);
        QVERIFY(xdotool({QStringLiteral("Num_Lock")}));
        QTRY_COMPARE(num->value(), numAntes);
        QCOMPARE(w.practica.Numerico, numAntes ? 1 : 0);
    }

    // A typed key's own event carries both locks: the window counts with them without
    // asking the X server, a round trip each that was most of a key's cost.
    void locksDelEvento_data()
    {
        QTest::addColumn<bool>("mayus");
        QTest::addColumn<bool>("num");
        QTest::newRow("both off") << false << false;
        QTest::newRow("caps on") << true << false;
        QTest::newRow("num on") << false << true;
        QTest::newRow("both on") << true << true;
    }
    void locksDelEvento()
    {
        QFETCH(bool, mayus);
        QFETCH(bool, num);
        auto contados = std::make_shared<BloqueosContados>();
        TFormContaPul::Entorno e;
        e.bloqueos = contados;
        TFormContaPul w(e);
        w.practica.locale = QLocale(QLocale::Spanish, QLocale::Spain);
        w.show();
        w.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        auto *caja = w.ui->REntrada_Texto;
        caja->setFocus();
        QTRY_VERIFY(caja->hasFocus());
        const auto pon = [](const char *tecla, bool encendido, plataforma::Bloqueo ahora) {
            if ((ahora == plataforma::Bloqueo::Encendido) != encendido)
                QVERIFY(xdotool({QString::fromLatin1(tecla)}));
        };
        const auto real = plataforma::bloqueosDelSistema();
        pon("Caps_Lock", mayus, real->mayusculas());
        pon("Num_Lock", num, real->numerico());
        QTRY_COMPARE(w.ui->LedMay->value(), mayus);
        QTRY_COMPARE(w.ui->LedNum->value(), num);
        w.practica.Mayusculas = w.practica.Numerico = -1; // the next key must set both

        const int preguntas = contados->preguntas;
        QVERIFY(xdotool({QStringLiteral("--delay"), QStringLiteral("20"), QStringLiteral("ab")}, "type"));
        QTRY_COMPARE(caja->toPlainText().size(), 2);
        QCOMPARE(caja->toPlainText(), mayus ? QStringLiteral("AB") : QStringLiteral("ab"));
        QCOMPARE(contados->preguntas, preguntas);
        QCOMPARE(w.practica.Mayusculas, mayus ? 1 : 0);
        QCOMPARE(w.practica.Numerico, num ? 1 : 0);
        QCOMPARE(w.ui->LedMay->value(), mayus);
        QCOMPARE(w.ui->LedNum->value(), num);
        QCOMPARE(w.practica.TotalPulsaciones, 2);

        // leave the keyboard as the next test expects it
        pon("Caps_Lock", false, real->mayusculas());
        pon("Num_Lock", false, real->numerico());
    }
};

int main(int argc, char *argv[])
{
    std::optional<XvfbPropio> x; // outlives the application, which talks to it
    if (QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty()) {
        g_sinX = "xdotool is not installed";
    } else {
        x.emplace();
        if (x->pantalla.isEmpty())
            g_sinX = x->motivo ? x->motivo : "Xvfb did not start";
    }
    if (!g_sinX) {
        qputenv("DISPLAY", x->pantalla);
        qputenv("QT_QPA_PLATFORM", "xcb;offscreen");
    }
    QApplication app(argc, argv);
    TstBloqueosXvfb t;
    return QTest::qExec(&t, argc, argv);
}

#include "tst_bloqueos_xvfb.moc"
