/*
 * Builds at compile time the table of the Spanish ISO keyboard's keys, and from it a 256-entry
 * table indexed by Windows-1252 code that gives each character's strokes and key-press count.
 * Lookups index kInfo by the value of Tecla, so kInfo must follow that order, which a
 * static_assert checks. The character table is filled in stages: each key's plain, Shift and AltGr
 * engravings; then the dead-key compositions, built on strokes already stored; then physical press
 * counts; then fixed overrides. The public functions only read these two tables.
 */
#include "practica/Teclado.h"

#include "practica/Windows1252.h"

#include <string_view>

namespace practica::teclado {

namespace {

using D = Dedo;
using T = Tecla;

// Short names for the fingers, so each row of kInfo fits on one line.
constexpr D kMi = D::MeniqueIzquierdo, kAi = D::AnularIzquierdo, kCi = D::CorazonIzquierdo,
            kIi = D::IndiceIzquierdo, kId = D::IndiceDerecho, kCd = D::CorazonDerecho,
            kAd = D::AnularDerecho, kMd = D::MeniqueDerecho, kPu = D::Pulgar;

// A key that types characters, and one that only has a caption.
constexpr InfoTecla car(T t, double x, double y, D d, char16_t normal, char16_t mayus = 0, char16_t altgr = 0,
                        bool normalMuerta = false, bool mayusMuerta = false)
{
    // Every character key is one key wide and one row high, with no caption or spoken name.
    return {t, x, y, 1, 1, d, normal, mayus, altgr, normalMuerta, mayusMuerta, nullptr, nullptr};
}
constexpr InfoTecla letra(T t, double x, double y, D d, char16_t l, char16_t altgr = 0)
{
    // Shift gives the capital by offset from 'a', which holds only for a to z; ñ and ç go through
    // car with their capital written out.
    return car(t, x, y, d, l, char16_t(l - u'a' + u'A'), altgr);
}
constexpr InfoTecla rotulada(T t, double x, double y, double ancho, D d, const char16_t *rotulo,
                             const char16_t *nombre, char16_t normal = 0)
{
    // A captioned key types at most its plain character (Backspace, Tab, space); the others type
    // nothing.
    return {t, x, y, ancho, 1, d, normal, 0, 0, false, false, rotulo, nombre};
}

// The keys in the order of Tecla. The fingers are those of touch typing on this layout:
// the little fingers take the edges, the right one everything right of 0, p and ñ.
constexpr std::array<InfoTecla, kTeclas> kInfo = {{
    car(T::Ordinal, 0, 0, kMi, u'º', u'ª', u'\\'),
    car(T::N1, 1, 0, kMi, u'1', u'!', u'|'),
    car(T::N2, 2, 0, kAi, u'2', u'"', u'@'),
    car(T::N3, 3, 0, kCi, u'3', u'·', u'#'),
    car(T::N4, 4, 0, kIi, u'4', u'$', u'~'),
    car(T::N5, 5, 0, kIi, u'5', u'%'),
    car(T::N6, 6, 0, kId, u'6', u'&', u'¬'),
    car(T::N7, 7, 0, kId, u'7', u'/'),
    car(T::N8, 8, 0, kCd, u'8', u'('),
    car(T::N9, 9, 0, kAd, u'9', u')'),
    car(T::N0, 10, 0, kMd, u'0', u'='),
    // the X layout also types \ here with AltGr; the one way taught is AltGr + º
    car(T::Apostrofo, 11, 0, kMd, u'\'', u'?', u'\\'),
    car(T::Exclamacion, 12, 0, kMd, u'¡', u'¿'),
    rotulada(T::Retroceso, 13, 0, 2, kMd, u"Retroceso", u"Retroceso", u'\b'),

    rotulada(T::Tabulador, 0, 1, 1.5, kMi, u"Tab", u"Tabulador", u'\t'),
    letra(T::Q, 1.5, 1, kMi, u'q'),
    letra(T::W, 2.5, 1, kAi, u'w'),
    letra(T::E, 3.5, 1, kCi, u'e', u'€'),
    letra(T::R, 4.5, 1, kIi, u'r'),
    letra(T::T, 5.5, 1, kIi, u't'),
    letra(T::Y, 6.5, 1, kId, u'y'),
    letra(T::U, 7.5, 1, kId, u'u'),
    letra(T::I, 8.5, 1, kCd, u'i'),
    letra(T::O, 9.5, 1, kAd, u'o'),
    letra(T::P, 10.5, 1, kMd, u'p'),
    car(T::Grave, 11.5, 1, kMd, u'`', u'^', u'[', true, true),
    car(T::Mas, 12.5, 1, kMd, u'+', u'*', u']'),
    {T::Intro, 13.5, 1, 1.5, 2, kMd, u'\r', 0, 0, false, false, u"Intro", u"Intro"},

    rotulada(T::BloqMayus, 0, 2, 1.75, kMi, u"Bloq Mayús", u"Bloqueo de mayúsculas"),
    letra(T::A, 1.75, 2, kMi, u'a'),
    letra(T::S, 2.75, 2, kAi, u's'),
    letra(T::D, 3.75, 2, kCi, u'd'),
    letra(T::F, 4.75, 2, kIi, u'f'),
    letra(T::G, 5.75, 2, kIi, u'g'),
    letra(T::H, 6.75, 2, kId, u'h'),
    letra(T::J, 7.75, 2, kId, u'j'),
    letra(T::K, 8.75, 2, kCd, u'k'),
    letra(T::L, 9.75, 2, kAd, u'l'),
    car(T::Enie, 10.75, 2, kMd, u'ñ', u'Ñ'),
    car(T::Agudo, 11.75, 2, kMd, u'´', u'¨', u'{', true, true),
    car(T::Cedilla, 12.75, 2, kMd, u'ç', u'Ç', u'}'),

    rotulada(T::MayusIzquierda, 0, 3, 1.25, kMi, u"Mayús", u"Mayúsculas izquierda"),
    car(T::Menor, 1.25, 3, kMi, u'<', u'>'),
    letra(T::Z, 2.25, 3, kMi, u'z'),
    letra(T::X, 3.25, 3, kAi, u'x'),
    letra(T::C, 4.25, 3, kCi, u'c'),
    letra(T::V, 5.25, 3, kIi, u'v'),
    letra(T::B, 6.25, 3, kIi, u'b'),
    letra(T::N, 7.25, 3, kId, u'n'),
    letra(T::M, 8.25, 3, kId, u'm'),
    car(T::Coma, 9.25, 3, kCd, u',', u';'),
    car(T::Punto, 10.25, 3, kAd, u'.', u':'),
    car(T::Guion, 11.25, 3, kMd, u'-', u'_'),
    rotulada(T::MayusDerecha, 12.25, 3, 2.75, kMd, u"Mayús", u"Mayúsculas derecha"),

    rotulada(T::CtrlIzquierda, 0, 4, 1.25, kMi, u"Ctrl", u"Control izquierda"),
    rotulada(T::SistemaIzquierda, 1.25, 4, 1.25, kPu, u"", u"Sistema izquierda"),
    rotulada(T::Alt, 2.5, 4, 1.25, kPu, u"Alt", u"Alt"),
    rotulada(T::Espacio, 3.75, 4, 6.25, kPu, u"", u"Espacio", u' '),
    rotulada(T::AltGr, 10, 4, 1.25, kPu, u"Alt Gr", u"Alt Gr"),
    rotulada(T::SistemaDerecha, 11.25, 4, 1.25, kPu, u"", u"Sistema derecha"),
    rotulada(T::Menu, 12.5, 4, 1.25, kPu, u"Menú", u"Menú"),
    rotulada(T::CtrlDerecha, 13.75, 4, 1.25, kMd, u"Ctrl", u"Control derecha"),
}};

// kInfo[i] must describe Tecla i, since info() and mayusDe index kInfo by the key's value.
constexpr bool ordenCorrecto()
{
    for (int i = 0; i < kTeclas; ++i) {
        if (int(kInfo[i].tecla) != i)
            return false;
    }
    return true;
}
static_assert(ordenCorrecto(), "kInfo must list the keys in the order of Tecla");

constexpr Tecla mayusDe(Tecla t)
{
    // Shift goes to the other hand. For example, A (left little finger) takes the right Shift. A
    // thumb key has no hand, so it gets the left Shift.
    return manoDe(kInfo[int(t)].dedo) == Mano::Izquierda ? T::MayusDerecha : T::MayusIzquierda;
}

// The Windows-1252 code of the few characters the keyboard types: Latin-1, € and Ÿ.
constexpr int codigoDe(char16_t c)
{
    // Code points below 0x100 are returned unchanged; -1 marks a character with no code here, and
    // pon skips it.
    if (c < 0x100)
        return c;
    if (c == u'€')
        return 128;
    if (c == u'Ÿ')
        return 159;
    return -1;
}

// What each dead key does to the key after it: pairs of the character typed plainly and
// the one typed after the dead key. The space gives the accent's own sign.
struct Composicion {
    Tecla tecla;
    bool conMayus;
    std::u16string_view pares;
};
constexpr Composicion kComposiciones[] = {
    {T::Agudo, false, u"aáeéiíoóuúyýAÁEÉIÍOÓUÚYÝ ´"},
    {T::Agudo, true, u"aäeëiïoöuüyÿAÄEËIÏOÖUÜYŸ ¨"},
    {T::Grave, false, u"aàeèiìoòuùAÀEÈIÌOÒUÙ `"},
    {T::Grave, true, u"aâeêiîoôuûAÂEÊIÎOÔUÛ ^"},
};

// Characters the count of every typing box has always read cheaper than their presses,
// with what it counts for them (Caps Lock off): the ISO key's >, two AltGr signs, the
// accents' own signs, and the vowels of the grave, circumflex and diaeresis (but ü).
struct CuentaPropia {
    std::u16string_view caracteres;
    std::uint8_t cuenta;
};
constexpr CuentaPropia kCuentasPropias[] = {
    {u">~¬´`^àèìòùÀÈÌÒÙâêîôûÂÊÎÔÛäëïöÿÄËÏÖŸýÝ", 1},
    {u"¨ü", 2},
    {u"\b", 0},
};

struct Caracter {
    Secuencia secuencia;
    std::uint8_t cuenta = 1;
};

// A modifier counts only when it differs from the one held by the previous stroke. Ü is {´ with
// left Shift, U with left Shift}: Shift, ´, U gives 3. Á is {´, A with right Shift}: ´, Shift, A
// also gives 3.
constexpr int cuentaFisica(const Secuencia &s)
{
    int n = 0;
    Tecla sostenida = T::Ninguna;
    for (int i = 0; i < s.largo; ++i) {
        const Golpe &g = s.golpes[i];
        if (g.con != T::Ninguna && g.con != sostenida)
            ++n;
        sostenida = g.con;
        ++n;
    }
    return n;
}

constexpr std::array<Caracter, 256> construyeCaracteres()
{
    std::array<Caracter, 256> t{};
    const auto pon = [&t](char16_t c, Secuencia s) {
        const int codigo = codigoDe(c);
        // The first writer wins and zero engravings are skipped. So '\', engraved with AltGr on
        // both º and the apostrophe key, keeps º because it comes first in kInfo.
        if (c != 0 && codigo >= 0 && t[codigo].secuencia.vacia())
            t[codigo].secuencia = s;
    };
    // what each key types at each level; where two keys type one character, the first
    for (const InfoTecla &k : kInfo) {
        // A dead engraving types nothing alone; its sign is stored later, through the composition
        // with the space.
        if (!k.normalMuerta)
            pon(k.normal, Secuencia{{Golpe{k.tecla, T::Ninguna}}, 1});
        if (!k.mayusMuerta)
            pon(k.mayus, Secuencia{{Golpe{k.tecla, mayusDe(k.tecla)}}, 1});
        pon(k.altgr, Secuencia{{Golpe{k.tecla, T::AltGr}}, 1});
    }
    for (const Composicion &c : kComposiciones) {
        const Golpe muerta{c.tecla, c.conMayus ? mayusDe(c.tecla) : T::Ninguna};
        for (std::size_t i = 0; i + 1 < c.pares.size(); i += 2) {
            // The base stroke is read from what the key loop stored, so every plain letter and the
            // space must already be there. The pair " ´" gives ´ the sequence {dead ´, space}.
            const Golpe base = t[codigoDe(c.pares[i])].secuencia.golpes[0];
            pon(c.pares[i + 1], Secuencia{{muerta, base}, 2});
        }
    }
    // Characters no key types keep the default count of 1.
    for (Caracter &c : t) {
        if (!c.secuencia.vacia())
            c.cuenta = std::uint8_t(cuentaFisica(c.secuencia));
    }
    // Overrides come last, so they win over the physical count. ´ would count 2 but is set to 1,
    // and Backspace is set to 0.
    for (const CuentaPropia &p : kCuentasPropias) {
        for (char16_t c : p.caracteres)
            t[codigoDe(c)].cuenta = p.cuenta;
    }
    return t;
}

constexpr std::array<Caracter, 256> kCaracteres = construyeCaracteres();

// A is Shift plus A, which counts 2. Á and Ü count 3, as traced in cuentaFisica.
static_assert(kCaracteres['A'].cuenta == 2 && kCaracteres[u'Á'].cuenta == 3 && kCaracteres[u'Ü'].cuenta == 3);
static_assert(kCaracteres['\\'].secuencia.golpes[0].tecla == T::Ordinal);

} // namespace

QString nombreDedo(Dedo d)
{
    switch (d) {
    case Dedo::MeniqueIzquierdo: return QStringLiteral("Meñique izquierdo");
    case Dedo::AnularIzquierdo: return QStringLiteral("Anular izquierdo");
    case Dedo::CorazonIzquierdo: return QStringLiteral("Corazón izquierdo");
    case Dedo::IndiceIzquierdo: return QStringLiteral("Índice izquierdo");
    case Dedo::IndiceDerecho: return QStringLiteral("Índice derecho");
    case Dedo::CorazonDerecho: return QStringLiteral("Corazón derecho");
    case Dedo::AnularDerecho: return QStringLiteral("Anular derecho");
    case Dedo::MeniqueDerecho: return QStringLiteral("Meñique derecho");
    case Dedo::Pulgar: return QStringLiteral("Pulgar");
    }
    return {};
}

const InfoTecla &info(Tecla t)
{
    // An out-of-range value, including Ninguna, falls back to entry 0, the º key, instead of
    // reading past the table.
    return kInfo[std::size_t(t) < kInfo.size() ? std::size_t(t) : 0];
}

bool esTeclaDeLetra(Tecla t)
{
    const InfoTecla &k = info(t);
    // A letter key is one whose Shift engraving is the capital of its plain letter, so ñ and ç
    // count as letters and º does not.
    return QChar::isLetter(k.normal) && k.mayus == QChar::toUpper(k.normal) && k.mayus != k.normal;
}

Tecla mayusPara(Tecla t)
{
    return mayusDe(t);
}

Presiones presionesDe(const Secuencia &s)
{
    Presiones p;
    Tecla sostenida = T::Ninguna;
    // This is the same walk as cuentaFisica, keeping the keys instead of counting them. Two
    // strokes of at most two presses each fit the four slots.
    for (const Golpe &g : s) {
        if (g.con != T::Ninguna && g.con != sostenida)
            p.teclas[p.largo++] = g.con;
        sostenida = g.con;
        p.teclas[p.largo++] = g.tecla;
    }
    return p;
}

Secuencia secuenciaDe(int codigo)
{
    // A line feed is typed with Enter, whose code is 13.
    if (codigo == 10)
        codigo = 13;
    // A code outside the table gives an empty sequence.
    if (codigo < 0 || codigo >= int(kCaracteres.size()))
        return {};
    return kCaracteres[codigo].secuencia;
}

Secuencia secuenciaDeCaracter(char32_t c)
{
    const int codigo = codigoWindows1252(c);
    // A '?' returned for any character other than '?' itself is taken as outside the code page, so
    // that character gets no sequence.
    if (codigo == '?' && c != U'?')
        return {};
    return secuenciaDe(codigo);
}

int cuentaDe(int codigo)
{
    // A code outside the table counts as one press.
    if (codigo < 0 || codigo >= int(kCaracteres.size()))
        return 1;
    return kCaracteres[codigo].cuenta;
}

char16_t caracterDe(Tecla t, Tecla con)
{
    const InfoTecla &k = info(t);
    // AltGr is checked first and Shift of either side next. Any other modifier, including Ninguna,
    // reads the plain level, and a dead engraving gives 0.
    if (con == T::AltGr)
        return k.altgr;
    if (con == T::MayusIzquierda || con == T::MayusDerecha)
        return k.mayusMuerta ? 0 : k.mayus;
    return k.normalMuerta ? 0 : k.normal;
}

} // namespace practica::teclado
