/*
 * Runs one typing exercise and keeps the settings and per-lesson marks around it. textoParaCopiar
 * reduces a text to characters that have a key sequence, with its blanks and breaks tidied.
 * Ejercicio answers each press in one of two modes: Detiene holds the cursor until the right
 * character comes, and Sigue appends whatever is typed and waits for Backspace over wrong
 * characters. Each press also feeds m_practica (totals, Shift state) and m_teclas (per-key
 * records). resultado derives speed and precision from the counts, and ProgresoCurso keeps the
 * best mark per lesson id, read and written through QSettings.
 */
#include "practica/Ejercicio.h"

#include <QSettings>

#include <algorithm>
#include <cmath>

namespace practica {

namespace {

constexpr qint64 kMsMinuto = 60'000;

// Settings live in group "curso" and lesson marks in its subgroup "lecciones", one child group per
// lesson id.
const QString kGrupo = QStringLiteral("curso");
const QString kPrecision = QStringLiteral("precision");
const QString kPulsaciones = QStringLiteral("pulsacionesMinuto");
const QString kSigue = QStringLiteral("seguirTrasError");
const QString kTodas = QStringLiteral("todasAbiertas");
const QString kLecciones = QStringLiteral("curso/lecciones");

int entero(const QSettings &s, const QString &clave, int porDefecto)
{
    // A missing or non-numeric value falls back to the default rather than reading as 0.
    bool ok = false;
    const int v = s.value(clave).toInt(&ok);
    return ok ? v : porDefecto;
}

// Enter arrives as a carriage return; the text to copy writes it as a line break.
char32_t normaliza(char32_t c)
{
    return c == U'\r' ? U'\n' : c;
}

// A key whose character is no part of any text: Escape, Ctrl with a letter, Delete.
bool esControl(char32_t c)
{
    return (c < 32 && c != U'\n' && c != U'\t' && c != U'\b') || c == 127;
}

} // namespace

void AjustesCurso::limita()
{
    precision = std::clamp(precision, 0, kPrecisionMax);
    pulsacionesMinuto = std::clamp(pulsacionesMinuto, 0, kPulsacionesMax);
}

AjustesCurso cargaAjustesCurso(QSettings &settings)
{
    // Defaults come from a default-built AjustesCurso; stored values out of range are clamped by
    // limita on load, and guardaAjustesCurso clamps its copy before writing.
    const AjustesCurso porDefecto;
    AjustesCurso a;
    settings.beginGroup(kGrupo);
    a.precision = entero(settings, kPrecision, porDefecto.precision);
    a.pulsacionesMinuto = entero(settings, kPulsaciones, porDefecto.pulsacionesMinuto);
    a.modo = settings.value(kSigue, false).toBool() ? ModoErrores::Sigue : ModoErrores::Detiene;
    a.todasAbiertas = settings.value(kTodas, false).toBool();
    settings.endGroup();
    a.limita();
    return a;
}

void guardaAjustesCurso(QSettings &settings, const AjustesCurso &ajustes)
{
    AjustesCurso a = ajustes;
    a.limita();
    settings.beginGroup(kGrupo);
    settings.setValue(kPrecision, a.precision);
    settings.setValue(kPulsaciones, a.pulsacionesMinuto);
    settings.setValue(kSigue, a.modo == ModoErrores::Sigue);
    settings.setValue(kTodas, a.todasAbiertas);
    settings.endGroup();
}

QString textoParaCopiar(QStringView texto, QString *fuera)
{
    // Punctuation that closes belongs to the word before it: a blank that stood before a
    // character taken out must not stand before it ("vecino 😀." is to copy "vecino.").
    const auto cierra = [](char32_t c) {
        return QStringView(u".,;:!?)]}").contains(QChar(char16_t(c)));
    };
    QString t;
    t.reserve(texto.size());
    // Blanks and breaks stay pending and are written only before the next kept character. Leading
    // and trailing ones vanish, runs collapse to one, and a break wins over a blank, so "hola \n\n
    // mundo" gives "hola\nmundo".
    bool blanco = false;   // a blank is pending between two words
    bool tapado = false;   // characters were left out after that blank, and no blank since
    bool salto = false;    // a line break is pending between two paragraphs
    for (char32_t c : texto.toUcs4()) {
        if (c == U'\n' || c == U'\r' || c == 0x2029 || c == 0x2028 || c == U'\f' || c == U'\v') {
            salto = !t.isEmpty();
            continue;
        }
        if (c == U' ' || c == U'\t' || c == 0xA0) {
            blanco = !t.isEmpty();
            tapado = false;
            continue;
        }
        // Characters with no key sequence and control characters are dropped, each reported once
        // in `fuera`. A drop right after a blank sets tapado, so the point joins "vecino" in
        // "vecino 😀.", while "vecino 😀 casa" keeps one space.
        if (teclado::secuenciaDeCaracter(c).vacia() || esControl(c)) {
            if (fuera) {
                const QString s = QString::fromUcs4(&c, 1);
                if (!fuera->contains(s))
                    *fuera += s;
            }
            tapado = blanco;
            continue;
        }
        if (salto)
            t += u'\n';
        else if (blanco && !(tapado && cierra(c)))
            t += u' ';
        salto = blanco = tapado = false;
        t += QChar(char16_t(c));
    }
    return t;
}

// m_fallada holds one flag per UTF-16 unit of the text; marcaFallo sets it and estado reads it.
Ejercicio::Ejercicio(QString texto, ModoErrores modo, Reloj reloj)
    : m_reloj(std::move(reloj)), m_texto(std::move(texto)), m_modo(modo), m_fallada(m_texto.size(), false)
{
    m_practica.valoresIniciales();
    if (m_modo == ModoErrores::Sigue)
        m_escrito.reserve(m_texto.size());
}

void Ejercicio::marcaFallo(qsizetype i)
{
    // A position counts as an error once, however many wrong presses it takes, so m_errores never
    // exceeds the letters reached.
    if (!m_fallada[i]) {
        m_fallada[i] = true;
        ++m_errores;
    }
}

Ejercicio::Respuesta Ejercicio::pulsacion(char32_t tecleado)
{
    if (terminado())
        return Respuesta::Nada;
    // Every press is counted in m_practica, control presses included, and the first one starts the
    // clock.
    m_practica.pulsacionUnicode(tecleado);
    if (m_inicio < 0)
        m_inicio = m_reloj();
    // Any press after a dead key ends the pending dead-key state.
    m_muerta = false;
    const char32_t c = normaliza(tecleado);
    if (esControl(c))
        return Respuesta::Nada;
    // per key, against the character due at the place this one goes to
    const qsizetype aqui = posicion();
    m_teclas.setMayusculas(m_practica.Mayusculas != 0);
    // Backspace, or a press past the end, is recorded against 0 as the character due.
    m_teclas.pulsacion(c == U'\b' || aqui >= m_texto.size() ? 0 : m_texto.at(aqui).unicode(), c, m_reloj());

    if (m_modo == ModoErrores::Detiene) {
        // Backspace does not move the cursor here, and a wrong press marks the position and leaves
        // the cursor on it.
        if (c == U'\b')
            return Respuesta::Retroceso;
        m_alcanzadas = std::max(m_alcanzadas, m_posicion + 1);
        if (c != m_texto.at(m_posicion).unicode()) {
            marcaFallo(m_posicion);
            return Respuesta::Fallo;
        }
        ++m_posicion;
    } else {
        if (c == U'\b') {
            if (m_escrito.isEmpty())
                return Respuesta::Nada;
            const qsizetype i = m_escrito.size() - 1;
            // Removing a wrong character lowers m_malas, but the position's fault flag stays.
            if (m_escrito.at(i) != m_texto.at(i))
                --m_malas;
            m_escrito.chop(1);
            return Respuesta::Retroceso;
        }
        // a full line of typing with wrong characters in it waits for Backspace
        if (m_escrito.size() >= m_texto.size())
            return Respuesta::Nada;
        const qsizetype i = m_escrito.size();
        // Characters above 16 bits are stored as the replacement character, one unit per press.
        const QChar puesto = c > 0xFFFF ? QChar(QChar::ReplacementCharacter) : QChar(char16_t(c));
        m_escrito += puesto;
        // A wrong character counts as an error only the first time its position is reached;
        // retyping it after Backspace adds none.
        const bool primera = i >= m_alcanzadas;
        m_alcanzadas = std::max(m_alcanzadas, i + 1);
        if (puesto != m_texto.at(i)) {
            ++m_malas;
            if (primera)
                marcaFallo(i);
            return Respuesta::Fallo;
        }
        // Sigue reaches the end only when the text is full and no wrong character is left, so Fin
        // can come from a correct press after earlier Backspaces.
        if (m_escrito.size() < m_texto.size() || m_malas > 0)
            return Respuesta::Acierto;
    }
    if (posicion() < m_texto.size())
        return Respuesta::Acierto;
    // m_fin fixes the end time that resultado uses.
    m_fin = m_reloj();
    return Respuesta::Fin;
}

void Ejercicio::teclaMuerta(teclado::Golpe golpe)
{
    if (!terminado())
        m_teclas.muerta(golpe, m_reloj());
    if (terminado() || posicion() >= m_texto.size() || (m_modo == ModoErrores::Sigue && m_malas > 0))
        return;
    const teclado::Secuencia s = teclado::secuenciaDeCaracter(m_texto.at(posicion()).unicode());
    // Set when the due character takes two strokes and this was its first, so golpeActual shows
    // the second; any other dead key clears it.
    m_muerta = s.largo == 2 && s.golpes[0] == golpe;
}

void Ejercicio::modificador(teclado::Tecla tecla)
{
    if (!terminado())
        m_teclas.modificador(tecla, m_reloj());
}

qsizetype Ejercicio::posicion() const
{
    return m_modo == ModoErrores::Detiene ? m_posicion : m_escrito.size();
}

EstadoLetra Ejercicio::estado(qsizetype i) const
{
    if (m_modo == ModoErrores::Detiene) {
        if (i < m_posicion)
            return m_fallada[i] ? EstadoLetra::Corregida : EstadoLetra::Bien;
        // In Detiene only the cursor position can be Mal; earlier positions are Corregida if they
        // were ever failed.
        return i == m_posicion && i < m_fallada.size() && m_fallada[i] ? EstadoLetra::Mal : EstadoLetra::Pendiente;
    }
    if (i >= m_escrito.size())
        return EstadoLetra::Pendiente;
    if (m_escrito.at(i) != m_texto.at(i))
        return EstadoLetra::Mal;
    return m_fallada[i] ? EstadoLetra::Corregida : EstadoLetra::Bien;
}

teclado::Golpe Ejercicio::golpeActual() const
{
    if (terminado())
        return {};
    // Backspace is what is due while wrong characters stand.
    if (m_modo == ModoErrores::Sigue && m_malas > 0)
        return {teclado::Tecla::Retroceso, teclado::Tecla::Ninguna};
    const qsizetype i = posicion();
    if (i >= m_texto.size())
        return {};
    const teclado::Secuencia s = teclado::secuenciaDeCaracter(m_texto.at(i).unicode());
    if (s.vacia())
        return {};
    // After the right dead key, the second stroke of the sequence is due.
    return s.golpes[m_muerta && s.largo == 2 ? 1 : 0];
}

ResultadoEjercicio Ejercicio::resultado(const AjustesCurso &metas) const
{
    ResultadoEjercicio r;
    r.pulsaciones = m_practica.TotalPulsaciones;
    r.errores = m_errores;
    // letras is the furthest position reached, not the number of presses.
    r.letras = m_alcanzadas;
    if (m_inicio >= 0)
        r.milisegundos = std::max<qint64>((m_fin >= 0 ? m_fin : m_reloj()) - m_inicio, 0);
    if (r.milisegundos > 0)
        r.pulsacionesMinuto = double(r.pulsaciones) * kMsMinuto / double(r.milisegundos);
    if (r.letras > 0)
        r.precision = 100.0 * double(r.letras - r.errores) / double(r.letras);
    // on the counts, not on rounded figures: 95 % of 20 letters is 19 right, no less
    r.superado = terminado() && r.milisegundos > 0 && (r.letras - r.errores) * 100 >= qint64(metas.precision) * r.letras
                 && r.pulsaciones * kMsMinuto >= qint64(metas.pulsacionesMinuto) * r.milisegundos;
    return r;
}

ProgresoCurso ProgresoCurso::carga(QSettings &settings)
{
    ProgresoCurso p;
    settings.beginGroup(kLecciones);
    for (const QString &id : settings.childGroups()) {
        settings.beginGroup(id);
        MarcaLeccion m;
        m.superada = settings.value(QStringLiteral("superada"), false).toBool();
        // Stored marks are clamped: speed to at least 0, precision to 0 through 100.
        m.pulsacionesMinuto = std::max(entero(settings, QStringLiteral("pulsacionesMinuto"), 0), 0);
        m.precision = std::clamp(entero(settings, QStringLiteral("precision"), 0), 0, 100);
        settings.endGroup();
        p.m_marcas.insert(id, m);
    }
    settings.endGroup();
    return p;
}

void ProgresoCurso::guarda(QSettings &settings) const
{
    settings.beginGroup(kLecciones);
    for (auto i = m_marcas.cbegin(); i != m_marcas.cend(); ++i) {
        settings.beginGroup(i.key());
        settings.setValue(QStringLiteral("superada"), i->superada);
        settings.setValue(QStringLiteral("pulsacionesMinuto"), i->pulsacionesMinuto);
        settings.setValue(QStringLiteral("precision"), i->precision);
        settings.endGroup();
    }
    settings.endGroup();
}

EstadoLeccion ProgresoCurso::estado(const QList<Leccion> &lecciones, qsizetype i, bool todasAbiertas) const
{
    const MarcaLeccion *m = marca(lecciones.at(i).id);
    if (m && m->superada)
        return EstadoLeccion::Superada;
    // The first lesson is always open, and so is every lesson when todasAbiertas is set.
    if (todasAbiertas || i == 0)
        return EstadoLeccion::Abierta;
    // Otherwise a lesson is open when the one just before it, or any later one, has been passed.
    for (qsizetype j = i - 1; j < lecciones.size(); ++j) {
        const MarcaLeccion *o = marca(lecciones.at(j).id);
        if (o && o->superada)
            return EstadoLeccion::Abierta;
    }
    return EstadoLeccion::Cerrada;
}

const MarcaLeccion *ProgresoCurso::marca(const QString &id) const
{
    const auto i = m_marcas.constFind(id);
    return i == m_marcas.cend() ? nullptr : &*i;
}

bool ProgresoCurso::anota(const QString &id, const ResultadoEjercicio &r)
{
    MarcaLeccion nueva;
    nueva.superada = r.superado;
    nueva.pulsacionesMinuto = int(std::lround(r.pulsacionesMinuto));
    // Speed rounds to the nearest value and precision rounds down, so 94.9 % is kept as 94.
    nueva.precision = int(std::floor(r.precision));
    const MarcaLeccion *antes = marca(id);
    const bool primeraVez = r.superado && !(antes && antes->superada);
    // The pairs compare passing first, then speed: a pass replaces a fail at any speed, a faster
    // result of the same kind replaces a slower one, and precision never decides.
    if (!antes || std::pair(nueva.superada, nueva.pulsacionesMinuto) > std::pair(antes->superada, antes->pulsacionesMinuto))
        m_marcas.insert(id, nueva);
    // True only when this result passes a lesson that had not been passed before.
    return primeraVez;
}

} // namespace practica
