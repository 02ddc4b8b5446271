#include "Principal.h"

#include "ui_Principal.h"

#include "AcercaDe.h"
#include "AlturaFija.h"
#include "CambiosTexto.h"
#include "Estilo.h"
#include "FinTiempo.h"
#include "Inicio.h"
#include "Resultado.h"
#include "TeclasBloqueo.h"
#include "Tiempo.h"
#include "practica/Textos.h"

#include <QAccessible>
#include <QColorDialog>
#include <QElapsedTimer>
#include <QFontDialog>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QTextCharFormat>
#include <QTimer>

TFormContaPul *FormContaPul = nullptr;

namespace {

// A display's value is its accessible name: tell a screen reader when it changes, which
// the label does not do by itself.
void ponTexto(QLabel *etiqueta, const QString &texto)
{
    if (etiqueta->text() == texto)
        return;
    etiqueta->setText(texto);
    if (QAccessible::isActive()) {
        QAccessibleEvent cambio(etiqueta, QAccessible::NameChanged);
        QAccessible::updateAccessibility(&cambio);
    }
}

TFormContaPul::Entorno entornoReal()
{
    TFormContaPul::Entorno e;
    e.ahora = [] { return QDateTime::currentDateTime(); };
    QElapsedTimer reloj;
    reloj.start();
    e.cronometro = [reloj] { return practica::Instante(reloj.elapsed()); };
    e.eligeFuente = [](const QFont &inicial, QWidget *padre) -> std::optional<QFont> {
        bool ok = false;
        const QFont f = QFontDialog::getFont(&ok, inicial, padre);
        return ok ? std::optional<QFont>(f) : std::nullopt;
    };
    e.eligeColor = [](const QColor &inicial, QWidget *padre) -> std::optional<QColor> {
        const QColor c = QColorDialog::getColor(inicial, padre);
        return c.isValid() ? std::optional<QColor>(c) : std::nullopt;
    };
    e.bloqueos = plataforma::bloqueosDelSistema();
    e.muestraInicio = [](QDialog &inicio) { inicio.exec(); };
    e.muestraAviso = [](QDialog &aviso) { aviso.exec(); };
    return e;
}

} // namespace

TFormContaPul::TFormContaPul(QWidget *parent) : TFormContaPul(entornoReal(), parent) {}

TFormContaPul::TFormContaPul(Entorno entorno, QWidget *parent)
    : QWidget(parent), ui(new Ui::TFormContaPul), m_entorno(std::move(entorno))
{
    FormContaPul = this;
    const Entorno real = entornoReal();
    if (!m_entorno.ahora)
        m_entorno.ahora = real.ahora;
    if (!m_entorno.cronometro)
        m_entorno.cronometro = real.cronometro;
    if (!m_entorno.eligeFuente)
        m_entorno.eligeFuente = real.eligeFuente;
    if (!m_entorno.eligeColor)
        m_entorno.eligeColor = real.eligeColor;
    if (!m_entorno.bloqueos)
        m_entorno.bloqueos = real.bloqueos;
    if (!m_entorno.muestraInicio)
        m_entorno.muestraInicio = real.muestraInicio;
    if (!m_entorno.muestraAviso)
        m_entorno.muestraAviso = real.muestraAviso;

    ui->setupUi(this);
    estilo::aplicaTamanosPixel(this);
    estilo::preparaVentana(this, 810, 553, true);
    preparaDisplays();

    // The one-second timer runs from the moment the window exists, before the start
    // screen has been answered; the practice is stopped then, so it only dates the bar.
    Timer02 = new QTimer(this);
    Timer02->setObjectName(QStringLiteral("Timer02"));
    Timer02->setInterval(1000);
    connect(Timer02, &QTimer::timeout, this, &TFormContaPul::Timer02Timer);
    Timer02->start();

    connect(ui->BReloj, &QPushButton::clicked, this, &TFormContaPul::BRelojClick);
    connect(ui->BBorraTodo, &QPushButton::clicked, this, &TFormContaPul::BBorraTodoClick);
    connect(ui->BFuente, &QPushButton::clicked, this, &TFormContaPul::BFuenteClick);
    connect(ui->BColor, &QPushButton::clicked, this, &TFormContaPul::BColorClick);
    connect(ui->BTiempo, &QPushButton::clicked, this, &TFormContaPul::BTiempoClick);
    connect(ui->BAcerca, &QPushButton::clicked, this, &TFormContaPul::BAcercaClick);
    connect(ui->BResumen, &QPushButton::clicked, this, &TFormContaPul::BResumenClick);
    connect(ui->BSalir, &QPushButton::clicked, this, &TFormContaPul::BSalirClick);
    // The character count follows the box's edits one by one: a key press costs the same
    // whatever the box already holds. The document reports each edit before the box's
    // textChanged, so the count is ready for REntrada_TextoChange.
    connect(ui->REntrada_Texto->document(), &QTextDocument::contentsChange, this,
            [this](int posicion, int quitados, int anadidos) {
                const cambios::Edicion e = cambios::edicionCruda(
                    *ui->REntrada_Texto->document(), practica.largoTexto(), posicion, quitados, anadidos);
                if (e.entero)
                    practica.textoCambiado(e.anadidos);
                else
                    practica.textoEditado(e.posicion, e.quitados, e.anadidos);
            });
    connect(ui->REntrada_Texto, &QTextEdit::textChanged, this, &TFormContaPul::REntrada_TextoChange);
    ui->REntrada_Texto->installEventFilter(this);
    ui->CHistorico->viewport()->installEventFilter(this);
}

