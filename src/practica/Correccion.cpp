#include "practica/Correccion.h"

#include <QHash>

#include <algorithm>
#include <cmath>

namespace practica {

std::vector<Palabra> palabras(QStringView texto, qsizetype maximo)
{
    std::vector<Palabra> out;
    const char16_t *d = texto.utf16();
    const qsizetype n = texto.size();
    qsizetype i = 0;
    while (i < n && qsizetype(out.size()) < maximo) {
        while (i < n && esBlanco(d[i]))
            ++i;
        if (i == n)
            break;
        const qsizetype inicio = i;
        while (i < n && !esBlanco(d[i]))
            ++i;
        out.push_back({inicio, i - inicio});
    }
    return out;
}

namespace detalle {

namespace {

constexpr int32_t kNada = std::numeric_limits<int32_t>::min() / 2;

// ---- the diagonal search -------------------------------------------------------------
//
// Diagonal k holds the points (i, i + k): i typed words against i + k model words. For
// each number of errors d, the furthest i that d errors reach on each diagonal; from
// there equal words cost nothing, so the search slides along the diagonal while they are
// equal. The first d at which some diagonal takes in every typed word is the answer.

// The furthest points of each number of errors so far, row after row in one block of
// memory. Each row has two unreached diagonals on either side, so that reading the
// neighbours of any diagonal of the next row needs no bounds check.
class Niveles {
public:
    int32_t *nueva(int32_t kMin, int32_t kMax)
    {
        const auto inicio = ptrdiff_t(m_datos.size());
        m_datos.resize(m_datos.size() + size_t(kMax - kMin) + 5, kNada);
        m_bases.push_back(inicio + 2 - kMin); // kMin <= 0
        return m_datos.data() + m_bases.back();
    }
    const int32_t *fila(int32_t d) const { return m_datos.data() + m_bases[size_t(d)]; }
    int32_t cuantos() const { return int32_t(m_bases.size()); }

private:
    std::vector<int32_t> m_datos;
    std::vector<ptrdiff_t> m_bases;
};

enum class Origen : quint8 { Inicio, Queda, Mal, Sobra, Falta };

struct Salto {
    int32_t i;
    Origen origen;
};

// Where diagonal k starts for one error more than `previo`: the furthest of what that
// error can be. On a tie a missing or an extra word wins over a wrong one: read from the
// end back, that leaves each wrong word at the first model word it can stand for.
Salto desde(const int32_t *previo, int32_t k, int32_t n, int32_t m)
{
    Salto s{kNada, Origen::Queda};
    const auto toma = [&s](int32_t i, Origen origen) {
        if (i > s.i)
            s = {i, origen};
    };
    const int32_t abajo = previo[k - 1];
    if (abajo != kNada && abajo + k <= m)
        toma(abajo, Origen::Falta);
    const int32_t arriba = previo[k + 1];
    if (arriba != kNada && arriba < n)
        toma(arriba + 1, Origen::Sobra);
    const int32_t igual = previo[k];
    if (igual != kNada) {
        if (igual < n && igual + k < m)
            toma(igual + 1, Origen::Mal);
        // no error more is needed where the model has run out on this diagonal
        toma(igual, Origen::Queda);
    }
    return s;
}

} // namespace

bool alineaPorDiagonales(std::span<const int32_t> escritas, std::span<const int32_t> modelo,
                         int32_t limite, Alineacion &salida)
{
    const auto n = int32_t(escritas.size());
    const auto m = int32_t(modelo.size());
    const int32_t *t = escritas.data();
    const int32_t *s = modelo.data();
    const auto desliza = [&](int32_t i, int32_t k) {
        while (i < n && i + k < m && t[i] == s[i + k])
            ++i;
        return i;
    };

    Niveles niveles;
    int32_t final = kNada;
    for (int32_t d = 0; final == kNada; ++d) {
        if (d > limite)
            return false;
        const int32_t kMin = std::max(-d, -n);
        const int32_t kMax = std::min(d, m);
        int32_t *fila = niveles.nueva(kMin, kMax);
        const int32_t *previo = d == 0 ? nullptr : niveles.fila(d - 1);
        for (int32_t k = kMin; k <= kMax; ++k) {
            const int32_t i = d == 0 ? 0 : desde(previo, k, n, m).i;
            if (i == kNada)
                continue;
            const int32_t fin = desliza(i, k);
            fila[k] = fin;
            if (fin == n)
                final = k; // the last one found reaches furthest into the model
        }
    }

    salida.errores = niveles.cuantos() - 1;
    salida.alcanzadas = qsizetype(n) + final;
    auto &pasos = salida.pasos;
    pasos.clear();
    int32_t k = final;
    int32_t i = n;
    for (int32_t d = niveles.cuantos() - 1;; --d) {
        const Salto salto = d == 0 ? Salto{0, Origen::Inicio} : desde(niveles.fila(d - 1), k, n, m);
        for (int32_t x = i - 1; x >= salto.i; --x)
            pasos.push_back({Marca::Bien, x, qsizetype(x) + k});
        i = salto.i;
        switch (salto.origen) {
        case Origen::Inicio:
            std::reverse(pasos.begin(), pasos.end());
            return true;
        case Origen::Queda:
            break;
        case Origen::Mal:
            --i;
            pasos.push_back({Marca::Mal, i, qsizetype(i) + k});
            break;
        case Origen::Sobra:
            --i;
            pasos.push_back({Marca::Sobra, i, qsizetype(i) + k + 1});
            ++k;
            break;
        case Origen::Falta:
            pasos.push_back({Marca::Falta, i, qsizetype(i) + k - 1});
            --k;
            break;
        }
    }
}

// ---- the bit-parallel table ----------------------------------------------------------
//
// The table of errors, typed words across (one column each), model words down. A column
// is kept as the steps between the numbers one below the other: +1, 0 or -1, one bit
// each in `mas` and `menos`, 64 model words a machine word, and the next column follows
// from it in a few machine operations per 64 rows.

namespace {

using Bloque = uint64_t;

// One machine word of a column: 64 rows, given the step `entra` (+1, 0, -1) across the
// row above them; returns the step across their last row. With `horizontales`, also the
// steps from the column before to this one, row by row, in `hMasSale` and `hMenosSale`.
template <bool horizontales>
int bloque(Bloque mas, Bloque menos, Bloque iguales, int entra, Bloque &masSale, Bloque &menosSale,
           Bloque *hMasSale = nullptr, Bloque *hMenosSale = nullptr)
{
    const Bloque entraMenos = entra < 0 ? 1 : 0;
    const Bloque xv = iguales | menos;
    iguales |= entraMenos;
    const Bloque xh = (((iguales & mas) + mas) ^ mas) | iguales;
    Bloque hMas = menos | ~(xh | mas);
    Bloque hMenos = mas & xh;
    if constexpr (horizontales) {
        *hMasSale = hMas;
        *hMenosSale = hMenos;
    }
    const int sale = int(hMas >> 63) - int(hMenos >> 63);
    hMas = (hMas << 1) | (entra > 0 ? 1 : 0);
    hMenos = (hMenos << 1) | entraMenos;
    masSale = hMenos | ~(xv | hMas);
    menosSale = hMas & xv;
    return sale;
}

class Tabla {
public:
    Tabla(std::span<const int32_t> escritas, std::span<const int32_t> modelo)
        : m_escritas(escritas), m_bloques((qsizetype(modelo.size()) + 63) / 64)
    {
        // where each typed word stands in the model; the frequent ones kept as whole bit
        // columns, so that no column costs more than a few passes over its machine words
        int32_t ids = 0;
        for (int32_t w : escritas)
            ids = std::max(ids, w + 1);
        m_desde.assign(size_t(ids) + 1, 0);
        for (int32_t w : modelo) {
            if (w >= 0 && w < ids)
                ++m_desde[size_t(w) + 1];
        }
        for (size_t w = 0; w < size_t(ids); ++w)
            m_desde[w + 1] += m_desde[w];
        m_filas.resize(size_t(m_desde.back()));
        std::vector<int32_t> lleno(m_desde.begin(), m_desde.end() - 1);
        for (size_t j = 0; j < modelo.size(); ++j) {
            const int32_t w = modelo[j];
            if (w >= 0 && w < ids)
                m_filas[size_t(lleno[size_t(w)]++)] = int32_t(j);
        }
        const int32_t frecuente = int32_t(std::max<qsizetype>(64, m_bloques / 4));
        m_enCache.assign(size_t(ids), -1);
        for (int32_t w = 0; w < ids; ++w) {
            if (m_desde[size_t(w) + 1] - m_desde[size_t(w)] < frecuente)
                continue;
            m_enCache[size_t(w)] = int32_t(m_cache.size() / size_t(m_bloques));
            m_cache.resize(m_cache.size() + size_t(m_bloques), 0);
            marca(w, m_cache.data() + m_cache.size() - size_t(m_bloques), true);
        }
        m_iguales.assign(size_t(m_bloques), 0);
    }

