#include "forms/Inicio.h"

#include "ui_Inicio.h"

#include "accesibilidad/Interfaces.h"
#include "aspecto/Estilo.h"
#include "practica/Textos.h"

#include <QCoreApplication>
#include <QShowEvent>
#include <QTimer>
#include <QWindow>

TFormInicio::TFormInicio(std::function<QDateTime()> ahora, const QLocale &locale, QWidget *parent)
    : QDialog(parent), ui(new Ui::TFormInicio), m_ahora(std::move(ahora)), m_locale(locale)
{
    if (!m_ahora)
        m_ahora = [] { return QDateTime::currentDateTime(); };
    accesible::instala(); // before the first of our controls is built
    ui->setupUi(this);
    estilo::aplicaTamanosPixel(this);
    estilo::preparaVentana(this, 335, 266, false);
    // the status bar only shows
    ui->StatusBar1->setAttribute(Qt::WA_TransparentForMouseEvents);
    // Enter and Space press the button that has the focus
    ui->BAceptar->setAutoDefault(true);
    ui->BSalir->setAutoDefault(true);

    connect(ui->BAceptar, &QPushButton::clicked, this, &TFormInicio::BAceptarClick);
    connect(ui->BSalir, &QPushButton::clicked, this, &TFormInicio::BCancelarClick);

    // The clock is shown 10 ms after the window exists, then again just as each second
    // begins: one wake a second, aimed at the whole second and re-aimed on every tick, so
    // the new second shows as soon as it starts and a slow tick never drifts.
    Timer02 = new QTimer(this);
    Timer02->setObjectName(QStringLiteral("Timer02"));
    Timer02->setSingleShot(true);
    Timer02->setTimerType(Qt::PreciseTimer);
    Timer02->setInterval(10);
    connect(Timer02, &QTimer::timeout, this, &TFormInicio::Timer02Timer);
    Timer02->start();

    estilo::centraEnPantalla(this);
}

TFormInicio::~TFormInicio()
{
    delete ui;
}

void TFormInicio::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    if (!e->spontaneous())
        FormActivate();
}

void TFormInicio::muestraAntes()
{
    setWindowModality(Qt::ApplicationModal);
    show();
    // Back once the window system has shown it, which paints it, so that what is built
    // next does not hold its first picture back; 200 ms at the most. Keys and clicks wait
    // for exec(), which takes the answer.
    QTimer limite;
    limite.setSingleShot(true);
    limite.start(200);
    while (windowHandle() && !windowHandle()->isExposed() && limite.isActive())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents | QEventLoop::ExcludeUserInputEvents);
}

void TFormInicio::FormActivate()
{
    ui->BAceptar->setFocus();
}

void TFormInicio::Timer02Timer()
{
    const QDateTime ahora = m_ahora();
    const QLocale &locale = m_locale;
    const QString fecha = practica::fechaLarga(ahora.date(), locale);
    const QString hora = practica::horaLarga(ahora.time(), locale);
    // repaint only what changed: the date, once a day
    if (ui->StatusBar1Panel0->text() != fecha)
        ui->StatusBar1Panel0->setText(fecha);
    if (ui->StatusBar1Panel1->text() != hora)
        ui->StatusBar1Panel1->setText(hora);
    // A tick that comes a hair early still reads the old second: the next one is 1 ms on.
    Timer02->start(1000 - ahora.time().msec());
}

void TFormInicio::responde(const QString &respuesta)
{
    m_respuesta = respuesta;
}

void TFormInicio::BAceptarClick()
{
    responde(QStringLiteral("S"));
    accept();
}

void TFormInicio::BCancelarClick()
{
    responde(QStringLiteral("N"));
    reject();
}

void TFormInicio::FormClose()
{
    // closed without an answer (close box, Alt+F4, Escape): that is a no
    if (m_respuesta == QLatin1String(" "))
        responde(QStringLiteral("N"));
}

void TFormInicio::done(int resultado)
{
    // every way of closing a dialog ends here, the close box included
    FormClose();
    QDialog::done(resultado);
}