TFormContaPul::~TFormContaPul()
{
    if (FormContaPul == this)
        FormContaPul = nullptr;
    delete ui;
}

void TFormContaPul::preparaDisplays()
{
    QPalette caja = ui->REntrada_Texto->palette();
    caja.setColor(QPalette::Base, estilo::kCaja);
    caja.setColor(QPalette::Text, palette().color(QPalette::WindowText));
    ui->REntrada_Texto->setPalette(caja);
    ui->CHistorico->setPalette(caja);
    ui->CHistorico->setItemDelegate(new AlturaFija(ui->CHistorico));
    // the status bar shows; it takes no mouse input
    ui->StatusBar1->setAttribute(Qt::WA_TransparentForMouseEvents);

    using V = practica::Vista;
    m_textos = {
        {&V::LPHor, ui->LPHor},
        {&V::LPMin, ui->LPMin},
        {&V::LPseg, ui->LPseg},
        {&V::PResta, ui->PResta},
        {&V::PPulsaciones, ui->PPulsaciones},
        {&V::PTotalLetras, ui->PTotalLetras},
        {&V::PPorMinuto, ui->PPorMinuto},
        {&V::PPeor, ui->PPeor},
        {&V::PPeorMinuto, ui->PPeorMinuto},
        {&V::PMejor, ui->PMejor},
        {&V::PMejorMinuto, ui->PMejorMinuto},
        {&V::PMedia, ui->PMedia},
        {&V::PTiempo, ui->PTiempo},
        {&V::PRestaMinutos, ui->PRestaMinutos},
        {&V::PRestaSegundos, ui->PRestaSegundos},
        {&V::PRestaMinutos2, ui->PRestaMinutos2},
        {&V::PRestaSegundos2, ui->PRestaSegundos2},
    };
    m_visibles = {
        {&V::PNombre, ui->PNombre},
        {&V::BTiempo, ui->BTiempo},
        {&V::BReloj, ui->BReloj},
        {&V::PPausa, ui->PPausa},
        {&V::BBorraTodo, ui->BBorraTodo},
        {&V::BResumen, ui->BResumen},
    };
}

bool TFormContaPul::FormCreate()
{
    practica.Arranque = QStringLiteral(" ");
    // no parent: this window is not shown yet, the start screen stands on its own
    auto *inicio = new TFormInicio(m_entorno.ahora);
    m_entorno.muestraInicio(*inicio);
    delete inicio;
    if (practica.Arranque == QLatin1String("N"))
        return false;
    setFixedSize(810, 553);
    practica.valoresIniciales();
    ui->PPausa->move(137, 4);
    ui->BTiempo->move(264, ui->BTiempo->y());
    ui->BBorraTodo->move(10, ui->BBorraTodo->y());
    ui->CHistorico->clear();
    muestra();
    estilo::centraEnPantalla(this);
    return true;
}

