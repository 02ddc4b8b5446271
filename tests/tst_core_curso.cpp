// The course the program carries: it reads without faults, its lessons come in the order
// the keys are taught, and each lesson is typed with the keys learnt up to it. And the
// reading of a course file finds each kind of damage.
#include "practica/Curso.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

using namespace practica;
using namespace Qt::StringLiterals;

namespace {

// A course of one lesson, as the compiled file writes it, changed by `cambia`.
QByteArray curso(const std::function<void(QJsonObject &)> &cambia = {}, const QJsonObject &otra = {})
{
    QJsonObject l{{u"id"_s, u"uno"_s}, {u"titulo"_s, u"Fila central"_s}, {u"nuevas"_s, u"asdf"_s},
                  {u"rotulo"_s, u"a s d f"_s}, {u"lineas"_s, QJsonArray{u"asdf fdsa"_s, u"fa da sa"_s}}};
    if (cambia)
        cambia(l);
    QJsonArray lecciones{l};
    if (!otra.isEmpty())
        lecciones.append(otra);
    return QJsonDocument(QJsonObject{{u"formato"_s, 1}, {u"lecciones"_s, lecciones}}).toJson();
}

} // namespace

class TstCurso : public QObject {
    Q_OBJECT
private slots:
    void incluidoSinFallos();
    void ordenDeLasTeclas();
    void soloTeclasAprendidas_data();
    void soloTeclasAprendidas();
    void danos_data();
    void danos();
};

void TstCurso::incluidoSinFallos()
{
    const Curso &c = cursoIncluido();
    QCOMPARE(c.error, QString());
    QVERIFY(c.lecciones.size() >= 24);
    const Leccion &primera = c.lecciones.first();
    QCOMPARE(primera.tituloConTeclas(), u"Fila central: a s d f j k l ñ"_s);
    QVERIFY(!primera.texto().endsWith(u'\n'));
}

void TstCurso::ordenDeLasTeclas()
{
    // the order the lessons bring the keys in, as the course is laid out: the home row,
    // the letters pair by pair, the accent, capitals, diaeresis, question and exclamation
    // marks, digits, the Shift signs of the number row, the AltGr signs
    const QString grupos[] = {u"asdfjklñ"_s, u"gh"_s, u"ei"_s, u"ru"_s, u"ty"_s, u"wo"_s, u"qp"_s, u"c,"_s,
                              u"vm"_s, u"x."_s, u"z-"_s, u"bn"_s, u"áéíóú"_s, u"ABCÑZ"_s, u"ü"_s,
                              u"¿?¡!"_s, u"1234567890"_s, u"\"·$%&/()="_s, u"@#€\\|[]{}~¬"_s};
    const QList<Leccion> &lecciones = cursoIncluido().lecciones;
    int anterior = -1;
    for (const QString &g : grupos) {
        int donde = -1;
        for (QChar c : g) {
            for (int i = 0; i < lecciones.size(); ++i) {
                if (lecciones.at(i).nuevas.contains(c)) {
                    // every key of a group comes in with the group's lesson
                    QVERIFY2(donde < 0 || donde == i, qPrintable(g));
                    donde = i;
                    break;
                }
            }
        }
        QVERIFY2(donde > anterior, qPrintable(g));
        anterior = donde;
    }
    // among the letters, a review lesson (nothing new) at least every three lessons
    int seguidas = 0;
    for (const Leccion &l : lecciones) {
        if (l.nuevas.contains(u'á'))
            break;
        seguidas = l.nuevas.isEmpty() ? 0 : seguidas + 1;
        QVERIFY2(seguidas <= 3, qPrintable(l.id));
    }
    // the course ends with sentences and paragraphs, nothing new in them
    QVERIFY(lecciones.last().nuevas.isEmpty());
    QVERIFY(lecciones.last().texto().size() > 200);
}

void TstCurso::soloTeclasAprendidas_data()
{
    QTest::addColumn<int>("leccion");
    const QList<Leccion> &lecciones = cursoIncluido().lecciones;
    for (int i = 0; i < lecciones.size(); ++i)
        QTest::addRow("%d %s", i + 1, qPrintable(lecciones.at(i).id)) << i;
}

