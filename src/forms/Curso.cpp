/*
 * Runs the typing course: a list of lessons whose states come from the saved progress, settings
 * that are saved as soon as they change, and exercises typed in a CajaTecleo. Each exercise starts
 * through empieza, either from a lesson, a text of one's own, a guided drill built from the last
 * 30 days of key statistics, or a review text. Keys reach pulsado through the box's counter, while
 * dead keys come through this dialog's event filter and a TeclasMuertas hook. A one-second timer
 * refreshes the figures once typing begins. When the exercise ends, fin stores the record in the
 * diary and, for a lesson, the progress, then offers to repeat the exercise or go on.
 */
#include "forms/Curso.h"

#include "ui_Curso.h"

#include "aspecto/Estilo.h"
#include "diario/Diario.h"
#include "lector/Anuncios.h"
#include "platform/Configuracion.h"
#include "platform/TeclasBloqueo.h"
#include "platform/TeclasMuertas.h"
#include "practica/Caracteres.h"
#include "practica/Textos.h"
#include "practica/TextosModelo.h"
#include "tecleo/CajaTecleo.h"
#include "ventanas/Archivos.h"

#include <QFileInfo>
#include <QKeyEvent>
#include <QMenu>
#include <QMessageBox>
#include <QRandomGenerator>
#include <QTimer>

#include <cmath>

using accesible::ponTexto;
using practica::teclado::Golpe;
using practica::teclado::Tecla;
namespace teclado = practica::teclado;

namespace {

constexpr int kAncho = 1000;
constexpr int kAlto = 680;

// Colours of the pass and fail verdict.
const QColor kVerde{0x00, 0x70, 0x00};
const QColor kRojo{0xB0, 0x00, 0x00};

// What the caller left empty, the real thing.
TFormCurso::Entorno completa(TFormCurso::Entorno e)
{
    // Every part of Entorno left empty gets the real one, so tests can replace any part on its
    // own.
    if (!e.reloj)
        e.reloj = practica::relojMonotonico();
    if (!e.ahora)
        e.ahora = [] { return QDateTime::currentDateTime(); };
    if (!e.bloqueos)
        e.bloqueos = plataforma::bloqueosDelSistema();
    if (!e.eligeArchivo) {
        e.eligeArchivo = [](QWidget *padre) {
            return archivos::eligeParaAbrir(padre, QStringLiteral("Abrir texto"),
                                            QStringLiteral("Textos (*.txt);;Todos los archivos (*)"));
        };
    }
    if (!e.semilla)
        e.semilla = [] { return QRandomGenerator::global()->generate(); };
    if (!e.avisa) {
        e.avisa = [](QWidget *padre, const QString &texto) {
            // The message box takes the window's palette, so it matches the rest of the window.
            QMessageBox caja(QMessageBox::Information, QStringLiteral(" Zentipo."), texto, QMessageBox::Ok, padre);
            caja.setPalette(estilo::paleta());
            caja.exec();
        };
    }
    return e;
}

// "MM:SS" of a time in milliseconds, a started second not counted.
QString minutosSegundos(qint64 ms)
{
    // Partial seconds are dropped: 125999 ms gives 125 s and shows as "02:05".
    const qint64 s = ms / 1000;
    return practica::dosDigitos(s / 60) + u':' + practica::dosDigitos(s % 60);
}

// The stroke a dead key makes, as the keyboard model writes it: ¨ and ^ are the
// dead keys with Shift, which is that of the other hand.
Golpe golpeMuerto(int tecla)
{
    // Any other key gives an empty stroke, whose Ninguna key makes teclaMuerta ignore it.
    switch (tecla) {
    case Qt::Key_Dead_Acute: return {Tecla::Agudo, Tecla::Ninguna};
    case Qt::Key_Dead_Diaeresis: return {Tecla::Agudo, teclado::mayusPara(Tecla::Agudo)};
    case Qt::Key_Dead_Grave: return {Tecla::Grave, Tecla::Ninguna};
    case Qt::Key_Dead_Circumflex: return {Tecla::Grave, teclado::mayusPara(Tecla::Grave)};
    default: return {};
    }
}

// What a key is called in the finger line: the character its stroke types, or its name.
QString nombreDeGolpe(Golpe g)
{
    const teclado::InfoTecla &k = teclado::info(g.tecla);
    // A key that has a label, rather than a character, is named by that label; otherwise the
    // character comes from the layer its modifier selects.
    if (k.rotulo)
        return QString::fromUtf16(k.nombre);
    if (g.con == Tecla::MayusIzquierda || g.con == Tecla::MayusDerecha)
        return QString(QChar(k.mayus));
    if (g.con == Tecla::AltGr)
        return QString(QChar(k.altgr));
    return QString(QChar(k.normal));
}

// "Meñique derecho: p, y Mayúsculas izquierda con el meñique izquierdo": the finger of the
// key due, the key, and the modifier held with the other hand.
QString lineaDedo(Golpe g)
{
    if (g.tecla == Tecla::Ninguna)
        return QStringLiteral("—");   // a screen reader's "Dedo" is never left with nothing
    // For example, a capital P gives the finger of P, then the letter, then the name of the Shift
    // key held and its finger.
    QString linea = teclado::nombreDedo(teclado::dedoDe(g.tecla)) + QStringLiteral(": ") + nombreDeGolpe(g);
    if (g.con != Tecla::Ninguna) {
        linea += QStringLiteral(", y %1 con el %2")
                     .arg(QString::fromUtf16(teclado::info(g.con).nombre),
                          teclado::nombreDedo(teclado::dedoDe(g.con)).toLower());
    }
    return linea;
}

} // namespace

