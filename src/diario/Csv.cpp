/*
 * Turns the journal's rows and the teacher's class list into CSV bytes and saves them to disk.
 * textoCsv and textoCsvClase build the whole text in one QString, one row at a time through linea,
 * which joins the fields with ';' and quotes each one through campo; numbers go through entero or
 * decimal. The text is encoded as UTF-8 behind kBom, and the exporta functions hand those bytes to
 * escribe, which writes them through a QSaveFile.
 */
#include "diario/Csv.h"

#include <QDir>
#include <QSaveFile>
#include <QStringList>

namespace diario {

namespace {

QString campo(const QString &texto)
{
    // A field whose only oddity is a blank at either end is also quoted, so the spreadsheet keeps
    // the blank; an empty field is never quoted.
    const bool comillas = texto.contains(u';') || texto.contains(u'"') || texto.contains(u'\n')
        || texto.contains(u'\r') || (!texto.isEmpty() && (texto.front().isSpace() || texto.back().isSpace()));
    if (!comillas)
        return texto;
    QString s = texto;
    // Inner quotes are doubled before the field is wrapped: a"b becomes "a""b".
    s.replace(u'"', QStringLiteral("\"\""));
    return u'"' + s + u'"';
}

QString decimal(double v)
{
    // Always two decimals, with the point swapped for a comma: 3.456 gives 3,46 and 7 gives 7,00.
    return QString::number(v, 'f', 2).replace(u'.', u',');
}

QString entero(qint64 v)
{
    return QString::number(v);
}

// Twenty-eight columns; textoCsv writes Resultado at index 19 and pads rows to this count, so
// adding or moving a header shifts those positions.
const QStringList kCabecera = {
    QStringLiteral("Fecha"),           QStringLiteral("Hora"),
    QStringLiteral("Tipo"),            QStringLiteral("Segundos"),
    QStringLiteral("Minutos"),         QStringLiteral("Pulsaciones"),
    QStringLiteral("Caracteres"),      QStringLiteral("Intro"),
    QStringLiteral("Tabulador"),       QStringLiteral("Retroceso"),
    QStringLiteral("Mejor minuto"),    QStringLiteral("Peor minuto"),
    QStringLiteral("Media"),           QStringLiteral("Texto"),
    QStringLiteral("Errores"),         QStringLiteral("Penalización"),
    QStringLiteral("Netas"),           QStringLiteral("Netas por minuto"),
    QStringLiteral("% de errores"),    QStringLiteral("Resultado"),
    QStringLiteral("Minutos del examen"), QStringLiteral("Penalización por error"),
    QStringLiteral("Mínimo de netas por minuto"), QStringLiteral("Máximo % de errores"),
    QStringLiteral("Precisión"),       QStringLiteral("Mínimo % de precisión"),
    QStringLiteral("Mínimo de pulsaciones por minuto"), QStringLiteral("Lección"),
};

void linea(QString &texto, const QStringList &campos)
{
    for (qsizetype i = 0; i < campos.size(); ++i) {
        if (i > 0)
            texto += u';';
        texto += campo(campos[i]);
    }
    texto += QLatin1String("\r\n");
}

bool escribe(const QByteArray &bytes, const QString &ruta, QString *mensaje)
{
    QSaveFile archivo(ruta);
    // The steps short-circuit: if open or write fails, commit is never reached and the QSaveFile
    // drops its temporary file when it is destroyed, leaving any earlier file at ruta as it was.
    if (archivo.open(QIODevice::WriteOnly) && archivo.write(bytes) >= 0 && archivo.commit())
        return true;
    if (mensaje) {
        *mensaje = QStringLiteral("No se ha podido guardar la lista en \u00ab%1\u00bb: %2.")
                       .arg(QDir::toNativeSeparators(ruta), archivo.errorString());
    }
    return false;
}

const QByteArray kBom = QByteArrayLiteral("\xEF\xBB\xBF");

} // namespace

QByteArray textoCsv(const QList<Fila> &filas)
{
    QString texto;
    // A rough guess of 96 characters a row to save reallocations; the text still grows past it
    // when needed.
    texto.reserve(64 + filas.size() * 96);
    linea(texto, kCabecera);
    for (const Fila &f : filas) {
        QStringList c = {
            f.inicio.toString(QStringLiteral("dd/MM/yyyy")),
            f.inicio.toString(QStringLiteral("HH:mm:ss")),
            f.tipo == Tipo::Examen    ? QStringLiteral("Examen")
            : f.tipo == Tipo::Leccion ? QStringLiteral("Lección")
                                      : QStringLiteral("Práctica"),
            entero(f.segundos),
            entero(f.minutosCerrados),
            entero(f.pulsaciones),
            entero(f.caracteres),
            entero(f.intro),
            entero(f.tabulador),
            entero(f.retroceso),
            entero(f.mejorMinuto),
            entero(f.peorMinuto),
            decimal(f.media),
        };
        // A practice row stops after Media and is filled with empty fields at the end.
        if (f.tipo == Tipo::Examen) {
            c << f.titulo << entero(f.errores) << entero(f.penalizacion) << entero(f.netas)
              << decimal(f.netasMinuto) << decimal(f.porcentajeErrores) << veredicto(f.apto)
              << entero(f.ajustes.minutos) << entero(f.ajustes.penalizacion)
              << entero(f.ajustes.minimoNetas) << decimal(f.ajustes.maximoErrores);
        } else if (f.tipo == Tipo::Leccion) {
            // A lesson row: title and errors take indexes 13 and 14, blanks fill up to index 23,
            // Resultado at 19 then gets the lesson's verdict, and precision, the two goals and the
            // lesson id take the last four columns, for 28 fields.
            c << f.titulo << entero(f.errores);
            while (c.size() < kCabecera.size() - 4)
                c << QString();
            c[19] = veredictoLeccion(f.apto);
            c << decimal(f.precision) << entero(f.metaPrecision) << entero(f.metaPulsaciones) << f.leccion;
        }
        // An exam row has 24 fields by now and gets four empty ones for the lesson columns.
        while (c.size() < kCabecera.size())
            c << QString();
        linea(texto, c);
    }
    return kBom + texto.toUtf8();
}

bool exportaCsv(const QList<Fila> &filas, const QString &ruta, QString *mensaje)
{
    return escribe(textoCsv(filas), ruta, mensaje);
}

QByteArray textoCsvClase(const QList<AlumnoClase> &alumnos)
{
    QString texto;
    linea(texto, {QStringLiteral("Alumno"), QStringLiteral("Última práctica"), QStringLiteral("Media de la semana"),
                  QStringLiteral("Mejor examen (netas por minuto)"), QStringLiteral("Exámenes"),
                  QStringLiteral("Aptos"), QStringLiteral("Lección")});
    // A missing value becomes an empty cell rather than 0,00.
    const auto opcional = [](const std::optional<double> &v) { return v ? decimal(*v) : QString(); };
    for (const AlumnoClase &a : alumnos) {
        QString nombre = a.alumno;
        // Only the first character is looked at, so a name like -Ana is written as '-Ana.
        if (!nombre.isEmpty() && QStringLiteral("=+-@").contains(nombre.front()))
            nombre.prepend(u'\'');
        linea(texto, {nombre,
                      a.ultimaPractica.isValid() ? a.ultimaPractica.toString(QStringLiteral("dd/MM/yyyy HH:mm"))
                                                 : QString(),
                      opcional(a.mediaSemana), opcional(a.mejorNetasMinuto), entero(a.examenes),
                      entero(a.aptos), a.leccion ? entero(*a.leccion) : QString()});
    }
    return kBom + texto.toUtf8();
}

bool exportaCsvClase(const QList<AlumnoClase> &alumnos, const QString &ruta, QString *mensaje)
{
    return escribe(textoCsvClase(alumnos), ruta, mensaje);
}

} // namespace diario
