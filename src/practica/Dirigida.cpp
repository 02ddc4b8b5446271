/*
 * Builds drill lines aimed at a user's weakest keys from a word list. teclasDebiles scores each
 * key from a ResumenTeclas and keeps the heaviest. For each aimed key, the constructor filters the
 * words and gathers a Fuente of the ways that key is typed: word indices, words to capitalise,
 * signs and a digit. linea puts one piece per Fuente first, then fills up to the width with more
 * pieces or plain words, and shuffles. All chance comes from the seeded m_azar, so the sequence of
 * calls decides the output.
 */
#include "practica/Dirigida.h"

#include "practica/Curso.h"
#include "practica/Windows1252.h"

#include <algorithm>
#include <string_view>

namespace practica {

using teclado::Tecla;

namespace {

// Keys a line of words cannot be made to hold more of, or holds by itself.
bool apuntable(Tecla t)
{
    // Keys listed here are never aimed at, whatever their weight; the constructor also removes
    // them from a list it is given.
    switch (t) {
    case Tecla::Retroceso: case Tecla::Tabulador: case Tecla::Intro: case Tecla::BloqMayus:
    case Tecla::CtrlIzquierda: case Tecla::SistemaIzquierda: case Tecla::Alt: case Tecla::Espacio:
    case Tecla::SistemaDerecha: case Tecla::Menu: case Tecla::CtrlDerecha: case Tecla::Ninguna:
        return false;
    default:
        return true;
    }
}

bool esMayus(Tecla t)
{
    return t == Tecla::MayusIzquierda || t == Tecla::MayusDerecha;
}

// A word to draw from: characters a key types, no blank.
bool tecleable(const QString &p)
{
    if (p.isEmpty())
        return false;
    return std::all_of(p.begin(), p.end(), [](QChar c) {
        // Surrogate halves and control characters are rejected, so each QChar is a whole character
        // and teclasDePalabra can look it up by unicode().
        return c != u' ' && !c.isSpace() && !c.isSurrogate() && c.unicode() >= u' '
               && !teclado::secuenciaDeCaracter(c.unicode()).vacia();
    });
}

Teclas teclasDePalabra(const QString &p)
{
    Teclas t;
    for (QChar c : p)
        t |= teclasDe(c.unicode());
    return t;
}

// A sign as a text has it, around or between words `w` and `v`, or numbers `n` and `m`.
QString conSigno(char16_t c, const QString &w, const QString &v, const QString &n, const QString &m)
{
    // Opening and closing signs sit in pairs at even and odd indices, and either one wraps the
    // word: '?' at index 1 gives abre 0, "¿" + w + "?". find takes the first match, so each quote
    // lands on its even index.
    static constexpr std::u16string_view kPares = u"¿?¡!()[]{}<>\"\"''";
    if (const auto i = kPares.find(c); i != std::u16string_view::npos) {
        const std::size_t abre = i % 2 ? i - 1 : i;
        return QChar(kPares[abre]) + w + QChar(kPares[abre + 1]);
    }
    switch (c) {
    case u'%': case u'º': case u'ª': case u'€': case u'$':
        return n + QChar(c);
    case u',': case u'.': case u';': case u':':
        return w + QChar(c);
    case u'#':
        return QChar(c) + n;
    case u'~': case u'¬':
        return QChar(c) + w;
    case u'-': case u'_': case u'/': case u'\\': case u'|': case u'&': case u'·': case u'@':
        return w + QChar(c) + v;
    case u'+': case u'*': case u'=':
        return n + QChar(c) + m;
    default:
        // an accent's own sign (typed with the space), ç
        return QString(QChar(c));
    }
}

} // namespace

QList<TeclaDebil> teclasDebiles(const ResumenTeclas &resumen, int maximo)
{
    qint64 errores = 0;
    qint64 debidas = 0;
    for (const CifrasTecla &c : resumen.total().teclas) {
        errores += c.errores;
        debidas += c.debidas;
    }
    // The user's overall error rate; with nothing due it stays 0, and the error term below is
    // skipped for every key.
    const double general = debidas > 0 ? double(errores) / double(debidas) : 0;
    const std::optional<double> mediana = resumen.medianaTiempo();

    QList<TeclaDebil> debiles;
    for (int i = 0; i < teclado::kTeclas; ++i) {
        const Tecla t = Tecla(i);
        if (!apuntable(t))
            continue;
        const CifrasTecla &c = resumen[t];
        double peso = 0;
        if (general > 0 && c.debidas > 0) {
            // Example: overall 0.05 and a key with 4 errors in 20 give (4 + 30·0.05)/(20 + 30) =
            // 0.11, and 0.11/0.05 − 1 = 1.2 of weight; a key at or under the overall rate adds 0.
            const double tasa = (c.errores + PracticaDirigida::kPrudencia * general)
                                / (c.debidas + PracticaDirigida::kPrudencia);
            peso += std::max(0.0, tasa / general - 1);
        }
        const std::optional<double> medio = resumen.tiempoMedio(t);
        // A mean of 300 ms against a median of 200 ms adds 3·(1.5 − 1) = 1.5; a key with fewer
        // than kMinimoTiempos timed presses adds nothing here.
        if (medio && mediana && *mediana > 0 && c.cronometradas >= PracticaDirigida::kMinimoTiempos)
            peso += 3 * std::max(0.0, *medio / *mediana - 1);
        if (peso >= PracticaDirigida::kUmbral)
            debiles.append({t, peso});
    }
    // The stable sort keeps equal weights in key order, so the same statistics give the same list;
    // a negative maximo empties it.
    std::stable_sort(debiles.begin(), debiles.end(), [](const TeclaDebil &a, const TeclaDebil &b) { return a.peso > b.peso; });
    if (debiles.size() > maximo)
        debiles.resize(std::max(maximo, 0));
    return debiles;
}

PracticaDirigida::PracticaDirigida(const QStringList &palabras, const ResumenTeclas &estadisticas,
                                   quint32 semilla, int ancho)
    : PracticaDirigida(palabras, teclasDebiles(estadisticas, kApuntadas), semilla, ancho)
{
}

PracticaDirigida::PracticaDirigida(const QStringList &palabras, QList<TeclaDebil> apuntadas, quint32 semilla,
                                   int ancho)
    : m_apuntadas(std::move(apuntadas)), m_azar(semilla), m_ancho(std::max(ancho, 1))
{
    // !(peso > 0) drops NaN weights as well as zero or negative ones.
    m_apuntadas.removeIf([](const TeclaDebil &d) { return !apuntable(d.tecla) || !(d.peso > 0); });
    m_palabras.reserve(palabras.size());
    std::vector<Teclas> teclas;
    teclas.reserve(std::size_t(palabras.size()));
    // teclas runs parallel to m_palabras, so the indices each Fuente keeps point into m_palabras.
    for (const QString &p : palabras) {
        if (tecleable(p)) {
            m_palabras.append(p);
            teclas.push_back(teclasDePalabra(p));
        }
    }

    for (const TeclaDebil &d : std::as_const(m_apuntadas)) {
        Fuente f{d.tecla, {}, {}, {}, 0};
        const std::size_t k = std::size_t(d.tecla);
        for (int i = 0; i < int(teclas.size()); ++i) {
            if (teclas[std::size_t(i)][k])
                f.palabras.push_back(i);
        }
        if (esMayus(d.tecla)) {
            for (int i = 0; i < m_palabras.size(); ++i) {
                const QChar inicial = m_palabras.at(i).at(0);
                // Only words with a lower-case initial are kept, and only if its capital presses
                // this Shift, since pieza uppercases just the first letter.
                if (inicial.isLower() && teclasDe(inicial.toUpper().unicode())[k])
                    f.capitales.push_back(i);
            }
        }
        // Codes 33 to 255 are read through Windows-1252; digits come from numero instead, and
        // letters are taken only when no word holds the key.
        for (int codigo = 33; codigo < 256; ++codigo) {
            const char16_t c = caracterWindows1252(uchar(codigo));
            // letters come in words, but for a key no word holds (ç)
            if (QChar(c).isNumber() || (QChar(c).isLetter() && !f.palabras.empty()) || !teclasDe(c)[k])
                continue;
            f.signos += QChar(c);
        }
        // A key whose plain level is a digit gets that digit, which numero then plants in a
        // number.
        const char16_t normal = teclado::info(d.tecla).normal;
        if (normal >= u'0' && normal <= u'9')
            f.cifra = normal;
        m_fuentes.push_back(std::move(f));
    }
}

QString PracticaDirigida::nombresApuntadas() const
{
    QStringList l;
    for (const TeclaDebil &d : m_apuntadas)
        l << nombreCorto(d.tecla);
    return l.join(u' ');
}

QString PracticaDirigida::rotuloApuntadas() const
{
    return m_apuntadas.isEmpty() ? QString() : QStringLiteral("Teclas en las que trabajas: ") + nombresApuntadas();
}

int PracticaDirigida::azar(int n)
{
    // bounded is not called for n of 0 or 1, where the only answer is 0.
    return n > 1 ? int(m_azar.bounded(quint32(n))) : 0;
}

QString PracticaDirigida::palabra()
{
    return m_palabras.isEmpty() ? QString() : m_palabras.at(azar(int(m_palabras.size())));
}

// A sign reads best around a short word.
QString PracticaDirigida::palabraCorta()
{
    if (m_palabras.isEmpty())
        return QStringLiteral("a");
    QString p = palabra();
    // At most three redraws, so a list of only long words still returns.
    for (int i = 0; i < 3 && p.size() > 7; ++i)
        p = palabra();
    return p;
}

QString PracticaDirigida::numero(char16_t cifra)
{
    QString n;
    // One to four random digits; a given digit overwrites one of them, so "582" with '7' at place
    // 1 becomes "572".
    const int largo = 1 + azar(4);
    for (int i = 0; i < largo; ++i)
        n += QChar(char16_t(u'0' + azar(10)));
    if (cifra)
        n[azar(largo)] = QChar(cifra);
    return n;
}

QString PracticaDirigida::pieza(const Fuente &f)
{
    // each way that types the key weighs 3, its signs 1 where there is another way
    const int porPalabras = f.palabras.empty() ? 0 : 3;
    const int porCapitales = f.capitales.empty() ? 0 : 3;
    const int porCifra = f.cifra ? 3 : 0;
    const int porSignos = f.signos.isEmpty() ? 0 : 1;
    // Example: a Fuente with words and signs has a total of 4, so r of 0 to 2 draws a word and 3 a
    // sign.
    const int r = azar(porPalabras + porCapitales + porCifra + porSignos);
    if (r < porPalabras)
        return m_palabras.at(f.palabras[std::size_t(azar(int(f.palabras.size())))]);
    if (r < porPalabras + porCapitales) {
        const QString &p = m_palabras.at(f.capitales[std::size_t(azar(int(f.capitales.size())))]);
        return p.at(0).toUpper() + p.mid(1);
    }
    if (r < porPalabras + porCapitales + porCifra)
        return numero(f.cifra);
    // Reached when every weight is 0: azar(0) gave 0 and no branch matched, so a key with no way
    // to type it gives no piece.
    if (porSignos == 0)
        return {};
    const QString w = palabraCorta();
    const QString v = palabraCorta();
    const QString n = numero(0);
    // Both words and both numbers are drawn before the sign is chosen; conSigno uses the ones its
    // sign needs.
    return conSigno(f.signos.at(azar(int(f.signos.size()))).unicode(), w, v, n, numero(0));
}

QString PracticaDirigida::linea()
{
    QStringList piezas;
    // Starts at −1 so the first piece adds its length without a separating space; the first piece
    // is always taken, even past m_ancho.
    qsizetype largo = -1;
    const auto pon = [&](const QString &p) {
        if (p.isEmpty() || (!piezas.isEmpty() && largo + 1 + p.size() > m_ancho))
            return false;
        piezas << p;
        largo += 1 + p.size();
        return true;
    };
    // every aimed key in every line, then pieces for them among plain words
    for (const Fuente &f : m_fuentes)
        pon(pieza(f));
    // Stops at the first piece that does not fit, or after 4·m_ancho draws; empty pieces are
    // skipped without stopping.
    for (int intentos = 0; intentos < 4 * m_ancho; ++intentos) {
        QString p;
        // With no words left, every further piece is for an aimed key.
        if (!m_fuentes.empty() && (m_palabras.isEmpty() || m_azar.generateDouble() < kApunta))
            p = pieza(m_fuentes[std::size_t(azar(int(m_fuentes.size())))]);
        else
            p = palabra();
        if (!p.isEmpty() && !pon(p))
            break;
    }
    // A Fisher–Yates shuffle, so the one-per-key pieces placed first can end up anywhere in the
    // line.
    for (qsizetype i = piezas.size() - 1; i > 0; --i)
        piezas.swapItemsAt(i, azar(int(i + 1)));
    return piezas.join(u' ');
}

QString PracticaDirigida::siguienteLinea()
{
    QString l = linea();
    // Up to eight redraws to avoid repeating m_anterior; an empty line is never redrawn.
    for (int i = 0; i < 8 && !l.isEmpty() && l == m_anterior; ++i)
        l = linea();
    // a list too poor to vary: one word more makes it another line
    if (!l.isEmpty() && l == m_anterior) {
        // With no words, the line's first piece is repeated at its end.
        const QString mas = m_palabras.isEmpty() ? l.section(u' ', 0, 0) : palabra();
        l += u' ' + mas;
    }
    m_anterior = l;
    return l;
}

QString PracticaDirigida::texto(int lineas)
{
    QStringList l;
    for (int i = 0; i < lineas; ++i)
        l << siguienteLinea();
    return l.join(u'\n');
}

} // namespace practica
