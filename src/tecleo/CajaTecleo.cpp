#include "tecleo/CajaTecleo.h"

#include "platform/TeclasBloqueo.h"
#include "practica/Practica.h"
#include "tecleo/CambiosTexto.h"
#include "tecleo/LetraSinForma.h"
#include "tecleo/ParrafoEnCurso.h"

#include <QCoreApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QTextEdit>

using plataforma::Bloqueo;

namespace {

// What a key with Ctrl delivers where the counting rules were made: Ctrl+Backspace
// types DEL and Ctrl+Enter a line feed, each one plain press, neither a Backspace nor
// an Enter.
constexpr int kSupr = 127;
constexpr int kAvanceLinea = 10;

// X11's key symbols for the two Shifts, which Qt hands on as the native virtual key there
// and on Wayland; elsewhere (a made-up event) the side is not known.
constexpr quint32 kShiftIzquierda = 0xffe1;
constexpr quint32 kShiftDerecha = 0xffe2;

// The modifier a key event is, for the statistics per key; Ninguna for any other key, or a
// Shift whose side the event does not tell.
practica::teclado::Tecla modificadorDe(const QKeyEvent &tecla)
{
    using practica::teclado::Tecla;
    if (tecla.isAutoRepeat())   // held down, it went down once
        return Tecla::Ninguna;
    if (tecla.key() == Qt::Key_AltGr)
        return Tecla::AltGr;
    if (tecla.key() != Qt::Key_Shift)
        return Tecla::Ninguna;
    switch (tecla.nativeVirtualKey()) {
    case kShiftIzquierda: return Tecla::MayusIzquierda;
    case kShiftDerecha: return Tecla::MayusDerecha;
    default: return Tecla::Ninguna;
    }
}

bool conCtrlSolo(Qt::KeyboardModifiers mods)
{
    // AltGr arrives as Ctrl+Alt where it has one: that is a character, not a Ctrl key
    return (mods & Qt::ControlModifier) && !(mods & Qt::AltModifier);
}

// Sets a practice's lock field from a reading; whether the reading told anything.
bool aplica(Bloqueo estado, qint32 &campo)
{
    if (estado == Bloqueo::Desconocido)
        return false;
    campo = estado == Bloqueo::Encendido ? 1 : 0;
    return true;
}

} // namespace

CajaTecleo::CajaTecleo(QTextEdit *caja, practica::Practica &practica,
                       std::shared_ptr<plataforma::EstadoBloqueos> bloqueos)
    : QObject(caja), m_caja(caja), m_practica(practica), m_bloqueos(std::move(bloqueos))
{
    // The character count follows the box's edits one by one: a key press costs the same
    // whatever the box already holds. The document reports each edit before the box's
    // textChanged, so the count is ready for whoever shows it then.
    connect(caja->document(), &QTextDocument::contentsChange, this,
            [this](int posicion, int quitados, int anadidos) {
                const cambios::Edicion e = cambios::edicionCruda(
                    *m_caja->document(), m_practica.largoTexto(), posicion, quitados, anadidos);
                if (e.entero)
                    m_practica.textoCambiado(e.anadidos);
                else
                    m_practica.textoEditado(e.posicion, e.quitados, e.anadidos);
            });
    caja->installEventFilter(this);
    // a practice typed without Enter is one long paragraph, laid out again on every key
    parrafo::conservaEnCurso(caja);
    letra::sinFormaDondeSobra(caja);
}

void CajaTecleo::leeBloqueos()
{
    const bool mayus = aplica(m_bloqueos->mayusculas(), m_practica.Mayusculas);
    const bool num = aplica(m_bloqueos->numerico(), m_practica.Numerico);
    if (mayus || num)
        emit bloqueosLeidos(mayus, num);
}

// The lock keys are read on every key that goes down, before its character counts, and
// the character counts with the locks its own event carries. Where the event carries both
// (X), that is all: asking the keyboard costs two round trips to the X server, most of a
// key's cost at a typist's pace. The keyboard is asked where the event cannot tell: a
// made-up event, a platform whose events carry no lock, and the lock keys themselves,
// whose press changes what their event carried.
void CajaTecleo::leeBloqueosDe(const QKeyEvent &tecla)
{
    const int k = tecla.key();
    const bool deBloqueo = k == Qt::Key_CapsLock || k == Qt::Key_NumLock;
    const Bloqueo mayus = deBloqueo ? Bloqueo::Desconocido : m_bloqueos->mayusculasDe(tecla);
    const Bloqueo num = deBloqueo ? Bloqueo::Desconocido : m_bloqueos->numericoDe(tecla);
    if (mayus == Bloqueo::Desconocido || num == Bloqueo::Desconocido)
        leeBloqueos();
    const bool mayusConocida = aplica(mayus, m_practica.Mayusculas);
    const bool numConocido = aplica(num, m_practica.Numerico);
    if (mayusConocida && numConocido)
        emit bloqueosLeidos(true, true);
}

