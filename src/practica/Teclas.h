#pragma once
// What each typed character costs in physical key presses on a Spanish (Spain) keyboard,
// as the keyboard's table of characters (Teclado.h) gives it. Characters by their
// Windows-1252 code.
#include "practica/Windows1252.h"

namespace practica {

// One of the 67 characters that need Shift, AltGr or a dead key besides their own key.
bool esTeclaExtra(int codigo);

// A capital accented vowel (Á É Í Ó Ú Ü): dead key, Shift and the vowel.
bool esMayusculaAcentuada(int codigo);

// Key presses a character adds to the counters, with Caps Lock off (mayusculas == false)
// or on. Backspace adds none, Tab and Enter one, whatever the lock says.
int pulsacionesDe(int codigo, bool mayusculas);

} // namespace practica
