#include "forms/Principal.h"

#include "ui_Principal.h"

#include "accesibilidad/Interfaces.h"
#include "aspecto/AlturaFija.h"
#include "aspecto/Estilo.h"
#include "aspecto/Panel.h"
#include "diario/Diario.h"
#include "forms/AcercaDe.h"
#include "forms/Asignados.h"
#include "forms/Clase.h"
#include "forms/Curso.h"
#include "forms/Examen.h"
#include "forms/FinTiempo.h"
#include "forms/Inicio.h"
#include "forms/Progreso.h"
#include "forms/Teclas.h"
#include "forms/Resultado.h"
#include "forms/Tiempo.h"
#include "lector/Anuncios.h"
#include "platform/Configuracion.h"
#include "platform/Llavero.h"
#include "platform/TeclasBloqueo.h"
#include "practica/Textos.h"
#include "tecleo/CajaTecleo.h"
#include "ventanas/Archivos.h"

#include <QCloseEvent>
#include <QColorDialog>
#include <QElapsedTimer>
#include <QFontDialog>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QMouseEvent>
#include <QSettings>
#include <QShortcut>
#include <QTextCharFormat>
#include <QTimer>

#include <limits>

TFormContaPul *FormContaPul = nullptr;

using accesible::ponTexto;

namespace {

// the client area, below the menu bar
constexpr int kAncho = 810;
constexpr int kAlto = 553;

// The window's height with its menu bar above the client area. The window's layout gives
// the bar its height for the window's width, which some styles make a pixel more than its
// size hint.
int altoConMenu(const QMenuBar *barra)
{
    const int alto = barra->heightForWidth(kAncho);
    return kAlto + (alto > 0 ? alto : barra->sizeHint().height());
}

// keys of the settings file
const QString kClaveFuente = QStringLiteral("caja/fuente");
const QString kClaveColor = QStringLiteral("caja/color");
const QString kClaveGrabar = QStringLiteral("diario/guardar");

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
    e.muestraExamen = [](TFormExamen &examen) { examen.exec(); };
    e.configuracion = [] { return plataforma::configuracion(); };
    e.avisa = [](const QString &texto, QWidget *padre) {
        QMessageBox caja(QMessageBox::Warning, QStringLiteral(" Zentipo."), texto, QMessageBox::Ok, padre);
        caja.setPalette(estilo::paleta());
        caja.exec();
    };
    e.eligeArchivo = [](QWidget *padre, const QString &sugerido) {
        return archivos::eligeParaGuardar(padre, QStringLiteral("Exportar el historial"), sugerido,
                                          QStringLiteral("Hojas de cálculo CSV (*.csv)"));
    };
    e.llavero = plataforma::llaveroDelEscritorio();
    return e;
}

} // namespace

TFormContaPul::TFormContaPul(QWidget *parent) : TFormContaPul(entornoReal(), parent) {}

