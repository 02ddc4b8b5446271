#include "forms/Examen.h"

#include "ui_Examen.h"

#include "accesibilidad/Interfaces.h"
#include "aspecto/Estilo.h"
#include "aspecto/ListaDesplegable.h"
#include "controls/BTOdeum.h"
#include "lector/Anuncios.h"
#include "platform/Configuracion.h"
#include "platform/TeclasBloqueo.h"
#include "practica/Caracteres.h"
#include "practica/Melodias.h"
#include "practica/Repaso.h"
#include "practica/Textos.h"
#include "practica/TextosModelo.h"
#include "tecleo/CajaTecleo.h"
#include "ventanas/Archivos.h"

#include <QAbstractItemView>
#include <QFileInfo>
#include <QKeyEvent>
#include <QMessageBox>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QTextBlock>
#include <QTextCursor>
#include <QTimer>

#include <algorithm>

using accesible::ponTexto;
using practica::EstadoExamen;

namespace {

constexpr int kAncho = 940;
constexpr int kAlto = 660;

// What the result displays show before there is a result.
const QString kSinValor = QStringLiteral("—");
const QString kTextoPropio = QStringLiteral("Texto propio");

// The kinds of item in the list of model texts, kept in each item's data: a built-in
// text by its index (0 up), the last file opened, or the user's own text.
constexpr int kArchivo = -1;
constexpr int kPropio = -2;
constexpr int kAsignado = -3;   // the teacher's, from the classroom

const QColor kVerde{0x00, 0x70, 0x00};
const QColor kRojo{0xB0, 0x00, 0x00};

// What the caller left empty, the real thing.
TFormExamen::Entorno completa(TFormExamen::Entorno e)
{
    if (!e.reloj)
        e.reloj = practica::relojMonotonico();
    if (!e.ahora)
        e.ahora = [] { return QDateTime::currentDateTime(); };
    if (!e.bloqueos)
        e.bloqueos = plataforma::bloqueosDelSistema();
    if (!e.eligeArchivo) {
        e.eligeArchivo = [](QWidget *padre) {
            return archivos::eligeParaAbrir(padre, QStringLiteral("Abrir texto modelo"),
                                            QStringLiteral("Textos (*.txt);;Todos los archivos (*)"));
        };
    }
    if (!e.avisa) {
        e.avisa = [](QWidget *padre, const QString &texto) {
            QMessageBox::warning(padre, QStringLiteral(" Zentipo."), texto);
        };
    }
    return e;
}

// "MM:SS,cc": the time an exam took, to the hundredth the score is worked out on.
QString tiempoEmpleado(qint64 ms, const QLocale &locale)
{
    const qint64 centesimas = (ms + 5) / 10;
    return practica::dosDigitos(centesimas / 6000) + u':' + practica::dosDigitos(centesimas / 100 % 60)
           + locale.decimalPoint() + practica::dosDigitos(centesimas % 100);
}

} // namespace

TFormExamen::TFormExamen(Entorno entorno, const QLocale &locale, QWidget *parent)
    : QDialog(parent), ui(new Ui::TFormExamen), m_entorno(completa(std::move(entorno))), m_examen(m_entorno.reloj)
{
    m_examen.locale = locale;

    accesible::instala(); // before the first of our controls is built

    ui->setupUi(this);
    estilo::aplicaTamanosPixel(this);
    estilo::preparaVentana(this, kAncho, kAlto, true);
    setModal(true);
    preparaControles();

    TipoSonido = new TBTBeeper(this);
    TipoSonido->setObjectName(QStringLiteral("TipoSonido"));

    TimerExamen = new QTimer(this);
    TimerExamen->setObjectName(QStringLiteral("TimerExamen"));
    TimerExamen->setSingleShot(true);
    connect(TimerExamen, &QTimer::timeout, this, &TFormExamen::TimerExamenTimer);

    m_tecleo = new CajaTecleo(ui->REscrito, m_examen.practica(), m_entorno.bloqueos);
    m_tecleo->setContador([this](char32_t c) { m_examen.pulsacion(c); });
    m_tecleo->setModificador([this](practica::teclado::Tecla t) { m_examen.modificador(t); });
    connect(m_tecleo, &CajaTecleo::contado, this, &TFormExamen::contado);
    connect(m_tecleo, &CajaTecleo::llegaTecla, this, &TFormExamen::teclaEntrante);

    cargaAjustes();
    ponModelo(practica::textosModelo().value(0).texto, 0);

    connect(ui->CTextos, &QComboBox::activated, this, &TFormExamen::CTextosChange);
    connect(ui->RModelo, &QPlainTextEdit::textChanged, this, &TFormExamen::RModeloChange);
    connect(ui->BAbrir, &QPushButton::clicked, this, &TFormExamen::BAbrirClick);
    for (QSpinBox *s : {ui->SMinutos, ui->SPenalizacion, ui->SMinimo})
        connect(s, &QSpinBox::valueChanged, this, &TFormExamen::AjustesChange);
    connect(ui->SMaximo, &QDoubleSpinBox::valueChanged, this, &TFormExamen::AjustesChange);
    connect(ui->CSonidos, &QComboBox::activated, this, &TFormExamen::CSonidosChange);
    connect(ui->BTerminar, &QPushButton::clicked, this, &TFormExamen::BTerminarClick);
    connect(ui->BNuevo, &QPushButton::clicked, this, &TFormExamen::BNuevoClick);
    connect(ui->BRepasar, &QPushButton::clicked, this, &TFormExamen::BRepasarClick);
    connect(ui->BCerrar, &QPushButton::clicked, this, &TFormExamen::BCerrarClick);

    muestraEstado();
    ui->CTextos->setFocus();
    estilo::centraEnPantalla(this);
}

