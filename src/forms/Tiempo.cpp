/*
 * Runs the practice time and alarm dialog. The time list's index is also the count of minutes, and
 * index 0 means no time. Each time the opener shows the dialog, FormActivate saves the practice's
 * time and alarm indexes and loads them into the two lists. A pick by the user writes its index
 * into the practice at once. Accepting turns the time index into the countdown, and leaving by any
 * route restores the saved indexes.
 */
#include "forms/Tiempo.h"

#include "ui_Tiempo.h"

#include "accesibilidad/Interfaces.h"
#include "aspecto/Estilo.h"
#include "aspecto/ListaDesplegable.h"
#include "controls/BTOdeum.h"
#include "practica/Melodias.h"
#include "practica/Practica.h"
#include "practica/Textos.h"

#include <QShowEvent>

namespace {

// Index n stands for n minutes, 60 entries in all, and BAceptarClick relies on this: index 0 is no
// time, index 1 is one minute, index 59 is fifty-nine minutes.
QStringList itemsTiempo()
{
    QStringList items{QStringLiteral("Sin Tiempo."), QStringLiteral("01  Minuto.")};
    for (int n = 2; n <= 59; ++n)
        items << practica::dosDigitos(n) + QStringLiteral("  Minutos.");
    return items;
}

} // namespace

TFormTiempo::TFormTiempo(practica::Practica &practica, QWidget *parent)
    : QDialog(parent), ui(new Ui::TFormTiempo), m_practica(practica)
{
    accesible::instala(); // before the first of our controls is built
    ui->setupUi(this);
    estilo::aplicaTamanosPixel(this);
    estilo::preparaVentana(this, 428, 293, true);
    setModal(true);

    estilo::preparaLista(ui->CTiempo, itemsTiempo());
    estilo::preparaLista(ui->CSonidos, sonido::itemsAlarma());
    // Enter accepts, wherever the focus is but on another button; each list is labelled
    // for a screen reader by the title of its column
    ui->BAceptar->setDefault(true);
    ui->Panel1->setBuddy(ui->CTiempo);
    ui->Panel2->setBuddy(ui->CSonidos);
    ui->PDes->setAccessibleName(ui->LPractica->text());

    TipoSonido = new TBTBeeper(this);
    TipoSonido->setObjectName(QStringLiteral("TipoSonido"));
    TipoSonido->setDefaultSound(sonido::psCall);

    // only a pick by the user changes the practice; setting an index from code does not
    connect(ui->CTiempo, &QComboBox::activated, this, &TFormTiempo::CTiempoChange);
    connect(ui->CSonidos, &QComboBox::activated, this, &TFormTiempo::CSonidosChange);
    connect(ui->BPrueba, &QPushButton::clicked, this, &TFormTiempo::BPruebaClick);
    connect(ui->BAceptar, &QPushButton::clicked, this, &TFormTiempo::BAceptarClick);
    connect(ui->BSalir, &QPushButton::clicked, this, &TFormTiempo::BSalirClick);

    estilo::centraEnPantalla(this);
}

TFormTiempo::~TFormTiempo()
{
    delete ui;
}

void TFormTiempo::showEvent(QShowEvent *evento)
{
    QDialog::showEvent(evento);
    // shown by the opener, not brought back from the task bar
    if (!evento->spontaneous())
        FormActivate();
}

void TFormTiempo::ajustaAlarma()
{
    // With no time the alarm list falls back to index 0 and locks. That index is set from code, so
    // the practice's IndiceSonido keeps its old value until BAceptarClick copies it from the list.
    if (ui->CTiempo->currentIndex() == 0) {
        ui->CSonidos->setCurrentIndex(0);
        ui->CSonidos->setEnabled(false);
        ui->BPrueba->setVisible(false);
    } else {
        ui->CSonidos->setEnabled(true);
        ui->BPrueba->setVisible(ui->CSonidos->currentIndex() != 0);
    }
}

void TFormTiempo::FormActivate()
{
    // The indexes are saved before the lists are set, so BSalirClick can restore exactly what the
    // practice held on opening.
    IndiceTiempoAnterior = m_practica.IndiceTiempo;
    IndiceSonidoAnterior = m_practica.IndiceSonido;
    ui->CTiempo->setCurrentIndex(m_practica.IndiceTiempo);
    ui->CSonidos->setCurrentIndex(m_practica.IndiceSonido);
    ajustaAlarma();
    ui->CTiempo->setFocus();
}

void TFormTiempo::CTiempoChange()
{
    m_practica.IndiceTiempo = ui->CTiempo->currentIndex();
    ajustaAlarma();
}

void TFormTiempo::CSonidosChange()
{
    m_practica.IndiceSonido = ui->CSonidos->currentIndex();
    ui->BPrueba->setVisible(m_practica.IndiceSonido != 0);
}

void TFormTiempo::BPruebaClick()
{
    const int indice = ui->CSonidos->currentIndex();
    // When the index has no tone, the beeper keeps the sound it had, which at first is psCall.
    if (const auto tono = sonido::sonidoDeAlarma(indice))
        TipoSonido->setDefaultSound(*tono);
    if (indice != 0)
        TipoSonido->Play();
}

void TFormTiempo::BAceptarClick()
{
    // IndiceTiempo was already written as the user picked it; here it becomes the countdown, e.g.
    // index 5 gives 5:00.
    m_practica.MinutosRestantes = ui->CTiempo->currentIndex();
    m_practica.SegundosRestantes = 0;
    m_practica.vista.PRestaSegundos = QStringLiteral("00");
    m_practica.vista.PTiempo = ui->CTiempo->currentText();
    m_practica.IndiceSonido = ui->CSonidos->currentIndex();
    accept();
}

void TFormTiempo::BSalirClick()
{
    m_practica.IndiceTiempo = IndiceTiempoAnterior;
    m_practica.IndiceSonido = IndiceSonidoAnterior;
    // Calls the base class directly, since this->reject() would come back here without end.
    QDialog::reject();
}

void TFormTiempo::reject()
{
    BSalirClick();
}
