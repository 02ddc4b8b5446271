/*
 * Reads a compiled course from JSON into a Curso, checking it lesson by lesson and stopping at the
 * first fault. That fault's message goes into Curso::error, and the lessons stay empty. Key sets
 * are bitsets indexed by teclado::Tecla: teclasDe maps characters to the keys their sequences
 * press. The reader keeps a growing set of learned keys, starting from teclasIniciales, and checks
 * each lesson's lines against it. Lessons and words are stored only after everything passes, so a
 * caller gets a whole course or none.
 */
#include "practica/Curso.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>
#include <QSet>

#include <algorithm>

namespace practica {

namespace {

constexpr int kFormato = 1;

// Prefixes a lesson's fault with its one-based place and its id, so index 0 reads as "Lección 1".
QString enLeccion(qsizetype i, const QString &id, const QString &falta)
{
    return QStringLiteral("Lección %1 (%2): %3").arg(i + 1).arg(id, falta);
}

} // namespace

Teclas teclasDe(char32_t c)
{
    // Every key in the character's sequence is set, modifiers included; a character with an empty
    // sequence gives an empty set.
    Teclas t;
    for (teclado::Tecla k : teclado::presionesDe(teclado::secuenciaDeCaracter(c)))
        t.set(std::size_t(k));
    return t;
}

Teclas teclasDe(QStringView texto, QString *intipeables)
{
    Teclas t;
    // Works on code points, so a character above the BMP is looked up whole; an untypeable one is
    // added to `intipeables` only if it is not there yet.
    for (char32_t c : texto.toUcs4()) {
        const Teclas de = teclasDe(c);
        if (de.none() && intipeables) {
            const QString s = QString::fromUcs4(&c, 1);
            if (!intipeables->contains(s))
                *intipeables += s;
        }
        t |= de;
    }
    return t;
}

Teclas teclasIniciales()
{
    Teclas t;
    t.set(std::size_t(teclado::Tecla::Espacio));
    t.set(std::size_t(teclado::Tecla::Intro));
    return t;
}

Curso cursoDeJson(QByteArrayView json)
{
    Curso curso;
    QJsonParseError e;
    const QJsonDocument doc = QJsonDocument::fromJson(json.toByteArray(), &e);
    if (e.error != QJsonParseError::NoError) {
        curso.error = QStringLiteral("JSON no válido en %1: %2").arg(e.offset).arg(e.errorString());
        return curso;
    }
    const QJsonObject raiz = doc.object();
    if (raiz.value(u"formato").toInt() != kFormato) {
        curso.error = QStringLiteral("El formato no es %1.").arg(kFormato);
        return curso;
    }
    const QJsonValue lecciones = raiz.value(u"lecciones");
    if (!lecciones.isArray() || lecciones.toArray().isEmpty()) {
        curso.error = QStringLiteral("No hay lista de lecciones.");
        return curso;
    }

    QSet<QString> ids;
    // Space and Enter count as learned before the first lesson; the set only grows, so a lesson
    // may use the keys of every lesson before it.
    Teclas aprendidas = teclasIniciales();
    const QJsonArray lista = lecciones.toArray();
    QList<Leccion> leidas;
    for (qsizetype i = 0; i < lista.size(); ++i) {
        const QJsonObject o = lista.at(i).toObject();
        Leccion l;
        QString falta;
        // All four fields are read even after one is missing, but only the first missing one is
        // reported, and a non-string reads as empty. The later checks (lines, empty id or title,
        // repeated id) run only while no fault is found, so the earliest one names it.
        for (const auto &[clave, campo] : {std::pair{u"id", &l.id}, std::pair{u"titulo", &l.titulo},
                                           std::pair{u"nuevas", &l.nuevas}, std::pair{u"rotulo", &l.rotulo}}) {
            const QJsonValue v = o.value(QStringView(clave));
            if (!v.isString() && falta.isEmpty())
                falta = QStringLiteral("falta el texto «%1».").arg(QStringView(clave));
            *campo = v.toString();
        }
        const QJsonValue lineas = o.value(u"lineas");
        if (falta.isEmpty() && (!lineas.isArray() || lineas.toArray().isEmpty()))
            falta = QStringLiteral("no tiene líneas.");
        if (falta.isEmpty() && (l.id.isEmpty() || l.titulo.isEmpty()))
            falta = QStringLiteral("sin id o sin título.");
        if (falta.isEmpty() && ids.contains(l.id))
            falta = QStringLiteral("el id está repetido.");
        if (!falta.isEmpty()) {
            curso.error = enLeccion(i, l.id, falta);
            return curso;
        }
        ids.insert(l.id);

        QString intipeables;
        // A lesson's own new keys join the learned set before its lines are checked; a character
        // of `nuevas` no key types lands in `intipeables` and is reported at the first line.
        aprendidas |= teclasDe(l.nuevas, &intipeables);
        for (const auto &v : lineas.toArray()) {
            const QString linea = v.toString();
            // A non-string line reads as empty and fails here, as does one with blanks at either
            // end, whose trimmed form differs.
            if (!v.isString() || linea.trimmed().isEmpty() || linea != linea.trimmed()) {
                curso.error = enLeccion(i, l.id, QStringLiteral("una línea vacía o con blancos en sus extremos."));
                return curso;
            }
            const Teclas usadas = teclasDe(linea, &intipeables);
            if (!intipeables.isEmpty()) {
                curso.error = enLeccion(i, l.id, QStringLiteral("«%1» no se escribe con el teclado.").arg(intipeables));
                return curso;
            }
            if ((usadas & ~aprendidas).any()) {
                curso.error = enLeccion(i, l.id, QStringLiteral("«%1» usa teclas que aún no se han aprendido.").arg(linea));
                return curso;
            }
            l.lineas << linea;
        }
        const QString texto = l.texto();
        // Checked per UTF-16 unit: each character brought in must appear somewhere in the joined
        // lines; rotulo is not checked.
        for (QChar c : std::as_const(l.nuevas)) {
            if (!texto.contains(c)) {
                curso.error = enLeccion(i, l.id, QStringLiteral("no practica «%1».").arg(c));
                return curso;
            }
        }
        leidas << l;
    }

    // the drills' words, in one text apart by spaces: thousands of them read at once
    const QJsonValue palabras = raiz.value(u"palabras");
    if (!palabras.isUndefined() && !palabras.isString()) {
        curso.error = QStringLiteral("«palabras» no es un texto.");
        return curso;
    }
    // An absent "palabras" gives an empty list, and runs of spaces give no empty words.
    const QStringList dirigidas = palabras.toString().split(u' ', Qt::SkipEmptyParts);
    for (const QString &p : dirigidas) {
        if (!std::all_of(p.begin(), p.end(), [](QChar c) {
                return !c.isSpace() && !teclado::secuenciaDeCaracter(c.unicode()).vacia();
            })) {
            curso.error = QStringLiteral("«%1» no es una palabra que se escriba con el teclado.").arg(p);
            return curso;
        }
    }
    // Storing only here keeps every earlier error return free of lessons.
    curso.lecciones = leidas;
    curso.palabras = dirigidas;
    return curso;
}

} // namespace practica
