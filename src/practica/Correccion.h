#pragma once
// How an exam is marked: the typed text's words against the model text's. The errors are
// the fewest word edits (a wrong word, a missing word, an extra word, one each) that turn
// the typed words into a beginning of the model's words; the part of the model never
// reached is no error. Besides the count, the marking says where each edit stands, so
// that the exam window can mark it on the typed text.
#include <QStringView>
#include <QtGlobal>

#include <cstdint>
#include <limits>
#include <span>
#include <vector>

namespace practica {

// A blank between words: space, tab, a line break of any kind (LF, VT, FF, CR, NEL and the
// line and paragraph separators and frame marks of the box's raw text) and the no-break
// space. Every other character, controls included, belongs to a word.
constexpr bool esBlanco(char16_t c)
{
    switch (c) {
    case u' ': case u'\t': case u'\n': case u'\v': case u'\f': case u'\r':
    case 0x0085: case 0x00A0: case 0x2028: case 0x2029: case 0xFDD0: case 0xFDD1:
        return true;
    default:
        return false;
    }
}

// A word as a place in its text, in UTF-16 code units.
struct Palabra {
    qsizetype inicio = 0;
    qsizetype largo = 0;

    friend bool operator==(const Palabra &, const Palabra &) = default;
};

// The words of a text in order, at most `maximo` of them.
std::vector<Palabra> palabras(QStringView texto,
                              qsizetype maximo = std::numeric_limits<qsizetype>::max());

enum class Marca : quint8 {
    Bien,   // the typed word is its model word
    Mal,    // a wrong word: typed in place of a different model word
    Sobra,  // an extra word: typed where the model has none
    Falta,  // a missing word: a model word left out
};

// One step of the marking, in the order of both texts. `escrita` and `modelo` index the
// words of `Correccion`. A missing word has no typed word: `escrita` is the typed word it
// was left out before. An extra word has no model word: `modelo` is the model word it
// stands before (it may be one past the words reached).
struct Paso {
    Marca marca = Marca::Bien;
    qsizetype escrita = 0;
    qsizetype modelo = 0;

    friend bool operator==(const Paso &, const Paso &) = default;
};

struct Correccion {
    qsizetype errores = 0;
    qsizetype mal = 0;      // errors by kind: they add up to `errores`
    qsizetype sobran = 0;
    qsizetype faltan = 0;
    std::vector<Palabra> escritas;  // every typed word
    std::vector<Palabra> modelo;    // the model words reached, the first ones of the model
    // One step for each typed word and one for each missing word. A missing word is never
    // last: leaving out the end of the model costs nothing.
    std::vector<Paso> pasos;
};

// Marks the typed text against the model. Two words are equal only when every code unit
// is: capitals, accents and punctuation count. Of the markings with the fewest errors it
// takes one that reaches furthest into the model and, as far as a tie allows, pairs each
// typed word with the earliest model word it can, so that a word typed twice is extra the
// second time, and a wrong word is followed by the missing ones rather than preceded.
Correccion corrige(QStringView modelo, QStringView escrito);

// The two searches `corrige` chooses between, on words already turned into numbers: equal
// words, equal numbers; typed words from 0 up, and a model word that no typed word equals
// any negative number. Exposed so that tests can hold each against a plain reference.
namespace detalle {

struct Alineacion {
    qsizetype errores = 0;
    qsizetype alcanzadas = 0;    // model words reached
    std::vector<Paso> pasos;
};

// The diagonal search: costs about (typed + model words) × errors, and memory errors².
// Gives up, returning false, once the errors pass `limite`.
bool alineaPorDiagonales(std::span<const int32_t> escritas, std::span<const int32_t> modelo,
                         int32_t limite, Alineacion &salida);

// The bit-parallel table: costs typed × model words / 64 whatever the errors, with a
// memory of about 2 × √(typed words) columns of model words / 64 machine words.
Alineacion alineaPorBits(std::span<const int32_t> escritas, std::span<const int32_t> modelo);

// Errors past which the diagonal search hands over to the table.
inline constexpr int32_t kLimiteDiagonales = 2048;

} // namespace detalle

} // namespace practica
