// Makes the course the program carries from its source (resources/curso/curso.json) and a
// list of Spanish words (Debian's wspanish), at build time. Each lesson of the source
// holds its own drill lines and sentences, and asks for a number of words: the generator
// picks them from the list among those that hold a key of the lesson and are typed with
// keys learnt so far (by the keyboard model the program counts with), and wraps them into
// lines. Words that our own exam texts use come first, being the common ones; the rest
// in an order fixed by a hash, so that the same list always gives the same course. Beside
// the lessons it keeps, picked the same way, words of every key for the drills made for
// each user. The result is read back and checked as the program reads it; any fault stops
// the build.
//
// Usage: generacurso FUENTE PALABRAS SALIDA [TEXTO...]
#include "practica/Curso.h"

#include <QCoreApplication>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QSaveFile>
#include <QSet>
#include <QStringDecoder>

#include <algorithm>
#include <tuple>
#include <cstdio>

using practica::Teclas;
using practica::teclasDe;

namespace {

// What stops the generator: thrown, so that everything made so far is freed on the way out.
struct Fallo {
    QString mensaje;
};

// Words kept for the drills, and their longest.
constexpr qsizetype kPalabrasDirigida = 4000;
constexpr qsizetype kLargoDirigida = 12;

[[noreturn]] void falla(const QString &mensaje)
{
    throw Fallo{mensaje};
}

QString leeUtf8(const QString &ruta)
{
    QFile f(ruta);
    if (!f.open(QIODevice::ReadOnly))
        falla(QStringLiteral("no se puede leer %1").arg(ruta));
    QStringDecoder utf8(QStringDecoder::Utf8);
    const QString texto = utf8(f.readAll());
    if (utf8.hasError())
        falla(QStringLiteral("%1 no está en UTF-8").arg(ruta));
    return texto;
}

quint32 fnv(const QString &s)
{
    quint32 h = 2166136261u;
    for (char c : s.toUtf8()) {
        h ^= quint8(c);
        h *= 16777619u;
    }
    return h;
}

QStringList envuelve(const QStringList &palabras, int ancho)
{
    QStringList lineas;
    QString linea;
    for (const QString &p : palabras) {
        if (!linea.isEmpty() && linea.size() + 1 + p.size() > ancho) {
            lineas << linea;
            linea.clear();
        }
        linea += (linea.isEmpty() ? QString() : QStringLiteral(" ")) + p;
    }
    if (!linea.isEmpty())
        lineas << linea;
    return lineas;
}

QStringList textos(const QJsonObject &o, const char *clave, int n)
{
    const QJsonValue v = o.value(QLatin1String(clave));
    if (v.isUndefined())
        return {};
    if (!v.isArray())
        falla(QStringLiteral("lección %1: «%2» no es una lista").arg(n).arg(QLatin1String(clave)));
    QStringList l;
    for (const auto &e : v.toArray()) {
        if (!e.isString())
            falla(QStringLiteral("lección %1: «%2» tiene algo que no es texto").arg(n).arg(QLatin1String(clave)));
        l << e.toString();
    }
    return l;
}

QString espaciado(const QString &s)
{
    QStringList l;
    for (QChar c : s)
        l << QString(c);
    return l.join(u' ');
}

} // namespace

int genera(const QStringList &args);

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    try {
        return genera(app.arguments());
    } catch (const Fallo &f) {
        std::fprintf(stderr, "generacurso: %s\n", qPrintable(f.mensaje));
        return 1;
    }
}

