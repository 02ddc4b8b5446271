#include "practica/Teclas.h"

#include "practica/Teclado.h"

namespace practica {

// Both lists are read from the keyboard's table of characters (Teclado.h): a character
// costs beyond its own key what its sequence presses beyond it, as the count reads it.
bool esTeclaExtra(int codigo)
{
    return codigo >= 0 && codigo < 256 && teclado::cuentaDe(codigo) >= 2;
}

bool esMayusculaAcentuada(int codigo)
{
    return codigo >= 0 && codigo < 256 && teclado::cuentaDe(codigo) == 3;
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
