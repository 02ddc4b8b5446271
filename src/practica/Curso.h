#pragma once
// The typing course: its lessons in order, each with the keys it brings in and the lines
// to copy. The lessons are data, a JSON file made at build time from the course's source
// (resources/curso/) and compiled into the program; reading it checks everything a lesson
// must hold, so that a damaged course fails the build and its tests, never a user.
#include "practica/Teclado.h"

#include <QByteArrayView>
#include <QList>
#include <QString>
#include <QStringList>

#include <bitset>

namespace practica {

// A set of keys of the keyboard model.
using Teclas = std::bitset<teclado::kTeclas>;

struct Leccion {
    QString id;        // stable: progress and the journal name a lesson by it
    QString titulo;    // "Fila central"
    QString nuevas;    // the characters it brings in, "asdfjklñ"
    QString rotulo;    // how they are listed, "a s d f j k l ñ"
    QStringList lineas;

    // What is copied: the lines, each ended with Enter but the last.
    QString texto() const { return lineas.join(u'\n'); }
    // "Fila central: a s d f j k l ñ"
    QString tituloConTeclas() const { return rotulo.isEmpty() ? titulo : titulo + QStringLiteral(": ") + rotulo; }
};

struct Curso {
    QList<Leccion> lecciones;
    QStringList palabras;   // real words of every key, picked as the lessons' are: the drills draw from them
    QString error;     // what is wrong with a course that could not be read; then no lessons
};

// The keys pressed for a character (its modifiers too), none for one no key types.
Teclas teclasDe(char32_t c);
// The keys of every character of a text; `intipeables` gets the characters no key types,
// each once, in their order.
Teclas teclasDe(QStringView texto, QString *intipeables = nullptr);

// Keys the course takes as known from its first lesson: the space bar and Enter.
Teclas teclasIniciales();

// Reads a course in its compiled form:
//   {"formato": 1, "lecciones": [{"id", "titulo", "nuevas", "rotulo", "lineas": [...]}, ...]}
// and checks it: every field there and of its type, ids unique, every lesson with lines,
// every line typeable using only the keys of the lessons up to it, every character it
// brings in found in its lines; and, when there, "palabras": words apart by spaces, each
// typed by the keyboard. The first fault found is the error.
Curso cursoDeJson(QByteArrayView json);

// The course built into the program. Read once; its faults are the tests' to find.
const Curso &cursoIncluido();

} // namespace practica