    qsizetype bloques() const { return m_bloques; }

    // Column `i` + 1 from column `i`, each as its steps down: `mas`, then `menos`. With
    // `horizontales`, `despues` holds after them the steps across from column `i`.
    template <bool horizontales>
    void siguiente(qsizetype i, const Bloque *antes, Bloque *despues)
    {
        const int32_t w = m_escritas[size_t(i)];
        const bool enCache = m_enCache[size_t(w)] >= 0;
        const Bloque *iguales = enCache ? m_cache.data() + size_t(m_enCache[size_t(w)]) * size_t(m_bloques)
                                        : m_iguales.data();
        if (!enCache)
            marca(w, m_iguales.data(), true);
        const qsizetype b = m_bloques;
        int entra = 1; // the top row counts the typed words: one more each column
        for (qsizetype x = 0; x < b; ++x) {
            if constexpr (horizontales)
                entra = bloque<true>(antes[x], antes[b + x], iguales[x], entra, despues[x], despues[b + x],
                                     &despues[2 * b + x], &despues[3 * b + x]);
            else
                entra = bloque<false>(antes[x], antes[b + x], iguales[x], entra, despues[x], despues[b + x]);
        }
        if (!enCache)
            marca(w, m_iguales.data(), false);
    }

private:
    void marca(int32_t w, Bloque *bits, bool pon) const
    {
        for (int32_t x = m_desde[size_t(w)]; x < m_desde[size_t(w) + 1]; ++x) {
            const int32_t j = m_filas[size_t(x)];
            const Bloque bit = Bloque(1) << (j % 64);
            if (pon)
                bits[j / 64] |= bit;
            else
                bits[j / 64] &= ~bit;
        }
    }