// m_bloqueos is the Practica whose lock state the typing box keeps; pulsado copies its Mayusculas
// into each exercise.
TFormCurso::TFormCurso(diario::Diario &diario, Entorno entorno, const QLocale &locale, QWidget *parent)
    : QDialog(parent), ui(new Ui::TFormCurso), m_diario(diario), m_entorno(completa(std::move(entorno))),
      m_locale(locale), m_bloqueos(std::make_unique<practica::Practica>())
{
    ui->setupUi(this);
    estilo::aplicaTamanosPixel(this);
    estilo::preparaVentana(this, kAncho, kAlto, true);
    setModal(true);

    {
        // Scoped so the configuration object is released once settings and progress have been
        // read.
        const auto configuracion = plataforma::configuracion();
        m_ajustes = practica::cargaAjustesCurso(*configuracion);
        m_progreso = practica::ProgresoCurso::carga(*configuracion);
    }
    // The spin boxes and check boxes are set before any signal of theirs is connected, and
    // m_cargando also blocks AjustesChange while they are set.
    preparaControles();

    m_segundero = new QTimer(this);
    m_segundero->setObjectName(QStringLiteral("Segundero"));
    // Refreshes the time and the rate every second between the first key and the end.
    m_segundero->setInterval(1000);
    connect(m_segundero, &QTimer::timeout, this, &TFormCurso::muestraCifras);

    m_tecleo = new CajaTecleo(ui->RTexto, *m_bloqueos, m_entorno.bloqueos);
    m_tecleo->setSoloTeclas(true);
    // Starts closed: keys do nothing until empieza opens it for an exercise.
    m_tecleo->setCerrada(true);
    m_tecleo->setContador([this](char32_t c) { pulsado(c); });
    // Modifier presses go to the running exercise, if there is one.
    m_tecleo->setModificador([this](Tecla t) {
        if (m_ejercicio)
            m_ejercicio->modificador(t);
    });
    // after the typing box's own: a filter installed later sees the keys first
    ui->RTexto->installEventFilter(this);
    // where the input method takes the dead keys before any widget sees them
    m_muertas = std::make_unique<plataforma::TeclasMuertas>([this](int tecla) {
        // The hook sees dead keys for the whole application, so only those meant for this window's
        // text box count.
        if (ui->RTexto->hasFocus() && isActiveWindow())
            teclaMuerta(tecla);
    });

    connect(ui->LLecciones, &QListWidget::itemActivated, this, &TFormCurso::LLeccionesActivada);
    connect(ui->BEmpezar, &QPushButton::clicked, this, &TFormCurso::BEmpezarClick);
    connect(ui->BTextoPropio, &QPushButton::clicked, this, &TFormCurso::BTextoPropioClick);
    connect(ui->BDirigida, &QPushButton::clicked, this, &TFormCurso::BDirigidaClick);
    connect(ui->BRepetir, &QPushButton::clicked, this, &TFormCurso::BRepetirClick);
    connect(ui->BSiguiente, &QPushButton::clicked, this, &TFormCurso::BSiguienteClick);
    connect(ui->BCerrar, &QPushButton::clicked, this, &TFormCurso::reject);
    // Every setting change saves the settings and refills the list.
    connect(ui->CTodas, &QCheckBox::toggled, this, &TFormCurso::AjustesChange);
    connect(ui->CSigue, &QCheckBox::toggled, this, &TFormCurso::AjustesChange);
    for (QSpinBox *s : {ui->SPrecision, ui->SPulsaciones})
        connect(s, &QSpinBox::valueChanged, this, &TFormCurso::AjustesChange);

    llenaLista();
    ponTexto(ui->LEstado, QStringLiteral("Elige una lección y pulsa Intro. Escape cierra la ventana."));
    // With no exercise yet, this clears the keyboard highlight and shows "—" as the finger line.
    resaltaSiguiente();
    ui->LLecciones->setFocus();
    estilo::centraEnPantalla(this);
}