TFormContaPul::TFormContaPul(Entorno entorno, QWidget *parent)
    : QMainWindow(parent), ui(new Ui::TFormContaPul), m_entorno(std::move(entorno))
{
    FormContaPul = this;
    // what a test leaves out is the real thing
    const Entorno real = entornoReal();
    const auto completa = [](auto &campo, const auto &propio) {
        if (!campo)
            campo = propio;
    };
    completa(m_entorno.ahora, real.ahora);
    completa(m_entorno.cronometro, real.cronometro);
    completa(m_entorno.eligeFuente, real.eligeFuente);
    completa(m_entorno.eligeColor, real.eligeColor);
    completa(m_entorno.bloqueos, real.bloqueos);
    completa(m_entorno.muestraInicio, real.muestraInicio);
    completa(m_entorno.muestraAviso, real.muestraAviso);
    completa(m_entorno.muestraExamen, real.muestraExamen);
    completa(m_entorno.configuracion, real.configuracion);
    completa(m_entorno.avisa, real.avisa);
    completa(m_entorno.eligeArchivo, real.eligeArchivo);
    completa(m_entorno.llavero, real.llavero);
    m_diario = std::make_unique<diario::Diario>(m_entorno.rutaDiario.value_or(diario::Diario::rutaPredeterminada()));

    auto *area = new QWidget(this);
    area->setObjectName(QStringLiteral("AreaCliente"));
    accesible::instala(); // before the first of our controls is built
    ui->setupUi(area);
    setCentralWidget(area);
    area->setFixedSize(kAncho, kAlto);
    estilo::aplicaTamanosPixel(area);
    creaMenu();
    estilo::preparaVentana(this, kAncho, altoConMenu(menuBar()), true);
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
    m_tecleo = new CajaTecleo(ui->REntrada_Texto, practica, m_entorno.bloqueos);
    m_tecleo->setContador([this](char32_t c) {
        practica.pulsacionUnicode(c);
        m_teclas.setMayusculas(practica.Mayusculas != 0);
        m_teclas.libre(c, m_entorno.cronometro().count());
    });
    m_tecleo->setModificador([this](practica::teclado::Tecla t) { m_teclas.modificador(t, m_entorno.cronometro().count()); });
    connect(m_tecleo, &CajaTecleo::contado, this, &TFormContaPul::empiezaRegistro);
    connect(m_tecleo, &CajaTecleo::contado, this, &TFormContaPul::muestra);
    connect(m_tecleo, &CajaTecleo::bloqueosLeidos, this, [this](bool mayus, bool num) {
        if (mayus)
            ui->LedMay->setValue(practica.Mayusculas == 1);
        if (num)
            ui->LedNum->setValue(practica.Numerico == 1);
    });
    connect(ui->REntrada_Texto, &QTextEdit::textChanged, this, &TFormContaPul::REntrada_TextoChange);
    ui->CHistorico->viewport()->installEventFilter(this);
    cargaAjustes();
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
    // The list takes the focus from a left click only (see eventFilter): Qt would hand it
    // over on any button before a filter sees the press.
    ui->CHistorico->setFocusPolicy(Qt::NoFocus);
    // the status bar shows; it takes no mouse input
    ui->StatusBar1->setAttribute(Qt::WA_TransparentForMouseEvents);

    // "Pausa" sits in the middle of the gap that its panel's caption leaves between the
    // brackets, wherever the font in use puts them.
    {
        const Panel *panel = ui->PPausa;
        const QString rotulo = panel->text();
        const QFontMetrics fm(panel->font());
        const int izquierda = panel->zonaTexto().left();
        const int abre = izquierda + fm.horizontalAdvance(rotulo.left(rotulo.indexOf(u'(') + 1));
        const int cierra = izquierda + fm.horizontalAdvance(rotulo.left(rotulo.lastIndexOf(u')')));
        QWidget *pausa = ui->LOpcionAbierta;
        pausa->move((abre + cierra - pausa->width()) / 2, pausa->y());
    }

    // Each clock reads as one value ("00:00:02"), announced once a minute, not each second.
    accesible::uneComoValor({ui->LPHor, ui->Label4, ui->LPMin, ui->Label5, ui->LPseg}, {},
                            QStringLiteral("Reloj total práctica"), ui->PRPartida);
    accesible::uneComoValor({ui->PRestaMinutos, ui->Label1, ui->PRestaSegundos}, {},
                            QStringLiteral("Tiempo restante"));
    accesible::uneComoValor({ui->PRestaMinutos2, ui->Label8, ui->PRestaSegundos2}, {},
                            QStringLiteral("Resta de práctica"), ui->Panel5);
    // the seconds left in the minute: read when asked, never announced
    accesible::uneComoValor({ui->PResta}, {});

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

void TFormContaPul::creaMenu()
{
    QMenuBar *barra = menuBar();
    barra->setObjectName(QStringLiteral("MenuPrincipal"));
    // Each item runs its button's own handler, with the button's own words. No menu takes
    // Alt+P: that is the pause button's.
    const auto orden = [this](QMenu *menu, const char *nombre, const QString &texto, QWidget *boton,
                              void (TFormContaPul::*manejador)(), const QKeySequence &tecla = {}) {
        QAction *a = menu->addAction(texto, this, manejador);
        a->setObjectName(QLatin1String(nombre));
        a->setShortcut(tecla);
        m_ordenes.emplace_back(a, boton);
        return a;
    };
    QMenu *practicaMenu = barra->addMenu(QStringLiteral("P&ráctica"));
    practicaMenu->setObjectName(QStringLiteral("MenuPractica"));
    // Alt+P belongs to the button: the item only shows it
    orden(practicaMenu, "AccionPausa", QStringLiteral("&Pausa\tAlt+P"), ui->BReloj, &TFormContaPul::BRelojClick);
    orden(practicaMenu, "AccionBorraTodo", QStringLiteral("&Borra Todo"), ui->BBorraTodo,
          &TFormContaPul::BBorraTodoClick);
    orden(practicaMenu, "AccionResumen", QStringLiteral("&Resumen…"), ui->BResumen, &TFormContaPul::BResumenClick,
          Qt::Key_F3);
    // no button of its own: always at hand
    QAction *progreso = practicaMenu->addAction(QStringLiteral("Pro&greso…"), this, &TFormContaPul::BProgresoClick);
    progreso->setObjectName(QStringLiteral("AccionProgreso"));
    progreso->setShortcut(Qt::Key_F5);
    QAction *teclas = practicaMenu->addAction(QStringLiteral("&Teclas…"), this, &TFormContaPul::TeclasClick);
    teclas->setObjectName(QStringLiteral("AccionTeclas"));
    teclas->setShortcut(Qt::Key_F7);
    practicaMenu->addSeparator();
    orden(practicaMenu, "AccionSalir", QStringLiteral("&Salir de Zentipo"), ui->BSalir, &TFormContaPul::BSalirClick);

    QMenu *opciones = barra->addMenu(QStringLiteral("&Opciones"));
    opciones->setObjectName(QStringLiteral("MenuOpciones"));
    orden(opciones, "AccionFuente", QStringLiteral("&Tipo de Letra…"), ui->BFuente, &TFormContaPul::BFuenteClick);
    orden(opciones, "AccionColor", QStringLiteral("&Color de Fondo…"), ui->BColor, &TFormContaPul::BColorClick);
    orden(opciones, "AccionTiempo", QStringLiteral("T&iempo…"), ui->BTiempo, &TFormContaPul::BTiempoClick,
          Qt::Key_F2);
    opciones->addSeparator();
    m_grabar = opciones->addAction(QStringLiteral("&Guardar historial de prácticas"));
    m_grabar->setObjectName(QStringLiteral("AccionGuardarHistorial"));
    m_grabar->setCheckable(true);
    m_grabar->setChecked(true);
    connect(m_grabar, &QAction::toggled, this, &TFormContaPul::cambiaGrabacion);
    opciones->addSeparator();
    QAction *aula = opciones->addAction(QStringLiteral("A&ula…"), this, &TFormContaPul::AulaClick);
    aula->setObjectName(QStringLiteral("AccionAula"));

    QMenu *examen = barra->addMenu(QStringLiteral("&Examen"));
    examen->setObjectName(QStringLiteral("MenuExamen"));
    QAction *nuevoExamen = examen->addAction(QStringLiteral("&Nuevo examen…"), this, [this] { NuevoExamenClick(); });
    nuevoExamen->setObjectName(QStringLiteral("AccionExamen"));
    nuevoExamen->setShortcut(Qt::Key_F4);
    m_asignados = examen->addAction(QStringLiteral("Exámenes &asignados"), this, &TFormContaPul::AsignadosClick);
    m_asignados->setObjectName(QStringLiteral("AccionAsignados"));
    m_asignados->setVisible(false);

    QMenu *curso = barra->addMenu(QStringLiteral("&Curso"));
    curso->setObjectName(QStringLiteral("MenuCurso"));
    QAction *lecciones = curso->addAction(QStringLiteral("&Lecciones…"), this, &TFormContaPul::LeccionesClick);
    lecciones->setObjectName(QStringLiteral("AccionLecciones"));
    lecciones->setShortcut(Qt::Key_F6);

    // Only while the classroom is on; its first item says how it is.
    m_menuAula = barra->addMenu(QStringLiteral("Au&la"));
    m_menuAula->setObjectName(QStringLiteral("MenuAula"));
    m_menuAula->menuAction()->setVisible(false);
    m_estadoAulaAccion = m_menuAula->addAction(QString());
    m_estadoAulaAccion->setObjectName(QStringLiteral("AccionEstadoAula"));
    m_estadoAulaAccion->setEnabled(false);
    m_motivoAula = m_menuAula->addAction(QString());
    m_motivoAula->setObjectName(QStringLiteral("AccionMotivoAula"));
    m_motivoAula->setEnabled(false);
    m_motivoAula->setVisible(false);
    m_menuAula->addSeparator();
    m_clase = m_menuAula->addAction(QStringLiteral("&Clase…"), this, &TFormContaPul::ClaseClick);
    m_clase->setObjectName(QStringLiteral("AccionClase"));
    m_clase->setVisible(false);

    QMenu *ayuda = barra->addMenu(QStringLiteral("A&yuda"));
    ayuda->setObjectName(QStringLiteral("MenuAyuda"));
    orden(ayuda, "AccionAcerca", QStringLiteral("&Acerca de…"), ui->BAcerca, &TFormContaPul::BAcercaClick,
          Qt::Key_F1);

    // The menus open as windows of their own, which take no palette from this one: give
    // them the program's, light whatever the desktop's.
    for (QMenu *menu : barra->findChildren<QMenu *>())
        menu->setPalette(estilo::paleta());

    // F10 takes the keyboard to the menu bar, as on other desktops
    auto *f10 = new QShortcut(Qt::Key_F10, this);
    connect(f10, &QShortcut::activated, barra, [barra] {
        if (!barra->actions().isEmpty())
            barra->setActiveAction(barra->actions().constFirst());
    });
}

bool TFormContaPul::FormCreate(TFormInicio *inicio)
{
    practica.Arranque = QStringLiteral(" ");
    // no parent: this window is not shown yet, the start screen stands on its own
    std::unique_ptr<TFormInicio> propio;
    if (!inicio) {
        propio = std::make_unique<TFormInicio>(m_entorno.ahora, practica.locale);
        inicio = propio.get();
    }
    m_entorno.muestraInicio(*inicio);
    practica.Arranque = inicio->respuesta();
    propio.reset();
    if (practica.Arranque == QLatin1String("N"))
        return false;
    setFixedSize(kAncho, altoConMenu(menuBar()));
    practica.valoresIniciales();
    ui->PPausa->move(137, 4);
    ui->BTiempo->move(264, ui->BTiempo->y());
    ui->BBorraTodo->move(10, ui->BBorraTodo->y());
    ui->CHistorico->clear();
    muestra();
    estilo::centraEnPantalla(this);
    // Once the window is up, before anyone types: what the journal finds wrong with its
    // file is told while nothing is running.
    QMetaObject::invokeMethod(this, &TFormContaPul::abreDiario, Qt::QueuedConnection);
    QMetaObject::invokeMethod(this, &TFormContaPul::arrancaAula, Qt::QueuedConnection);
    return true;
}

void TFormContaPul::cargaAjustes()
{
    const std::unique_ptr<QSettings> ajustes = m_entorno.configuracion();
    if (QFont fuente; ajustes->contains(kClaveFuente) && fuente.fromString(ajustes->value(kClaveFuente).toString()))
        ui->REntrada_Texto->setFont(fuente);
    if (const QColor color = QColor::fromString(ajustes->value(kClaveColor).toString()); color.isValid()) {
        QPalette pal = ui->REntrada_Texto->palette();
        pal.setColor(QPalette::Base, color);
        ui->REntrada_Texto->setPalette(pal);
    }
    const bool grabar = ajustes->value(kClaveGrabar, true).toBool();
    const QSignalBlocker quieto(m_grabar);
    m_grabar->setChecked(grabar);
    m_diario->setActivo(grabar);
    m_ajustesAula = AjustesAula::carga(*ajustes);
}

void TFormContaPul::guardaAjuste(const QString &clave, const QVariant &valor)
{
    m_entorno.configuracion()->setValue(clave, valor);
}

void TFormContaPul::cambiaGrabacion(bool activa)
{
    m_diario->setActivo(activa);
    guardaAjuste(kClaveGrabar, activa);
    ui->REntrada_Texto->setFocus();
}

void TFormContaPul::abreDiario()
{
    // Off, the file is neither made nor looked at.
    if (!m_diario->activo())
        return;
    m_diario->abre();
    avisosDiario();
}

// Runs after every counted key: only the first key of a practice does anything, and
// nothing here touches the journal.
void TFormContaPul::empiezaRegistro()
{
    if (!m_registro.inicio.isValid() && practica.enMarcha())
        m_registro.inicio = m_entorno.ahora();
}

void TFormContaPul::guardaPractica()
{
    m_terminada = false;
    if (practica.TotalPulsaciones <= 0)
        return;
    const practica::Practica &p = practica;
    diario::RegistroPractica &r = m_registro;
    r.minutos = p.minutosCerrados();
    r.segundos = qint32(r.minutos.size()) * 60 + p.Segundos;
    r.pulsaciones = p.TotalPulsaciones;
    r.caracteres = qint32(qMin<qsizetype>(p.caracteres(), std::numeric_limits<qint32>::max()));
    r.intro = p.ContEnter;
    r.tabulador = p.ContTabulador;
    r.retroceso = p.ContRetroceso;
    r.mejorMinuto = p.MejorMinuto;
    r.peorMinuto = r.minutos.isEmpty() ? 0 : p.PeorMinuto;
    r.media = double(p.Media);
    r.teclas = m_teclas.estadisticas().vacia() ? QByteArray() : m_teclas.estadisticas().empaqueta();
    // what it may have to say waits for the caller to tell it, the practice stopped
    m_diario->guardaPractica(r);
}

void TFormContaPul::registraExamen(diario::RegistroExamen &examen)
{
    m_diario->guardaExamen(examen);
    // the keyboard stays with the exam window
    avisosDiario(false);
}

void TFormContaPul::avisosDiario(bool alTecleo)
{
    // Never while the practice runs or the end-of-time notice is due: the message waits
    // for the next pause or stop, and typing is never held up by it.
    if (practica.enMarcha() || practica.avisoAbierto())
        return;
    const QStringList mensajes = m_diario->tomaMensajes();
    if (mensajes.isEmpty())
        return;
    m_entorno.avisa(mensajes.join(QStringLiteral("\n\n")), this);
    if (alTecleo)
        vuelveAlTecleo();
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
    for (const auto &[accion, boton] : m_ordenes)
        accion->setEnabled(!boton->isHidden());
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
    if (objeto == ui->CHistorico->viewport()) {
        const QEvent::Type tipo = evento->type();
        if (tipo == QEvent::MouseButtonPress || tipo == QEvent::MouseButtonRelease
            || tipo == QEvent::MouseButtonDblClick) {
            // The left button's click and double-click pause. Any other button is no
            // command, and must not take the focus from a box someone is typing in.
            if (static_cast<QMouseEvent *>(evento)->button() != Qt::LeftButton)
                return true;
            if (tipo == QEvent::MouseButtonPress)
                ui->CHistorico->setFocus(Qt::MouseFocusReason);
            else
                CHistoricoClick();
        }
    }
    return QMainWindow::eventFilter(objeto, evento);
}

// Runs for every key pressed in the typing box, before its character is counted.
void TFormContaPul::REntrada_TextoKeyDown()
{
    m_tecleo->leeBloqueos();
}

void TFormContaPul::FormActivate()
{
    m_tecleo->leeBloqueos();
}

void TFormContaPul::changeEvent(QEvent *evento)
{
    QMainWindow::changeEvent(evento);
    if (evento->type() == QEvent::ActivationChange && isActiveWindow())
        FormActivate();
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
    const qsizetype cerrados = practica.minutosCerrados().size();
    // the next key after any stop is timed from nothing
    m_teclas.pausa();
    if (!practica.pausa(m_entorno.cronometro(), [this] { finDeTiempo(); }))
        return;
    if (m_terminada || practica.minutosCerrados().size() != cerrados)
        guardaPractica();
    muestra();
    avisosDiario();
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
    // the practice ends here: written as it stands, and the next one is a new row
    guardaPractica();
    m_registro = {};
    m_teclas = {};
    ui->REntrada_Texto->clear();
    ui->REntrada_Texto->setCurrentCharFormat(formato);
    practica.borraTodo();
    muestra();
    avisosDiario();
    ui->REntrada_Texto->setFocus();
}

void TFormContaPul::BFuenteClick()
{
    BRelojClick();
    // The dialog starts from the box's own font, never from the format at the caret, as
    // the dialog can show it: the family really drawn (the box names a stand-in) and a
    // whole point size (the box's is in pixels). Accepted unchanged, it changes nothing.
    const QFont inicial = estilo::fuenteMostrable(ui->REntrada_Texto->font());
    const auto fuente = m_entorno.eligeFuente(inicial, this);
    if (fuente && !estilo::mismaFuente(*fuente, inicial)) {
        QTextCharFormat formato;
        formato.setFont(*fuente);
        ui->REntrada_Texto->mergeCurrentCharFormat(formato);
        guardaAjuste(kClaveFuente, fuente->toString());
    }
    vuelveAlTecleo();
}

void TFormContaPul::BColorClick()
{
    BRelojClick();
    QPalette pal = ui->REntrada_Texto->palette();
    if (const auto color = m_entorno.eligeColor(pal.color(QPalette::Base), this)) {
        pal.setColor(QPalette::Base, *color);
        ui->REntrada_Texto->setPalette(pal);
        guardaAjuste(kClaveColor, color->name(QColor::HexRgb));
    }
    vuelveAlTecleo();
}

void TFormContaPul::BTiempoClick()
{
    BRelojClick();
    auto *dialogo = new TFormTiempo(practica, this);
    // shown as soon as the dialog closes, even while a tune tried in it plays on
    connect(dialogo, &QDialog::finished, this, &TFormContaPul::muestraTiempoElegido);
    dialogo->exec();
    delete dialogo;
    muestraTiempoElegido();
}

void TFormContaPul::muestraTiempoElegido()
{
    practica.muestraRestaMinutos();
    ui->Led1->setValue(practica.IndiceSonido != 0);
    muestra();
    vuelveAlTecleo();
}

void TFormContaPul::BAcercaClick()
{
    BRelojClick();
    auto *acerca = new TFormAcercaDe(this);
    acerca->exec();
    delete acerca;
    vuelveAlTecleo();
}

void TFormContaPul::BResumenClick()
{
    BRelojClick();
    auto *resumen = new TFormResultado(datosResumen(), this);
    resumen->exec();
    delete resumen;
    vuelveAlTecleo();
}

TFormResultado::Datos TFormContaPul::datosResumen() const
{
    // the texts as the displays show them, separators and all
    const Ui::TFormContaPul &p = *ui;
    return {p.LPHor->text(),
            p.LPMin->text(),
            p.LPseg->text(),
            p.PPulsaciones->text(),
            p.PTotalLetras->text(),
            p.PPeorMinuto->text(),
            p.PMejorMinuto->text(),
            p.PMedia->text(),
            p.PPeor->text(),
            p.PMejor->text(),
            practica::formatoEntero(practica.ContEnter, practica.locale),
            practica::formatoEntero(practica.ContTabulador, practica.locale),
            practica::formatoEntero(practica.ContRetroceso, practica.locale)};
}

void TFormContaPul::BSalirClick()
{
    BRelojClick();
    close();
}

void TFormContaPul::BProgresoClick()
{
    BRelojClick();
    // a practice already in the journal is shown in the list as the displays show it
    if (m_registro.id != 0)
        guardaPractica();
    TFormProgreso::Entorno entorno;
    entorno.ahora = m_entorno.ahora;
    entorno.eligeArchivo = m_entorno.eligeArchivo;
    entorno.avisa = m_entorno.avisa;
    auto *progreso = new TFormProgreso(*m_diario, entorno, this);
    progreso->setPracticaActual(m_registro.id, practica.minutosCerrados());
    progreso->exec();
    delete progreso;
    avisosDiario();
    vuelveAlTecleo();
}

void TFormContaPul::TeclasClick()
{
    BRelojClick();
    // the running practice's times are in the figures, as written now
    if (m_registro.id != 0)
        guardaPractica();
    TFormTeclas::Entorno entorno;
    entorno.ahora = m_entorno.ahora;
    entorno.avisa = m_entorno.avisa;
    auto *teclas = new TFormTeclas(*m_diario, entorno, practica.locale, this);
    teclas->exec();
    delete teclas;
    avisosDiario();
    vuelveAlTecleo();
}

void TFormContaPul::closeEvent(QCloseEvent *evento)
{
    // The close box ends the practice as "Salir" does: the seconds up to now are counted,
    // and the practice is written as it stands. A practice time running out among them
    // opens no notice on a window that is going.
    practica.pausa(m_entorno.cronometro());
    guardaPractica();
    avisosDiario(false);
    QMainWindow::closeEvent(evento);
}

void TFormContaPul::LeccionesClick()
{
    abreCurso();
}

void TFormContaPul::abreCurso(const QString &repaso)
{
    BRelojClick();
    // the course counts on the same clock and lock keys as the practice
    TFormCurso::Entorno e;
    e.reloj = [cronometro = m_entorno.cronometro] { return qint64(cronometro().count()); };
    e.ahora = m_entorno.ahora;
    e.bloqueos = m_entorno.bloqueos;
    auto *curso = new TFormCurso(*m_diario, e, practica.locale, this);
    if (!repaso.isEmpty())
        curso->empiezaRepaso(repaso);
    curso->exec();
    delete curso;
    avisosDiario();
    vuelveAlTecleo();
}

void TFormContaPul::NuevoExamenClick(const diario::ExamenAsignado *asignado)
{
    BRelojClick();
    // The exam counts on the same clocks and lock keys as the practice.
    TFormExamen::Entorno e;
    e.reloj = [cronometro = m_entorno.cronometro] { return qint64(cronometro().count()); };
    e.ahora = m_entorno.ahora;
    e.bloqueos = m_entorno.bloqueos;
    auto *examen = new TFormExamen(e, practica.locale, this);
    if (asignado)
        examen->ponAsignado(asignado->id, asignado->titulo, asignado->texto, asignado->ajustes);
    // typing goes on here the moment it closes, even while its alarm plays on
    connect(examen, &QDialog::finished, this, &TFormContaPul::vuelveAlTecleo);
    connect(examen, &TFormExamen::examenTerminado, this, [this](const diario::RegistroExamen &registro) {
        diario::RegistroExamen copia = registro;
        registraExamen(copia);
    });
    QString repaso;
    connect(examen, &TFormExamen::repasoPedido, this, [&repaso](const QString &texto) { repaso = texto; });
    m_entorno.muestraExamen(*examen);
    delete examen;
    // the course opens once the exam has gone: one window over the practice at a time
    if (!repaso.isEmpty()) {
        abreCurso(repaso);
        return;
    }
    vuelveAlTecleo();
}

// --- the classroom ---------------------------------------------------------------------------

void TFormContaPul::arrancaAula()
{
    // the old sender may be waiting on a server that does not answer: not here
    m_diario->setAlEncolar({});
    diario::Aula::retira(std::move(m_aula));
    const int arranque = ++m_arranqueAula;
    const bool activa = m_ajustesAula.activa && m_ajustesAula.conexion.completa();
    m_diario->setEnvio(activa);
    m_menuAula->menuAction()->setVisible(activa);
    m_asignados->setVisible(activa);
    muestraAula({});
    if (!activa)
        return;
    const auto empieza = [this] {
        m_aula = std::make_unique<diario::Aula>(m_diario->ruta(), m_ajustesAula.conexion);
        connect(m_aula.get(), &diario::Aula::cambio, this, &TFormContaPul::muestraAula);
        // every row this journal writes, whichever window writes it, is sent at once
        m_diario->setAlEncolar([aula = m_aula.get()] { aula->avisa(); });
        m_aula->arranca();
    };
    // A password typed this session, or none kept: ~/.pgpass answers for it.
    if (!m_ajustesAula.recordar || !m_ajustesAula.conexion.contrasena.isEmpty()) {
        empieza();
        return;
    }
    m_entorno.llavero->lee(m_ajustesAula.cuentaLlavero(), this,
                           [this, arranque, empieza](const std::optional<QString> &contrasena, const QString &) {
                               if (arranque != m_arranqueAula)
                                   return;
                               m_ajustesAula.conexion.contrasena = contrasena.value_or(QString());
                               empieza();
                           });
}

void TFormContaPul::muestraAula(const diario::EstadoAula &estado)
{
    m_estadoAula = estado;
    m_estadoAulaAccion->setText(estado.texto());
    m_motivoAula->setText(estado.mensaje);
    m_motivoAula->setVisible(!estado.mensaje.isEmpty());
    m_clase->setVisible(estado.rol == diario::Rol::Profesor);
    m_clase->setEnabled(estado.conectado);
    m_asignados->setEnabled(estado.conectado);
}

void TFormContaPul::AulaClick()
{
    BRelojClick();
    TFormAula dialogo(m_ajustesAula, this);
    if (dialogo.exec() == QDialog::Accepted) {
        const AjustesAula antes = m_ajustesAula;
        m_ajustesAula = dialogo.ajustes();
        m_ajustesAula.guarda(*m_entorno.configuracion());
        // The password goes to the desktop's store, or out of it; a store that cannot keep
        // it leaves it for this session only.
        plataforma::Llavero &llavero = *m_entorno.llavero;
        const QString cuenta = m_ajustesAula.cuentaLlavero();
        if (antes.cuentaLlavero() != cuenta)
            llavero.borra(antes.cuentaLlavero(), this, [](const QString &) {});
        if (m_ajustesAula.recordar && !m_ajustesAula.conexion.contrasena.isEmpty()) {
            llavero.guarda(cuenta, m_ajustesAula.conexion.contrasena, this, [this](const QString &error) {
                if (!error.isEmpty())
                    m_entorno.avisa(QStringLiteral("No se ha podido guardar la contraseña en el llavero del "
                                                   "escritorio (%1). Zentipo la usará mientras siga abierto; "
                                                   "para no escribirla en cada sesión, póngala en ~/.pgpass.")
                                        .arg(error),
                                    this);
            });
        } else {
            llavero.borra(cuenta, this, [](const QString &) {});
        }
        arrancaAula();
    }
    vuelveAlTecleo();
}

void TFormContaPul::ClaseClick()
{
    BRelojClick();
    TFormClase::Entorno entorno;
    entorno.ahora = m_entorno.ahora;
    entorno.eligeArchivo = m_entorno.eligeArchivo;
    entorno.avisa = m_entorno.avisa;
    TFormClase clase(m_ajustesAula.conexion, entorno, this);
    clase.locale = practica.locale;
    clase.exec();
    vuelveAlTecleo();
}

void TFormContaPul::AsignadosClick()
{
    BRelojClick();
    std::optional<diario::ExamenAsignado> elegido;
    {
        TFormAsignados asignados(m_ajustesAula.conexion, this);
        asignados.exec();
        elegido = asignados.elegido();
    }
    if (!elegido) {
        vuelveAlTecleo();
        return;
    }
    NuevoExamenClick(&*elegido);
}

void TFormContaPul::Timer02Timer()
{
    // Each second repaints only what it changed: the time, and the clocks while a practice
    // runs; the date once a day.
    const QDateTime ahora = m_entorno.ahora();
    const QString fecha = practica::fechaLarga(ahora.date(), practica.locale);
    if (ui->StatusBar1Panel2->text() != fecha)
        ui->StatusBar1Panel2->setText(fecha);
    ui->StatusBar1Panel3->setText(practica::horaLarga(ahora.time(), practica.locale));
    // One write for a tick that closed minutes, however many a stall made it close.
    const qsizetype cerrados = practica.minutosCerrados().size();
    practica.tic(m_entorno.cronometro(), [this] { finDeTiempo(); });
    if (m_terminada || practica.minutosCerrados().size() != cerrados)
        guardaPractica();
    muestra();
}

void TFormContaPul::Carga_Historico()
{
    practica.cargaHistorico();
    muestra();
}

void TFormContaPul::finDeTiempo()
{
    // written by the tick or pause that found the time up, once it has done counting
    m_terminada = true;
    m_teclas.pausa();
    // the practice has just been paused: show it so before the notice covers the window
    muestra();
    ui->REntrada_Texto->setFocus();
    // The time is up: nothing typed until the notice is on screen may count.
    m_tecleo->setCerrada(true);
    // Opened once this tick (or the pause that counted the last second) is over: a timer
    // does not fire again while its own handler runs, and the status bar must go on
    // telling the time under the notice.
    QMetaObject::invokeMethod(this, &TFormContaPul::abreAvisoFin, Qt::QueuedConnection);
}

void TFormContaPul::abreAvisoFin()
{
    auto *aviso = new TFormFinTiempo(practica.IndiceSonido, datosResumen(), this);
    // The window is right again the moment the notice closes, even while its tune plays
    // on (a tune keeps the notice's opening on the stack until it ends).
    connect(aviso, &QDialog::finished, this, &TFormContaPul::avisoFinCerrado);
    m_entorno.muestraAviso(*aviso);
    avisoFinCerrado(); // for a stand-in that never closed it
    delete aviso;
}

void TFormContaPul::avisoFinCerrado()
{
    if (!practica.avisoAbierto())
        return;
    m_tecleo->setCerrada(false);
    practica.finAvisoTiempo();
    muestra();
    avisosDiario();
    vuelveAlTecleo();
}

void TFormContaPul::vuelveAlTecleo()
{
    ui->REntrada_Texto->setFocus();
    // Typing goes on in the box without a click, even where no window manager hands the
    // activation back to the opener of a closed dialog.
    if (isVisible())
        activateWindow();
}
