#pragma once
// What each typed character costs in physical key presses on a Spanish (Spain) keyboard,
// as the keyboard's table of characters (Teclado.h) gives it.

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

// One of the 67 characters that need Shift, AltGr or a dead key besides their own key.
bool esTeclaExtra(int codigo);

// A capital accented vowel (Á É Í Ó Ú Ü): dead key, Shift and the vowel.
bool esMayusculaAcentuada(int codigo);

// Key presses a character adds to the counters, with Caps Lock off (mayusculas == false)
// or on. Backspace adds none, Tab and Enter one, whatever the lock says.
int pulsacionesDe(int codigo, bool mayusculas);

} // namespace practica
