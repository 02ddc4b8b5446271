#include "practica/TextosModelo.h"

#include "practica/Correccion.h"
#include "practica/Teclas.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

// The texts live in a resource of this static library, which the linker would leave out
// unless something names it.
static void iniciaRecursoTextos()
{
    Q_INIT_RESOURCE(textos);
}

namespace practica {

namespace {

const QString kGrande = QStringLiteral("El archivo pasa de 1 MB: un texto modelo puede tener 1 MB como mucho.");
const QString kBinario = QStringLiteral("El archivo no es un texto: tiene bytes nulos o caracteres de control.");
const QString kVacio = QStringLiteral("El archivo está vacío: no tiene ninguna palabra.");

QString deWindows1252(QByteArrayView bytes)
{
    QString t(bytes.size(), Qt::Uninitialized);
    for (qsizetype i = 0; i < bytes.size(); ++i)
        t[i] = QChar(caracterWindows1252(static_cast<unsigned char>(bytes[i])));
    return t;
}

bool esControl(char16_t c)
{
    return (c < 0x20 && c != u'\t' && c != u'\n' && c != u'\v' && c != u'\f' && c != u'\r')
        || (c >= 0x7F && c <= 0x9F);
}

// A text with a NUL, or in which more than one character in a hundred is a control
// character (a few stray ones are forgiven), is a file of some other kind.
bool pareceBinario(const QString &texto)
{
    qsizetype controles = 0;
    for (QChar c : texto) {
        if (c.unicode() == 0)
            return true;
        controles += esControl(c.unicode());
    }
    return controles > 3 && controles * 100 > texto.size();
}

} // namespace

QList<TextoModelo> textosModelo()
{
    static const bool iniciado = (iniciaRecursoTextos(), true);
    Q_UNUSED(iniciado);
    QList<TextoModelo> textos;
    const QDir dir(QStringLiteral(":/textos"));
    for (const QString &nombre : dir.entryList(QDir::Files, QDir::Name)) {
        QFile f(dir.filePath(nombre));
        if (!f.open(QIODevice::ReadOnly))
            continue;
        const QString todo = QString::fromUtf8(f.readAll());
        // the title line, a blank line, the text
        const qsizetype corte = todo.indexOf(QLatin1String("\n\n"));
        textos.append({todo.left(corte).trimmed(), todo.mid(corte + 2).trimmed()});
    }
    return textos;
}

TextoCargado textoDeBytes(QByteArrayView bytes)
{
    if (bytes.size() > kMaximoArchivoModelo)
        return {{}, kGrande};
    QString texto;
    if (bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF")) {
        QStringDecoder utf16(QStringConverter::Utf16);
        texto = utf16(bytes);
        if (utf16.hasError())
            return {{}, kBinario};
    } else {
        QStringDecoder utf8(QStringConverter::Utf8);
        texto = utf8(bytes);
        if (utf8.hasError())
            texto = deWindows1252(bytes);
    }
    if (pareceBinario(texto))
        return {{}, kBinario};
    if (palabras(texto, 1).empty())
        return {{}, kVacio};
    texto.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    texto.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return {texto, {}};
}

TextoCargado textoDeArchivo(const QString &ruta)
{
    QFile f(ruta);
    if (!f.open(QIODevice::ReadOnly))
        return {{}, QStringLiteral("No se puede leer el archivo «%1».").arg(QFileInfo(ruta).fileName())};
    if (f.size() > kMaximoArchivoModelo)
        return {{}, kGrande};
    // a file that grows while it is read, or reports no size, is cut just past the limit
    return textoDeBytes(f.read(kMaximoArchivoModelo + 1));
}

} // namespace practica
