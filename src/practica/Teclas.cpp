#include "practica/Teclas.h"

#include <array>

namespace practica {

namespace {

// Code points of Windows-1252 bytes 0x80..0x9F; zero marks the five bytes the code page
// leaves undefined (they map to the C1 code point of the same value).
constexpr std::array<char16_t, 32> kAltos = {
    0x20AC, 0, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0, 0x017D, 0,
    0, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0, 0x017E, 0x0178};

constexpr std::array<bool, 256> tablaExtra()
{
    std::array<bool, 256> t{};
    // Shift + digit row, º, apostrophe, ¡, plus, minus, full stop, comma, ç, ñ
    for (int c : {33, 34, 36, 37, 38, 47, 40, 41, 61, 183, 170, 63, 191, 42, 95, 58, 59, 199, 209})
        t[c] = true;
    for (int c = 'A'; c <= 'Z'; ++c)
        t[c] = true;
    // ¨ (Shift + dead acute, Space); AltGr symbols
    for (int c : {168, 92, 124, 64, 35, 91, 93, 123, 125, 128})
        t[c] = true;
    // dead key vowels
    for (int c : {225, 233, 237, 243, 250, 252, 193, 201, 205, 211, 218, 220})
        t[c] = true;
    return t;
}

constexpr std::array<bool, 256> kExtra = tablaExtra();

} // namespace

int codigoWindows1252(char32_t c)
{
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF))
        return int(c);
    for (int i = 0; i < int(kAltos.size()); ++i) {
        if (kAltos[i] == 0 ? c == char32_t(0x80 + i) : c == kAltos[i])
            return 0x80 + i;
    }
    return '?';
}

char16_t caracterWindows1252(unsigned char byte)
{
    if (byte < 0x80 || byte >= 0xA0 || kAltos[byte - 0x80] == 0)
        return byte;
    return kAltos[byte - 0x80];
}

bool esTeclaExtra(int codigo)
{
    return codigo >= 0 && codigo < 256 && kExtra[codigo];
}

bool esMayusculaAcentuada(int codigo)
{
    switch (codigo) {
    case 193: case 201: case 205: case 211: case 218: case 220:
        return true;
    default:
        return false;
    }
}

int pulsacionesDe(int codigo, bool mayusculas)
{
    switch (codigo) {
    case 8:
        return 0;
    case 9:
    case 13:
        return 1;
    default:
        break;
    }
    int n = 1;
    if (!mayusculas && esTeclaExtra(codigo))
        ++n;
    if (esMayusculaAcentuada(codigo))
        ++n;
    return n;
}

} // namespace practica
