// Number, date and time texts of the practice displays, under a Spanish and an English
// locale (never the machine's).
#include "practica/Textos.h"

#include <QTest>

#include <limits>

using namespace practica;
using namespace Qt::StringLiterals;

// Lets the data rows below carry long double values, as QTest::addColumn and QFETCH need a
// registered metatype for each column type.
Q_DECLARE_METATYPE(long double)

namespace {
// A fixed Spanish locale groups digits with '.' and puts ',' before decimals; the English one
// below does the reverse, so each row checks both separators.
const QLocale kEs(QLocale::Spanish, QLocale::Spain);
const QLocale kEn(QLocale::English, QLocale::UnitedStates);
} // namespace

// QtTest runs each slot once per row its matching _data slot adds, with that row's columns fetched
// by name.
class TstTextos : public QObject {
    Q_OBJECT
private slots:
    void formatoEntero_data();
    void formatoEntero();
    void formatoDecimal_data();
    void formatoDecimal();
    void redondea15_data();
    void redondea15();
    void dosDigitos_data();
    void dosDigitos();
    void fechaLarga_data();
    void fechaLarga();
    void horaLarga_data();
    void horaLarga();
};

// The rows cover zero, the three-digit edge, negatives, and the qint64 minimum, whose magnitude
// has no positive counterpart in qint64.
void TstTextos::formatoEntero_data()
{
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<qint64>("n");
    QTest::addColumn<QString>("texto");

    QTest::newRow("es 0") << kEs << qint64(0) << u"0"_s;
    QTest::newRow("es 999") << kEs << qint64(999) << u"999"_s;
    // four digits are grouped too, unlike the locale's own number text
    QTest::newRow("es 1000") << kEs << qint64(1000) << u"1.000"_s;
    QTest::newRow("es 1234567") << kEs << qint64(1234567) << u"1.234.567"_s;
    QTest::newRow("es -1234") << kEs << qint64(-1234) << u"-1.234"_s;
    QTest::newRow("es -999") << kEs << qint64(-999) << u"-999"_s;
    // Grouping runs in threes from the right: 2147483647 becomes 2.147.483.647.
    QTest::newRow("es máximo de 32 bits") << kEs << qint64(std::numeric_limits<qint32>::max())
                                          << u"2.147.483.647"_s;
    QTest::newRow("es mínimo de 64 bits") << kEs << std::numeric_limits<qint64>::min()
                                          << u"-9.223.372.036.854.775.808"_s;
    QTest::newRow("en 0") << kEn << qint64(0) << u"0"_s;
    QTest::newRow("en 999") << kEn << qint64(999) << u"999"_s;
    QTest::newRow("en 1000") << kEn << qint64(1000) << u"1,000"_s;
    QTest::newRow("en 1234567") << kEn << qint64(1234567) << u"1,234,567"_s;
    QTest::newRow("en -1234567") << kEn << qint64(-1234567) << u"-1,234,567"_s;
}

void TstTextos::formatoEntero()
{
    QFETCH(QLocale, locale);
    QFETCH(qint64, n);
    QFETCH(QString, texto);
    QCOMPARE(practica::formatoEntero(n, locale), texto);
}

// Every value shows exactly two decimals, with the integer part grouped as in formatoEntero.
void TstTextos::formatoDecimal_data()
{
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<long double>("valor");
    QTest::addColumn<QString>("texto");

    // an exact half is rounded up as the decimal digits show it, whatever the binary
    // value underneath is a hair below
    QTest::newRow("es 125.125") << kEs << 125.125L << u"125,13"_s;
    QTest::newRow("es 0.285") << kEs << 0.285L << u"0,29"_s;
    // Rounding up carries into the integer part: 99.995 becomes 100,00, and 999999.995 carries
    // into a new group, 1.000.000,00.
    QTest::newRow("es 99.995") << kEs << 99.995L << u"100,00"_s;
    QTest::newRow("es 999999.995") << kEs << 999999.995L << u"1.000.000,00"_s;
    QTest::newRow("es 0.005") << kEs << 0.005L << u"0,01"_s;
    QTest::newRow("es 0.004") << kEs << 0.004L << u"0,00"_s;
    QTest::newRow("es 33.3333333333333") << kEs << 33.3333333333333L << u"33,33"_s;
    QTest::newRow("es 195.42") << kEs << 195.42L << u"195,42"_s;
    QTest::newRow("es 150") << kEs << 150.0L << u"150,00"_s;
    QTest::newRow("es 0") << kEs << 0.0L << u"0,00"_s;
    QTest::newRow("es 1234.5") << kEs << 1234.5L << u"1.234,50"_s;
    QTest::newRow("es 1234567.891") << kEs << 1234567.891L << u"1.234.567,89"_s;
    // A value far below half a hundredth rounds to zero.
    QTest::newRow("es 1e-20") << kEs << 1e-20L << u"0,00"_s;
    QTest::newRow("es -2.5") << kEs << -2.5L << u"-2,50"_s;
    // A negative value that rounds to zero shows no minus sign: 0,00, not -0,00.
    QTest::newRow("es -0.001 sin signo") << kEs << -0.001L << u"0,00"_s;
    QTest::newRow("en 125.125") << kEn << 125.125L << u"125.13"_s;
    QTest::newRow("en 1234.5") << kEn << 1234.5L << u"1,234.50"_s;
    QTest::newRow("en 99.995") << kEn << 99.995L << u"100.00"_s;
}

