// Character count of the typing box's raw text.
#include "practica/Caracteres.h"
#include "referencia_caracteres.h"

#include <QRandomGenerator>
#include <QTest>

using namespace Qt::StringLiterals;
using practica::cuentaCaracteres;

namespace {

// The Unicode paragraph separator, which the cases expect to count as a break and add nothing:
// "dos párrafos" (abc, separator, de) gives 5.
const QString kParrafo = QString(QChar(0x2029));
const QString kLinea = QString(QChar(0x2028));
// One character stored as a surrogate pair, two UTF-16 code units, which the cases expect to be
// counted once.
const QString kEmoji = QString::fromUcs4(U"\U0001F600", 1);


} // namespace

class TstCaracteres : public QObject {
    Q_OBJECT
private slots:
    void casos_data();
    void casos();
    void igualQueLaReglaPasoAPaso();
};

// Each row pairs a text with its expected count. The rows show these rules: blanks and breaks
// count nothing; the hard space, and controls between other characters, count one each; controls
// at either end are dropped. A CR counts nothing but takes the character after it with it, so
// "ab\rcd" counts a, b, d = 3, and "a\r\r\nb" counts a, the LF and b = 3.
void TstCaracteres::casos_data()
{
    QTest::addColumn<QString>("texto");
    QTest::addColumn<qsizetype>("cuenta");

    QTest::newRow("vacío") << QString() << qsizetype(0);
    QTest::newRow("Hola mundo") << u"Hola mundo"_s << qsizetype(9);
    QTest::newRow("espacios dobles") << u"  Hola  mundo  "_s << qsizetype(9);
    QTest::newRow("dos párrafos") << (u"abc"_s + kParrafo + u"de"_s) << qsizetype(5);
    QTest::newRow("salto suave") << (u"abc"_s + kLinea + u"de"_s) << qsizetype(5);
    QTest::newRow("CR LF literal") << u"abc\r\nde"_s << qsizetype(5);
    QTest::newRow("salto solo") << kParrafo << qsizetype(0);
    QTest::newRow("solo blancos")
        << (u" \t "_s + kParrafo + u"\t\t"_s + kLinea + u"  \r\n "_s) << qsizetype(0);
    QTest::newRow("marcas de tabla")
        << (QChar(0xFDD0) + u"1"_s + QChar(0xFDD0) + u"2"_s + QChar(0xFDD1)) << qsizetype(2);
    QTest::newRow("marca de tabla sola") << QString(QChar(0xFDD1)) << qsizetype(0);
    QTest::newRow("CR ante marca de tabla") << (u"a\r"_s + QChar(0xFDD0) + u"b"_s) << qsizetype(3);
    QTest::newRow("a tab b") << u"a\tb"_s << qsizetype(2);
    QTest::newRow("camión") << u"camión"_s << qsizetype(6);
    QTest::newRow("espacio duro dentro") << u"a\u00A0b"_s << qsizetype(3);
    QTest::newRow("espacio duro solo") << u"\u00A0"_s << qsizetype(1);
    QTest::newRow("control dentro") << u"a\u0001\u001Fb"_s << qsizetype(4);
    QTest::newRow("control en los extremos") << u"\u0001ab\u0002"_s << qsizetype(2);
    QTest::newRow("control tras el último espacio") << u"ab \u0003"_s << qsizetype(2);
    QTest::newRow("LF suelto dentro") << u"a\nb"_s << qsizetype(3);
    QTest::newRow("DEL cuenta") << u"a\u007F"_s << qsizetype(2);
    QTest::newRow("CR se traga la letra") << u"ab\rcd"_s << qsizetype(3);
    QTest::newRow("CR se traga el espacio") << u"ab\r cd"_s << qsizetype(4);
    QTest::newRow("CR se traga el CR del par") << (u"a\r"_s + kParrafo + u"b"_s) << qsizetype(3);
    QTest::newRow("CR CR LF") << u"a\r\r\nb"_s << qsizetype(3);
    QTest::newRow("CR al final") << u"ab\r"_s << qsizetype(2);
    QTest::newRow("emoji") << kEmoji << qsizetype(1);
    QTest::newRow("emoji entre letras") << (u"a"_s + kEmoji + u"b"_s) << qsizetype(3);
    // The CR takes the whole surrogate pair, not only its first half, so only a and b remain and
    // the count is 2.
    QTest::newRow("CR se traga el emoji entero") << (u"a\r"_s + kEmoji + u"b"_s) << qsizetype(2);
    QTest::newRow("1500 letras") << QString(1500, u'x') << qsizetype(1500);
}

void TstCaracteres::casos()
{
    QFETCH(QString, texto);
    QFETCH(qsizetype, cuenta);
    QCOMPARE(referencia::cuentaCaracteres(texto), cuenta); // the model agrees with the cases
    // Here the unqualified name is practica's implementation, brought in by the using declaration,
    // checked against the same expected count.
    QCOMPARE(cuentaCaracteres(texto), cuenta);
}

// Compares the implementation with the step-by-step model over 20000 random texts. The fixed seed
// makes each run draw the same texts, so any failure repeats exactly.
void TstCaracteres::igualQueLaReglaPasoAPaso()
{
    // Short texts over an alphabet made of the characters whose handling differs: blanks,
    // every kind of line break (a table's frame mark too), controls, a plain and an
    // accented letter, the hard space and a surrogate pair, so that every pairing of them
    // turns up many times over.
    const QStringList alfabeto = {
        u" "_s, u"\t"_s, kParrafo, kLinea, QString(QChar(0xFDD0)), u"\r"_s, u"\n"_s, u"\u0001"_s,
        u"\u001F"_s, u"a"_s, u"é"_s, u"\u00A0"_s, kEmoji,
    };
    QRandomGenerator azar(20070904);
    for (int n = 0; n < 20000; ++n) {
        QString texto;
        // bounded(24) gives 0 to 23 alphabet entries, so the empty text turns up too.
        const int largo = int(azar.bounded(24));
        for (int i = 0; i < largo; ++i)
            texto += alfabeto[azar.bounded(int(alfabeto.size()))];
        const qsizetype esperado = referencia::cuentaCaracteres(texto);
        const qsizetype obtenido = cuentaCaracteres(texto);
        // QFAIL is used rather than QCOMPARE so that the message carries the escaped text that
        // disagreed, with both counts.
        if (obtenido != esperado)
            QFAIL(QByteArray("\"" + referencia::escapado(texto) + "\": " + QByteArray::number(obtenido)
                             + " instead of " + QByteArray::number(esperado))
                      .constData());
    }
}

// Runs the private slots under a QCoreApplication, with no GUI.
QTEST_GUILESS_MAIN(TstCaracteres)
#include "tst_core_caracteres.moc"