TFormExamen::~TFormExamen()
{
    delete ui;
}

void TFormExamen::preparaControles()
{
    QPalette caja = ui->REscrito->palette();
    caja.setColor(QPalette::Base, estilo::kCaja);
    caja.setColor(QPalette::Text, palette().color(QPalette::WindowText));
    for (QWidget *w : std::initializer_list<QWidget *>{ui->RModelo, ui->REscrito, ui->RCorregido, ui->SMinutos,
                                                       ui->SPenalizacion, ui->SMinimo, ui->SMaximo})
        w->setPalette(caja);

    QStringList titulos;
    const QList<practica::TextoModelo> textos = practica::textosModelo();
    for (const practica::TextoModelo &t : textos)
        titulos << t.titulo;
    estilo::preparaLista(ui->CTextos, titulos);
    for (int i = 0; i < textos.size(); ++i) {
        ui->CTextos->setItemData(i, i);
        ui->CTextos->setItemData(i, textos.at(i).titulo, Qt::ToolTipRole);
    }
    ui->CTextos->addItem(kTextoPropio, kPropio);
    // A list is named by its chosen item; its caption labels it (a buddy of a Panel is
    // set here: the form compiler takes it for a plain property).
    ui->PRotuloModelo->setBuddy(ui->CTextos);
    // the titles are long: the open list shows them whole
    ui->CTextos->view()->setMinimumWidth(ui->RModelo->width() + 16);
    estilo::preparaLista(ui->CSonidos, sonido::itemsAlarma());

    using A = practica::AjustesExamen;
    ui->SMinutos->setRange(A::kMinutosMin, A::kMinutosMax);
    ui->SPenalizacion->setRange(0, A::kPenalizacionMax);
    ui->SMinimo->setRange(0, A::kMinimoMax);
    ui->SMaximo->setRange(0, A::kMaximoErroresMax);
    ui->SMaximo->setDecimals(2);
    ui->SMaximo->setSingleStep(0.5);
    // the decimal comma of the numbers everywhere else
    for (QWidget *w : std::initializer_list<QWidget *>{ui->SMinutos, ui->SPenalizacion, ui->SMinimo, ui->SMaximo})
        w->setLocale(m_examen.locale);

    // Lines wrap between words only. Qt's default, which also breaks a word wider than the
    // box, lays out a long word in a time that grows with its square: a pasted megabyte
    // with no blank in it took minutes. Such a word now runs on past the edge.
    ui->RModelo->setWordWrapMode(QTextOption::WordWrap);
    // Every part a screen reader can stop at has a name, the lists and scroll bars inside
    // the controls too.
    for (QComboBox *lista : {ui->CTextos, ui->CSonidos})
        lista->view()->setAccessibleName(lista->accessibleName());
    for (QAbstractScrollArea *caja : std::initializer_list<QAbstractScrollArea *>{ui->RModelo, ui->REscrito,
                                                                                  ui->RCorregido}) {
        caja->verticalScrollBar()->setAccessibleName(caja->accessibleName() + QStringLiteral(", desplazamiento vertical"));
        caja->horizontalScrollBar()->setAccessibleName(caja->accessibleName()
                                                       + QStringLiteral(", desplazamiento horizontal"));
    }
    // the marked copy is there to be read; the typing box must not paint over it
    ui->RCorregido->setUndoRedoEnabled(false);
    ui->LEstado->setTextFormat(Qt::PlainText);
}