TFormCurso::~TFormCurso()
{
    // the box and its typing machinery go before the exercise and the practice they point
    // at, which are members and go first otherwise
    delete m_tecleo;
    ui->RTexto->setEjercicio(nullptr);
    delete ui;
}

void TFormCurso::preparaControles()
{
    QPalette caja = ui->LLecciones->palette();
    caja.setColor(QPalette::Base, estilo::kCaja);
    caja.setColor(QPalette::Text, palette().color(QPalette::WindowText));
    for (QWidget *w : std::initializer_list<QWidget *>{ui->LLecciones, ui->RTexto, ui->SPrecision, ui->SPulsaciones})
        w->setPalette(caja);
    ui->VTeclado->setPalette(palette());

    // Setting the values emits their change signals; m_cargando keeps AjustesChange from saving
    // them back while they are set.
    m_cargando = true;
    ui->SPrecision->setRange(0, practica::AjustesCurso::kPrecisionMax);
    ui->SPulsaciones->setRange(0, practica::AjustesCurso::kPulsacionesMax);
    ui->SPrecision->setValue(m_ajustes.precision);
    ui->SPulsaciones->setValue(m_ajustes.pulsacionesMinuto);
    ui->CTodas->setChecked(m_ajustes.todasAbiertas);
    ui->CSigue->setChecked(m_ajustes.modo == practica::ModoErrores::Sigue);
    m_cargando = false;
    ui->LLecciones->setUniformItemSizes(true);
}

void TFormCurso::llenaLista()
{
    const QList<practica::Leccion> &lecciones = practica::cursoIncluido().lecciones;
    // Read before clear() resets it, so the same row can be picked again afterwards.
    const int elegida = ui->LLecciones->currentRow();
    ui->LLecciones->clear();
    int primeraPendiente = -1;
    for (qsizetype i = 0; i < lecciones.size(); ++i) {
        const practica::Leccion &l = lecciones.at(i);
        // The state depends on the progress and on the "all open" setting.
        const practica::EstadoLeccion estado = m_progreso.estado(lecciones, i, m_ajustes.todasAbiertas);
        const practica::MarcaLeccion *marca = m_progreso.marca(l.id);
        QString segunda;
        switch (estado) {
        case practica::EstadoLeccion::Cerrada: segunda = QStringLiteral("Cerrada"); break;
        case practica::EstadoLeccion::Abierta: segunda = QStringLiteral("Abierta"); break;
        case practica::EstadoLeccion::Superada: segunda = QStringLiteral("Superada"); break;
        }
        if (marca) {
            segunda += QStringLiteral(" · mejor: %1 ppm, %2 %")
                           .arg(practica::formatoEntero(marca->pulsacionesMinuto, m_locale))
                           .arg(marca->precision);
        }
        // Two lines: the number and title, then the state with the best mark, indented.
        auto *item = new QListWidgetItem(QStringLiteral("%1. %2\n      %3").arg(i + 1).arg(l.tituloConTeclas(), segunda));
        item->setToolTip(l.tituloConTeclas());
        // Closed lessons can be neither picked nor activated.
        if (estado == practica::EstadoLeccion::Cerrada)
            item->setFlags(item->flags() & ~(Qt::ItemIsEnabled | Qt::ItemIsSelectable));
        else if (estado == practica::EstadoLeccion::Abierta && primeraPendiente < 0)
            primeraPendiente = int(i);
        ui->LLecciones->addItem(item);
    }
    // The earlier row is kept if it is still open; otherwise the first Abierta lesson is picked,
    // or row 0. For example, if row 4 was picked and turning off "all open" closes it, the first
    // lesson still to pass is picked instead.
    const int fila = elegida >= 0 && (ui->LLecciones->item(elegida)->flags() & Qt::ItemIsEnabled)
                         ? elegida
                         : std::max(primeraPendiente, 0);
    ui->LLecciones->setCurrentRow(fila);
}