void TFormContaPul::muestra()
{
    const practica::Vista &v = practica.vista;
    for (const auto &[campo, etiqueta] : m_textos) {
        ponTexto(etiqueta, v.*campo);
    }
    for (const auto &[campo, control] : m_visibles) {
        if (control->isHidden() == v.*campo)
            control->setVisible(v.*campo);
    }
    // The history only grows, or is emptied by a reset: add what is new, and start over
    // only when the list no longer matches its start.
    QListWidget *lista = ui->CHistorico;
    const auto &lineas = v.CHistorico;
    int n = lista->count();
    if (n > lineas.size() || (n > 0 && lista->item(n - 1)->text() != lineas.at(n - 1))) {
        lista->clear();
        n = 0;
    }
    for (qsizetype i = n; i < lineas.size(); ++i)
        lista->addItem(lineas.at(i));
}

bool TFormContaPul::eventFilter(QObject *objeto, QEvent *evento)
{
    if (objeto == ui->REntrada_Texto) {
        if (evento->type() == QEvent::KeyPress) {
            REntrada_TextoKeyDown();
            auto *tecla = static_cast<QKeyEvent *>(evento);
            const QString texto = tecla->text();
            const Qt::KeyboardModifiers mods = tecla->modifiers();
            // Alt with a key is a mnemonic, never text: with the pause button hidden,
            // Alt+P neither types nor counts. (AltGr arrives as Ctrl+Alt where it has one.)
            if ((mods & Qt::AltModifier) && !(mods & Qt::ControlModifier))
                return !texto.isEmpty();
            // Delete deletes; it types no character and costs no keystroke.
            if (tecla->key() == Qt::Key_Delete)
                return false;
            cuentaPulsaciones(texto);
            return false;
        }
        if (evento->type() == QEvent::KeyRelease) {
            // X11 unlocks on the release: the press that turned a lock off still read it on
            const int tecla = static_cast<QKeyEvent *>(evento)->key();
            if (tecla == Qt::Key_CapsLock || tecla == Qt::Key_NumLock)
                leeBloqueos();
        }
        if (evento->type() == QEvent::InputMethod) {
            // dead keys, compose and input methods hand over whole characters here
            const auto *im = static_cast<QInputMethodEvent *>(evento);
            cuentaPulsaciones(im->commitString());
            return false;
        }
    } else if (objeto == ui->CHistorico->viewport()) {
        if (evento->type() == QEvent::MouseButtonRelease || evento->type() == QEvent::MouseButtonDblClick)
            CHistoricoClick();
    }
    return QWidget::eventFilter(objeto, evento);
}

// Runs for every key pressed in the typing box, before its character is counted, so the
// count always sees the present Caps Lock.
void TFormContaPul::REntrada_TextoKeyDown()
{
    leeBloqueos();
}

void TFormContaPul::FormActivate()
{
    leeBloqueos();
}

void TFormContaPul::changeEvent(QEvent *evento)
{
    QWidget::changeEvent(evento);
    if (evento->type() == QEvent::ActivationChange && isActiveWindow())
        FormActivate();
}

// An unknown state (no way to ask on this platform) leaves field and lamp as they were.
void TFormContaPul::leeBloqueos()
{
    using plataforma::Bloqueo;
    const auto aplica = [](Bloqueo estado, qint32 &campo, ThhALed *led) {
        if (estado == Bloqueo::Desconocido)
            return;
        campo = estado == Bloqueo::Encendido ? 1 : 0;
        led->setValue(campo == 1);
    };
    aplica(m_entorno.bloqueos->mayusculas(), practica.Mayusculas, ui->LedMay);
    aplica(m_entorno.bloqueos->numerico(), practica.Numerico, ui->LedNum);
}

void TFormContaPul::cuentaPulsaciones(const QString &texto)
{
    if (texto.isEmpty())
        return;
    // a long input-method commit is counted whole and shown once
    for (char32_t c : texto.toUcs4())
        practica.pulsacionUnicode(c);
    muestra();
}

