// The character count kept in step with the typing box's edits: it must give what the
// whole-text count gives, after every edit, however the text is cut into pieces.
#include "practica/Caracteres.h"
#include "practica/ContadorCaracteres.h"
#include "practica/Practica.h"
#include "referencia_caracteres.h"

#include <QRandomGenerator>
#include <QTest>

using namespace Qt::StringLiterals;
using practica::ContadorCaracteres;
using practica::cuentaCaracteres;

namespace {

const QString kParrafo = QString(QChar(0x2029));
const QString kEmoji = QString::fromUcs4(U"\U0001F600", 1);

// The characters whose handling differs, halves of a surrogate pair on their own included,
// so that every pairing of them meets at a border between pieces.
const QStringList &alfabeto()
{
    static const QStringList a = {
        u" "_s, u"\t"_s, kParrafo, QString(QChar(0x2028)), QString(QChar(0xFDD0)), u"\r"_s,
        u"\n"_s, u"\u0001"_s, u"a"_s, u"é"_s, u"\u00A0"_s, kEmoji,
        QString(QChar(0xD83D)), QString(QChar(0xDE00)),
    };
    return a;
}

QString alAzar(QRandomGenerator &azar, int largo)
{
    QString t;
    while (t.size() < largo)
        t += alfabeto()[azar.bounded(int(alfabeto().size()))];
    return t;
}


} // namespace

class TstContador : public QObject {
    Q_OBJECT
private slots:
    void unirDosTramosEsRecorrerLosSeguidos();
    void ediciones_data();
    void ediciones();
    void edicionesAlAzar_data();
    void edicionesAlAzar();
    void practicaMuestraLaCuenta();
};

void TstContador::unirDosTramosEsRecorrerLosSeguidos()
{
    // The summaries of two runs put together are the summary of the joined run, from every
    // state it may be entered in, at every place the text may be cut.
    QRandomGenerator azar(4242);
    for (int n = 0; n < 3000; ++n) {
        const QString t = alAzar(azar, int(azar.bounded(12)));
        const auto entero = ContadorCaracteres::resume(t);
        QCOMPARE(entero.desde[ContadorCaracteres::kInicio].cuenta, cuentaCaracteres(t));
        for (qsizetype corte = 0; corte <= t.size(); ++corte) {
            const auto unido = ContadorCaracteres::une(ContadorCaracteres::resume(QStringView(t).first(corte)),
                                                       ContadorCaracteres::resume(QStringView(t).sliced(corte)));
            for (int s = 0; s < ContadorCaracteres::kEstados; ++s) {
                const auto e = ContadorCaracteres::Estado(s);
                const auto esperado = ContadorCaracteres::recorre(t, e);
                const auto &obtenido = unido.desde[s];
                if (obtenido.salida != esperado.salida || obtenido.cuenta != esperado.cuenta
                    || obtenido.pendientes != esperado.pendientes)
                    QFAIL(QByteArray("\"" + referencia::escapado(t) + "\" cut at " + QByteArray::number(corte)
                                     + " from state " + QByteArray::number(s))
                              .constData());
            }
        }
    }
}

void TstContador::ediciones_data()
{
    // start text, then one edit (position, code units removed, text added), and the count
    QTest::addColumn<QString>("inicial");
    QTest::addColumn<int>("posicion");
    QTest::addColumn<int>("quitados");
    QTest::addColumn<QString>("anadidos");
    QTest::addColumn<qsizetype>("cuenta");

    QTest::newRow("letra tras un CR la traga") << u"ab\r"_s << 3 << 0 << u"c"_s << qsizetype(2);
    QTest::newRow("quitar el CR la devuelve") << u"ab\rc"_s << 2 << 1 << QString() << qsizetype(3);
    QTest::newRow("CR delante de un salto") << (u"a"_s + kParrafo + u"b"_s) << 1 << 0 << u"\r"_s
                                             << qsizetype(3);
    QTest::newRow("CR al principio se recorta") << u"ab"_s << 0 << 0 << u"\r"_s << qsizetype(2);
    QTest::newRow("letra antes del CR inicial") << u"\rab"_s << 0 << 0 << u"x"_s << qsizetype(2);
    QTest::newRow("mitad alta tras un CR") << (u"a\r"_s + QChar(0xDE00) + u"b"_s) << 2 << 0
                                           << QString(QChar(0xD83D)) << qsizetype(2);
    QTest::newRow("control final deja de serlo") << u"a\u0001"_s << 2 << 0 << u"b"_s
                                                 << qsizetype(3);
    QTest::newRow("borrarlo todo") << u"hola mundo"_s << 0 << 10 << QString() << qsizetype(0);
    QTest::newRow("fuera del texto se recorta") << u"ab"_s << 7 << 9 << u"c"_s << qsizetype(3);
}