void TFormCurso::AjustesChange()
{
    if (m_cargando)
        return;
    // All four settings are read together, whichever control changed.
    m_ajustes.precision = ui->SPrecision->value();
    m_ajustes.pulsacionesMinuto = ui->SPulsaciones->value();
    m_ajustes.todasAbiertas = ui->CTodas->isChecked();
    m_ajustes.modo = ui->CSigue->isChecked() ? practica::ModoErrores::Sigue : practica::ModoErrores::Detiene;
    practica::guardaAjustesCurso(*plataforma::configuracion(), m_ajustes);
    // Refilled so the lesson states follow the new "all open" setting.
    llenaLista();
}

// --- starting an exercise ------------------------------------------------------------------

void TFormCurso::LLeccionesActivada()
{
    empiezaLeccion(ui->LLecciones->currentRow());
}

void TFormCurso::BEmpezarClick()
{
    empiezaLeccion(ui->LLecciones->currentRow());
}

bool TFormCurso::empiezaLeccion(int i)
{
    const QList<practica::Leccion> &lecciones = practica::cursoIncluido().lecciones;
    // Out-of-range and closed lessons start nothing and return false; BSiguienteClick relies on
    // this when the next lesson is closed or past the end.
    if (i < 0 || i >= lecciones.size()
        || m_progreso.estado(lecciones, i, m_ajustes.todasAbiertas) == practica::EstadoLeccion::Cerrada)
        return false;
    m_leccion = i;
    // Clearing the drill makes Siguiente move on to the next lesson instead of drawing another
    // drill.
    m_dirigida.reset();
    m_titulo = lecciones.at(i).titulo;
    ui->LLecciones->setCurrentRow(i);
    ponTexto(ui->PTitulo, QStringLiteral("Lección %1. %2").arg(i + 1).arg(lecciones.at(i).tituloConTeclas()));
    empieza(lecciones.at(i).texto());
    return true;
}

void TFormCurso::empiezaTexto(const QString &titulo, const QString &texto)
{
    // A leccion of -1 keeps fin from recording progress and makes Repetir restart the same text.
    m_leccion = -1;
    m_dirigida.reset();
    m_titulo = titulo;
    ponTexto(ui->PTitulo, QStringLiteral("Texto propio: %1").arg(titulo));
    empieza(texto);
}

void TFormCurso::empieza(const QString &texto)
{
    // Stops the timer of any exercise left unfinished.
    m_segundero->stop();
    auto nuevo = std::make_unique<practica::Ejercicio>(texto, m_ajustes.modo, m_entorno.reloj);
    // The box is given the new exercise before m_ejercicio replaces the old one, so it never
    // points at a freed exercise.
    ui->RTexto->setEjercicio(nuevo.get());
    m_ejercicio = std::move(nuevo);
    // Cleared here and set at the first key, since time starts with typing.
    m_inicio = {};
    ui->PFin->hide();
    ui->VTeclado->show();
    // Opens the box closed by the constructor or by fin.
    m_tecleo->setCerrada(false);
    resaltaSiguiente();
    muestraCifras();
    ponTexto(ui->LEstado, m_ajustes.modo == practica::ModoErrores::Sigue
                              ? QStringLiteral("Copia el texto; un error se corrige con Retroceso. El tiempo empieza "
                                               "con la primera tecla. Escape cierra la ventana.")
                              : QStringLiteral("Copia el texto; tras un error, pulsa la tecla buena. El tiempo empieza "
                                               "con la primera tecla. Escape cierra la ventana."));
    ui->RTexto->setFocus(Qt::OtherFocusReason);
}