void CajaTecleo::cuenta(const QString &texto)
{
    if (texto.isEmpty())
        return;
    // a long input-method commit is counted whole and shown once
    for (char32_t c : texto.toUcs4()) {
        if (m_contador)
            m_contador(c);
        else
            m_practica.pulsacionUnicode(c);
    }
    emit contado();
}

void CajaTecleo::cuentaCodigo(int codigo)
{
    // the codes handed here (DEL, line feed) are the same in Unicode
    if (m_contador)
        m_contador(char32_t(codigo));
    else
        m_practica.pulsacion(codigo);
    emit contado();
}

bool CajaTecleo::eventFilter(QObject *objeto, QEvent *evento)
{
    if (objeto != m_caja)
        return false;
    switch (evento->type()) {
    case QEvent::KeyPress:
        emit llegaTecla();
        return teclaPulsada(static_cast<QKeyEvent *>(evento));
    case QEvent::KeyRelease: {
        // X11 unlocks on the release: the press that turned a lock off still read it on
        const int tecla = static_cast<QKeyEvent *>(evento)->key();
        if (tecla == Qt::Key_CapsLock || tecla == Qt::Key_NumLock)
            leeBloqueos();
        return false;
    }
    case QEvent::InputMethod: {
        // dead keys, compose and input methods hand over whole characters here, with no
        // key event of their own to carry the lock: ask for it now
        const auto *im = static_cast<QInputMethodEvent *>(evento);
        if (im->commitString().isEmpty())
            return false;
        emit llegaTecla();
        if (m_cerrada)
            return true;
        leeBloqueos();
        cuenta(im->commitString());
        return m_soloTeclas;
    }
    default:
        return false;
    }
}

// True when the key is used up here and the box must not see it.
bool CajaTecleo::teclaPulsada(QKeyEvent *tecla)
{
    const QString texto = tecla->text();
    const Qt::KeyboardModifiers mods = tecla->modifiers();
    const int k = tecla->key();

    if (m_modificador && !m_cerrada) {
        if (const auto m = modificadorDe(*tecla); m != practica::teclado::Tecla::Ninguna)
            m_modificador(m);
    }

    // Ctrl+Tab and Ctrl+Shift+Tab are the keyboard's way out of a box that types tabs;
    // they type and count nothing.
    const bool tab = k == Qt::Key_Tab || k == Qt::Key_Backtab;
    if (tab && conCtrlSolo(mods)) {
        const bool adelante = k == Qt::Key_Tab && !(mods & Qt::ShiftModifier);
        QKeyEvent salto(QEvent::KeyPress, adelante ? Qt::Key_Tab : Qt::Key_Backtab,
                        adelante ? Qt::NoModifier : Qt::ShiftModifier);
        QCoreApplication::sendEvent(m_caja->window(), &salto);
        return true;
    }
    // Alt with a key is a mnemonic, never text: with the pause button hidden, Alt+P
    // neither types nor counts.
    if ((mods & Qt::AltModifier) && !(mods & Qt::ControlModifier))
        return !texto.isEmpty();

    const bool escribe = !texto.isEmpty() || tab || k == Qt::Key_Backspace || k == Qt::Key_Return
                         || k == Qt::Key_Enter;
    if (m_cerrada)
        return escribe;

    leeBloqueosDe(*tecla);

    // Shift+Tab types a tab as Tab does: handed on as one, it is counted and inserted
    // like any other. Left alone, the box would pass it up to move the focus away.
    if (k == Qt::Key_Backtab || (k == Qt::Key_Tab && (mods & Qt::ShiftModifier))) {
        QKeyEvent tabulador(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier, QStringLiteral("\t"));
        QCoreApplication::sendEvent(m_caja, &tabulador);
        return true;
    }
    // Delete deletes; it types no character and costs no keystroke.
    if (k == Qt::Key_Delete)
        return false;
    if (conCtrlSolo(mods) && k == Qt::Key_Backspace) {
        cuentaCodigo(kSupr);
        return m_soloTeclas;
    }
    if (conCtrlSolo(mods) && (k == Qt::Key_Return || k == Qt::Key_Enter)) {
        cuentaCodigo(kAvanceLinea);
        return m_soloTeclas;
    }
    cuenta(texto);
    return m_soloTeclas && escribe;
}