void TFormExamen::cargaAjustes()
{
    const auto configuracion = plataforma::configuracion();
    const practica::AjustesExamen a = practica::cargaAjustesExamen(*configuracion);
    m_examen.ajustes = a;
    ui->SMinutos->setValue(a.minutos);
    ui->SPenalizacion->setValue(a.penalizacion);
    ui->SMinimo->setValue(a.minimoNetas);
    ui->SMaximo->setValue(a.maximoErrores);
    ui->CSonidos->setCurrentIndex(a.alarma);
    ponTexto(ui->PRestante, m_examen.textoRestante());
}

void TFormExamen::AjustesChange()
{
    practica::AjustesExamen &a = m_examen.ajustes;
    a.minutos = ui->SMinutos->value();
    a.penalizacion = ui->SPenalizacion->value();
    a.minimoNetas = ui->SMinimo->value();
    a.maximoErrores = ui->SMaximo->value();
    a.limita();
    practica::guardaAjustesExamen(*plataforma::configuracion(), a);
    ponTexto(ui->PRestante, m_examen.textoRestante());
}

void TFormExamen::CSonidosChange()
{
    m_examen.ajustes.alarma = ui->CSonidos->currentIndex();
    practica::guardaAjustesExamen(*plataforma::configuracion(), m_examen.ajustes);
}

// --- the model text -------------------------------------------------------------------------

void TFormExamen::ponModelo(const QString &texto, int indice)
{
    m_cambiandoModelo = true;
    ui->RModelo->setPlainText(texto);
    m_cambiandoModelo = false;
    ui->CTextos->setCurrentIndex(indice);
}

void TFormExamen::CTextosChange()
{
    const int tipo = ui->CTextos->currentData().toInt();
    if (tipo == kPropio)
        ponModelo(m_textoPropio, ui->CTextos->currentIndex());
    else if (tipo == kArchivo)
        ponModelo(m_textoArchivo, ui->CTextos->currentIndex());
    else
        ponModelo(practica::textosModelo().value(tipo).texto, ui->CTextos->currentIndex());
}

void TFormExamen::RModeloChange()
{
    if (m_cambiandoModelo)
        return;
    // whatever the user types or pastes into the model box makes it their own text
    m_textoPropio = ui->RModelo->toPlainText();
    const int propio = ui->CTextos->findData(kPropio);
    if (ui->CTextos->currentIndex() != propio)
        ui->CTextos->setCurrentIndex(propio);
}

void TFormExamen::BAbrirClick()
{
    const QString ruta = m_entorno.eligeArchivo(this);
    if (ruta.isEmpty())
        return;
    const practica::TextoCargado cargado = practica::textoDeArchivo(ruta);
    const QString nombre = QFileInfo(ruta).fileName();
    if (!cargado.error.isEmpty()) {
        m_entorno.avisa(this, QStringLiteral("No se ha cargado «%1».\n%2").arg(nombre, cargado.error));
        return;
    }
    m_textoArchivo = cargado.texto;
    m_nombreArchivo = nombre;
    // one item for the last file, just before the user's own text
    int indice = ui->CTextos->findData(kArchivo);
    if (indice < 0) {
        indice = ui->CTextos->findData(kPropio);
        ui->CTextos->insertItem(indice, nombre, kArchivo);
    }
    ui->CTextos->setItemText(indice, nombre);
    ui->CTextos->setItemData(indice, ruta, Qt::ToolTipRole);
    ponModelo(m_textoArchivo, indice);
}

QString TFormExamen::tituloModelo() const
{
    if (!m_asignado.isEmpty())
        return m_tituloAsignado;
    const int tipo = ui->CTextos->currentData().toInt();
    if (tipo == kPropio)
        return kTextoPropio;
    if (tipo == kArchivo)
        return m_nombreArchivo;
    return ui->CTextos->currentText();
}

// --- the exam -----------------------------------------------------------------------------

void TFormExamen::teclaEntrante()
{
    // The time may be up before the timer has said so: the key that finds it up types
    // nothing, and the end is shown as the timer would have shown it.
    if (m_examen.estado() == EstadoExamen::EnCurso && m_examen.restanteMs() <= 0) {
        m_tecleo->setCerrada(true);
        QMetaObject::invokeMethod(this, &TFormExamen::TimerExamenTimer, Qt::QueuedConnection);
    }
}

