#pragma once
// The Spanish (Spain) ISO keyboard: its keys, where each sits, what its cap is engraved
// with, the finger that presses it, and the keys that type each character. The course
// draws it and follows it, and the key-press count of every typing box (Teclas.h) is read
// from its table of characters, so that what is taught, what is shown and what is counted
// come from one place.
#include <QString>

#include <array>
#include <cstdint>

namespace practica::teclado {

// Every key of the main block and of the space-bar row, row by row from the top, left to
// right. Ninguna names no key (a stroke without modifier).
enum class Tecla : std::uint8_t {
    // number row
    Ordinal, N1, N2, N3, N4, N5, N6, N7, N8, N9, N0, Apostrofo, Exclamacion, Retroceso,
    // top letter row
    Tabulador, Q, W, E, R, T, Y, U, I, O, P, Grave, Mas, Intro,
    // home row
    BloqMayus, A, S, D, F, G, H, J, K, L, Enie, Agudo, Cedilla,
    // bottom row
    MayusIzquierda, Menor, Z, X, C, V, B, N, M, Coma, Punto, Guion, MayusDerecha,
    // space-bar row
    CtrlIzquierda, SistemaIzquierda, Alt, Espacio, AltGr, SistemaDerecha, Menu, CtrlDerecha,
    Ninguna
};
inline constexpr int kTeclas = int(Tecla::Ninguna);

enum class Dedo : std::uint8_t {
    MeniqueIzquierdo, AnularIzquierdo, CorazonIzquierdo, IndiceIzquierdo,
    IndiceDerecho, CorazonDerecho, AnularDerecho, MeniqueDerecho,
    Pulgar,
};
inline constexpr int kDedos = int(Dedo::Pulgar) + 1;

enum class Mano : std::uint8_t { Izquierda, Derecha, Ninguna };

constexpr Mano manoDe(Dedo d)
{
    return d == Dedo::Pulgar ? Mano::Ninguna : int(d) <= int(Dedo::IndiceIzquierdo) ? Mano::Izquierda : Mano::Derecha;
}

// "Meñique derecho", as the course names the finger to use.
QString nombreDedo(Dedo d);

// One key: its place in key widths from the top left corner of the block (the ISO Enter
// takes two rows, its lower part narrower: see kEntrante), the finger that presses it and
// its engravings. A character engraving of zero means none; a dead engraving types nothing
// by itself, and accents the next key.
struct InfoTecla {
    Tecla tecla;
    double x, y, ancho, alto;
    Dedo dedo;
    char16_t normal, mayus, altgr;
    bool normalMuerta, mayusMuerta;
    const char16_t *rotulo;   // what a key without a character engraving shows
    const char16_t *nombre;   // the key said in words, for the list of new keys and a screen reader
};

// The ISO Enter's lower part starts this far right of its upper part.
inline constexpr double kEntrante = 0.25;
// The whole block, in key widths and rows.
inline constexpr double kAnchoTeclado = 15.0;
inline constexpr double kAltoTeclado = 5.0;

const InfoTecla &info(Tecla t);
inline Dedo dedoDe(Tecla t) { return info(t).dedo; }

// A letter key shows only its capital, as a real cap does.
bool esTeclaDeLetra(Tecla t);

// The Shift a key is typed with: that of the other hand.
Tecla mayusPara(Tecla t);

// One stroke: a key, with a modifier held (a Shift or AltGr) or none.
struct Golpe {
    Tecla tecla = Tecla::Ninguna;
    Tecla con = Tecla::Ninguna;
    friend constexpr bool operator==(const Golpe &, const Golpe &) = default;
};

// The strokes that type a character: one, or a dead key's stroke and then the stroke
// of the letter (or the space) it accents. Empty for a character no key types.
struct Secuencia {
    std::array<Golpe, 2> golpes{};
    std::uint8_t largo = 0;
    constexpr bool vacia() const { return largo == 0; }
    constexpr const Golpe *begin() const { return golpes.data(); }
    constexpr const Golpe *end() const { return golpes.data() + largo; }
    friend constexpr bool operator==(const Secuencia &, const Secuencia &) = default;
};

// The physical key presses of a sequence, in order: each stroke's modifier and then its
// key, a modifier still held from the stroke before (Ü: Shift with ´, then with u)
// pressed once.
struct Presiones {
    std::array<Tecla, 4> teclas{};
    std::uint8_t largo = 0;
    const Tecla *begin() const { return teclas.data(); }
    const Tecla *end() const { return teclas.data() + largo; }
};
Presiones presionesDe(const Secuencia &s);

// The sequence of a Windows-1252 code (Teclas.h), and of a Unicode character: one outside
// the code page has none. Enter is 13; a line feed (10) of a text to copy is typed with
// Enter too.
Secuencia secuenciaDe(int codigo);
Secuencia secuenciaDeCaracter(char32_t c);

// Key presses the counting of every typing box adds for a code with Caps Lock off: the
// presses of its sequence, but for the few characters the count has always read cheaper
// (a dead key's sign, the vowels of the grave, circumflex and diaeresis but ü, > ~ ¬),
// none for Backspace, and one for a code no key types.
int cuentaDe(int codigo);

// The character a key types at its level: plain, with Shift or with AltGr; 0 for none or
// a dead engraving.
char16_t caracterDe(Tecla t, Tecla con);

} // namespace practica::teclado
