// The drills made for one user: the keys they aim at from a period's figures, lines of the
// course's words that hold those keys far more often than plain lines do, the same lines
// from the same seed, never one line twice running; the course's word list they draw from;
// and the missed words of an exam made an exercise.
#include "practica/Curso.h"
#include "practica/Dirigida.h"
#include "practica/Ejercicio.h"
#include "practica/Repaso.h"

#include "nombres_teclas.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

using namespace practica;
using namespace practica::teclado;
using namespace Qt::StringLiterals;

namespace {

// A user at 1 % errors and 180 ms a press on every letter, but for `debiles`: each
// "key:errors/due" or "key:ms" (its mean time).
ResumenTeclas usuario(const QString &debiles)
{
    EstadisticasTeclas e;
    for (QChar c : u"abcdefghijklmnñopqrstuvwxyz"_s) {
        CifrasTecla &k = e[teclaDeNombre(c)];
        k = {200, 200, 2, 200, 200 * 180};
    }
    for (const QString &d : debiles.split(u' ', Qt::SkipEmptyParts)) {
        const QString nombre = d.section(u':', 0, 0);
        const QString cifras = d.section(u':', 1);
        CifrasTecla &k = e[teclaDeNombre(nombre)];
        if (cifras.contains(u'/')) {
            k.errores = cifras.section(u'/', 0, 0).toInt();
            k.debidas = k.pulsaciones = cifras.section(u'/', 1).toInt();
        } else {
            k.cronometradas = 50;
            k.milisegundos = 50 * cifras.toLongLong();
        }
    }
    ResumenTeclas r;
    r.anade(e);
    return r;
}

QList<TeclaDebil> apuntadas(const QString &nombres)
{
    QList<TeclaDebil> l;
    for (const QString &n : nombres.split(u' ', Qt::SkipEmptyParts))
        l.append({teclaDeNombre(n), 1});
    return l;
}

// The share of `lineas` lines that hold the key.
double parte(PracticaDirigida &d, Tecla t, int lineas)
{
    int con = 0;
    for (int i = 0; i < lineas; ++i)
        con += teclasDe(d.siguienteLinea())[std::size_t(t)];
    return double(con) / lineas;
}

} // namespace

class TstDirigida : public QObject {
    Q_OBJECT
private slots:
    void palabrasDelCurso();
    void palabrasDanadas_data();
    void palabrasDanadas();
    void debiles_data();
    void debiles();
    void sesgo_data();
    void sesgo();
    void lineas();
    void semilla();
    void nuncaDosIguales();
    void falladas_data();
    void falladas();
};

void TstDirigida::palabrasDelCurso()
{
    // real words of every kind of key, from the lessons' own list
    const QStringList &p = cursoIncluido().palabras;
    QCOMPARE(p.size(), 4000);
    const auto cuantas = [&](const QString &letras) {
        return std::count_if(p.begin(), p.end(), [&](const QString &w) {
            return std::any_of(letras.begin(), letras.end(), [&](QChar c) { return w.contains(c); });
        });
    };
    QVERIFY(cuantas(u"ñ"_s) >= 40);
    QVERIFY(cuantas(u"áéíóú"_s) >= 300);
    QVERIFY(cuantas(u"ü"_s) >= 5);
    QVERIFY(p.contains(u"página"_s));
}

void TstDirigida::palabrasDanadas_data()
{
    QTest::addColumn<QJsonValue>("palabras");   // undefined: none in the file
    QTest::addColumn<QString>("error");

    QTest::newRow("sin palabras") << QJsonValue(QJsonValue::Undefined) << QString();
    QTest::newRow("sanas") << QJsonValue(u"casa ñu Ávila"_s) << QString();
    QTest::newRow("blancos de más") << QJsonValue(u" casa  ñu "_s) << QString();
    QTest::newRow("vacío") << QJsonValue(u""_s) << QString();
    QTest::newRow("no es texto") << QJsonValue(QJsonArray{u"casa"_s}) << u"no es un texto"_s;
    QTest::newRow("con tabulador") << QJsonValue(u"la\tcasa"_s) << u"«la\tcasa»"_s;
    QTest::newRow("sin tecla") << QJsonValue(u"naïve» casa"_s) << u"«naïve»»"_s;
}

