#pragma once
// The code page every character is counted in: Windows-1252, one byte a character.

namespace practica {

// Windows-1252 code of a Unicode code point. ASCII and U+00A0..U+00FF keep their value,
// the 27 printable characters of 0x80..0x9F map by the code page's table (U+20AC -> 128)
// and the five code points the code page leaves undefined keep theirs; anything else
// (emoji, CJK, C1 controls) has no code here and is given '?' (63). Its key presses are
// not those of '?' (Shift + apostrophe): the keystroke count treats it as plain.
int codigoWindows1252(char32_t c);

// The other way: the character a Windows-1252 byte stands for. The five bytes the code
// page leaves undefined give the C1 control of the same value.
char16_t caracterWindows1252(unsigned char byte);

} // namespace practica