void TFormContaPul::REntrada_TextoKeyPress(char32_t caracter)
{
    practica.pulsacionUnicode(caracter);
    muestra();
}

void TFormContaPul::REntrada_TextoChange()
{
    ponTexto(ui->PTotalLetras, practica.vista.PTotalLetras);
}

void TFormContaPul::BRelojClick()
{
    // A click that waited behind a busy window still counts the seconds that ran until now;
    // should the practice time have run out among them, the notice comes first.
    if (!practica.pausa(m_entorno.cronometro(), [this] { finDeTiempo(); }))
        return;
    muestra();
    ui->REntrada_Texto->setFocus();
}

void TFormContaPul::CHistoricoClick()
{
    BRelojClick();
}

void TFormContaPul::BBorraTodoClick()
{
    // emptying the box is a change like any other; the typing format stays as chosen
    const QTextCharFormat formato = ui->REntrada_Texto->currentCharFormat();
    ui->REntrada_Texto->clear();
    ui->REntrada_Texto->setCurrentCharFormat(formato);
    practica.borraTodo();
    muestra();
    ui->REntrada_Texto->setFocus();
}

void TFormContaPul::BFuenteClick()
{
    BRelojClick();
    // the dialog starts from the box's own font, never from the format at the caret
    if (const auto fuente = m_entorno.eligeFuente(ui->REntrada_Texto->font(), this)) {
        QTextCharFormat formato;
        formato.setFont(*fuente);
        ui->REntrada_Texto->mergeCurrentCharFormat(formato);
    }
    ui->REntrada_Texto->setFocus();
}

void TFormContaPul::BColorClick()
{
    BRelojClick();
    QPalette pal = ui->REntrada_Texto->palette();
    if (const auto color = m_entorno.eligeColor(pal.color(QPalette::Base), this)) {
        pal.setColor(QPalette::Base, *color);
        ui->REntrada_Texto->setPalette(pal);
    }
    ui->REntrada_Texto->setFocus();
}

void TFormContaPul::BTiempoClick()
{
    BRelojClick();
    auto *dialogo = new TFormTiempo(practica, this);
    dialogo->exec();
    delete dialogo;
    practica.muestraRestaMinutos();
    ui->Led1->setValue(practica.IndiceSonido != 0);
    muestra();
    ui->REntrada_Texto->setFocus();
}

void TFormContaPul::BAcercaClick()
{
    BRelojClick();
    auto *acerca = new TFormAcercaDe(this);
    acerca->exec();
    delete acerca;
    ui->REntrada_Texto->setFocus();
}

void TFormContaPul::BResumenClick()
{
    BRelojClick();
    auto *resumen = new TFormResultado(this);
    resumen->exec();
    delete resumen;
    ui->REntrada_Texto->setFocus();
}

void TFormContaPul::BSalirClick()
{
    BRelojClick();
    close();
}

void TFormContaPul::Timer02Timer()
{
    const QDateTime ahora = m_entorno.ahora();
    ui->StatusBar1Panel2->setText(practica::fechaLarga(ahora.date(), practica.locale));
    ui->StatusBar1Panel3->setText(practica::horaLarga(ahora.time(), practica.locale));
    practica.tic(m_entorno.cronometro(), [this] { finDeTiempo(); });
    muestra();
}

void TFormContaPul::Carga_Historico()
{
    practica.cargaHistorico();
    muestra();
}

void TFormContaPul::finDeTiempo()
{
    // the practice has just been paused: show it so before the notice covers the window
    muestra();
    ui->REntrada_Texto->setFocus();
    // Modal from inside the tick (or the pause that counted the last second): the timer
    // keeps firing meanwhile, but with the practice paused those ticks only date the bar.
    auto *aviso = new TFormFinTiempo(this);
    m_entorno.muestraAviso(*aviso);
    delete aviso;
    // Typing goes on in the box without a click, even where no window manager hands the
    // activation back to the opener of a closed dialog.
    if (isVisible())
        activateWindow();
}
