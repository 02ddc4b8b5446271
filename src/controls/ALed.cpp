#include "controls/ALed.h"

#include "lector/Anuncios.h"

#include <QAccessible>

#include <QMouseEvent>
#include <QPainter>
#include <QTimer>

#include <array>
#include <vector>

namespace {

constexpr QRgb kBlanco = 0xFFFFFFFF;
constexpr QRgb kPlata = 0xFFC0C0C0;
constexpr QRgb kNegro = 0xFF000000;
constexpr QRgb kGris = 0xFF808080;
constexpr QRgb kVerde = 0xFF00FF00;

QRgb colorDeLetra(char c)
{
    switch (c) {
    case 'W': return kBlanco;
    case 'K': return kNegro;
    case 'D': return kGris;
    case 'G': return kVerde;
    default: return kPlata;
    }
}

// The two round lamps are drawn by hand, one letter a pixel:
// W white, S silver, K black, D grey, G the face.
constexpr const char *kRedondaPequena[] = {
    "SSSSSSSSSSSSSSSS",
    "SSSSSKKKKKKSSSSS",
    "SSSSKWWWWWSKSSSS",
    "SSSKWWKKKKSSKSSS",
    "SSKWWKGGGGKSSKSS",
    "SKWWKWGWGGGKSDKS",
    "SKWKGGWGGGGGKDKS",
    "SKWKGWGGGGGGKDKS",
    "SKWKGGGGGGGGKDKS",
    "SKWKGGGGGGGGKDKS",
    "SKSSKGGGGGGKDDKS",
    "SSKSSKGGGGKDDKSS",
    "SSSKSSKKKKDDKSSS",
    "SSSSKDDDDDDKSSSS",
    "SSSSSKKKKKKSSSSS",
    "SSSSSSSSSSSSSSSS",
};

constexpr const char *kRedondaGrande[] = {
    "SSSSSSSSSSSSSSSSSSSSSS",
    "SSSSSSSSKKKKKKSSSSSSSS",
    "SSSSSSKKWWWWWWKKSSSSSS",
    "SSSSKKWWKKKKKKSSKKSSSS",
    "SSSKWWKKGGGGGGKKSSKSSS",
    "SSSKWKGGGGGGGGGGKSKSSS",
    "SSKWKGGGWWGGGGGGGKSKSS",
    "SSKWKGGWWGGGGGGGGKSKSS",
    "SKWKGGWWGGGGGGGGGGKDKS",
    "SKWKGGWGGGGGGGGGGGKDKS",
    "SKWKGGGGGGGGGGGGGGKDKS",
    "SKWKGWWGGGGGGGGGGGKDKS",
    "SKWKGWWGGGGGGGGGGGKDKS",
    "SKWKGGGGGGGGGGGGGGKDKS",
    "SSKSKGGGGGGGGGGGGKDKSS",
    "SSKSKGGGGGGGGGGGGKDKSS",
    "SSSKSKGGGGGGGGGGKDKSSS",
    "SSSKSSKKGGGGGGKKDDKSSS",
    "SSSSKKSSKKKKKKDDKKSSSS",
    "SSSSSSKKDDDDDDKKSSSSSS",
    "SSSSSSSSKKKKKKSSSSSSSS",
    "SSSSSSSSSSSSSSSSSSSSSS",
};

template <std::size_t N>
QImage deLetras(const char *const (&filas)[N])
{
    const int alto = int(N);
    const int ancho = int(qstrlen(filas[0]));
    QImage img(ancho, alto, QImage::Format_RGB32);
    for (int y = 0; y < alto; ++y)
        for (int x = 0; x < ancho; ++x)
            img.setPixel(x, y, colorDeLetra(filas[y][x]));
    return img;
}

// The square and bar lamps are concentric one-pixel rings, counted from the edge: some
// silver, a black outline, a bevel lit from the top left, a black rim, then the face with
// a small white glint.
struct Anillos {
    int ancho, alto;
    int plata; // rings of silver before the outline
    std::vector<QPoint> brillo;
};

QImage deAnillos(const Anillos &a)
{
    QImage img(a.ancho, a.alto, QImage::Format_RGB32);
    for (int y = 0; y < a.alto; ++y) {
        for (int x = 0; x < a.ancho; ++x) {
            const int derecha = a.ancho - 1 - x;
            const int abajo = a.alto - 1 - y;
            const int anillo = std::min({x, y, derecha, abajo});
            QRgb c;
            if (anillo < a.plata)
                c = kPlata;
            else if (anillo == a.plata || anillo == a.plata + 2)
                c = kNegro;
            else if (anillo == a.plata + 1) // light from the top left
                c = (y == anillo || (x == anillo && abajo != anillo)) ? kPlata : kGris;
            else
                c = kVerde;
            img.setPixel(x, y, c);
        }
    }
    for (const QPoint &p : a.brillo)
        img.setPixel(p, kBlanco);
    return img;
}

// The framed picture: the outermost ring becomes a raised frame, white on the top and
// left, grey on the bottom and right.
QImage conMarco(QImage img)
{
    const int w = img.width(), h = img.height();
    for (int x = 0; x < w; ++x) {
        img.setPixel(x, 0, kBlanco);
        img.setPixel(x, h - 1, kGris);
    }
    for (int y = 1; y < h - 1; ++y) {
        img.setPixel(0, y, kBlanco);
        img.setPixel(w - 1, y, kGris);
    }
    return img;
}

QImage imagenSinMarco(QStringView nombre)
{
    if (nombre == u"NSM")
        return deLetras(kRedondaPequena);
    if (nombre == u"NLG")
        return deLetras(kRedondaGrande);
    if (nombre == u"NSQSM")
        return deAnillos({16, 16, 1, {{6, 5}, {7, 5}, {8, 5}, {5, 6}, {6, 6}, {5, 7}}});
    if (nombre == u"NSQLG")
        return deAnillos({22, 22, 2, {{8, 6}, {9, 6}, {7, 7}, {8, 7}, {6, 8}, {7, 8}, {6, 9}}});
    if (nombre == u"NVT")
        return deAnillos({16, 22, 2, {{7, 6}, {8, 6}, {6, 7}, {7, 7}, {6, 8}, {6, 9}}});
    if (nombre == u"NHZ")
        return deAnillos({22, 16, 2, {{7, 6}, {8, 6}, {9, 6}, {6, 7}, {7, 7}, {6, 8}}});
    return {};
}

// Repaints the area of exactly the colour found at `inicio` that is reachable through side
// neighbours; diagonal contact does not spread it, so silver pockets inside an outline
// keep their colour.
void rellenaSuperficie(QImage &img, QPoint inicio, QRgb buscado, QRgb nuevo)
{
    if (!img.valid(inicio) || img.pixel(inicio) != buscado || buscado == nuevo)
        return;
    std::vector<QPoint> pendientes{inicio};
    img.setPixel(inicio, nuevo);
    while (!pendientes.empty()) {
        const QPoint p = pendientes.back();
        pendientes.pop_back();
        for (const QPoint d : {QPoint(1, 0), QPoint(-1, 0), QPoint(0, 1), QPoint(0, -1)}) {
            const QPoint q = p + d;
            if (img.valid(q) && img.pixel(q) == buscado) {
                img.setPixel(q, nuevo);
                pendientes.push_back(q);
            }
        }
    }
}

} // namespace

