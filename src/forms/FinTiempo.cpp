#include "forms/FinTiempo.h"

#include "ui_FinTiempo.h"

#include "accesibilidad/Interfaces.h"
#include "aspecto/Estilo.h"
#include "controls/BTOdeum.h"

#include <QApplication>
#include <QShowEvent>
#include <QTimer>

TFormFinTiempo::TFormFinTiempo(qint32 indiceSonido, std::optional<TFormResultado::Datos> resumen, QWidget *parent)
    : QDialog(parent), ui(new Ui::TFormFinTiempo), m_indiceSonido(indiceSonido), m_resumen(std::move(resumen))
{
    accesible::instala(); // before the first of our controls is built
    ui->setupUi(this);
    estilo::aplicaTamanosPixel(this);
    estilo::preparaVentana(this, 335, 249, true);
    QPalette titulo = ui->LOpcionAbierta->palette();
    titulo.setColor(QPalette::WindowText, Qt::black);
    ui->LOpcionAbierta->setPalette(titulo);

    TipoSonido = new TBTBeeper(this);
    TipoSonido->setObjectName(QStringLiteral("TipoSonido"));
    TipoSonido->setDefaultSound(sonido::psCall);

    // Enter leaves, unless the focus is on the summary's button
    ui->BAceptar->setDefault(true);
    ui->PDes->setAccessibleName(ui->LOpcionAbierta->text());
    connect(ui->BVerResumen, &QPushButton::clicked, this, &TFormFinTiempo::BVerResumenClick);
    connect(ui->BAceptar, &QPushButton::clicked, this, &TFormFinTiempo::BAceptarClick);
    estilo::centraEnPantalla(this);
}

TFormFinTiempo::~TFormFinTiempo()
{
    delete ui;
}

void TFormFinTiempo::showEvent(QShowEvent *evento)
{
    QDialog::showEvent(evento);
    // a restore from the task bar is not an opening: the tune sounds once per opening
    if (!evento->spontaneous())
        FormActivate();
}

bool TFormFinTiempo::eventFilter(QObject *objeto, QEvent *evento)
{
    const QEvent::Type tipo = evento->type();
    if (m_teclasDormidas && objeto->isWidgetType()
        && (tipo == QEvent::KeyPress || tipo == QEvent::KeyRelease || tipo == QEvent::ShortcutOverride)
        && static_cast<QWidget *>(objeto)->window() == this)
        return true;
    return QDialog::eventFilter(objeto, evento);
}

void TFormFinTiempo::despiertaTeclas()
{
    m_teclasDormidas = false;
    qApp->removeEventFilter(this);
}

void TFormFinTiempo::FormActivate()
{
    // keys go to whichever control has the focus: they are held back on their way there
    m_teclasDormidas = true;
    qApp->installEventFilter(this);
    QTimer::singleShot(kTeclasDormidasMs, this, &TFormFinTiempo::despiertaTeclas);

    // The tune holds the thread until it ends: it waits for the notice's first paint.
    // A show is not a paint: the window system may expose the window well after it.
    m_alarmaPendiente = true;
    update();
}

void TFormFinTiempo::paintEvent(QPaintEvent *evento)
{
    QDialog::paintEvent(evento);
    if (!m_alarmaPendiente)
        return;
    m_alarmaPendiente = false;
    // after the children have been painted and the window flushed
    QTimer::singleShot(0, this, &TFormFinTiempo::tocaAlarma);
}

void TFormFinTiempo::tocaAlarma()
{
    // closed before its turn came: nobody is there to hear it
    if (!isVisible())
        return;
    const qint32 indice = m_indiceSonido;
    if (const auto tono = sonido::sonidoDeAlarma(indice))
        TipoSonido->setDefaultSound(*tono);
    if (indice != 0)
        TipoSonido->Play();
}

void TFormFinTiempo::BVerResumenClick()
{
    auto *resumen = new TFormResultado(m_resumen, this);
    resumen->exec();
    delete resumen;
    // the keyboard comes back to the notice, window manager or not
    activateWindow();
}

void TFormFinTiempo::BAceptarClick()
{
    close();
}