void TstCurso::soloTeclasAprendidas()
{
    QFETCH(int, leccion);
    const QList<Leccion> &lecciones = cursoIncluido().lecciones;
    // the space bar and Enter from the start, then the keys of each lesson's new characters
    Teclas aprendidas;
    aprendidas.set(std::size_t(teclado::Tecla::Espacio));
    aprendidas.set(std::size_t(teclado::Tecla::Intro));
    for (int i = 0; i <= leccion; ++i) {
        for (char32_t c : lecciones.at(i).nuevas.toUcs4()) {
            for (teclado::Tecla t : teclado::presionesDe(teclado::secuenciaDeCaracter(c)))
                aprendidas.set(std::size_t(t));
        }
    }
    const Leccion &l = lecciones.at(leccion);
    QVERIFY(!l.lineas.isEmpty());
    for (const QString &linea : l.lineas) {
        for (char32_t c : linea.toUcs4()) {
            const teclado::Secuencia s = teclado::secuenciaDeCaracter(c);
            QVERIFY2(!s.vacia(), qPrintable(linea));
            for (teclado::Tecla t : teclado::presionesDe(s))
                QVERIFY2(aprendidas.test(std::size_t(t)), qPrintable(linea));
        }
    }
    for (QChar c : l.nuevas)
        QVERIFY2(l.texto().contains(c), qPrintable(QString(c)));
}

void TstCurso::danos_data()
{
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<QString>("error");   // a part of the error; empty: no error

    QTest::newRow("sano") << curso() << QString();
    QTest::newRow("no es JSON") << QByteArray("{\"formato\": 1, \"lecciones\": [") << u"JSON no válido"_s;
    QTest::newRow("vacío") << QByteArray() << u"JSON no válido"_s;
    QTest::newRow("otro formato") << curso().replace("\"formato\": 1", "\"formato\": 2") << u"formato"_s;
    QTest::newRow("sin lecciones")
        << QJsonDocument(QJsonObject{{u"formato"_s, 1}, {u"lecciones"_s, QJsonArray{}}}).toJson()
        << u"No hay lista de lecciones"_s;
    QTest::newRow("sin título") << curso([](QJsonObject &l) { l.remove(u"titulo"_s); }) << u"«titulo»"_s;
    QTest::newRow("título no texto") << curso([](QJsonObject &l) { l[u"titulo"_s] = 3; }) << u"«titulo»"_s;
    QTest::newRow("id vacío") << curso([](QJsonObject &l) { l[u"id"_s] = QString(); }) << u"sin id"_s;
    QTest::newRow("líneas no lista") << curso([](QJsonObject &l) { l[u"lineas"_s] = u"asdf"_s; })
                                     << u"no tiene líneas"_s;
    QTest::newRow("sin líneas") << curso([](QJsonObject &l) { l[u"lineas"_s] = QJsonArray{}; })
                                << u"no tiene líneas"_s;
    QTest::newRow("línea vacía") << curso([](QJsonObject &l) { l[u"lineas"_s] = QJsonArray{u"asdf"_s, u""_s}; })
                                 << u"línea vacía"_s;
    QTest::newRow("blanco al final") << curso([](QJsonObject &l) { l[u"lineas"_s] = QJsonArray{u"asdf "_s}; })
                                     << u"línea vacía"_s;
    QTest::newRow("línea no texto") << curso([](QJsonObject &l) { l[u"lineas"_s] = QJsonArray{1}; })
                                    << u"línea vacía"_s;
    QTest::newRow("tecla sin aprender")
        << curso([](QJsonObject &l) { l[u"lineas"_s] = QJsonArray{u"asdf fe"_s}; }) << u"aún no se han aprendido"_s;
    QTest::newRow("Mayús sin aprender")
        << curso([](QJsonObject &l) { l[u"lineas"_s] = QJsonArray{u"asdf Fa"_s}; }) << u"aún no se han aprendido"_s;
    QTest::newRow("carácter sin tecla")
        << curso([](QJsonObject &l) { l[u"lineas"_s] = QJsonArray{u"asdf «sa»"_s}; }) << u"no se escribe"_s;
    QTest::newRow("nueva sin practicar")
        << curso([](QJsonObject &l) { l[u"nuevas"_s] = u"asdfg"_s; }) << u"no practica «g»"_s;
    const QJsonObject repetida{{u"id"_s, u"uno"_s}, {u"titulo"_s, u"Otra"_s}, {u"nuevas"_s, u""_s},
                               {u"rotulo"_s, u""_s}, {u"lineas"_s, QJsonArray{u"sada"_s}}};
    QTest::newRow("id repetido") << curso({}, repetida) << u"Lección 2 (uno): el id está repetido"_s;
    QJsonObject segunda = repetida;
    segunda[u"id"_s] = u"dos"_s;
    segunda[u"lineas"_s] = QJsonArray{u"sada fasa"_s};
    QTest::newRow("dos sanas") << curso({}, segunda) << QString();
}

void TstCurso::danos()
{
    QFETCH(QByteArray, json);
    QFETCH(QString, error);
    const Curso c = cursoDeJson(json);
    if (error.isEmpty()) {
        QCOMPARE(c.error, QString());
        QVERIFY(!c.lecciones.isEmpty());
    } else {
        QVERIFY2(c.error.contains(error), qPrintable(c.error));
        QVERIFY(c.lecciones.isEmpty());
    }
}

QTEST_GUILESS_MAIN(TstCurso)
#include "tst_core_curso.moc"