void TFormExamen::contado()
{
    ponTexto(ui->PBrutas, m_examen.textoBrutas());
    if (m_examen.estado() == EstadoExamen::EnCurso && m_inicio.isNull())
        empieza();
}

void TFormExamen::empieza()
{
    m_inicio = m_entorno.ahora();
    habilitaAjustes(false);
    muestraEstado();
    programaTic();
}

void TFormExamen::habilitaAjustes(bool habilitados)
{
    // the captions stay readable: the settings in force are worth reading during an exam;
    // an assigned exam's are the teacher's, all but its alarm
    const bool propio = m_asignado.isEmpty();
    ui->RModelo->setReadOnly(!habilitados || !propio);
    for (QWidget *w : std::initializer_list<QWidget *>{ui->CTextos, ui->BAbrir, ui->SMinutos, ui->SPenalizacion,
                                                       ui->SMinimo, ui->SMaximo})
        w->setEnabled(habilitados && propio);
    ui->CSonidos->setEnabled(habilitados);
}

void TFormExamen::ponAsignado(const QString &id, const QString &titulo, const QString &texto,
                              const practica::AjustesExamen &ajustes)
{
    m_asignado = id;
    m_tituloAsignado = titulo;
    practica::AjustesExamen &a = m_examen.ajustes;
    const int alarma = a.alarma;
    a = ajustes;
    a.alarma = alarma;
    a.limita();
    {
        // the user's own settings, kept for their next exam, stay as they were
        const QSignalBlocker b1(ui->SMinutos), b2(ui->SPenalizacion), b3(ui->SMinimo), b4(ui->SMaximo);
        ui->SMinutos->setValue(a.minutos);
        ui->SPenalizacion->setValue(a.penalizacion);
        ui->SMinimo->setValue(a.minimoNetas);
        ui->SMaximo->setValue(a.maximoErrores);
    }
    ui->CTextos->insertItem(0, titulo, kAsignado);
    ui->CTextos->setItemData(0, titulo, Qt::ToolTipRole);
    ponModelo(texto, 0);
    habilitaAjustes(true);
    ponTexto(ui->PRestante, m_examen.textoRestante());
    ui->REscrito->setFocus();
}

void TFormExamen::programaTic()
{
    // next when the shown second changes, so that 00:00 shows the moment the time is up
    const qint64 resto = m_examen.restanteMs() % 1000;
    TimerExamen->start(int(resto == 0 ? 1000 : resto));
}

void TFormExamen::TimerExamenTimer()
{
    if (m_examen.tic() || m_examen.estado() == EstadoExamen::Terminado) {
        fin();
        return;
    }
    if (m_examen.estado() != EstadoExamen::EnCurso)
        return;
    const QString antes = ui->PRestante->text();
    const QString ahora = m_examen.textoRestante();
    // A screen reader hears the time left when its minute changes, not every second.
    if (antes.left(2) != ahora.left(2)) {
        ponTexto(ui->PRestante, ahora);
    } else {
        ui->PRestante->setText(ahora);
    }
    programaTic();
}

void TFormExamen::BTerminarClick()
{
    if (m_puntuado)
        return;
    m_examen.terminar();
    fin();
}