    std::span<const int32_t> m_escritas;
    qsizetype m_bloques;
    std::vector<int32_t> m_desde;    // per typed word: its first place in m_filas
    std::vector<int32_t> m_filas;    // model rows of each typed word, word after word
    std::vector<int32_t> m_enCache;  // per typed word: its column in m_cache, or -1
    std::vector<Bloque> m_cache;
    std::vector<Bloque> m_iguales;   // scratch column for a word that is not cached
};

// The step in row j (>= 1) of steps kept as `mas`, then `menos`: down from row j - 1, or
// across from the column before.
int paso(const Bloque *mas, qsizetype bloques, qsizetype j)
{
    const qsizetype x = (j - 1) / 64;
    const Bloque bit = Bloque(1) << ((j - 1) % 64);
    return (mas[x] & bit) ? 1 : (mas[bloques + x] & bit) ? -1 : 0;
}

} // namespace

Alineacion alineaPorBits(std::span<const int32_t> escritas, std::span<const int32_t> modelo)
{
    const auto n = qsizetype(escritas.size());
    const auto m = qsizetype(modelo.size());
    Alineacion salida;
    auto &pasos = salida.pasos;
    if (n == 0)
        return salida;

    Tabla tabla(escritas, modelo);
    const qsizetype b = tabla.bloques();
    const size_t ancho = size_t(2 * b);
    // every `tramo`-th column kept on the way forward; the way back computes again the
    // columns of one stretch at a time from the one kept before it
    const auto tramo = std::max<qsizetype>(1, qsizetype(std::sqrt(double(n))));
    std::vector<Bloque> guardadas(size_t(n / tramo + 1) * ancho);
    std::vector<Bloque> columna(ancho), otra(ancho);
    std::fill_n(columna.begin(), b, ~Bloque(0)); // first column: 0, 1, 2, ... down
    for (qsizetype i = 0; i < n; ++i) {
        if (i % tramo == 0)
            std::copy(columna.begin(), columna.end(), guardadas.begin() + ptrdiff_t(size_t(i / tramo) * ancho));
        tabla.siguiente<false>(i, columna.data(), otra.data());
        columna.swap(otra);
    }

    // the last column's smallest number, furthest down on a tie
    qsizetype v = n;
    qsizetype j = 0;
    qsizetype mejor = n;
    for (qsizetype fila = 1; fila <= m; ++fila) {
        v += paso(columna.data(), b, fila);
        if (v <= mejor) {
            mejor = v;
            j = fila;
        }
    }
    salida.errores = mejor;
    salida.alcanzadas = j;

    // Back from the end, each step one the numbers allow; a stretch of columns is computed
    // again, with the steps across, when the way reaches it.
    const size_t ancho4 = 2 * ancho;
    std::vector<Bloque> tramoCols;
    qsizetype primera = n; // first column held in tramoCols
    qsizetype i = n;
    while (i > 0 && j > 0) {
        if (i - 1 < primera) {
            primera = (i - 1) / tramo * tramo;
            tramoCols.resize(size_t(i - primera + 1) * ancho4);
            std::copy_n(guardadas.begin() + ptrdiff_t(size_t(primera / tramo) * ancho), ancho, tramoCols.begin());
            for (qsizetype c = primera; c < i; ++c)
                tabla.siguiente<true>(c, tramoCols.data() + size_t(c - primera) * ancho4,
                                      tramoCols.data() + size_t(c + 1 - primera) * ancho4);
        }
        const Bloque *aqui = tramoCols.data() + size_t(i - primera) * ancho4;
        // as the diagonal search does: a missing or extra word before a wrong or right one
        // when they tie, so that matches and wrong words fall as early as they can
        if (paso(aqui, b, j) == 1) { // the row above holds one less
            pasos.push_back({Marca::Falta, i, j - 1});
            --j;
            continue;
        }
        if (paso(aqui + ancho, b, j) == 1) { // the column before holds one less
            pasos.push_back({Marca::Sobra, i - 1, j});
            --i;
            continue;
        }
        const bool igual = escritas[size_t(i - 1)] == modelo[size_t(j - 1)];
        pasos.push_back({igual ? Marca::Bien : Marca::Mal, i - 1, j - 1});
        --i;
        --j;
    }
    for (; i > 0; --i)
        pasos.push_back({Marca::Sobra, i - 1, 0});
    for (; j > 0; --j)
        pasos.push_back({Marca::Falta, 0, j - 1});
    std::reverse(pasos.begin(), pasos.end());
    return salida;
}

} // namespace detalle

Correccion corrige(QStringView modelo, QStringView escrito)
{
    Correccion c;
    c.escritas = palabras(escrito);
    const auto n = qsizetype(c.escritas.size());
    // Every typed word can always be called wrong, so the errors never pass n, and a
    // beginning of the model longer than 2n words would need more than n missing words.
    std::vector<Palabra> delModelo = palabras(modelo, 2 * n);

    QHash<QStringView, int32_t> ids;
    ids.reserve(n);
    std::vector<int32_t> escritas(size_t(n), 0);
    for (qsizetype x = 0; x < n; ++x) {
        const QStringView p = escrito.sliced(c.escritas[size_t(x)].inicio, c.escritas[size_t(x)].largo);
        auto it = ids.constFind(p);
        if (it == ids.constEnd())
            it = ids.insert(p, int32_t(ids.size()));
        escritas[size_t(x)] = it.value();
    }
    std::vector<int32_t> delModeloIds(delModelo.size(), -1);
    for (size_t x = 0; x < delModelo.size(); ++x)
        delModeloIds[x] = ids.value(modelo.sliced(delModelo[x].inicio, delModelo[x].largo), -1);

    detalle::Alineacion a;
    if (!detalle::alineaPorDiagonales(escritas, delModeloIds, detalle::kLimiteDiagonales, a))
        a = detalle::alineaPorBits(escritas, delModeloIds);

    c.errores = a.errores;
    delModelo.resize(size_t(a.alcanzadas));
    c.modelo = std::move(delModelo);
    c.pasos = std::move(a.pasos);
    for (const Paso &p : c.pasos) {
        c.mal += p.marca == Marca::Mal;
        c.sobran += p.marca == Marca::Sobra;
        c.faltan += p.marca == Marca::Falta;
    }
    return c;
}

} // namespace practica
