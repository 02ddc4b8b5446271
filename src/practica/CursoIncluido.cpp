// The course compiled into the program, apart from Curso.cpp: the generator that makes it
// at build time reads and checks courses too, and has none compiled in.
#include "practica/Curso.h"

#include <QFile>

namespace practica {

const Curso &cursoIncluido()
{
    static const Curso curso = [] {
        QFile f(QStringLiteral(":/curso/lecciones.json"));
        if (!f.open(QIODevice::ReadOnly)) {
            Curso sin;
            sin.error = QStringLiteral("El curso no está en el programa.");
            return sin;
        }
        return cursoDeJson(f.readAll());
    }();
    return curso;
}

} // namespace practica
