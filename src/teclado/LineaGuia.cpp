/*
 * Breaks the exercise's text into screen lines and paints the line holding the place due, plus the
 * one after it, cell by cell on a fixed-pitch grid. setEjercicio and resizeEvent both rerun parte,
 * which measures the cell and fills m_inicios with each line's first index; lineaDe, celda and
 * pintaLinea all read those starts. paintEvent records the line it painted in m_lineaVista, and
 * cambio compares against it to choose between repainting one or two cells and repainting the
 * whole view. The exercise is read through its pointer at every paint.
 */
#include "teclado/LineaGuia.h"

#include "teclado/TecladoEnPantalla.h"

#include <QPainter>
#include <QPaintEvent>

#include <algorithm>

using practica::EstadoLetra;

const QColor LineaGuia::kBien{0x00, 0x6A, 0x00};
const QColor LineaGuia::kCorregida{0xA0, 0x58, 0x00};
const QColor LineaGuia::kMal{0xC8, 0x00, 0x00};

namespace {

constexpr double kMargen = 10;
const QColor kPendiente{0x10, 0x10, 0x10};
const QColor kSiguiente{0x90, 0x90, 0x90};

// How a character is shown in its cell: Enter and a typed blank can be seen.
QChar visible(QChar c)
{
    // Both line-break characters show as a return arrow, and a tab as a right arrow, so a
    // character that must be typed never looks like an empty cell.
    if (c == u'\n' || c == u'\r')
        return QChar(0x21B5);   // ↵
    if (c == u'\t')
        return QChar(0x2192);
    return c;
}

} // namespace

LineaGuia::LineaGuia(QWidget *parent) : CajaSinPegar(parent)
{
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Tab must reach the typing box as a key to type, not move the focus to another widget.
    setTabChangesFocus(false);
    setAcceptRichText(false);
    setAcceptDrops(false);
    setUndoRedoEnabled(false);
    // No caret: the due cell is marked by its own background and underline in pintaLinea.
    setCursorWidth(0);
    // the typing boxes' own fixed-pitch face (its free stand-in where it is missing), never
    // the desktop's fixed font, which a theme may set to anything
    QFont f(QStringLiteral("Courier New"));
    f.setStyleHint(QFont::TypeWriter);
    f.setFixedPitch(true);
    f.setPixelSize(26);
    f.setBold(false);
    setFont(f);
    // paintEvent fills its whole repaint area with the base colour first, so Qt need not clear it
    // beforehand.
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
}

void LineaGuia::setEjercicio(const practica::Ejercicio *ejercicio)
{
    m_ejercicio = ejercicio;
    parte();
    viewport()->update();
}

void LineaGuia::resizeEvent(QResizeEvent *evento)
{
    CajaSinPegar::resizeEvent(evento);
    parte();
}

// Lines of at most m_columnas characters and the blank or line break that ends them (one
// cell more, kept free at the right), broken after a blank, which stays at the end of its
// line to be typed there; a word longer than a line is cut.
void LineaGuia::parte()
{
    const QFontMetricsF m(font());
    // Every cell is as wide as an 'M' in the fixed-pitch face, and a line stands 1.35 font heights
    // tall.
    m_ancho = m.horizontalAdvance(u'M');
    m_alto = m.height() * 1.35;
    // One column fewer than fit, for the blank kept at the right end, and never fewer than 8.
    // Example: a 660-pixel viewport with 16-pixel cells fits (660 - 20) / 16 = 40 cells, giving 39
    // columns.
    m_columnas = std::max(8, int((viewport()->width() - 2 * kMargen) / m_ancho) - 1);
    m_inicios = {0};
    // Forces the next cambio to repaint everything, since the old cell positions no longer hold.
    m_lineaVista = -1;
    if (!m_ejercicio)
        return;
    const QString &t = m_ejercicio->texto();
    const qsizetype n = t.size();
    qsizetype inicio = 0;
    while (inicio < n) {
        const qsizetype limite = std::min(n, inicio + m_columnas);
        qsizetype fin = -1;
        // A line break within the next m_columnas characters ends the line just after it.
        for (qsizetype i = inicio; i < limite && fin < 0; ++i) {
            if (t.at(i) == u'\n')
                fin = i + 1;
        }
        if (fin < 0 && limite == n) {
            fin = n;
        } else if (fin < 0) {
            fin = limite;
            // Here limite is below n, so t.at(limite) is valid, and a blank at limite itself ends
            // the line in the spare cell. With no blank back to inicio, the line is cut at limite
            // in mid-word.
            for (qsizetype i = limite; i >= inicio; --i) {
                if (t.at(i) == u' ' || t.at(i) == u'\n') {
                    fin = i + 1;
                    break;
                }
            }
        }
        // Each pass advances by at least one character; the end of the text gets no entry, so
        // m_inicios holds only where lines begin.
        if (fin >= n)
            break;
        m_inicios << fin;
        inicio = fin;
    }
}

