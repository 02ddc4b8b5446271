// Key presses per character on the Spanish keyboard, and the code page the costs are
// looked up in.
#include "practica/Teclas.h"

#include <QSet>
#include <QTest>

#include <iterator>

using namespace practica;
using namespace Qt::StringLiterals;

namespace {

// The characters that cost a press beyond their own key, written out from the keyboard
// (Shift row, Shift symbols, capitals, AltGr symbols, dead-key vowels), not from the
// engine's table: a character missing on either side shows up as a failing row.
const QString kConExtra = u"!\"$%&/()=" // Shift + 1, 2, 4 .. 0
                          u"·ª?¿*_:;ÇÑ"  // Shift + 3, º, ', ¡, +, -, ., ,, ç, ñ
                          u"ABCDEFGHIJKLMNOPQRSTUVWXYZ"
                          u"¨"          // Shift + dead acute, then Space
                          u"\\|@#[]{}€" // AltGr
                          u"áéíóúü"
                          u"ÁÉÍÓÚÜ"_s;
const QString kMayusculasAcentuadas = u"ÁÉÍÓÚÜ"_s;

// Code page code of a character of kConExtra: all but the euro sign are Latin-1.
int codigoDe(QChar c)
{
    return c == u'€' ? 128 : c.unicode();
}

QSet<int> codigosConExtra()
{
    QSet<int> s;
    for (QChar c : kConExtra)
        s.insert(codigoDe(c));
    return s;
}

} // namespace

class TstTeclas : public QObject {
    Q_OBJECT
private slots:
    void conExtra_data();
    void conExtra();
    void sinExtra_data();
    void sinExtra();
    void ningunOtroCodigoLlevaExtra();
    void codigoWindows1252_data();
    void codigoWindows1252();
};

void TstTeclas::conExtra_data()
{
    QTest::addColumn<QChar>("caracter");
    QTest::addColumn<int>("sinBloqueo");
    QTest::addColumn<int>("conBloqueo");

    QCOMPARE(kConExtra.size(), 67);
    QCOMPARE(codigosConExtra().size(), 67);
    for (QChar c : kConExtra) {
        const bool acentuada = kMayusculasAcentuadas.contains(c);
        QTest::addRow("%d %s", codigoDe(c), qPrintable(QString(c)))
            << c << (acentuada ? 3 : 2) << (acentuada ? 2 : 1);
    }
}

void TstTeclas::conExtra()
{
    QFETCH(QChar, caracter);
    QFETCH(int, sinBloqueo);
    QFETCH(int, conBloqueo);
    const int codigo = practica::codigoWindows1252(caracter.unicode());
    QCOMPARE(codigo, codigoDe(caracter));
    QVERIFY(esTeclaExtra(codigo));
    QCOMPARE(esMayusculaAcentuada(codigo), sinBloqueo == 3);
    QCOMPARE(pulsacionesDe(codigo, false), sinBloqueo);
    QCOMPARE(pulsacionesDe(codigo, true), conBloqueo);
}

void TstTeclas::sinExtra_data()
{
    QTest::addColumn<int>("codigo");
    QTest::addColumn<int>("pulsaciones"); // the same with Caps Lock on or off

    QTest::newRow("Backspace") << 8 << 0;
    QTest::newRow("Tab") << 9 << 1;
    QTest::newRow("Enter") << 13 << 1;
    for (int c : {int('a'), int('m'), int('z'), int(u'ñ'), int(u'ç')})
        QTest::addRow("minúscula %d", c) << c << 1;
    for (int c = '0'; c <= '9'; ++c)
        QTest::addRow("cifra %c", c) << c << 1;
    QTest::newRow("º") << 186 << 1;
    QTest::newRow("¡") << 161 << 1;
    QTest::newRow("<") << 60 << 1;
    QTest::newRow(">") << 62 << 1;
    QTest::newRow("`") << 96 << 1;
    QTest::newRow("espacio") << 32 << 1;
    QTest::newRow("'") << 39 << 1;
    QTest::newRow("+") << 43 << 1;
    QTest::newRow("Ctrl+A") << 1 << 1;
    QTest::newRow("LF") << 10 << 1;
    QTest::newRow("Escape") << 27 << 1;
    QTest::newRow("DEL") << 127 << 1;
    QTest::newRow("espacio duro") << 160 << 1;
    QTest::newRow("código sin definir 0x81") << 0x81 << 1;
    QTest::newRow("fuera de la tabla 256") << 256 << 1;
    QTest::newRow("negativo") << -1 << 1;
}