QSize ThhALed::tamano(TLEDStyle s)
{
    switch (s) {
    case LEDLarge:
    case LEDSqLarge: return {22, 22};
    case LEDVertical: return {16, 22};
    case LEDHorizontal: return {22, 16};
    case LEDSmall:
    case LEDSqSmall: break;
    }
    return {16, 16};
}

QString ThhALed::nombreImagen(TLEDStyle s, bool conMarco)
{
    static constexpr std::array<const char *, 6> kNombres{"SM", "LG", "SQSM", "SQLG", "VT", "HZ"};
    const int i = int(s) < int(kNombres.size()) ? int(s) : 0;
    return QLatin1Char(conMarco ? 'B' : 'N') + QLatin1String(kNombres[i]);
}

QImage ThhALed::imagenRecurso(const QString &nombre)
{
    if (nombre.size() > 1 && nombre.front() == QLatin1Char('B')) {
        QImage sinMarco = imagenSinMarco(QLatin1Char('N') + nombre.mid(1));
        return sinMarco.isNull() ? sinMarco : conMarco(std::move(sinMarco));
    }
    return imagenSinMarco(nombre);
}

ThhALed::ThhALed(QWidget *parent)
    : QWidget(parent), m_borderColor(palette().color(QPalette::Button))
{
    // the picture covers the whole rectangle: a blink repaints this lamp and nothing below
    setAttribute(Qt::WA_OpaquePaintEvent);
    resize(16, 16);
    BuildBitmaps();
}

ThhALed::~ThhALed()
{
    StopBlink();
    FreeBitmaps();
}

void ThhALed::BuildBitmaps()
{
    FreeBitmaps();
    const QSize tam = tamano(m_ledStyle);
    resize(tam.width(), height());
    resize(tam.width(), tam.height());
    const QString nombre = nombreImagen(m_ledStyle, m_bordered);
    m_trueBitmap = imagenRecurso(nombre);
    m_falseBitmap = imagenRecurso(nombre);
    const QPoint centro(width() / 2, height() / 2);
    rellenaSuperficie(m_trueBitmap, centro, kVerde, m_trueColor.rgb());
    rellenaSuperficie(m_falseBitmap, centro, kVerde, m_falseColor.rgb());
    if (!m_bordered) {
        rellenaSuperficie(m_trueBitmap, QPoint(0, 0), kPlata, m_borderColor.rgb());
        rellenaSuperficie(m_falseBitmap, QPoint(0, 0), kPlata, m_borderColor.rgb());
    }
}