void TFormExamen::fin()
{
    if (m_puntuado)
        return;
    m_puntuado = true;
    TimerExamen->stop();
    m_tecleo->setCerrada(true);
    ui->REscrito->setReadOnly(true);

    const QString modelo = ui->RModelo->toPlainText();
    const QString escrito = ui->REscrito->document()->toRawText();
    const practica::Examen::Calificacion c = m_examen.califica(modelo, escrito);
    const practica::ResultadoExamen &r = c.resultado;
    const practica::TextosResultado t = practica::textosResultado(r, m_examen.locale);
    ponTexto(ui->PRestante, m_examen.textoRestante());
    ponTexto(ui->PBrutas, t.brutas);
    ponTexto(ui->PErrores, t.errores);
    ponTexto(ui->PPenalizacion, t.penalizacion);
    ponTexto(ui->PNetas, t.netas);
    ponTexto(ui->PTiempo, tiempoEmpleado(r.milisegundos, m_examen.locale));
    ponTexto(ui->PNetasMinuto, t.netasPorMinuto);
    ponTexto(ui->PPorcentaje, t.porcentajeErrores);
    ponTexto(ui->PResultado, t.resultado);
    ui->PResultado->setColorTexto(r.apto ? kVerde : kRojo);

    muestraCorreccion(c.correccion, modelo, escrito);
    m_repaso = practica::textoPalabrasFalladas(c.correccion, modelo);
    ui->BRepasar->setVisible(!m_repaso.isEmpty());
    ui->REscrito->hide();
    ui->RCorregido->show();
    ui->PRotuloExamen->setText(QStringLiteral("Texto corregido"));
    ui->BTerminar->setEnabled(false);
    ui->BNuevo->setEnabled(true);
    // the typist's next keys land in a box that only reads, never on a button
    ui->RCorregido->setFocus();
    muestraEstado();

    if (m_examen.brutas() > 0) {
        diario::RegistroExamen e;
        e.inicio = m_inicio;
        e.segundos = qint32((r.milisegundos + 500) / 1000);
        e.pulsaciones = qint32(r.brutas);
        e.caracteres = qint32(practica::cuentaCaracteres(escrito));
        const practica::Practica &p = m_examen.practica();
        e.intro = p.ContEnter;
        e.tabulador = p.ContTabulador;
        e.retroceso = p.ContRetroceso;
        if (r.milisegundos > 0)
            e.media = double(r.brutas) * 60'000 / double(r.milisegundos);
        e.titulo = tituloModelo();
        e.errores = qint32(r.errores);
        e.penalizacion = qint32(r.penalizacion);
        e.netas = qint32(r.netas);
        e.netasMinuto = double(r.netasPorMinuto);
        e.porcentajeErrores = double(r.porcentajeErrores);
        e.apto = r.apto;
        const practica::AjustesExamen &a = m_examen.ajustes;
        e.ajustes = a;
        e.asignado = m_asignado;
        e.teclas = c.teclas.empaqueta();
        emit examenTerminado(e);
    }
    // after the results have been drawn: the tune holds the thread until it ends
    QTimer::singleShot(0, this, &TFormExamen::tocaAlarma);
}

void TFormExamen::tocaAlarma()
{
    // closed or started again before its turn came: nobody is waiting for it
    if (!isVisible() || !m_puntuado)
        return;
    if (const auto tono = sonido::sonidoDeAlarma(m_examen.ajustes.alarma)) {
        TipoSonido->setDefaultSound(*tono);
        TipoSonido->Play();
    }
}

// The typed text as it was typed, with each edit of the marking shown on it: a wrong word
// underlined in red (its model word in a tip), an extra word struck through, a missing
// word put in where it was left out, in brackets.
void TFormExamen::muestraCorreccion(const practica::Correccion &c, const QString &modelo, const QString &escrito)
{
    QTextCharFormat normal;
    QTextCharFormat mal;
    mal.setUnderlineStyle(QTextCharFormat::SingleUnderline);
    mal.setUnderlineColor(Qt::red);
    QTextCharFormat sobra;
    sobra.setFontStrikeOut(true);
    sobra.setForeground(QColor(0x60, 0x60, 0x60));
    QTextCharFormat falta;
    falta.setForeground(estilo::kMarino);
    falta.setFontItalic(true);
    falta.setToolTip(QStringLiteral("Falta esta palabra"));

    QTextDocument *doc = ui->RCorregido->document();
    doc->clear();
    QTextCursor cursor(doc);
    cursor.beginEditBlock();
    qsizetype hecho = 0;
    // the typed text up to `hasta`, in one format
    const auto copia = [&](qsizetype hasta, const QTextCharFormat &formato) {
        if (hasta > hecho)
            cursor.insertText(escrito.sliced(hecho, hasta - hecho), formato);
        hecho = std::max(hecho, hasta);
    };
    for (const practica::Paso &p : c.pasos) {
        if (p.marca == practica::Marca::Falta) {
            const practica::Palabra &m = c.modelo.at(p.modelo);
            const qsizetype antes = p.escrita < qsizetype(c.escritas.size()) ? c.escritas.at(p.escrita).inicio
                                                                              : escrito.size();
            copia(antes, normal);
            cursor.insertText(u'[' + modelo.sliced(m.inicio, m.largo) + u']', falta);
            cursor.insertText(QStringLiteral(" "), normal);
            continue;
        }
        const practica::Palabra &w = c.escritas.at(p.escrita);
        copia(w.inicio, normal);
        if (p.marca == practica::Marca::Bien) {
            copia(w.inicio + w.largo, normal);
        } else if (p.marca == practica::Marca::Sobra) {
            copia(w.inicio + w.largo, sobra);
        } else {
            QTextCharFormat f = mal;
            const practica::Palabra &m = c.modelo.at(p.modelo);
            f.setToolTip(QStringLiteral("Modelo: %1").arg(modelo.sliced(m.inicio, m.largo)));
            copia(w.inicio + w.largo, f);
        }
    }
    copia(escrito.size(), normal);
    cursor.endEditBlock();
    ui->RCorregido->moveCursor(QTextCursor::Start);
}