void TFormCurso::empiezaRepaso(const QString &texto)
{
    m_leccion = -1;
    m_dirigida.reset();
    m_titulo = QStringLiteral("Palabras falladas del examen");
    ponTexto(ui->PTitulo, QStringLiteral("Repasar palabras falladas del examen"));
    empieza(texto);
}

void TFormCurso::BDirigidaClick()
{
    empiezaDirigida();
}

void TFormCurso::empiezaDirigida()
{
    // the last 30 days: where the hands are now, not where they were a year ago
    m_resumenDirigida = std::make_unique<practica::ResumenTeclas>(
        m_diario.resumenTeclas(m_entorno.ahora().addDays(-30)).value_or(practica::ResumenTeclas()));
    // Cleared so siguienteDirigida, which reads the current text only while a drill exists, starts
    // the first drill with no previous line.
    m_dirigida.reset();
    siguienteDirigida();
}

void TFormCurso::siguienteDirigida()
{
    // the line typed last is not the next one, whatever the new aim draws
    const QString anterior = m_dirigida && m_ejercicio ? m_ejercicio->texto().section(u'\n', -1) : QString();
    // A new drill with a fresh seed each time, built from the summary that fin updates after each
    // drill.
    m_dirigida = std::make_unique<practica::PracticaDirigida>(practica::cursoIncluido().palabras, *m_resumenDirigida,
                                                              m_entorno.semilla());
    m_dirigida->sigueA(anterior);
    m_leccion = -1;
    m_titulo = QStringLiteral("Práctica dirigida");
    const QString rotulo = m_dirigida->rotuloApuntadas();
    ponTexto(ui->PTitulo, rotulo.isEmpty() ? m_titulo : m_titulo + QStringLiteral(". ") + rotulo);
    empieza(m_dirigida->texto(kLineasDirigida));
}

void TFormCurso::BRepetirClick()
{
    // Lessons restart through empiezaLeccion, which checks the state again; texts and drills
    // restart with the text they had, and m_dirigida stays as it was.
    if (m_leccion >= 0)
        empiezaLeccion(m_leccion);
    else if (m_ejercicio)   // the same text under the same title
        empieza(m_ejercicio->texto());
}

void TFormCurso::BSiguienteClick()
{
    // A drill takes priority, since a running drill always has a leccion of -1.
    if (m_dirigida)
        siguienteDirigida();
    else if (m_leccion >= 0)
        empiezaLeccion(m_leccion + 1);
}

// --- own texts ------------------------------------------------------------------------------

void TFormCurso::BTextoPropioClick()
{
    QMenu menu(this);
    menu.setObjectName(QStringLiteral("MenuTextoPropio"));
    menu.setPalette(estilo::paleta());
    const QList<practica::TextoModelo> textos = practica::textosModelo();
    for (const practica::TextoModelo &t : textos) {
        // t is captured by value, so each action keeps its own title and text after the list goes
        // out of scope.
        menu.addAction(t.titulo, this, [this, t] { cargaTextoPropio(t.titulo, t.texto); });
    }
    menu.addSeparator();
    menu.addAction(QStringLiteral("Abrir un archivo de texto…"), this, &TFormCurso::cargaArchivo);
    // The menu opens just under the button's bottom-left corner.
    menu.exec(ui->BTextoPropio->mapToGlobal(QPoint(0, ui->BTextoPropio->height())));
}

void TFormCurso::cargaArchivo()
{
    const QString ruta = m_entorno.eligeArchivo(this);
    if (ruta.isEmpty())
        return;
    const practica::TextoCargado cargado = practica::textoDeArchivo(ruta);
    const QString nombre = QFileInfo(ruta).fileName();
    // A file that fails to load leaves the current exercise as it was.
    if (!cargado.error.isEmpty()) {
        m_entorno.avisa(this, QStringLiteral("No se ha cargado «%1».\n%2").arg(nombre, cargado.error));
        return;
    }
    cargaTextoPropio(nombre, cargado.texto);
}