void ThhALed::FreeBitmaps()
{
    m_trueBitmap = QImage();
    m_falseBitmap = QImage();
}

// Qt draws only inside a paint event: "show at once" selects the picture and asks for
// this lamp's rectangle to be painted.
void ThhALed::ShowTrue()
{
    m_shownImage = 0;
    update();
}

void ThhALed::ShowFalse()
{
    m_shownImage = 1;
    update();
}

void ThhALed::StartBlink()
{
    if (m_blinkTimer)
        return;
    m_shownImage = 0;
    m_blinkTimer = new QTimer(this);
    connect(m_blinkTimer, &QTimer::timeout, this, &ThhALed::BlinkTick);
    ajustaPeriodo();
}

void ThhALed::StopBlink()
{
    delete m_blinkTimer;
    m_blinkTimer = nullptr;
}

// A period of 0 or less leaves the timer in place without ever firing; a Qt timer of
// 0 ms would instead fire on every pass of the event loop.
void ThhALed::ajustaPeriodo()
{
    if (m_interval > 0)
        m_blinkTimer->start(m_interval);
    else
        m_blinkTimer->stop();
}

void ThhALed::BlinkTick()
{
    m_shownImage = m_shownImage == 0 ? 1 : 0;
    update();
    emit OnTimer(this);
}

void ThhALed::setValue(bool v)
{
    if (v == m_value)
        return;
    m_value = v;
    // a screen reader hears the lamp go on or off, as a check box being checked
    accesible::envia([this](const auto &manda) {
        QAccessible::State cambio;
        cambio.checked = true;
        QAccessibleStateChangeEvent e(this, cambio);
        manda(e);
    });
    if (v) {
        ShowTrue();
        if (m_blink)
            StartBlink();
    } else {
        StopBlink();
        ShowFalse();
    }
}

void ThhALed::setBlink(bool b)
{
    if (b == m_blink)
        return;
    if (m_value)
        ShowTrue();
    else
        ShowFalse();
    m_blink = b;
    if (b && m_value)
        StartBlink();
    else
        StopBlink();
}

void ThhALed::cambiaColor(QColor ThhALed::*campo, const QColor &c)
{
    if (c == this->*campo)
        return;
    // through the steady picture and back, so blinking restarts from the lit picture
    const bool parpadeaba = m_blink;
    if (parpadeaba)
        setBlink(false);
    this->*campo = c;
    BuildBitmaps();
    setBlink(parpadeaba);
    update();
}

void ThhALed::setTrueColor(const QColor &c) { cambiaColor(&ThhALed::m_trueColor, c); }
void ThhALed::setFalseColor(const QColor &c) { cambiaColor(&ThhALed::m_falseColor, c); }
void ThhALed::setBorderColor(const QColor &c) { cambiaColor(&ThhALed::m_borderColor, c); }

// Shape and frame only change the pictures; a running blink goes on with the new ones.
void ThhALed::setBordered(bool b)
{
    if (b == m_bordered)
        return;
    m_bordered = b;
    BuildBitmaps();
    update();
}

void ThhALed::setLEDStyle(TLEDStyle s)
{
    if (s == m_ledStyle)
        return;
    m_ledStyle = s;
    BuildBitmaps();
    update();
}

void ThhALed::setInterval(int ms)
{
    m_interval = ms;
    if (m_blinkTimer)
        ajustaPeriodo();
}

void ThhALed::paintEvent(QPaintEvent *)
{
    const QImage &img = m_shownImage == 0 ? m_trueBitmap : m_falseBitmap;
    QPainter p(this);
    if (img.isNull())
        p.fillRect(rect(), m_borderColor);
    else
        p.drawImage(rect(), img);
}

void ThhALed::enterEvent(QEnterEvent *e)
{
    QWidget::enterEvent(e);
    emit OnMouseEnter(this);
}

void ThhALed::leaveEvent(QEvent *e)
{
    QWidget::leaveEvent(e);
    emit OnMouseLeave(this);
}

void ThhALed::mousePressEvent(QMouseEvent *e)
{
    m_pulsado = e->button() == Qt::LeftButton;
    QWidget::mousePressEvent(e);
}

void ThhALed::mouseReleaseEvent(QMouseEvent *e)
{
    const bool click = m_pulsado && e->button() == Qt::LeftButton && rect().contains(e->position().toPoint());
    m_pulsado = false;
    QWidget::mouseReleaseEvent(e);
    if (click)
        emit OnClick(this);
}
