#pragma once
// Number, date and time texts as the practice displays show them.
#include <QDate>
#include <QLocale>
#include <QString>
#include <QTime>

namespace practica {

// "0" before a number of 9 or less, the plain decimal number otherwise.
QString dosDigitos(qint64 n);

// "#,##0": whole number, the locale's thousands separator (1.234 in Spanish).
QString formatoEntero(qint64 n, const QLocale &locale);

// "#,##0.00": two decimals, an exact half rounded up, as the decimal digits of the value
// show it (125.125 gives 125,13 in Spanish).
QString formatoDecimal(long double v, const QLocale &locale);

// The value written with 15 significant digits and read back, which is how the average
// keeps no more precision than its text can show.
long double redondea15(long double v);

// "dddd, d "de" mmmm "de" yyyy" with the locale's weekday and month names.
QString fechaLarga(const QDate &fecha, const QLocale &locale);

// The locale's long time format without a time zone: hours, minutes and seconds in the
// locale's order and separators.
QString horaLarga(const QTime &hora, const QLocale &locale);

} // namespace practica