bool TFormCurso::cargaTextoPropio(const QString &titulo, const QString &texto)
{
    QString fuera;
    // copia holds what can be typed on the keyboard, and fuera the characters dropped from it.
    const QString copia = practica::textoParaCopiar(texto, &fuera);
    if (copia.isEmpty()) {
        m_entorno.avisa(this, QStringLiteral("«%1» no tiene nada que se escriba con el teclado español: "
                                             "el ejercicio no ha cambiado.")
                                  .arg(titulo));
        return false;
    }
    if (!fuera.isEmpty()) {
        QStringList lista;
        // Split by code point, so a character outside the BMP is listed whole; for example,
        // dropped "€" and "ß" would appear as "€ ß".
        for (char32_t c : fuera.toUcs4())
            lista << QString::fromUcs4(&c, 1);
        m_entorno.avisa(this, QStringLiteral("Estos caracteres no se escriben con el teclado español y se han "
                                             "dejado fuera del ejercicio: %1")
                                  .arg(lista.join(u' ')));
    }
    empiezaTexto(titulo, copia);
    return true;
}

// --- typing ---------------------------------------------------------------------------------

bool TFormCurso::eventFilter(QObject *objeto, QEvent *evento)
{
    // Only key presses on the text box are looked at; everything else takes the default path.
    if (objeto != ui->RTexto || evento->type() != QEvent::KeyPress)
        return QDialog::eventFilter(objeto, evento);
    const auto *tecla = static_cast<QKeyEvent *>(evento);
    // Escape closes the window only with no modifier held; reject also stops the timer and closes
    // the box.
    if (tecla->key() == Qt::Key_Escape && tecla->modifiers() == Qt::NoModifier) {
        reject();
        return true;
    }
    // Returning false lets the key go on to the typing box, which counts it through pulsado.
    teclaMuerta(tecla->key());
    return false;
}

// A dead key types nothing yet: the guide moves on to the letter it accents.
void TFormCurso::teclaMuerta(int tecla)
{
    const Golpe muerta = golpeMuerto(tecla);
    // Ignored with no exercise, with the box closed after the end, or for a key that is not a dead
    // key.
    if (muerta.tecla != Tecla::Ninguna && m_ejercicio && !m_tecleo->cerrada()) {
        m_ejercicio->teclaMuerta(muerta);
        resaltaSiguiente();
    }
}

void TFormCurso::pulsado(char32_t c)
{
    if (!m_ejercicio || m_ejercicio->terminado())
        return;
    // The exercise is given the current Caps Lock state before it judges the key.
    m_ejercicio->practica().Mayusculas = m_bloqueos->Mayusculas;
    // The first key of an exercise starts its time and the figures' timer.
    if (!m_ejercicio->empezado()) {
        m_inicio = m_entorno.ahora();
        m_segundero->start();
    }
    const qsizetype antes = m_ejercicio->posicion();
    const auto respuesta = m_ejercicio->pulsacion(c);
    const qsizetype despues = m_ejercicio->posicion();
    // Backspace moves the position back, so the changed range runs from the smaller position to
    // the larger.
    ui->RTexto->cambio(std::min(antes, despues), std::max(antes, despues));
    resaltaSiguiente();
    muestraCifras();
    if (respuesta == practica::Ejercicio::Respuesta::Fin)
        fin();
}

void TFormCurso::resaltaSiguiente()
{
    const Golpe g = m_ejercicio ? m_ejercicio->golpeActual() : Golpe{};
    ui->VTeclado->resalta(g);
    ponTexto(ui->LDedo, lineaDedo(g));
}

void TFormCurso::muestraCifras()
{
    if (!m_ejercicio)
        return;
    const practica::ResultadoEjercicio r = m_ejercicio->resultado(m_ajustes);
    const qsizetype total = m_ejercicio->texto().size();
    // a rate over the first instants says nothing yet
    ponTexto(ui->PPulsacionesMinuto, r.milisegundos < 1000 && !m_ejercicio->terminado()
                                         ? QStringLiteral("—")
                                         : practica::formatoEntero(std::llround(r.pulsacionesMinuto), m_locale));
    ponTexto(ui->PPrecision, m_locale.toString(r.precision, 'f', 1) + QStringLiteral(" %"));
    ponTexto(ui->PErrores, practica::formatoEntero(r.errores, m_locale));
    // Progress is a whole percentage rounded down: 37 characters typed of 120 gives 3700 / 120 =
    // 30 %.
    ponTexto(ui->PProgreso, QStringLiteral("%1 %").arg(total > 0 ? 100 * m_ejercicio->posicion() / total : 0));
    ponTexto(ui->PTiempo, minutosSegundos(r.milisegundos));
}