void TstTeclas::sinExtra()
{
    QFETCH(int, codigo);
    QFETCH(int, pulsaciones);
    QVERIFY(!esTeclaExtra(codigo));
    QVERIFY(!esMayusculaAcentuada(codigo));
    QCOMPARE(pulsacionesDe(codigo, false), pulsaciones);
    QCOMPARE(pulsacionesDe(codigo, true), pulsaciones);
}

void TstTeclas::ningunOtroCodigoLlevaExtra()
{
    // membership both ways over the whole code page, so that a stray code in the engine's
    // table fails here even if no row above names it
    const QSet<int> conExtra = codigosConExtra();
    for (int c = 0; c < 256; ++c)
        QVERIFY2(esTeclaExtra(c) == conExtra.contains(c), qPrintable(QString::number(c)));
}

void TstTeclas::codigoWindows1252_data()
{
    QTest::addColumn<uint>("puntoDeCodigo");
    QTest::addColumn<int>("codigo");

    for (uint c : {0u, 8u, 9u, 13u, 32u, 63u, 65u, 97u, 126u, 127u})
        QTest::addRow("ASCII %u", c) << c << int(c);
    for (uint c : {0xA0u, 0xA1u, 0xAAu, 0xB7u, 0xBAu, 0xBFu, 0xC1u, 0xD1u, 0xE9u, 0xFFu})
        QTest::addRow("Latin-1 %02X", c) << c << int(c);

    // the printable characters of 0x80..0x9F, from the code page's published table
    const struct { uint unicode; int codigo; } altos[] = {
        {0x20AC, 0x80}, {0x201A, 0x82}, {0x0192, 0x83}, {0x201E, 0x84}, {0x2026, 0x85},
        {0x2020, 0x86}, {0x2021, 0x87}, {0x02C6, 0x88}, {0x2030, 0x89}, {0x0160, 0x8A},
        {0x2039, 0x8B}, {0x0152, 0x8C}, {0x017D, 0x8E}, {0x2018, 0x91}, {0x2019, 0x92},
        {0x201C, 0x93}, {0x201D, 0x94}, {0x2022, 0x95}, {0x2013, 0x96}, {0x2014, 0x97},
        {0x02DC, 0x98}, {0x2122, 0x99}, {0x0161, 0x9A}, {0x203A, 0x9B}, {0x0153, 0x9C},
        {0x017E, 0x9E}, {0x0178, 0x9F},
    };
    static_assert(std::size(altos) == 27);
    for (const auto &a : altos)
        QTest::addRow("U+%04X", a.unicode) << a.unicode << a.codigo;

    // the five bytes the code page leaves undefined keep their C1 code point
    for (uint c : {0x81u, 0x8Du, 0x8Fu, 0x90u, 0x9Du})
        QTest::addRow("sin definir %02X", c) << c << int(c);

    // nothing in the code page: '?'
    for (uint c : {0x80u, 0x85u, 0x9Fu, 0x100u, 0x2028u, 0x4E2Du, 0xFFFDu, 0x1F600u, 0x10FFFFu})
        QTest::addRow("fuera U+%04X", c) << c << int('?');
}

void TstTeclas::codigoWindows1252()
{
    QFETCH(uint, puntoDeCodigo);
    QFETCH(int, codigo);
    QCOMPARE(practica::codigoWindows1252(char32_t(puntoDeCodigo)), codigo);
}

QTEST_GUILESS_MAIN(TstTeclas)
#include "tst_core_teclas.moc"
