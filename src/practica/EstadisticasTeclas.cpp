/*
 * Keeps per-key figures (presses, due steps, errors, confusions, timings) and the code that fills,
 * packs, adds and summarises them. RecuentoTeclas turns each typed character into the presses the
 * layout model gives for it, folding in Caps Lock, a noticed dead key and the reported Shift or
 * AltGr. It times presses whose moments are known and, in guided practice, walks them against the
 * presses due. estadisticasDeCorreccion feeds an exam's marking through the same calls, untimed.
 * empaqueta/desempaqueta store one practice for the journal; ResumenTeclas adds practices oldest
 * first, and the heat and naming helpers turn its figures into classes and text.
 */
#include "practica/EstadisticasTeclas.h"

#include <QDataStream>
#include <QIODevice>

#include <algorithm>
#include <bitset>
#include <cstddef>
#include <utility>
#include <vector>

namespace practica {

using teclado::Golpe;
using teclado::Secuencia;
using teclado::Tecla;

namespace {

// Every table here is indexed by a Tecla's value below this count.
constexpr std::size_t kN = teclado::kTeclas;

// 2^(-1/kMediaVida): a practice five practices older than another weighs half as much.
constexpr double kPeso = 0.8705505632961241;
// Ties kPeso to the half-life: changing kMediaVida without recomputing kPeso stops the build.
static_assert(ResumenTeclas::kMediaVida == 5, "kPeso is 2^(-1/5)");

// The first byte of every packed form; desempaqueta refuses any other value, so a change to the
// byte layout needs a new value here.
constexpr quint8 kFormato = 1;

bool esMayus(Tecla t)
{
    return t == Tecla::MayusIzquierda || t == Tecla::MayusDerecha;
}

// The keys Caps Lock turns: those of a letter, small and capital.
const std::bitset<kN> &teclasDeLetra()
{
    // Built once, on the first call, from esTeclaDeLetra over every key of the model.
    static const std::bitset<kN> letras = [] {
        std::bitset<kN> b;
        for (std::size_t i = 0; i < kN; ++i)
            b[i] = teclado::esTeclaDeLetra(Tecla(i));
        return b;
    }();
    return letras;
}

// A character's strokes as typed with Caps Lock on or off.
Secuencia conBloqueo(Secuencia s, bool bloqueo)
{
    // With Caps Lock on, a letter key's stroke swaps its Shift: alone it gains the Shift mayusPara
    // gives, with a Shift it loses it. Strokes held with AltGr are left as they are. With the lock
    // on, "a" becomes Shift+a and "A" becomes a alone.
    if (!bloqueo)
        return s;
    const std::bitset<kN> &letras = teclasDeLetra();
    for (int i = 0; i < s.largo; ++i) {
        Golpe &g = s.golpes[std::size_t(i)];
        if (letras[std::size_t(g.tecla)] && (g.con == Tecla::Ninguna || esMayus(g.con)))
            g.con = g.con == Tecla::Ninguna ? teclado::mayusPara(g.tecla) : Tecla::Ninguna;
    }
    return s;
}

// The presses of a typed character with the moment of each, -1 where it is not known. At
// most a noticed dead key that the character does not start with, then two strokes of a
// modifier and a key each.
struct Hechas {
    // anota puts at most three strokes, each a modifier and a key, which is what these six places
    // hold; pon writes with no bound check, so callers must keep to that.
    std::array<Tecla, 6> teclas{};
    std::array<qint64, 6> momentos{};
    int largo = 0;
    void pon(Tecla t, qint64 momento)
    {
        teclas[std::size_t(largo)] = t;
        momentos[std::size_t(largo)] = momento;
        ++largo;
    }
};

} // namespace

// Three errors on 60 due steps give 0.05.
std::optional<double> tasaError(const CifrasTecla &c)
{
    if (c.debidas <= 0)
        return std::nullopt;
    return double(c.errores) / double(c.debidas);
}

// --- EstadisticasTeclas -------------------------------------------------------------------

bool EstadisticasTeclas::vacia() const
{
    // Only the per-key figures are compared: in this file a confusion is only ever added together
    // with an error for its due key.
    return std::all_of(teclas.begin(), teclas.end(), [](const CifrasTecla &c) { return c == CifrasTecla{}; });
}

// Field by field, with each key's row of confusions added in the same pass.
EstadisticasTeclas &EstadisticasTeclas::operator+=(const EstadisticasTeclas &otra)
{
    for (std::size_t i = 0; i < kN; ++i) {
        CifrasTecla &a = teclas[i];
        const CifrasTecla &b = otra.teclas[i];
        a.pulsaciones += b.pulsaciones;
        a.debidas += b.debidas;
        a.errores += b.errores;
        a.cronometradas += b.cronometradas;
        a.milisegundos += b.milisegundos;
        for (std::size_t j = 0; j < kN; ++j)
            confusiones[i][j] += otra.confusiones[i][j];
    }
    return *this;
}

// Layout: the format byte, the count of keys with figures, then each as index and five figures;
// then the count of non-zero confusions, each as due index, pressed index and count. The stream
// version is pinned so the bytes read back the same.
QByteArray EstadisticasTeclas::empaqueta() const
{
    QByteArray bytes;
    QDataStream s(&bytes, QIODevice::WriteOnly);
    s.setVersion(QDataStream::Qt_6_4);
    s << kFormato;
    // The counts go before their entries so that desempaqueta knows how many to read.
    const auto llenas = quint8(std::count_if(teclas.begin(), teclas.end(), [](const CifrasTecla &c) { return c != CifrasTecla{}; }));
    s << llenas;
    for (std::size_t i = 0; i < kN; ++i) {
        const CifrasTecla &c = teclas[i];
        if (c != CifrasTecla{})
            s << quint8(i) << c.pulsaciones << c.debidas << c.errores << c.cronometradas << c.milisegundos;
    }
    quint16 pares = 0;
    for (const auto &fila : confusiones)
        pares += quint16(std::count_if(fila.begin(), fila.end(), [](qint32 v) { return v != 0; }));
    s << pares;
    for (std::size_t i = 0; i < kN; ++i) {
        for (std::size_t j = 0; j < kN; ++j) {
            if (confusiones[i][j] != 0)
                s << quint8(i) << quint8(j) << confusiones[i][j];
        }
    }
    return bytes;
}

std::optional<EstadisticasTeclas> EstadisticasTeclas::desempaqueta(QByteArrayView bytes)
{
    // The view is copied into a QByteArray for QDataStream to read from.
    const QByteArray copia = bytes.toByteArray();
    QDataStream s(copia);
    s.setVersion(QDataStream::Qt_6_4);
    quint8 formato = 0;
    quint8 llenas = 0;
    s >> formato >> llenas;
    // Only this format is read; a key count above kN cannot come from empaqueta.
    if (s.status() != QDataStream::Ok || formato != kFormato || llenas > kN)
        return std::nullopt;
    EstadisticasTeclas e;
    std::bitset<kN> vistas;
    for (int n = 0; n < llenas; ++n) {
        quint8 i = 0;
        CifrasTecla c;
        s >> i >> c.pulsaciones >> c.debidas >> c.errores >> c.cronometradas >> c.milisegundos;
        // Rejected: a key index out of range or seen twice, a negative figure, more errors than
        // due steps, or more time than kMaximoMs per timed press, which anota never times past.
        if (s.status() != QDataStream::Ok || i >= kN || vistas[i] || c.pulsaciones < 0 || c.debidas < 0
            || c.errores < 0 || c.errores > c.debidas || c.cronometradas < 0 || c.milisegundos < 0
            || c.milisegundos > RecuentoTeclas::kMaximoMs * c.cronometradas)
            return std::nullopt;
        vistas[i] = true;
        e.teclas[i] = c;
    }
    quint16 pares = 0;
    s >> pares;
    if (s.status() != QDataStream::Ok || pares > kN * kN)
        return std::nullopt;
    for (int n = 0; n < pares; ++n) {
        quint8 i = 0;
        quint8 j = 0;
        qint32 v = 0;
        s >> i >> j >> v;
        // Each pair must be in range, counted once and positive, since empaqueta writes only
        // non-zero ones.
        if (s.status() != QDataStream::Ok || i >= kN || j >= kN || v <= 0 || e.confusiones[i][j] != 0)
            return std::nullopt;
        e.confusiones[i][j] = v;
    }
    // Trailing bytes mean this is not the packed form.
    if (!s.atEnd())
        return std::nullopt;
    // each error is one confusion
    for (std::size_t i = 0; i < kN; ++i) {
        qint64 confusiones = 0;
        for (qint32 v : e.confusiones[i])
            confusiones += v;
        // The confusions in a key's row must add up to that key's errors, as anota adds them one
        // by one.
        if (confusiones != e.teclas[i].errores)
            return std::nullopt;
    }
    return e;
}

// --- RecuentoTeclas ------------------------------------------------------------------------

void RecuentoTeclas::modificador(Tecla tecla, qint64 ahora)
{
    // Only the two Shifts and AltGr are kept; a later report replaces an earlier one, and anota
    // clears it after one character.
    if (!esMayus(tecla) && tecla != Tecla::AltGr)
        return;
    m_modificador = tecla;
    m_momentoModificador = ahora;
}

void RecuentoTeclas::muerta(Golpe golpe, qint64 ahora)
{
    // Only a stroke of a real key (below Ninguna), plain or with Shift, that the layout marks dead
    // at that level; an AltGr stroke is let be.
    if (golpe.tecla >= Tecla::Ninguna || (golpe.con != Tecla::Ninguna && !esMayus(golpe.con)))
        return;
    const teclado::InfoTecla &k = teclado::info(golpe.tecla);
    if (!(golpe.con == Tecla::Ninguna ? k.normalMuerta : k.mayusMuerta))
        return;
    m_muerta = golpe;
    m_momentoMuerta = ahora;
}

void RecuentoTeclas::pausa()
{
    // The dead-key stroke stays in m_muerta, but anota ignores it while its moment is -1.
    m_anterior = -1;
    m_modificador = Tecla::Ninguna;
    m_momentoMuerta = -1;
}

void RecuentoTeclas::pulsacion(char32_t debida, char32_t tecleada, qint64 ahora)
{
    anota(debida, tecleada, ahora, true);
}

void RecuentoTeclas::libre(char32_t tecleada, qint64 ahora)
{
    anota(0, tecleada, ahora, false);
}

void RecuentoTeclas::anota(char32_t debida, char32_t tecleada, qint64 ahora, bool guiada)
{
    // The pending modifier and dead key are read and cleared first, so each report serves one
    // character only, even one that returns early below.
    const Tecla modificador = m_modificador;
    const qint64 momentoModificador = m_momentoModificador;
    const Golpe muerta = m_muerta;
    const qint64 momentoMuerta = m_momentoMuerta;
    m_modificador = Tecla::Ninguna;
    m_momentoMuerta = -1;

    // debida 0 gives no due presses. Caps Lock is applied to both sequences, so a capital typed
    // with the lock and no Shift matches its due presses.
    const teclado::Presiones debidas =
        teclado::presionesDe(conBloqueo(debida ? teclado::secuenciaDeCaracter(debida) : Secuencia{}, m_mayusculas));
    const Secuencia propia = conBloqueo(teclado::secuenciaDeCaracter(tecleada), m_mayusculas);
    // A character the layout gives no strokes for counts nothing and leaves the timing base as it
    // was.
    if (propia.vacia())
        return;

    // the Shift: the one the box saw, else the one due here, else the one the layout teaches
    Tecla mayusDebida = Tecla::Ninguna;
    for (Tecla t : debidas) {
        if (esMayus(t)) {
            mayusDebida = t;
            break;
        }
    }
    // Only a Shift is resolved: the reported one, else the due one, else the typed stroke's own
    // (the layout's choice for that key).
    const auto lado = [&](Tecla con) {
        if (!esMayus(con))
            return con;
        if (esMayus(modificador))
            return modificador;
        return mayusDebida != Tecla::Ninguna ? mayusDebida : con;
    };

    std::array<Golpe, 3> golpes{};
    int largo = 0;
    int golpeMuerto = -1;   // the stroke whose key went down at the dead key's moment
    // A noticed dead key becomes the first stroke, unless the typed character's own two strokes
    // start with that key: after ´, "á" (´ then a) adds nothing, while "p" gives ´ then p. Either
    // way stroke 0's key takes the dead key's moment.
    if (momentoMuerta >= 0) {
        if (!(propia.largo == 2 && propia.golpes[0].tecla == muerta.tecla))
            golpes[std::size_t(largo++)] = muerta;
        golpeMuerto = 0;
    }
    for (const Golpe &g : propia)
        golpes[std::size_t(largo++)] = g;

    Hechas hechas;
    bool modificadorUsado = false;
    Tecla sostenida = Tecla::Ninguna;
    // A modifier press is put only when it differs from the one held for the previous stroke, so a
    // Shift held across two strokes counts once. The reported moment goes, at most once, to the
    // first modifier press it matches; the last key takes ahora.
    for (int i = 0; i < largo; ++i) {
        Golpe g = golpes[std::size_t(i)];
        g.con = lado(g.con);
        if (g.con != Tecla::Ninguna && g.con != sostenida) {
            const bool visto = !modificadorUsado && momentoModificador >= 0
                               && (esMayus(g.con) ? esMayus(modificador) : g.con == modificador);
            modificadorUsado = modificadorUsado || visto;
            hechas.pon(g.con, visto ? momentoModificador : -1);
        }
        sostenida = g.con;
        hechas.pon(g.tecla, i == largo - 1 ? ahora : i == golpeMuerto ? momentoMuerta : -1);
    }

    // A press with a known moment is timed from the last one when the gap is not negative and at
    // most kMaximoMs. m_anterior only moves forward: with the last press at 1000, dead key at 1150
    // and letter at 1400, the dead key gets 150 ms and the letter 250 ms.
    for (int j = 0; j < hechas.largo; ++j) {
        const qint64 m = hechas.momentos[std::size_t(j)];
        if (m < 0)
            continue;
        if (m_anterior >= 0 && m >= m_anterior && m - m_anterior <= kMaximoMs) {
            CifrasTecla &c = m_datos[hechas.teclas[std::size_t(j)]];
            ++c.cronometradas;
            c.milisegundos += m - m_anterior;
        }
        m_anterior = std::max(m_anterior, m);
    }
    // Free practice is timed only: nothing is counted against a due press.
    if (!guiada)
        return;

    // each press against the press due at its step
    int i = 0;
    bool anotada = false;   // the step due already counted, at an extra press before it
    // i is the step due. Due Shift, a but typed "a" alone: a against Shift is an error and a
    // Shift→a confusion; a matches the next due press, which counts as due, so i moves by two. Due
    // a, typed ´ then a: ´ is an error for a, and since a comes next, that step is not counted
    // again.
    for (int j = 0; j < hechas.largo; ++j) {
        const Tecla p = hechas.teclas[std::size_t(j)];
        ++m_datos[p].pulsaciones;
        // Presses past the due ones count as presses only.
        if (i >= debidas.largo)
            continue;
        const Tecla d = debidas.teclas[std::size_t(i)];
        if (!anotada)
            ++m_datos[d].debidas;
        if (p == d) {
            ++i;
            anotada = false;
            continue;
        }
        if (!anotada) {
            ++m_datos[d].errores;
            ++m_datos.confusiones[std::size_t(d)][std::size_t(p)];
        }
        if (i + 1 < debidas.largo && debidas.teclas[std::size_t(i) + 1] == p) {
            // the due press was left out, and this is the next one
            ++m_datos[p].debidas;
            i += 2;
            anotada = false;
        } else if (j + 1 < hechas.largo && hechas.teclas[std::size_t(j) + 1] == d) {
            // a press too many before the one due
            anotada = true;
        } else {
            ++i;
            anotada = false;
        }
    }
}

// --- from an exam's marking -----------------------------------------------------------------

namespace {

// Past this many pairs of characters a wrong word's are paired place by place: no typed
// word that long is a word.
constexpr qsizetype kMaximoEdicion = 64 * 64;

// A wrong word against its model word: the pairs of the fewest edits (a character for
// another, one left out, one too many).
void comparaPalabras(RecuentoTeclas &r, QStringView modelo, QStringView escrita)
{
    const qsizetype n = modelo.size();
    const qsizetype m = escrita.size();
    // A long pair is matched place by place: typed characters past the model's end count against
    // nothing due, and model characters past the typed end count nothing.
    if (n * m > kMaximoEdicion) {
        for (qsizetype i = 0; i < m; ++i)
            r.pulsacion(i < n ? modelo[i].unicode() : 0, escrita[i].unicode(), -1);
        return;
    }
    // d[i][j]: edits between the first i model and the first j typed characters
    std::vector<int> d(std::size_t((n + 1) * (m + 1)));
    // The table is (n + 1) × (m + 1), row by row; a matching pair of characters costs no edit.
    const auto at = [&](qsizetype i, qsizetype j) -> int & { return d[std::size_t(i * (m + 1) + j)]; };
    for (qsizetype i = 0; i <= n; ++i)
        at(i, 0) = int(i);
    for (qsizetype j = 0; j <= m; ++j)
        at(0, j) = int(j);
    for (qsizetype i = 1; i <= n; ++i) {
        for (qsizetype j = 1; j <= m; ++j)
            at(i, j) = std::min({at(i - 1, j - 1) + (modelo[i - 1] != escrita[j - 1]), at(i - 1, j) + 1, at(i, j - 1) + 1});
    }
    // walked back from the end, then counted in the order typed
    std::vector<std::pair<char32_t, char32_t>> pares;
    qsizetype i = n;
    qsizetype j = m;
    // Back from the end: the diagonal (same or changed character) first, then an extra typed
    // character paired with nothing due; a left-out model character is only stepped over. Model
    // "de", typed "dee" gives (d,d), (0,e), (e,e).
    while (i > 0 || j > 0) {
        if (i > 0 && j > 0 && at(i, j) == at(i - 1, j - 1) + (modelo[i - 1] != escrita[j - 1])) {
            pares.emplace_back(modelo[i - 1].unicode(), escrita[j - 1].unicode());
            --i;
            --j;
        } else if (j > 0 && at(i, j) == at(i, j - 1) + 1) {
            pares.emplace_back(0, escrita[j - 1].unicode());
            --j;
        } else {
            --i;
        }
    }
    std::reverse(pares.begin(), pares.end());
    for (const auto &[debida, tecleada] : pares)
        r.pulsacion(debida, tecleada, -1);
}

} // namespace

EstadisticasTeclas estadisticasDeCorreccion(const Correccion &correccion, QStringView modelo, QStringView escrito)
{
    RecuentoTeclas r;
    const auto texto = [](QStringView t, const Palabra &p) { return t.sliced(p.inicio, p.largo); };
    // Every call passes -1 as the moment, so nothing here is timed; a missing word (Falta) counts
    // nothing.
    for (const Paso &p : correccion.pasos) {
        switch (p.marca) {
        case Marca::Bien:
            for (QChar c : texto(escrito, correccion.escritas.at(std::size_t(p.escrita))))
                r.pulsacion(c.unicode(), c.unicode(), -1);
            break;
        case Marca::Mal:
            comparaPalabras(r, texto(modelo, correccion.modelo.at(std::size_t(p.modelo))),
                            texto(escrito, correccion.escritas.at(std::size_t(p.escrita))));
            break;
        case Marca::Sobra:
            for (QChar c : texto(escrito, correccion.escritas.at(std::size_t(p.escrita))))
                r.pulsacion(0, c.unicode(), -1);
            break;
        case Marca::Falta:
            break;
        }
    }
    return r.estadisticas();
}

// --- ResumenTeclas -------------------------------------------------------------------------

void ResumenTeclas::anade(const EstadisticasTeclas &practica)
{
    // Sums go to the total; a key timed in this practice first has its smoothed sums multiplied by
    // kPeso. Ten presses of 2000 ms, then ten of 1500 ms, give 3241.1 ms over 18.71 presses, about
    // 173.3 ms, against a plain 175.
    m_total += practica;
    for (std::size_t i = 0; i < kN; ++i) {
        const CifrasTecla &c = practica.teclas[i];
        if (c.cronometradas > 0) {
            m_ms[i] = m_ms[i] * kPeso + double(c.milisegundos);
            m_cronometradas[i] = m_cronometradas[i] * kPeso + double(c.cronometradas);
        }
    }
}

std::optional<double> ResumenTeclas::tiempoMedio(Tecla t) const
{
    const std::size_t i = std::size_t(t);
    if (i >= kN || m_cronometradas[i] <= 0)
        return std::nullopt;
    // The ratio of the two smoothed sums, so each practice weighs by its timed presses.
    return m_ms[i] / m_cronometradas[i];
}

std::optional<double> ResumenTeclas::medianaTiempo() const
{
    std::array<double, kN> medios{};
    std::size_t n = 0;
    for (std::size_t i = 0; i < kN; ++i) {
        if (const auto m = tiempoMedio(Tecla(i)))
            medios[n++] = *m;
    }
    if (n == 0)
        return std::nullopt;
    std::sort(medios.begin(), medios.begin() + std::ptrdiff_t(n));
    // With an even count, the two middle means are averaged: 120, 150, 180, 200 give 165.
    return n % 2 ? medios[n / 2] : (medios[n / 2 - 1] + medios[n / 2]) / 2;
}

QList<Confusion> ResumenTeclas::confusiones(Tecla debida, int maximo) const
{
    QList<Confusion> l;
    const std::size_t i = std::size_t(debida);
    if (i >= kN)
        return l;
    for (std::size_t j = 0; j < kN; ++j) {
        if (m_total.confusiones[i][j] > 0)
            l.append({debida, Tecla(j), m_total.confusiones[i][j]});
    }
    // A stable sort keeps key order among equal counts; a negative maximo gives an empty list.
    std::stable_sort(l.begin(), l.end(), [](const Confusion &a, const Confusion &b) { return a.veces > b.veces; });
    if (l.size() > maximo)
        l.resize(std::max(maximo, 0));
    return l;
}

QList<Confusion> ResumenTeclas::confusiones(int maximo) const
{
    QList<Confusion> l;
    for (std::size_t i = 0; i < kN; ++i)
        l += confusiones(Tecla(i), maximo);
    std::stable_sort(l.begin(), l.end(), [](const Confusion &a, const Confusion &b) { return a.veces > b.veces; });
    if (l.size() > maximo)
        l.resize(std::max(maximo, 0));
    return l;
}

Calor calorPorErrores(std::optional<double> tasa)
{
    if (!tasa)
        return Calor::SinDatos;
    // The bounds are strict: a rate of exactly 0.05 is Caliente.
    return *tasa < 0.02 ? Calor::Frio : *tasa < 0.05 ? Calor::Templado : *tasa < 0.10 ? Calor::Caliente : Calor::Ardiente;
}

Calor calorPorTiempo(std::optional<double> medio, std::optional<double> mediana)
{
    if (!medio || !mediana || *mediana <= 0)
        return Calor::SinDatos;
    const double veces = *medio / *mediana;
    // A mean of 250 ms against a median of 200 is 1.25 times, still Templado.
    return veces <= 1 ? Calor::Frio : veces <= 1.25 ? Calor::Templado : veces <= 1.5 ? Calor::Caliente : Calor::Ardiente;
}

QString nombreCorto(Tecla t)
{
    switch (t) {
    case Tecla::MayusIzquierda: return QStringLiteral("Mayús izquierda");
    case Tecla::MayusDerecha: return QStringLiteral("Mayús derecha");
    case Tecla::AltGr: return QStringLiteral("Alt Gr");
    case Tecla::Espacio: return QStringLiteral("Espacio");
    case Tecla::Intro: return QStringLiteral("Intro");
    case Tecla::Tabulador: return QStringLiteral("Tab");
    case Tecla::Retroceso: return QStringLiteral("Retroceso");
    case Tecla::Ninguna: return {};
    default: break;
    }
    // Other keys: the plain-level character when it is printable above space, else the model's
    // name, else empty.
    const teclado::InfoTecla &k = teclado::info(t);
    if (k.normal > u' ')
        return QString(QChar(k.normal));
    return k.nombre ? QString::fromUtf16(k.nombre) : QString();
}

QString textoConfusion(const Confusion &c)
{
    // The pressed key's name comes first, then the due one's.
    return QStringLiteral("%1 por %2").arg(nombreCorto(c.pulsada), nombreCorto(c.debida));
}

} // namespace practica