int genera(const QStringList &args)
{
    if (args.size() < 4)
        falla(QStringLiteral("uso: generacurso FUENTE PALABRAS SALIDA [TEXTO...]"));

    QJsonParseError e;
    const QJsonDocument fuente = QJsonDocument::fromJson(leeUtf8(args.at(1)).toUtf8(), &e);
    if (e.error != QJsonParseError::NoError)
        falla(QStringLiteral("%1: JSON no válido en %2: %3").arg(args.at(1)).arg(e.offset).arg(e.errorString()));
    const QJsonObject raiz = fuente.object();
    const int ancho = raiz.value(u"ancho").toInt(48);

    // the word list: one lower-case word a line
    QStringList lista = leeUtf8(args.at(2)).split(u'\n', Qt::SkipEmptyParts);
    if (lista.size() < 1000)
        falla(QStringLiteral("%1 tiene muy pocas palabras").arg(args.at(2)));

    // the words our own texts use, lower case
    QSet<QString> comunes;
    static const QRegularExpression noLetra(QStringLiteral("[^\\p{L}]+"));
    for (qsizetype i = 4; i < args.size(); ++i) {
        for (const QString &p : leeUtf8(args.at(i)).toLower().split(noLetra, Qt::SkipEmptyParts))
            comunes.insert(p);
    }

    QJsonArray salida;
    QSet<QString> usadas;
    Teclas aprendidas = practica::teclasIniciales();
    const QJsonArray lecciones = raiz.value(u"lecciones").toArray();
    if (lecciones.isEmpty())
        falla(QStringLiteral("la fuente no tiene lecciones"));
    for (qsizetype i = 0; i < lecciones.size(); ++i) {
        const int n = int(i + 1);
        const QJsonObject o = lecciones.at(i).toObject();
        const QString id = o.value(u"id").toString();
        const QString nuevas = o.value(u"nuevas").toString();
        aprendidas |= teclasDe(nuevas);
        const bool repaso = o.value(u"repaso").toBool();
        const bool mayuscula = o.value(u"mayuscula").toBool();
        const int cuantas = o.value(u"palabras").toInt(0);

        QStringList palabras;
        if (cuantas > 0) {
            struct Candidata {
                bool comun;
                quint32 orden;
                QString palabra;
            };
            QList<Candidata> candidatas;
            for (const QString &p : std::as_const(lista)) {
                if (p.size() < 2 || p.size() > 9)
                    continue;
                const QString escrita = mayuscula ? p.left(1).toUpper() + p.mid(1) : p;
                const Teclas t = teclasDe(escrita);
                if (t.none() || (t & ~aprendidas).any())
                    continue;
                if (!repaso && std::none_of(nuevas.begin(), nuevas.end(), [&](QChar c) { return escrita.contains(c); }))
                    continue;
                candidatas.push_back({comunes.contains(p), fnv(id + u'/' + p), escrita});
            }
            std::sort(candidatas.begin(), candidatas.end(), [](const Candidata &a, const Candidata &b) {
                if (a.comun != b.comun)
                    return a.comun;
                return a.orden != b.orden ? a.orden < b.orden : a.palabra < b.palabra;
            });
            // words not drilled before first; a lesson with few words to choose from
            // repeats some
            for (int pasada = 0; pasada < 2 && palabras.size() < cuantas; ++pasada) {
                for (const Candidata &c : std::as_const(candidatas)) {
                    if (palabras.size() >= cuantas)
                        break;
                    if ((pasada == 0 && usadas.contains(c.palabra)) || palabras.contains(c.palabra))
                        continue;
                    palabras << c.palabra;
                }
            }
            if (palabras.isEmpty())
                falla(QStringLiteral("lección %1 (%2): ninguna palabra de la lista sirve").arg(n).arg(id));
            for (const QString &p : std::as_const(palabras))
                usadas.insert(p);
        }

        QStringList lineas = textos(o, "grupos", n);
        lineas += envuelve(palabras, ancho);
        lineas += textos(o, "frases", n);

        QJsonObject l;
        l.insert(u"id", id);
        l.insert(u"titulo", o.value(u"titulo"));
        l.insert(u"nuevas", nuevas);
        l.insert(u"rotulo", o.contains(u"rotulo") ? o.value(u"rotulo").toString() : espaciado(nuevas));
        l.insert(u"lineas", QJsonArray::fromStringList(lineas));
        salida.append(l);
    }

    // the words the drills made for each user draw from: of every key, picked as the
    // lessons' are (the common ones first, then the hash's order)
    struct Dirigida {
        bool comun;
        quint32 orden;
        QString palabra;
    };
    QList<Dirigida> dirigidas;
    for (const QString &p : std::as_const(lista)) {
        QString intipeables;
        if (p.size() >= 2 && p.size() <= kLargoDirigida && teclasDe(p, &intipeables).any() && intipeables.isEmpty())
            dirigidas.push_back({comunes.contains(p), fnv(QStringLiteral("dirigida/") + p), p});
    }
    std::sort(dirigidas.begin(), dirigidas.end(), [](const Dirigida &a, const Dirigida &b) {
        return std::tie(b.comun, a.orden, a.palabra) < std::tie(a.comun, b.orden, b.palabra);
    });
    QStringList palabrasDirigidas;
    for (qsizetype i = 0; i < std::min<qsizetype>(dirigidas.size(), kPalabrasDirigida); ++i)
        palabrasDirigidas << dirigidas.at(i).palabra;

    QJsonObject curso;
    curso.insert(u"formato", 1);
    curso.insert(u"lecciones", salida);
    curso.insert(u"palabras", palabrasDirigidas.join(u' '));
    const QByteArray json = QJsonDocument(curso).toJson(QJsonDocument::Indented);
    const practica::Curso leido = practica::cursoDeJson(json);
    if (!leido.error.isEmpty())
        falla(QStringLiteral("%1: %2").arg(args.at(1), leido.error));

    QSaveFile f(args.at(3));
    if (!f.open(QIODevice::WriteOnly) || f.write(json) != json.size() || !f.commit())
        falla(QStringLiteral("no se puede escribir %1").arg(args.at(3)));
    return 0;
}