void TFormCurso::fin()
{
    // Timer and box stop before the result is read, so the figures shown are final.
    m_segundero->stop();
    m_tecleo->setCerrada(true);
    const practica::ResultadoEjercicio r = m_ejercicio->resultado(m_ajustes);
    muestraCifras();

    ponTexto(ui->PVeredicto, diario::veredictoLeccion(r.superado));
    ui->PVeredicto->setColorTexto(r.superado ? kVerde : kRojo);
    ponTexto(ui->LResumen,
             QStringLiteral("%1 pulsaciones por minuto (mínimo %2), precisión %3 % (mínimo %4 %), %5 errores, "
                            "tiempo %6.")
                 .arg(practica::formatoEntero(std::llround(r.pulsacionesMinuto), m_locale))
                 .arg(m_ajustes.pulsacionesMinuto)
                 .arg(m_locale.toString(r.precision, 'f', 1))
                 .arg(m_ajustes.precision)
                 .arg(r.errores)
                 .arg(minutosSegundos(r.milisegundos)));
    ui->VTeclado->hide();
    ui->PFin->show();

    diario::RegistroLeccion registro;
    registro.inicio = m_inicio;
    // Rounded to the nearest second: 61499 ms gives 61 and 61500 gives 62.
    registro.segundos = qint32((r.milisegundos + 500) / 1000);
    registro.pulsaciones = qint32(r.pulsaciones);
    registro.caracteres = qint32(practica::cuentaCaracteres(m_ejercicio->texto()));
    practica::Practica &p = m_ejercicio->practica();
    registro.intro = p.ContEnter;
    registro.tabulador = p.ContTabulador;
    registro.retroceso = p.ContRetroceso;
    registro.media = r.pulsacionesMinuto;
    registro.titulo = m_titulo;
    registro.errores = qint32(r.errores);
    registro.precision = r.precision;
    registro.superada = r.superado;
    registro.metaPrecision = m_ajustes.precision;
    registro.metaPulsaciones = m_ajustes.pulsacionesMinuto;
    registro.teclas = m_ejercicio->estadisticasTeclas().empaqueta();

    const QList<practica::Leccion> &lecciones = practica::cursoIncluido().lecciones;
    bool haySiguiente = false;
    // Only a lesson updates and saves the course progress and refills the list; texts and drills
    // go only to the diary.
    if (m_leccion >= 0) {
        registro.leccion = lecciones.at(m_leccion).id;
        m_progreso.anota(registro.leccion, r);
        m_progreso.guarda(*plataforma::configuracion());
        llenaLista();
        // Siguiente is offered only when there is a next lesson and it is not closed under the
        // current settings.
        haySiguiente = m_leccion + 1 < lecciones.size()
                       && m_progreso.estado(lecciones, m_leccion + 1, m_ajustes.todasAbiertas)
                              != practica::EstadoLeccion::Cerrada;
    }
    // Every finished exercise is recorded, whatever its kind.
    m_diario.guardaLeccion(registro);
    if (m_dirigida) {
        // the next drill aims by this one too, written or not
        m_resumenDirigida->anade(m_ejercicio->estadisticasTeclas());
        ui->BSiguiente->setEnabled(true);
        ponTexto(ui->LEstado, QStringLiteral("Alt+S: otro ejercicio dirigido, con tus cifras al día; "
                                             "Alt+R repite este."));
        return;
    }
    // For a lesson or a text, Siguiente follows haySiguiente, which stays false for texts.
    ui->BSiguiente->setEnabled(haySiguiente);
    ponTexto(ui->LEstado, haySiguiente ? QStringLiteral("Alt+R repite la lección; Alt+S pasa a la siguiente.")
                                       : QStringLiteral("Alt+R repite el ejercicio."));
}

void TFormCurso::reject()
{
    // Escape and Cerrar both come here, so the timer and the box stop before the window closes.
    m_segundero->stop();
    m_tecleo->setCerrada(true);
    QDialog::reject();
}