void TFormExamen::borraResultados()
{
    for (QLabel *l : {ui->PErrores, ui->PPenalizacion, ui->PNetas, ui->PTiempo, ui->PNetasMinuto, ui->PPorcentaje,
                      ui->PResultado})
        ponTexto(l, kSinValor);
    ui->PResultado->setColorTexto({});
    m_repaso.clear();
    ui->BRepasar->hide();
}

void TFormExamen::BNuevoClick()
{
    TimerExamen->stop();
    // the box is emptied before the count starts over, so that both start from nothing
    ui->REscrito->setPlainText(QString());
    m_examen.nuevo();
    m_inicio = {};
    m_puntuado = false;
    m_tecleo->setCerrada(false);
    ui->REscrito->setReadOnly(false);
    ui->RCorregido->clear();
    ui->RCorregido->hide();
    ui->REscrito->show();
    ui->PRotuloExamen->setText(QStringLiteral("Texto del examen"));
    habilitaAjustes(true);
    ui->BTerminar->setEnabled(true);
    ui->BNuevo->setEnabled(false);
    borraResultados();
    ponTexto(ui->PBrutas, m_examen.textoBrutas());
    ponTexto(ui->PRestante, m_examen.textoRestante());
    muestraEstado();
    ui->REscrito->setFocus();
}

void TFormExamen::BRepasarClick()
{
    if (!m_puntuado || m_repaso.isEmpty())
        return;
    emit repasoPedido(m_repaso);
    accept();
}

void TFormExamen::BCerrarClick()
{
    reject();
}

void TFormExamen::reject()
{
    TimerExamen->stop();
    m_tecleo->setCerrada(true);
    QDialog::reject();
}

void TFormExamen::muestraEstado()
{
    QString texto;
    switch (m_examen.estado()) {
    case EstadoExamen::Preparando:
        texto = QStringLiteral("Elige el texto y los ajustes. El tiempo empieza con la primera tecla "
                               "que escribas en el texto del examen (Intro te lleva a él).");
        break;
    case EstadoExamen::EnCurso:
        texto = QStringLiteral("Examen en curso: copia el texto modelo. Alt+T lo termina antes de tiempo.");
        break;
    case EstadoExamen::Terminado:
        texto = (m_examen.fin() == practica::FinExamen::Tiempo ? QStringLiteral("Se acabó el tiempo. ")
                                                                : QStringLiteral("Examen terminado. "))
                + QStringLiteral("Subrayada en rojo, palabra mal escrita; tachada, palabra que sobra; "
                                 "entre corchetes, palabra que falta.");
        break;
    }
    ponTexto(ui->LEstado, texto);
}

void TFormExamen::keyPressEvent(QKeyEvent *evento)
{
    const Qt::KeyboardModifiers mods = evento->modifiers();
    const int tecla = evento->key();
    const bool intro = (tecla == Qt::Key_Return && mods == Qt::NoModifier)
                       || (tecla == Qt::Key_Enter && (mods == Qt::NoModifier || mods == Qt::KeypadModifier));
    if (tecla == Qt::Key_Escape && mods == Qt::NoModifier) {
        // Escape in the open typing box is a key press like any other (it was counted):
        // a typist's stray Escape must not throw the exam away.
        evento->accept();
        if (focusWidget() != ui->REscrito || m_tecleo->cerrada())
            reject();
        return;
    }
    if (intro) {
        // A focused button takes its Enter itself. From anywhere else Enter presses no
        // button, default or not: a typist's Enter must never start or end anything. Before
        // the start it takes the keyboard from the settings to the exam box.
        evento->accept();
        if (m_examen.estado() == EstadoExamen::Preparando)
            ui->REscrito->setFocus(Qt::OtherFocusReason);
        return;
    }
    QDialog::keyPressEvent(evento);
}
