#pragma once
// The model texts of an exam: the built-in ones, and a text file of the user's read by its
// content, whatever program wrote it.
#include <QByteArrayView>
#include <QList>
#include <QString>

namespace practica {

struct TextoModelo {
    QString titulo;
    QString texto;   // paragraphs apart by a blank line, lines by "\n"
};

// The built-in texts, in the order of the list.
QList<TextoModelo> textosModelo();

// The largest file a model text is read from.
inline constexpr qsizetype kMaximoArchivoModelo = 1024 * 1024;

struct TextoCargado {
    QString texto;   // line breaks as "\n"
    QString error;   // what to tell the user when nothing could be read; then no text
};

// A file's bytes as a model text. UTF-8 when they are valid UTF-8 (with or without its
// byte order mark), UTF-16 when they start with its mark, Windows-1252 otherwise. More than
// kMaximoArchivoModelo bytes, a NUL, many control characters or no word at all give an
// error and no text.
TextoCargado textoDeBytes(QByteArrayView bytes);

// The same for a file; a larger one is not read.
TextoCargado textoDeArchivo(const QString &ruta);

} // namespace practica
