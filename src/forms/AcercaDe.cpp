/*
 * The about dialog: it lays itself out and points its link at the maker's page. A click hands that
 * address to the opener it was given, or to the desktop's when none was. Each time the program
 * shows it, the focus goes to its exit button.
 */
#include "forms/AcercaDe.h"

#include "ui_AcercaDe.h"

#include "accesibilidad/Interfaces.h"
#include "aspecto/Estilo.h"
#include "forms/Ajustes.h"
#include "platform/AbreUrl.h"

#include <QShowEvent>

TFormAcercaDe::TFormAcercaDe(QWidget *parent, plataforma::AbridorUrl *abridor)
    : QDialog(parent), ui(new Ui::TFormAcercaDe),
      m_abridor(abridor ? abridor : &plataforma::abridorEscritorio())
{
    accesible::instala(); // before the first of our controls is built
    ui->setupUi(this);
    estilo::aplicaTamanosPixel(this);
    estilo::preparaVentana(this, 322, 190, false);
    ui->BSalir->setAutoDefault(true);
    // Set after setupUi, since it writes the link's tooltip.
    setDireccion(QString::fromLatin1(ajustes::kWebFabricante));
    connect(ui->Internet, &THilightLabel::OnClick, this, &TFormAcercaDe::InternetClick);
    connect(ui->BSalir, &QPushButton::clicked, this, &TFormAcercaDe::BSalirClick);
    estilo::centraEnPantalla(this);
}

TFormAcercaDe::~TFormAcercaDe()
{
    delete ui;
}

void TFormAcercaDe::setDireccion(const QString &direccion)
{
    m_direccion = direccion;
    ui->Internet->setToolTip(QLatin1Char(' ') + direccion + QLatin1Char(' '));
}

void TFormAcercaDe::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    // Spontaneous shows come from the window system, such as a restore from minimized; only the
    // program's own show moves the focus back.
    if (!e->spontaneous())
        FormActivate();
}

void TFormAcercaDe::FormActivate()
{
    ui->BSalir->setFocus();
}

void TFormAcercaDe::InternetClick()
{
    // whether a browser opened is not ours to report: the window simply stays
    plataforma::abrePaginaWeb(m_direccion, *m_abridor);
}

void TFormAcercaDe::BSalirClick()
{
    close();
}