void TstDirigida::palabrasDanadas()
{
    QFETCH(QJsonValue, palabras);
    QFETCH(QString, error);
    QJsonObject raiz{{u"formato"_s, 1},
                     {u"lecciones"_s, QJsonArray{QJsonObject{{u"id"_s, u"uno"_s}, {u"titulo"_s, u"Uno"_s},
                                                             {u"nuevas"_s, u"asdf"_s}, {u"rotulo"_s, u""_s},
                                                             {u"lineas"_s, QJsonArray{u"asdf"_s}}}}}};
    if (!palabras.isUndefined())
        raiz.insert(u"palabras"_s, palabras);
    const Curso c = cursoDeJson(QJsonDocument(raiz).toJson());
    if (error.isEmpty()) {
        QCOMPARE(c.error, QString());
        QCOMPARE(c.palabras, palabras.toString().split(u' ', Qt::SkipEmptyParts));
    } else {
        QVERIFY2(c.error.contains(error), qPrintable(c.error));
        QVERIFY(c.lecciones.isEmpty());
    }
}

void TstDirigida::debiles_data()
{
    QTest::addColumn<QString>("debiles");
    QTest::addColumn<QString>("apuntadas");

    QTest::newRow("errores") << u"p:6/50 ´:15/50 ñ:10/50"_s << u"´ ñ p"_s;
    QTest::newRow("lentitud") << u"p:400 k:250"_s << u"p k"_s;
    QTest::newRow("errores y lentitud") << u"q:8/50 z:500"_s << u"q z"_s;
    QTest::newRow("tres como mucho") << u"q:9/50 w:8/50 x:7/50 z:6/50"_s << u"q w x"_s;
    // one miss in one try is little to go on: after ten in fifty
    QTest::newRow("pocos datos") << u"q:1/1 ñ:10/50"_s << u"ñ q"_s;
    QTest::newRow("todas al nivel") << QString() << QString();
    QTest::newRow("más rápida que la mediana") << u"a:90"_s << QString();
    QTest::newRow("el espacio no") << u"Espacio:40/50"_s << QString();
    QTest::newRow("Mayús y AltGr") << u"Mi:10/50 AltGr:12/50"_s << u"AltGr Mi"_s;
}

void TstDirigida::debiles()
{
    QFETCH(QString, debiles);
    QFETCH(QString, apuntadas);
    const ResumenTeclas r = usuario(debiles);
    const PracticaDirigida d(cursoIncluido().palabras, r, 1);
    QStringList nombres;
    for (const TeclaDebil &t : d.apuntadas())
        nombres << nombreTecla(t.tecla);
    QCOMPARE(nombres.join(u' '), apuntadas);
    QCOMPARE(d.rotuloApuntadas().isEmpty(), apuntadas.isEmpty());
    QCOMPARE(PracticaDirigida(cursoIncluido().palabras, ResumenTeclas(), 1).apuntadas(), QList<TeclaDebil>());
}

void TstDirigida::sesgo_data()
{
    QTest::addColumn<QString>("teclas");

    QTest::newRow("letras y acento") << u"´ ñ p"_s;
    QTest::newRow("mayúsculas") << u"Mi Md"_s;
    QTest::newRow("cifra y AltGr") << u"7 AltGr"_s;
    QTest::newRow("signos") << u", ¡ -"_s;
    QTest::newRow("ç y menor") << u"ç <"_s;
    QTest::newRow("una vocal común") << u"e"_s;
}

void TstDirigida::sesgo()
{
    // a fixed seed: the share of 300 lines holding each aimed key, against plain lines of
    // the same words and seed; at least 60 %, and at least half of the lines plain text
    // leaves without it
    QFETCH(QString, teclas);
    const QStringList &palabras = cursoIncluido().palabras;
    const int n = 300;
    for (const TeclaDebil &t : apuntadas(teclas)) {
        PracticaDirigida dirigida(palabras, apuntadas(teclas), 7);
        PracticaDirigida llana(palabras, QList<TeclaDebil>(), 7);
        const double conDirigida = parte(dirigida, t.tecla, n);
        const double conLlana = parte(llana, t.tecla, n);
        const QByteArray que = (nombreTecla(t.tecla) + u": %1 against %2"_s.arg(conDirigida).arg(conLlana)).toUtf8();
        QVERIFY2(conDirigida >= 0.6, que.constData());
        QVERIFY2(conDirigida >= conLlana + (1 - conLlana) / 2, que.constData());
    }
}