void TstContador::ediciones()
{
    QFETCH(QString, inicial);
    QFETCH(int, posicion);
    QFETCH(int, quitados);
    QFETCH(QString, anadidos);
    QFETCH(qsizetype, cuenta);
    // one character a piece, so the edit lands on borders between pieces
    for (qsizetype trozo : {qsizetype(1), ContadorCaracteres::kTrozo}) {
        ContadorCaracteres c(trozo);
        c.asigna(inicial);
        c.cambia(posicion, quitados, anadidos);
        QCOMPARE(c.cuenta(), cuenta);
    }
}

void TstContador::edicionesAlAzar_data()
{
    QTest::addColumn<qsizetype>("trozo");
    QTest::addColumn<int>("largo");   // length of the start text
    QTest::addColumn<int>("ediciones");
    QTest::newRow("trozos de 1") << qsizetype(1) << 40 << 4000;
    QTest::newRow("trozos de 4") << qsizetype(4) << 200 << 4000;
    QTest::newRow("trozos de verdad") << ContadorCaracteres::kTrozo << 5000 << 600;
}

void TstContador::edicionesAlAzar()
{
    // Typing, deleting and pasting anywhere, as the box reports it, now and then a long
    // paste or a cut across many pieces, checked against the count of the whole text.
    QFETCH(qsizetype, trozo);
    QFETCH(int, largo);
    QFETCH(int, ediciones);
    QRandomGenerator azar(uint(trozo * 7919 + largo));
    ContadorCaracteres c(trozo);
    QString espejo = alAzar(azar, largo);
    c.asigna(espejo);
    for (int n = 0; n < ediciones; ++n) {
        const int tipo = int(azar.bounded(10));
        const qsizetype pos = azar.bounded(int(espejo.size()) + 1);
        qsizetype quitados = 0;
        QString anadidos;
        if (tipo < 5) {          // a key typed
            anadidos = alfabeto()[azar.bounded(int(alfabeto().size()))];
        } else if (tipo < 8) {   // Backspace or Delete, or a short selection replaced
            quitados = azar.bounded(4);
            if (tipo == 7)
                anadidos = alAzar(azar, int(azar.bounded(3)));
        } else if (tipo == 8) {  // a paste
            anadidos = alAzar(azar, int(azar.bounded(int(6 * trozo + 2))));
        } else {                 // a cut
            quitados = azar.bounded(int(6 * trozo + 2));
        }
        c.cambia(pos, quitados, anadidos);
        espejo.replace(pos, quitados, anadidos);
        QCOMPARE(c.largo(), espejo.size());
        if (c.cuenta() != cuentaCaracteres(espejo))
            QFAIL(QByteArray("edit " + QByteArray::number(n) + ": " + QByteArray::number(c.cuenta())
                             + " instead of " + QByteArray::number(cuentaCaracteres(espejo)))
                      .constData());
    }
    QCOMPARE(c.texto(), espejo);
    c.asigna(QString());
    QCOMPARE(c.cuenta(), qsizetype(0));
    QCOMPARE(c.largo(), qsizetype(0));
}

void TstContador::practicaMuestraLaCuenta()
{
    practica::Practica p;
    p.locale = QLocale(QLocale::Spanish, QLocale::Spain);
    p.textoEditado(0, 0, QString(1499, u'x'));
    QCOMPARE(p.vista.PTotalLetras, u"1.499"_s);
    p.textoEditado(1499, 0, u"y"_s);
    QCOMPARE(p.vista.PTotalLetras, u"1.500"_s);
    QCOMPARE(p.largoTexto(), qsizetype(1500));
    p.textoCambiado(u"ab cd"_s); // a whole text starts over
    QCOMPARE(p.vista.PTotalLetras, u"4"_s);
    p.textoEditado(0, 2, QString());
    QCOMPARE(p.vista.PTotalLetras, u"2"_s);
}

QTEST_GUILESS_MAIN(TstContador)
#include "tst_core_contador.moc"
