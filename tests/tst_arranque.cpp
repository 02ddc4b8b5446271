// Start-up as the user meets it: the real program in its own process, on Qt's VNC platform
// (headless like offscreen, but it takes keys and clicks from outside), driven through a
// small RFB client: the start screen comes first and alone; Enter accepts and the main
// window follows, and its exit button ends with 0; Escape or "Cancela" end with 1.
#include <QCoreApplication>
#include <QDataStream>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QTcpServer>
#include <QTcpSocket>
#include <QtEndian>
#include <QtTest>

#include <cstring>
#include <functional>

namespace {

const QSize kPantalla(1024, 768);
const QRgb kFondo = qRgb(0xE6, 0xDE, 0xB7); // every window's background
constexpr int kEspera = 15000;              // ms; a slow machine still starts within it

// Just enough of RFB 3.3 for a test: no authentication, 32-bit true colour, raw pixels.
class ClienteVnc {
public:
    bool conecta(quint16 puerto)
    {
        QElapsedTimer t;
        t.start();
        do {
            m_s.connectToHost(QStringLiteral("127.0.0.1"), puerto);
            if (m_s.waitForConnected(200))
                break;
            m_s.abort();
            QTest::qWait(50);
        } while (t.elapsed() < kEspera);
        if (m_s.state() != QAbstractSocket::ConnectedState)
            return false;
        if (!lee(12).startsWith("RFB 003."))
            return false;
        m_s.write("RFB 003.003\n");
        if (u32(lee(4)) != 1) // security: none
            return false;
        m_s.write(QByteArray(1, '\1')); // shared
        const QByteArray init = lee(24);
        if (init.size() != 24)
            return false;
        lee(int(u32(init.mid(20, 4)))); // the desktop's name
        QByteArray formato;
        QDataStream f(&formato, QIODevice::WriteOnly);
        f << quint8(0) << quint8(0) << quint16(0)                       // SetPixelFormat
          << quint8(32) << quint8(24) << quint8(0) << quint8(1)          // bpp, depth, LE, true colour
          << quint16(255) << quint16(255) << quint16(255)                // maxima
          << quint8(16) << quint8(8) << quint8(0) << quint8(0) << quint16(0) // shifts, padding
          << quint8(2) << quint8(0) << quint16(1) << qint32(0);          // SetEncodings: raw
        m_s.write(formato);
        return m_s.waitForBytesWritten(kEspera);
    }

    void tecla(quint32 keysym)
    {
        for (quint8 abajo : {1, 0}) {
            QByteArray m;
            QDataStream(&m, QIODevice::WriteOnly) << quint8(4) << abajo << quint16(0) << keysym;
            m_s.write(m);
        }
        m_s.flush();
    }

    void clic(QPoint p)
    {
        for (quint8 botones : {0, 1, 0}) {
            QByteArray m;
            QDataStream(&m, QIODevice::WriteOnly) << quint8(5) << botones << quint16(p.x()) << quint16(p.y());
            m_s.write(m);
        }
        m_s.flush();
    }

    // The whole screen as it is now.
    QImage pantalla()
    {
        QByteArray m;
        QDataStream(&m, QIODevice::WriteOnly) << quint8(3) << quint8(0) << quint16(0) << quint16(0)
                                              << quint16(kPantalla.width()) << quint16(kPantalla.height());
        m_s.write(m);
        QImage img(kPantalla, QImage::Format_RGB32);
        img.fill(Qt::black);
        const QByteArray cabecera = lee(4);
        if (cabecera.size() != 4 || cabecera.at(0) != 0)
            return {};
        for (int n = u16(cabecera.mid(2)); n > 0; --n) {
            const QByteArray r = lee(12);
            const int x = u16(r.mid(0)), y = u16(r.mid(2)), w = u16(r.mid(4)), h = u16(r.mid(6));
            // little-endian BGRX is QImage's RGB32 in memory
            const QByteArray px = lee(w * h * 4);
            if (px.size() != w * h * 4 || u32(r.mid(8)) != 0)
                return {};
            for (int fila = 0; fila < h; ++fila)
                memcpy(img.scanLine(y + fila) + x * 4, px.constData() + fila * w * 4, size_t(w) * 4);
        }
        return img;
    }

private:
    QByteArray lee(int n)
    {
        QByteArray b;
        while (b.size() < n) {
            if (m_s.bytesAvailable() == 0 && !m_s.waitForReadyRead(kEspera))
                break;
            b += m_s.read(n - b.size());
        }
        return b;
    }
    static quint32 u32(const QByteArray &b) { return qFromBigEndian<quint32>(b.constData()); }
    static quint16 u16(const QByteArray &b) { return qFromBigEndian<quint16>(b.constData()); }