void TstDirigida::lineas()
{
    // lines of the given width at most, words apart by one space, each character typed by
    // a key; the aimed keys named as the window shows them
    PracticaDirigida d(cursoIncluido().palabras, apuntadas(u"´ ñ AltGr Mi"_s), 3, 40);
    QCOMPARE(d.nombresApuntadas(), u"´ ñ Alt Gr Mayús izquierda"_s);
    QCOMPARE(d.rotuloApuntadas(), u"Teclas en las que trabajas: ´ ñ Alt Gr Mayús izquierda"_s);
    for (int i = 0; i < 200; ++i) {
        const QString l = d.siguienteLinea();
        QVERIFY2(!l.isEmpty() && l.size() <= 40, qPrintable(l));
        QVERIFY2(!l.startsWith(u' ') && !l.endsWith(u' ') && !l.contains(u"  "_s), qPrintable(l));
        QCOMPARE(textoParaCopiar(l), l);
    }
    const QString texto = d.texto(5);
    QCOMPARE(texto.count(u'\n'), 4);
}

void TstDirigida::semilla()
{
    const QStringList &palabras = cursoIncluido().palabras;
    const ResumenTeclas r = usuario(u"p:6/50 ´:15/50 ñ:10/50"_s);
    PracticaDirigida a(palabras, r, 42);
    PracticaDirigida b(palabras, r, 42);
    PracticaDirigida c(palabras, r, 43);
    const QString ta = a.texto(20);
    QCOMPARE(b.texto(20), ta);
    QVERIFY(c.texto(20) != ta);
}

void TstDirigida::nuncaDosIguales()
{
    // lists too poor to vary much: one word, two short words, no word but a key
    const QList<std::pair<QStringList, QString>> casos = {
        {{u"sí"_s}, QString()}, {{u"a"_s, u"y"_s}, QString()}, {{}, u"AltGr"_s}, {{u"o"_s}, u"ñ"_s}};
    for (const auto &[palabras, teclas] : casos) {
        PracticaDirigida d(palabras, apuntadas(teclas), 5, 12);
        QString antes = d.siguienteLinea();
        QVERIFY(!antes.isEmpty());
        for (int i = 0; i < 100; ++i) {
            const QString l = d.siguienteLinea();
            QVERIFY2(l != antes, qPrintable(l));
            antes = l;
        }
    }
    QCOMPARE(PracticaDirigida(QStringList(), QList<TeclaDebil>(), 1).siguienteLinea(), QString());
}

void TstDirigida::falladas_data()
{
    QTest::addColumn<QString>("modelo");
    QTest::addColumn<QString>("escrito");
    QTest::addColumn<QString>("texto");

    QTest::newRow("nada fallado") << u"el acta de la junta"_s << u"el acta de la junta"_s << QString();
    QTest::newRow("mal y falta") << u"el acta de la junta vecinal"_s << u"el acto la junta vecinal"_s
                                 << u"acta acta acta de de de"_s;
    // the model's spelling, each word once; what is left unreached is no error
    QTest::newRow("repetida") << u"Según la ley, según la norma y la orden"_s << u"Segun la ley, segun la"_s
                              << u"Según Según Según según según según"_s;
    QTest::newRow("sobrante fuera") << u"uno dos tres"_s << u"uno uno dos tres"_s << QString();
    QTest::newRow("líneas de 48") << u"administración electrónica notificación"_s
                                  << u"administracion electronica notificacion"_s
                                  << u"administración administración administración\n"
                                     u"electrónica electrónica electrónica notificación\n"
                                     u"notificación notificación"_s;
    QTest::newRow("sin tecla fuera") << u"el “acta” ya"_s << u"el acta ya"_s << u"acta acta acta"_s;
}

void TstDirigida::falladas()
{
    QFETCH(QString, modelo);
    QFETCH(QString, escrito);
    QFETCH(QString, texto);
    const Correccion c = corrige(modelo, escrito);
    QCOMPARE(textoPalabrasFalladas(c, modelo), texto);
}

QTEST_GUILESS_MAIN(TstDirigida)
#include "tst_core_dirigida.moc"
