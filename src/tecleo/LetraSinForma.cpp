#include "tecleo/LetraSinForma.h"

#include <algorithm>

#include <QEvent>
#include <QFontInfo>
#include <QGlyphRun>
#include <QHash>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextLayout>

namespace letra {

namespace {

constexpr char32_t kTipograficos[] = {U'\u2013', U'\u2014', U'\u2018', U'\u2019',
                                      U'\u201C', U'\u201D', U'\u2026', U'\u20AC'};

// Every plain character once, and every pair of printable ASCII characters, where kerning and
// the ligatures of programmers' fonts live.
QString muestraDeLlanos()
{
    QString muestra;
    for (char32_t c = 0xA0; c <= 0xFF; ++c)
        if (esLlano(c))
            muestra += QChar(c);
    for (char32_t c : kTipograficos)
        muestra += QChar(c);
    muestra.reserve(muestra.size() + 95 * 95 * 2);
    for (char16_t a = 0x20; a < 0x7F; ++a)
        for (char16_t b = 0x20; b < 0x7F; ++b) {
            muestra += QChar(a);
            muestra += QChar(b);
        }
    return muestra;
}

QList<QGlyphRun> glifos(const QString &texto, QFont fuente, bool conForma)
{
    fuente.setStyleStrategy(QFont::StyleStrategy(
        conForma ? fuente.styleStrategy() & ~QFont::PreferNoShaping : fuente.styleStrategy() | QFont::PreferNoShaping));
    QTextLayout capa(texto, fuente);
    QTextOption opcion;
    opcion.setWrapMode(QTextOption::NoWrap);
    capa.setTextOption(opcion);
    capa.beginLayout();
    capa.createLine();
    capa.endLayout();
    return capa.glyphRuns();
}

bool mismosGlifos(const QList<QGlyphRun> &a, const QList<QGlyphRun> &b)
{
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i) {
        if (a[i].glyphIndexes() != b[i].glyphIndexes() || a[i].positions() != b[i].positions()
            || a[i].rawFont().familyName() != b[i].rawFont().familyName())
            return false;
    }
    return true;
}

// Sets the box's own font shaped or not, as its text and its font allow.
class Vigia : public QObject {
public:
    explicit Vigia(QTextEdit *caja) : QObject(caja), m_caja(caja)
    {
        connect(caja->document(), &QTextDocument::contentsChange, this, &Vigia::cambio);
        caja->installEventFilter(this);
        ajusta();
    }

protected:
    bool eventFilter(QObject *objeto, QEvent *evento) override
    {
        if (objeto == m_caja && evento->type() == QEvent::FontChange)
            ajusta();
        return false;
    }

private:
    void cambio(int posicion, int, int anadidos)
    {
        const QTextDocument &doc = *m_caja->document();
        if (doc.isEmpty()) {
            if (!m_llano || m_largo) {
                m_llano = true;
                m_largo = false;
                ajusta();
            }
            return;
        }
        if (!m_llano)
            return;
        // a block's end reads as a paragraph separator, plain like a line feed; a whole new
        // text is reported one character longer than the document holds
        const int fin = std::min(posicion + anadidos, doc.characterCount() - 1);
        for (int i = posicion; i < fin; ++i) {
            const QChar c = doc.characterAt(i);
            if (c == QChar::ParagraphSeparator || c == QChar::LineSeparator || c == u'\t')
                continue;
            if (!esLlano(c.unicode())) {
                m_llano = false;
                ajusta();
                return;
            }
        }
        if (!m_largo && doc.findBlock(fin).length() > kLargo) {
            m_largo = true;
            ajusta();
        }
    }

    void ajusta()
    {
        QFont fuente = m_caja->font();
        const auto estrategia = fuente.styleStrategy();
        const bool sinForma = m_llano && m_largo && formaSobra(fuente);
        const auto quiere = QFont::StyleStrategy(sinForma ? estrategia | QFont::PreferNoShaping
                                                          : estrategia & ~QFont::PreferNoShaping);
        if (quiere == estrategia)
            return;
        fuente.setStyleStrategy(quiere);
        // the box lays its text out again with the font; from its own FontChange, once
        m_caja->setFont(fuente);
    }

    // Trying a font costs some milliseconds and shaping a short paragraph next to nothing:
    // the font is tried once a paragraph is long enough for its shaping to be felt.
    static constexpr int kLargo = 1000;

    QTextEdit *m_caja;
    bool m_llano = true; // nothing but plain characters since the box was last empty
    bool m_largo = false; // a paragraph has grown long since
};

} // namespace

bool esLlano(char32_t c)
{
    if ((c >= 0x20 && c <= 0x7E) || (c >= 0xA0 && c <= 0xFF && c != 0xAD))
        return true;
    return std::find(std::begin(kTipograficos), std::end(kTipograficos), c) != std::end(kTipograficos);
}

bool formaSobra(const QFont &fuente)
{
    QFont clave = fuente;
    clave.setStyleStrategy(QFont::StyleStrategy(fuente.styleStrategy() & ~QFont::PreferNoShaping));
    static QHash<QString, bool> sabidas;
    if (const auto hallada = sabidas.constFind(clave.key()); hallada != sabidas.cend())
        return *hallada;
    // kerning is a matter of pairs, and so are most ligatures
    bool sobra = QFontInfo(clave).fixedPitch();
    if (sobra) {
        static const QString pares = muestraDeLlanos();
        sobra = mismosGlifos(glifos(pares, clave, true), glifos(pares, clave, false));
    }
    sabidas.insert(clave.key(), sobra);
    return sobra;
}

void sinFormaDondeSobra(QTextEdit *caja)
{
    new Vigia(caja);
}

} // namespace letra