void TstTextos::formatoDecimal()
{
    QFETCH(QLocale, locale);
    QFETCH(long double, valor);
    QFETCH(QString, texto);
    QCOMPARE(practica::formatoDecimal(valor, locale), texto);
}

// Each expected value is the input rounded to 15 significant digits: 100/3 keeps 33.3333333333333,
// while 2/3 rounds its fifteenth digit up to 0.666666666666667.
void TstTextos::redondea15_data()
{
    QTest::addColumn<long double>("valor");
    QTest::addColumn<long double>("redondeado");

    QTest::newRow("100/3") << 100.0L / 3 << 33.3333333333333L;
    QTest::newRow("2/3") << 2.0L / 3 << 0.666666666666667L;
    // 1001/8 is exactly 125.125 in binary, so rounding leaves it unchanged.
    QTest::newRow("1001/8 exacto") << 1001.0L / 8 << 125.125L;
    // The rounding counts significant digits, not decimal places: 1e20/3 keeps 15 digits at
    // exponent 19.
    QTest::newRow("1e20/3") << 1e20L / 3 << 3.33333333333333e19L;
    QTest::newRow("cero") << 0.0L << 0.0L;
}

void TstTextos::redondea15()
{
    QFETCH(long double, valor);
    QFETCH(long double, redondeado);
    const long double r = practica::redondea15(valor);
    // Exact equality is used because both sides are long double; on a mismatch the message shows
    // their difference with 17 significant digits.
    QVERIFY2(r == redondeado, qPrintable(QString::number(double(r - redondeado), 'g', 17)));
}

// Numbers are padded to at least two digits; 100 keeps all three rather than being cut.
void TstTextos::dosDigitos_data()
{
    QTest::addColumn<qint64>("n");
    QTest::addColumn<QString>("texto");

    QTest::newRow("0") << qint64(0) << u"00"_s;
    QTest::newRow("9") << qint64(9) << u"09"_s;
    QTest::newRow("10") << qint64(10) << u"10"_s;
    QTest::newRow("59") << qint64(59) << u"59"_s;
    QTest::newRow("100") << qint64(100) << u"100"_s;
}

void TstTextos::dosDigitos()
{
    QFETCH(qint64, n);
    QFETCH(QString, texto);
    QCOMPARE(practica::dosDigitos(n), texto);
}

// Weekday and month names follow the locale, while the "de" joining words stay Spanish even under
// the English locale.
void TstTextos::fechaLarga_data()
{
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<QDate>("fecha");
    QTest::addColumn<QString>("texto");

    QTest::newRow("es") << kEs << QDate(2007, 9, 4) << u"martes, 4 de septiembre de 2007"_s;
    QTest::newRow("en") << kEn << QDate(2007, 9, 4) << u"Tuesday, 4 de September de 2007"_s;
    QTest::newRow("es dos cifras") << kEs << QDate(2024, 12, 31)
                                   << u"martes, 31 de diciembre de 2024"_s;
}

void TstTextos::fechaLarga()
{
    QFETCH(QLocale, locale);
    QFETCH(QDate, fecha);
    QFETCH(QString, texto);
    QCOMPARE(practica::fechaLarga(fecha, locale), texto);
}

void TstTextos::horaLarga_data()
{
    // The locale's long format ends in a time zone ("H:mm:ss (t)", "h:mm:ss AP t" in
    // Qt 6.4); the texts below have none, and no trace of its brackets.
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<QTime>("hora");
    QTest::addColumn<QString>("texto");

    // Spanish uses a 24-hour clock with no leading zero on the hour.
    QTest::newRow("es mañana") << kEs << QTime(9, 5, 7) << u"9:05:07"_s;
    QTest::newRow("es tarde") << kEs << QTime(21, 5, 7) << u"21:05:07"_s;
    QTest::newRow("es medianoche") << kEs << QTime(0, 0, 0) << u"0:00:00"_s;
    // English uses a 12-hour clock with AM or PM; 21:05:07 becomes 9:05:07 PM and midnight becomes
    // 12:00:00 AM.
    QTest::newRow("en mañana") << kEn << QTime(9, 5, 7) << u"9:05:07 AM"_s;
    QTest::newRow("en tarde") << kEn << QTime(21, 5, 7) << u"9:05:07 PM"_s;
    QTest::newRow("en medianoche") << kEn << QTime(0, 0, 0) << u"12:00:00 AM"_s;
}

// The time is formatted under the row's locale and compared as a whole string, so any leftover
// zone text or bracket fails the row.
void TstTextos::horaLarga()
{
    QFETCH(QLocale, locale);
    QFETCH(QTime, hora);
    QFETCH(QString, texto);
    QCOMPARE(practica::horaLarga(hora, locale), texto);
}

// A main with a QCoreApplication and no GUI is enough here, as only locale formatting is
// exercised.
QTEST_GUILESS_MAIN(TstTextos)
#include "tst_core_textos.moc"
