#pragma once
// "Repasar palabras falladas": the words of an exam that went wrong, made an exercise for
// the course window, so that they are typed again with the keyboard guide.
#include "practica/Correccion.h"

#include <QString>
#include <QStringList>
#include <QStringView>

namespace practica {

// The model's words that the marking found typed wrong or left out, in the model's
// spelling, each once, in the model's order. Only the characters a key types are kept;
// a word left with none is dropped.
QStringList palabrasFalladas(const Correccion &correccion, QStringView modelo);

// Those words as an exercise's text: each `veces` times running, in lines of at most
// `ancho` characters (a longer word stands alone), apart by line breaks. Empty with no
// word missed.
QString textoPalabrasFalladas(const Correccion &correccion, QStringView modelo, int veces = 3, int ancho = 48);

} // namespace practica
