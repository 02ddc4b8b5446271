#include "practica/ContadorCaracteres.h"

#include "practica/Caracteres.h"

#include <algorithm>
#include <bit>

namespace practica {

namespace {

using Estado = ContadorCaracteres::Estado;
using Tramo = ContadorCaracteres::Tramo;
using Resumen = ContadorCaracteres::Resumen;

// Above 32 and below the first line-break and surrogate code units: a character that
// counts, whatever came before it, unless a CR swallows it. Every state leaves it in the
// normal state.
constexpr bool esLlano(char16_t c)
{
    return c > 32 && c < 0x2028;
}

// `b` run right after `a`, entered in the state `a` leaves.
Tramo sigue(const Tramo &a, const Tramo &b)
{
    // a run that keeps a character above 32 has a count of at least 1
    if (b.cuenta > 0)
        return {b.salida, a.cuenta + a.pendientes + b.cuenta, b.pendientes};
    return {b.salida, a.cuenta, a.pendientes + b.pendientes};
}

Resumen identidad()
{
    Resumen r;
    for (int s = 0; s < ContadorCaracteres::kEstados; ++s)
        r.desde[s] = {Estado(s), 0, 0};
    return r;
}

} // namespace

Tramo ContadorCaracteres::recorre(QStringView texto, Estado e)
{
    // The one-pass count of cuentaCaracteres(), able to start and stop anywhere.
    const char16_t *p = texto.utf16();
    const char16_t *const fin = p + texto.size();
    qsizetype cuenta = 0;
    qsizetype pendientes = 0;
    while (p < fin) {
        if (e == kNormal) {
            const char16_t *const inicio = p;
            while (p < fin && esLlano(*p))
                ++p;
            if (p != inicio) {
                cuenta += pendientes + (p - inicio);
                pendientes = 0;
                if (p == fin)
                    break;
            }
        }
        const char16_t c = *p++;
        switch (e) {
        case kInicio:
            if (c <= 32 || esSaltoDeLinea(c))
                continue;
            break;
        case kTrasCR:
            // the character after a CR goes with it; a line break is a CR LF of its own,
            // whose CR goes and whose LF stays
            e = QChar::isHighSurrogate(c) ? kTragaAlta : kNormal;
            if (esSaltoDeLinea(c))
                ++pendientes;
            continue;
        case kTragaAlta:
        case kTrasAlta:
            // the low half of a pair that has already gone, or already been counted
            e = kNormal;
            if (QChar::isLowSurrogate(c))
                continue;
            break;
        default:
            break;
        }
        e = kNormal;
        if (c == 13) {
            e = kTrasCR;
        } else if (c == 9 || c == 32 || esSaltoDeLinea(c)) {
            // tabs and spaces go; a line break is a CR LF whose CR swallows the LF
        } else if (c < 32) {
            ++pendientes;
        } else {
            cuenta += pendientes + 1;
            pendientes = 0;
            if (QChar::isHighSurrogate(c))
                e = kTrasAlta;
        }
    }
    return {e, cuenta, pendientes};
}

Resumen ContadorCaracteres::resume(QStringView texto)
{
    Resumen r;
    r.largo = texto.size();
    // Up to its first plain character the run goes its own way from each state; after it,
    // all five go on alike, so the rest is walked once.
    const auto llano = std::find_if(texto.begin(), texto.end(), [](QChar c) { return esLlano(c.unicode()); });
    if (llano == texto.end()) {
        for (int s = 0; s < kEstados; ++s)
            r.desde[s] = recorre(texto, Estado(s));
        return r;
    }
    const qsizetype corte = (llano - texto.begin()) + 1;
    const Tramo resto = recorre(texto.sliced(corte), kNormal);
    for (int s = 0; s < kEstados; ++s)
        r.desde[s] = sigue(recorre(texto.first(corte), Estado(s)), resto);
    return r;
}

Resumen ContadorCaracteres::une(const Resumen &a, const Resumen &b)
{
    Resumen r;
    r.largo = a.largo + b.largo;
    for (int s = 0; s < kEstados; ++s)
        r.desde[s] = sigue(a.desde[s], b.desde[a.desde[s].salida]);
    return r;
}

ContadorCaracteres::ContadorCaracteres(qsizetype trozo)
    : m_trozo(std::max<qsizetype>(trozo, 1)), m_minimo(std::max<qsizetype>(trozo / 4, 1))
{
    m_trozos.push_back({QString(), resume({})});
    reconstruye();
}

void ContadorCaracteres::asigna(QStringView texto)
{
    sustituye(0, qsizetype(m_trozos.size()) - 1, texto.toString());
}

void ContadorCaracteres::cambia(qsizetype posicion, qsizetype quitados, QStringView anadidos)
{
    const qsizetype total = largo();
    posicion = std::clamp<qsizetype>(posicion, 0, total);
    quitados = std::clamp<qsizetype>(quitados, 0, total - posicion);
    if (quitados == 0 && anadidos.isEmpty())
        return;

    qsizetype inicio = 0;
    const qsizetype primero = busca(posicion, inicio);
    qsizetype inicioUltimo = inicio;
    const qsizetype ultimo = quitados > 0 ? busca(posicion + quitados - 1, inicioUltimo) : primero;

    // Most edits stay within one piece, which keeps a fitting length: only that piece
    // and its way up the tree are looked at again.
    Trozo &trozo = m_trozos[size_t(primero)];
    const qsizetype nuevoLargo = trozo.texto.size() - quitados + anadidos.size();
    if (primero == ultimo && nuevoLargo <= 2 * m_trozo
        && (nuevoLargo >= m_minimo || m_trozos.size() == 1)) {
        trozo.texto.replace(posicion - inicio, quitados, anadidos.data(), anadidos.size());
        trozo.resumen = resume(trozo.texto);
        actualiza(primero);
        return;
    }
    const QString &ultimoTexto = m_trozos[size_t(ultimo)].texto;
    QString nuevo;
    nuevo.reserve(posicion - inicio + anadidos.size() + ultimoTexto.size());
    nuevo.append(QStringView(trozo.texto).first(posicion - inicio));
    nuevo.append(anadidos);
    nuevo.append(QStringView(ultimoTexto).sliced(posicion + quitados - inicioUltimo));
    sustituye(primero, ultimo, std::move(nuevo));
}

qsizetype ContadorCaracteres::cuenta() const
{
    return m_arbol[1].desde[kInicio].cuenta;
}

qsizetype ContadorCaracteres::largo() const
{
    return m_arbol[1].largo;
}

QString ContadorCaracteres::texto() const
{
    QString t;
    t.reserve(largo());
    for (const Trozo &trozo : m_trozos)
        t += trozo.texto;
    return t;
}

void ContadorCaracteres::reconstruye()
{
    m_hojas = qsizetype(std::bit_ceil(std::max<size_t>(m_trozos.size(), 2)));
    m_arbol.assign(size_t(2 * m_hojas), identidad());
    for (size_t i = 0; i < m_trozos.size(); ++i)
        m_arbol[size_t(m_hojas) + i] = m_trozos[i].resumen;
    for (qsizetype k = m_hojas - 1; k >= 1; --k)
        m_arbol[size_t(k)] = une(m_arbol[size_t(2 * k)], m_arbol[size_t(2 * k + 1)]);
}

void ContadorCaracteres::actualiza(qsizetype trozo)
{
    qsizetype k = m_hojas + trozo;
    m_arbol[size_t(k)] = m_trozos[size_t(trozo)].resumen;
    for (k /= 2; k >= 1; k /= 2)
        m_arbol[size_t(k)] = une(m_arbol[size_t(2 * k)], m_arbol[size_t(2 * k + 1)]);
}

qsizetype ContadorCaracteres::busca(qsizetype posicion, qsizetype &inicio) const
{
    if (posicion >= largo()) {
        inicio = largo() - m_trozos.back().texto.size();
        return qsizetype(m_trozos.size()) - 1;
    }
    qsizetype k = 1;
    inicio = 0;
    while (k < m_hojas) {
        const qsizetype izquierda = m_arbol[size_t(2 * k)].largo;
        if (posicion < inicio + izquierda) {
            k = 2 * k;
        } else {
            inicio += izquierda;
            k = 2 * k + 1;
        }
    }
    return k - m_hojas;
}

void ContadorCaracteres::sustituye(qsizetype primero, qsizetype ultimo, QString texto)
{
    // A piece too short takes in a neighbour, so that pieces stay few.
    if (texto.size() < m_minimo) {
        if (ultimo + 1 < qsizetype(m_trozos.size())) {
            texto += m_trozos[size_t(++ultimo)].texto;
        } else if (primero > 0) {
            texto.prepend(m_trozos[size_t(--primero)].texto);
        }
    }
    std::vector<Trozo> nuevos;
    if (texto.size() <= 2 * m_trozo) {
        nuevos.push_back({texto, resume(texto)});
    } else {
        // near-equal pieces of at most m_trozo
        const qsizetype piezas = (texto.size() + m_trozo - 1) / m_trozo;
        qsizetype desde = 0;
        for (qsizetype i = 0; i < piezas; ++i) {
            const qsizetype hasta = texto.size() * (i + 1) / piezas;
            const QStringView pieza = QStringView(texto).sliced(desde, hasta - desde);
            nuevos.push_back({pieza.toString(), resume(pieza)});
            desde = hasta;
        }
    }
    const auto comienzo = m_trozos.begin() + primero;
    if (qsizetype(nuevos.size()) == ultimo - primero + 1) {
        std::move(nuevos.begin(), nuevos.end(), comienzo);
        for (qsizetype i = primero; i <= ultimo; ++i)
            actualiza(i);
        return;
    }
    m_trozos.erase(comienzo, m_trozos.begin() + ultimo + 1);
    m_trozos.insert(m_trozos.begin() + primero, std::make_move_iterator(nuevos.begin()),
                    std::make_move_iterator(nuevos.end()));
    reconstruye();
}

} // namespace practica