qsizetype LineaGuia::lineaDe(qsizetype posicion) const
{
    const auto i = std::upper_bound(m_inicios.cbegin(), m_inicios.cend(), posicion);
    return std::max<qsizetype>(0, (i - m_inicios.cbegin()) - 1);
}

QRectF LineaGuia::celda(qsizetype posicion) const
{
    const qsizetype linea = lineaDe(posicion);
    // Only the current line uses the top row, so every cell's top is kMargen.
    return {kMargen + double(posicion - m_inicios.at(linea)) * m_ancho, kMargen, m_ancho, m_alto};
}

void LineaGuia::cambio(qsizetype desde, qsizetype hasta)
{
    if (!m_ejercicio)
        return;
    const qsizetype actual = lineaDe(m_ejercicio->posicion());
    // A move to another line, or a change reaching outside the painted line, alters what both rows
    // show, so all is repainted.
    if (actual != m_lineaVista || lineaDe(desde) != actual || lineaDe(hasta) != actual) {
        viewport()->update();
        return;
    }
    const QRectF r = celda(desde).united(celda(hasta));
    // One pixel more on each side covers the fractional edges of the cells.
    viewport()->update(r.toAlignedRect().adjusted(-1, -1, 1, 1));
}

void LineaGuia::paintEvent(QPaintEvent *evento)
{
    QPainter p(viewport());
    p.fillRect(evento->rect(), palette().color(QPalette::Base));
    if (!m_ejercicio)
        return;
    p.setFont(font());
    const qsizetype actual = lineaDe(m_ejercicio->posicion());
    // cambio compares against this to know which line the screen now holds.
    m_lineaVista = actual;
    const QRectF zona = evento->rect();
    pintaLinea(p, actual, kMargen, true, zona);
    if (actual + 1 < m_inicios.size())
        pintaLinea(p, actual + 1, kMargen + m_alto * 1.3, false, zona);
}

// Only the cells the repaint asked for: a key changes one or two of them.
void LineaGuia::pintaLinea(QPainter &p, qsizetype linea, double y, bool actual, const QRectF &zona) const
{
    const QString &t = m_ejercicio->texto();
    const qsizetype inicio = m_inicios.at(linea);
    const qsizetype fin = linea + 1 < m_inicios.size() ? m_inicios.at(linea + 1) : t.size();
    const qsizetype due = m_ejercicio->posicion();
    const bool sigue = m_ejercicio->modo() == practica::ModoErrores::Sigue;
    // The baseline that centres the font's height in the taller cell.
    const double base = y + QFontMetricsF(font()).ascent() + (m_alto - QFontMetricsF(font()).height()) / 2;
    for (qsizetype i = inicio; i < fin; ++i) {
        const QRectF r(kMargen + double(i - inicio) * m_ancho, y, m_ancho, m_alto);
        // Cells outside the repaint area are skipped, so a keystroke redraws only its one or two
        // cells.
        if (!r.intersects(zona))
            continue;
        QChar c = t.at(i);
        // The next line has no per-character states: it is grey throughout.
        QColor tinta = actual ? kPendiente : kSiguiente;
        if (actual) {
            switch (m_ejercicio->estado(i)) {
            case EstadoLetra::Bien: tinta = kBien; break;
            case EstadoLetra::Corregida: tinta = kCorregida; break;
            case EstadoLetra::Mal:
                p.fillRect(r, kMal);
                tinta = Qt::white;
                // In the mode where typing goes on past errors, the wrong cell shows what was
                // typed, a blank as an open-box sign so it can be seen.
                if (sigue)
                    c = m_ejercicio->tecleada(i) == u' ' ? QChar(0x2423) : m_ejercicio->tecleada(i);
                break;
            case EstadoLetra::Pendiente:
                // The due place is lit like the on-screen keys and underlined, until the exercise
                // is over.
                if (i == due && !m_ejercicio->terminado()) {
                    p.fillRect(r, TecladoEnPantalla::kEncendida);
                    p.fillRect(QRectF(r.left(), r.bottom() - 3, r.width(), 3), QColor(0x00, 0x00, 0x80));
                }
                break;
            }
        }
        p.setPen(tinta);
        p.drawText(QPointF(r.left(), base), QString(visible(c)));
    }
}