    QTcpSocket m_s;
};

// Where the program's windows are: the box of the background colour on the black desktop.
QRect ventanas(const QImage &img)
{
    QRect caja;
    for (int y = 0; y < img.height(); ++y) {
        const auto *fila = reinterpret_cast<const QRgb *>(img.constScanLine(y));
        for (int x = 0; x < img.width(); ++x)
            if ((fila[x] & 0xFFFFFF) == (kFondo & 0xFFFFFF))
                caja |= QRect(x, y, 1, 1);
    }
    return caja;
}

// The window: its background-coloured area and, above it, the rows of a menu bar, which a
// style may paint in another colour (text aside, a row of it is painted across).
QRect ventanaEntera(const QImage &img)
{
    QRect caja = ventanas(img);
    const auto pintada = [&](int y) {
        const auto *fila = reinterpret_cast<const QRgb *>(img.constScanLine(y));
        int n = 0;
        for (int x = caja.left(); x <= caja.right(); ++x)
            n += (fila[x] & 0xFFFFFF) != 0;
        return 2 * n > caja.width();
    };
    while (!caja.isEmpty() && caja.top() > 0 && pintada(caja.top() - 1))
        caja.setTop(caja.top() - 1);
    return caja;
}

// A window of this size in the centre of the screen, give or take the rounding of a pixel;
// `menu` allows for a menu bar of up to that height above the given client area.
bool centrada(const QRect &caja, QSize s, int menu = 0)
{
    const QPoint desvio = caja.center() - QRect(QPoint(0, 0), kPantalla).center();
    return caja.width() == s.width() && caja.height() >= s.height() && caja.height() <= s.height() + menu
           && qAbs(desvio.x()) <= 1 && qAbs(desvio.y()) <= 1;
}

quint16 puertoLibre()
{
    QTcpServer s;
    s.listen(QHostAddress::Any, 0);
    return s.serverPort();
}

} // namespace

class TstArranque : public QObject {
    Q_OBJECT

private slots:
    void arranque_data();
    void arranque();
};

void TstArranque::arranque_data()
{
    // what the user does on the start screen, found at `inicio`
    QTest::addColumn<std::function<void(ClienteVnc &, QRect)>>("respuesta");
    QTest::addColumn<int>("codigo");

    QTest::newRow("Enter nada más abrirse") << std::function<void(ClienteVnc &, QRect)>([](ClienteVnc &c, QRect) {
        c.tecla(0xff0d); // Return
    }) << 0;
    QTest::newRow("Escape") << std::function<void(ClienteVnc &, QRect)>([](ClienteVnc &c, QRect) {
        c.tecla(0xff1b);
    }) << 1;
    QTest::newRow("Cancela") << std::function<void(ClienteVnc &, QRect)>([](ClienteVnc &c, QRect inicio) {
        c.clic(inicio.topLeft() + QPoint(20 + 165 + 60, 187 + 9 + 12)); // the middle of the button
    }) << 1;
}

void TstArranque::arranque()
{
    QFETCH(std::function<void(ClienteVnc &, QRect)>, respuesta);
    QFETCH(int, codigo);

    const QString programa = QCoreApplication::applicationDirPath() + QStringLiteral("/../src/zentipo");
    QVERIFY2(QFileInfo(programa).isExecutable(), qPrintable(programa));
    const quint16 puerto = puertoLibre();
    QVERIFY(puerto != 0);

    QProcess zentipo;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("vnc:size=%1x%2:port=%3")
                                                     .arg(kPantalla.width()).arg(kPantalla.height()).arg(puerto));
    zentipo.setProcessEnvironment(env);
    zentipo.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    zentipo.start(programa, {});
    QVERIFY(zentipo.waitForStarted());
    auto mata = qScopeGuard([&] {
        if (zentipo.state() != QProcess::NotRunning) {
            zentipo.kill();
            zentipo.waitForFinished();
        }
    });

    ClienteVnc vnc;
    QVERIFY(vnc.conecta(puerto));
    // the start screen, centred and alone: the main window is not on screen yet
    QRect inicio;
    QTRY_VERIFY_WITH_TIMEOUT(centrada(inicio = ventanas(vnc.pantalla()), {335, 266}), kEspera);

    respuesta(vnc, inicio);
    if (codigo == 0) {
        QRect principal;
        QImage img;
        QTRY_VERIFY_WITH_TIMEOUT(centrada(principal = ventanaEntera(img = vnc.pantalla()), {810, 553}, 40), kEspera);
        // the whole client area, to the window's last row
        const int fondo = ventanas(img).height();
        QVERIFY2(fondo >= 553, qPrintable(QString::number(fondo)));
        // the client area lies below the menu bar
        const QPoint area = principal.bottomLeft() - QPoint(0, 553 - 1);
        vnc.clic(area + QPoint(13 + 653 + 60, 477 + 9 + 12)); // "Salir de Zentipo"
    } else {
        // to its last frame the screen shows nothing but what is left of the start screen
        while (!zentipo.waitForFinished(20)) {
            const QImage img = vnc.pantalla();
            if (img.isNull())
                break;
            const QRect caja = ventanas(img);
            QVERIFY2(caja.isEmpty() || inicio.contains(caja), "the main window was shown");
        }
    }
    QVERIFY(zentipo.state() == QProcess::NotRunning || zentipo.waitForFinished(kEspera));
    QCOMPARE(zentipo.exitStatus(), QProcess::NormalExit);
    QCOMPARE(zentipo.exitCode(), codigo);
}

QTEST_MAIN(TstArranque)
#include "tst_arranque.moc"
