#include "practica/Windows1252.h"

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

} // namespace practica
