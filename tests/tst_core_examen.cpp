// The exam engine: marking the typed words against the model, the results and the verdict,
// the settings kept between runs, the exam's clock and key count, the model texts.
#include "referencia_caracteres.h"
#include "referencia_correccion.h"

#include "practica/Correccion.h"
#include "practica/Examen.h"
#include "practica/Melodias.h"
#include "practica/Practica.h"
#include "practica/Teclas.h"
#include "practica/Textos.h"
#include "practica/TextosModelo.h"

#include <QRandomGenerator>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

using namespace practica;
using namespace Qt::StringLiterals;

namespace {

// The Spanish locale groups thousands with "." and uses "," for decimals, as in "2.330,00".
const QLocale kEs(QLocale::Spanish, QLocale::Spain);

// A marking in one character a step: "=" right, "~" wrong, "+" extra, "-" missing.
QString marcas(const std::vector<Paso> &pasos)
{
    // The marca enum's order has to match "=~+-": right, wrong, extra, missing.
    QString s;
    for (const Paso &p : pasos)
        s += QChar(u"=~+-"[int(p.marca)]);
    return s;
}

// Each word's inicio and largo cut it out of the text, which checks that the places point at the
// right characters.
QStringList textosDe(QStringView texto, const std::vector<Palabra> &ps)
{
    QStringList out;
    for (const Palabra &p : ps)
        out << texto.sliced(p.inicio, p.largo).toString();
    return out;
}

std::vector<QString> vector(const QStringList &l)
{
    // The reference functions take std::vector, so the list is copied over.
    return {l.begin(), l.end()};
}

// A clock the test moves by hand.
struct RelojManual {
    // The clock starts at 1,000,000 ms, and tests move it by changing ahora.
    qint64 ahora = 1'000'000;
    Reloj reloj()
    {
        // The lambda reads ahora through this, so the RelojManual must outlive every Examen given
        // this clock.
        return [this] { return ahora; };
    }
};

void teclea(Examen &e, QStringView texto)
{
    // Code points are fed one by one, so a character outside the BMP arrives as a single press.
    for (char32_t c : texto.toUcs4())
        e.pulsacion(c);
}

QByteArray utf16le(const QString &t)
{
    // FF FE is the little-endian UTF-16 byte order mark. Each UTF-16 unit follows, low byte first.
    QByteArray b("\xFF\xFE", 2);
    for (QChar c : t) {
        b += char(c.unicode() & 0xFF);
        b += char(c.unicode() >> 8);
    }
    return b;
}

} // namespace

class TstExamen : public QObject {
    Q_OBJECT
private slots:
    void correccion_data();
    void correccion();
    void correccionAlAzar();
    void busquedasAlAzar();
    void textoGrandeAcotado();
    void resultado_data();
    void resultado();
    void textosDelResultado();
    void limitaAjustes_data();
    void limitaAjustes();
    void ajustesGuardados();
    void empiezaConLaPrimeraTecla();
    void seAcabaElTiempoUnaVez();
    void teclaPasadoElTiempo();
    void terminar();
    void terminarAntesDeEmpezar();
    void nuevoExamen();
    void cuentaComoLaPracticaPrincipal();
    void calificaUnExamen();
    void archivo_data();
    void archivo();
    void archivoEnDisco();
    void windows1252IdaYVuelta();
    void textosIncluidos();
};

// ---- marking ----------------------------------------------------------------------------

void TstExamen::correccion_data()
{
    QTest::addColumn<QString>("modelo");
    QTest::addColumn<QString>("escrito");
    QTest::addColumn<int>("errores");
    QTest::addColumn<int>("alcanzadas");
    QTest::addColumn<QString>("marcado"); // empty: more than one marking is as good

    const QString casa = u"La casa es azul y grande."_s;
    // "cosa" for "casa" is wrong and the second "es" is extra: 2 errors, with 4 model words
    // reached (La casa es azul).
    QTest::newRow("ejemplo: cambiada y sobrante") << casa << u"La cosa es es azul"_s << 2 << 4 << u"=~=+="_s;
    // Words compare exactly, so a change of case is an error.
    QTest::newRow("ejemplo: mayúscula") << casa << u"la casa"_s << 1 << 2 << u"~="_s;
    // Model words never reached are not counted as missing.
    QTest::newRow("todo bien, sin terminar") << casa << u"La casa es azul"_s << 0 << 4 << u"===="_s;
    QTest::newRow("todo bien, completo") << casa << casa << 0 << 6 << u"======"_s;
    QTest::newRow("acento") << u"el camión rápido"_s << u"el camion rápido"_s << 1 << 3 << u"=~="_s;
    QTest::newRow("diéresis") << u"la cigüeña"_s << u"la ciguëña"_s << 1 << 2 << u"=~"_s;
    // Punctuation belongs to its word, so "grande" against "grande." is wrong.
    QTest::newRow("puntuación") << casa << u"La casa es azul y grande"_s << 1 << 6 << u"=====~"_s;
    QTest::newRow("signo de apertura") << u"¿Qué hora es?"_s << u"Qué hora es?"_s << 1 << 3 << u"~=="_s;
    // A missing first word is marked '-', and reaching counts the model words up to the last one
    // matched.
    QTest::newRow("falta al principio") << casa << u"casa es azul"_s << 1 << 4 << u"-==="_s;
    QTest::newRow("falta en medio") << casa << u"La es azul"_s << 1 << 4 << u"=-=="_s;
    QTest::newRow("el resto sin alcanzar") << casa << u"La casa es"_s << 0 << 3 << u"==="_s;
    QTest::newRow("faltan dos seguidas") << casa << u"La azul y"_s << 2 << 5 << u"=--=="_s;
    // An extra word at the start is marked '+' and then the model is matched.
    QTest::newRow("sobra al principio") << casa << u"Pues La casa es"_s << 1 << 3 << u"+==="_s;
    QTest::newRow("sobra en medio") << casa << u"La casa muy es azul"_s << 1 << 4 << u"==+=="_s;
    QTest::newRow("sobra al final") << casa << casa + u" Fin"_s << 1 << 6 << u"======+"_s;
    // A wrong last word is marked '~', not as an extra word with "azul" left unreached.
    QTest::newRow("mal al final, no sobrante") << casa << u"La casa es azúl"_s << 1 << 4 << u"===~"_s;
    QTest::newRow("mal, no sobra y falta") << u"a b c"_s << u"a x c"_s << 1 << 3 << u"=~="_s;
    // Words past the model's end are extra: 2 errors with only 2 reached.
    QTest::newRow("más largo que el modelo") << u"a b"_s << u"a b c d"_s << 2 << 2 << u"==++"_s;
    // With nothing matching, x and y are each wrong against uno and dos, and tres stays unreached.
    QTest::newRow("nada que ver") << u"uno dos tres"_s << u"x y"_s << 2 << 2 << u"~~"_s;
    // An empty marking skips the step check where two alignments score the same, so only the
    // counts are compared.
    QTest::newRow("cambiadas de orden") << u"a b c d"_s << u"a c b d"_s << 2 << 4 << QString();
    QTest::newRow("palabra repetida") << u"a a a b"_s << u"a a b"_s << 1 << 4 << QString();
    QTest::newRow("escrito vacío") << casa << QString() << 0 << 0 << QString();
    // Text made only of blanks has no words, so it counts like an empty text.
    QTest::newRow("escrito en blanco") << casa << u" \t\n\u2029\u00A0"_s << 0 << 0 << QString();
    // Against an empty model every typed word is extra, and none is reached.
    QTest::newRow("modelo vacío") << QString() << u"a b c"_s << 3 << 0 << u"+++"_s;
    QTest::newRow("los dos vacíos") << QString() << QString() << 0 << 0 << QString();
    // Tab, CR LF, lone CR, U+2029, U+2028, U+00A0, VT and FF all split words, and runs of them
    // count as one split.
    QTest::newRow("blancos de toda clase")
        << u"uno dos tres cuatro cinco seis siete ocho nueve diez"_s
        << u"\t uno\tdos\ntres\r\ncuatro\u2029cinco\u00A0seis\u2028siete\rocho\u000Bnueve\u000Cdiez  \n"_s
        << 0 << 10 << u"=========="_s;
    // U+202F does not split, unlike U+00A0, so "10 000" is one word: wrong against "10", with
    // "000" missing.
    QTest::newRow("espacio fino sin corte no separa") << u"10 000 euros"_s << u"10\u202F000 euros"_s
                                                      << 2 << 3 << u"~-="_s;
    // Emoji, right-to-left letters and control characters inside a word are plain characters, so
    // only the changed emoji is wrong.
    QTest::newRow("emoji, derecha a izquierda, control")
        << u"שלום 😀 a\u0001b مرحبا"_s << u"שלום 😁 a\u0001b مرحبا"_s << 1 << 4 << u"=~=="_s;
    // A text with no blanks is a single word.
    QTest::newRow("sin blancos") << u"abcdefghij"_s << u"abcdefghij"_s << 0 << 1 << u"="_s;
    QTest::newRow("sin blancos, distinto") << u"abcdefghij"_s << u"abcdefghik"_s << 1 << 1 << u"~"_s;
}

void TstExamen::correccion()
{
    QFETCH(QString, modelo);
    QFETCH(QString, escrito);
    QFETCH(int, errores);
    QFETCH(int, alcanzadas);
    QFETCH(QString, marcado);

    const Correccion c = corrige(modelo, escrito);
    QCOMPARE(c.errores, errores);
    // c.modelo holds only the model words reached.
    QCOMPARE(qsizetype(c.modelo.size()), alcanzadas);
    if (!marcado.isNull())
        QCOMPARE(marcas(c.pasos), marcado);
    // Every error is exactly one of wrong, extra or missing.
    QCOMPARE(c.mal + c.sobran + c.faltan, c.errores);
    // the places are those of the words in their texts
    const QStringList escritas = referencia::palabrasDe(escrito);
    QCOMPARE(textosDe(escrito, c.escritas), escritas);
    QCOMPARE(textosDe(modelo, c.modelo), referencia::palabrasDe(modelo).mid(0, alcanzadas));
    // revisa checks the steps against both word lists and the counts. It returns an empty string
    // when they agree, and otherwise a message.
    const QString mal = referencia::revisa(vector(escritas), vector(referencia::palabrasDe(modelo)),
                                           c.errores, alcanzadas, c.pasos);
    QVERIFY2(mal.isEmpty(), qPrintable(mal));
}

void TstExamen::correccionAlAzar()
{
    // Texts of a few short words and every kind of blank, so that errors are frequent,
    // marked by the engine and by the full table.
    static const QString kPalabras[] = {u"a"_s, u"b"_s, u"La"_s, u"la"_s, u"é"_s, u"😀"_s};
    static const QString kBlancos[] = {u" "_s, u"\t"_s, u"\r\n"_s, u"\u2029"_s, u"\u00A0"_s, u"  "_s};
    // A fixed seed makes a failing case come back on every run.
    QRandomGenerator azar(12);
    // Each word is led by a random blank and the text ends with one. Drawing from only the first
    // variedad words makes repeats likely.
    const auto texto = [&](int palabras, int variedad) {
        QString t;
        for (int i = 0; i < palabras; ++i)
            t += kBlancos[azar.bounded(6)] + kPalabras[azar.bounded(variedad)];
        return t + kBlancos[azar.bounded(6)];
    };
    for (int caso = 0; caso < 3000; ++caso) {
        const int variedad = 1 + azar.bounded(6);
        const QString modelo = texto(azar.bounded(25), variedad);
        const QString escrito = texto(azar.bounded(20), variedad);
        const auto m = vector(referencia::palabrasDe(modelo));
        const auto t = vector(referencia::palabrasDe(escrito));
        // puntua is the full-table score that the engine's counts must equal.
        const referencia::Puntuacion ref = referencia::puntua(t, m);
        const Correccion c = corrige(modelo, escrito);
        const QString mal = referencia::revisa(t, m, c.errores, qsizetype(c.modelo.size()), c.pasos);
        // caso8 prints the escaped texts, so a failure shows which case to replay.
        const QByteArray caso8 = "model \"" + referencia::escapado(modelo) + "\" typed \""
                                 + referencia::escapado(escrito) + '"';
        QVERIFY2(mal.isEmpty(), (caso8 + ": " + mal.toUtf8()).constData());
        QVERIFY2(c.errores == ref.errores && qsizetype(c.modelo.size()) == ref.alcanzadas, caso8.constData());
    }
}

void TstExamen::busquedasAlAzar()
{
    // Both searches on word numbers, also long enough for several machine words a column
    // and for frequent words; the diagonal one with small limits, so that it gives up too.
    QRandomGenerator azar(34);
    // rendidas counts the cases where the diagonal search gave up.
    int rendidas = 0;
    for (int caso = 0; caso < 3000; ++caso) {
        // Every tenth case is long, with up to 200 typed words and 300 model words, enough for
        // several machine words in a column.
        const bool largo = caso % 10 == 0;
        const int variedad = 1 + azar.bounded(largo ? 30 : 4);
        std::vector<int32_t> t(size_t(azar.bounded(largo ? 200 : 25)));
        for (int32_t &w : t)
            w = int32_t(azar.bounded(variedad));
        std::vector<int32_t> m;
        // Half the models are edits of the typed words: for each word, e=0 drops it, e=1 replaces
        // it, e=2 keeps it and adds a random word after it, and anything else keeps it. Random
        // words are then added to the end.
        if (azar.bounded(2)) {
            // a model close to the typed words: a few edits of them
            for (int32_t w : t) {
                const int e = azar.bounded(12);
                if (e == 0)
                    continue;
                m.push_back(e == 1 ? int32_t(azar.bounded(variedad)) : w);
                if (e == 2)
                    m.push_back(int32_t(azar.bounded(variedad)));
            }
            for (int x = azar.bounded(largo ? 150 : 10); x > 0; --x)
                m.push_back(int32_t(azar.bounded(variedad)));
        } else {
            m.resize(size_t(azar.bounded(largo ? 300 : 40)));
            for (int32_t &w : m)
                w = int32_t(azar.bounded(variedad));
        }
        // words the typed text never has, as the engine numbers them
        for (int32_t &w : m) {
            // The highest word value is changed to −1 in the model only, a number the typed words
            // never have. When variedad is 1, value 0 is the only word and stays.
            if (w == variedad - 1 && variedad > 1)
                w = -1;
        }
        const referencia::Puntuacion ref = referencia::puntua(t, m);
        const QByteArray que = "case " + QByteArray::number(caso);

        // The bit-parallel search has no limit, so it must always match the reference.
        const detalle::Alineacion bits = detalle::alineaPorBits(t, m);
        QVERIFY2(bits.errores == ref.errores && bits.alcanzadas == ref.alcanzadas, que + " bits");
        QString mal = referencia::revisa(t, m, bits.errores, bits.alcanzadas, bits.pasos);
        QVERIFY2(mal.isEmpty(), (que + " bits: " + mal.toUtf8()).constData());

        detalle::Alineacion diag;
        // Limits run from 0 to 24, so many cases have more errors than allowed.
        const int32_t limite = int32_t(azar.bounded(25));
        // The diagonal search returns false when it gives up. It may do that only when the true
        // error count is past the limit.
        if (!detalle::alineaPorDiagonales(t, m, limite, diag)) {
            QVERIFY2(ref.errores > limite, que + " gave up too soon");
            ++rendidas;
            continue;
        }
        QVERIFY2(diag.errores == ref.errores && diag.alcanzadas == ref.alcanzadas, que + " diagonals");
        mal = referencia::revisa(t, m, diag.errores, diag.alcanzadas, diag.pasos);
        QVERIFY2(mal.isEmpty(), (que + " diagonals: " + mal.toUtf8()).constData());
    }
    // Over 3000 cases, more than 100 give-ups make sure that path is really run.
    QVERIFY(rendidas > 100);
}

void TstExamen::textoGrandeAcotado()
{
    // Past the diagonal search's limit, on a text large enough to have many machine words a
    // column: typed words that the model does not have, each a wrong word, and then the
    // model again.
    QString modelo, escrito;
    // Each typed e_i sits against the model's m_i, so each one is a wrong word rather than an
    // extra or missing one: 3000 errors.
    for (int i = 0; i < 3000; ++i) {
        modelo += u"m"_s + QString::number(i) + u' ';
        escrito += u"e"_s + QString::number(i) + u' ';
    }
    // The model goes one word past the typed text, so 3002 words are reached and m3002 is not.
    modelo += u"m3000 m3001 m3002"_s;
    escrito += u"m3000 m3001"_s;
    const Correccion c = corrige(modelo, escrito);
    // 3000 errors is beyond what the diagonal search allows, so the result comes from the other
    // search.
    QVERIFY(c.errores > detalle::kLimiteDiagonales);
    QCOMPARE(c.errores, 3000);
    QCOMPARE(c.mal, 3000);
    QCOMPARE(qsizetype(c.modelo.size()), 3002);
    const auto t = vector(referencia::palabrasDe(escrito));
    const auto m = vector(referencia::palabrasDe(modelo));
    const QString mal = referencia::revisa(t, m, c.errores, 3002, c.pasos);
    QVERIFY2(mal.isEmpty(), qPrintable(mal));
}

// ---- results ----------------------------------------------------------------------------

void TstExamen::resultado_data()
{
    QTest::addColumn<qint64>("brutas");
    QTest::addColumn<qint64>("errores");
    QTest::addColumn<qint64>("ms");
    QTest::addColumn<int>("penalizacion");
    QTest::addColumn<int>("minimo");
    QTest::addColumn<double>("maximo");
    QTest::addColumn<qint64>("netas");
    QTest::addColumn<QString>("porMinuto");
    QTest::addColumn<QString>("porcentaje");
    QTest::addColumn<bool>("apto");

    const qint64 diez = 600'000;
    // Net presses are gross presses minus errors × penalty: 3000 − 10×5 = 2950, and 2950 over 10
    // minutes gives 295,00. The error rate is 10/3000 = 0,33 %.
    QTest::newRow("aprobado") << 3000LL << 10LL << diez << 5 << 250 << 3.0 << 2950LL << u"295,00"_s << u"0,33"_s << true;
    // 2550 − 50 = 2500, or 250 a minute, exactly the minimum, is a pass.
    QTest::newRow("netas justas") << 2550LL << 10LL << diez << 5 << 250 << 3.0 << 2500LL << u"250,00"_s << u"0,39"_s << true;
    // 2499 nets give 249,90 a minute, below 250, so it fails.
    QTest::newRow("una neta menos") << 2549LL << 10LL << diez << 5 << 250 << 3.0 << 2499LL << u"249,90"_s << u"0,39"_s << false;
    // 90/3000 is exactly 3 %, and the maximum counts as a pass.
    QTest::newRow("errores justos") << 3000LL << 90LL << diez << 0 << 250 << 3.0 << 3000LL << u"300,00"_s << u"3,00"_s << true;
    // 91/3000 = 3,03 % is over the maximum.
    QTest::newRow("un error más") << 3000LL << 91LL << diez << 0 << 250 << 3.0 << 3000LL << u"300,00"_s << u"3,03"_s << false;
    // 3.0043 % is shown as 3,00 but is more than 3 %: the verdict goes by the exact value
    QTest::newRow("por encima, redondeado igual") << 2330LL << 70LL << 60'000LL << 0 << 250 << 3.0 << 2330LL << u"2.330,00"_s << u"3,00"_s << false;
    // 10/400 = 2,5 % against a maximum of 2,5 is a pass, and 400 − 10 = 390 nets.
    QTest::newRow("máximo con decimales") << 400LL << 10LL << 60'000LL << 1 << 250 << 2.5 << 390LL << u"390,00"_s << u"2,50"_s << true;
    // 20 − 50 is kept at 0 nets, and a minimum of 0 still passes.
    QTest::newRow("netas nunca bajo cero") << 20LL << 10LL << 60'000LL << 5 << 0 << 100.0 << 0LL << u"0,00"_s << u"50,00"_s << true;
    // 455 − 5 = 450 over 1.5 minutes gives 300 a minute. 1/455 ≈ 0,22 %.
    QTest::newRow("minuto y medio") << 455LL << 1LL << 90'000LL << 5 << 300 << 3.0 << 450LL << u"300,00"_s << u"0,22"_s << true;
    // With no presses the rate is 0, not a division by zero, and a minimum of 0 passes.
    QTest::newRow("sin pulsaciones") << 0LL << 0LL << 5000LL << 5 << 0 << 3.0 << 0LL << u"0,00"_s << u"0,00"_s << true;
    // With no time the rates are 0 and the verdict is a fail.
    QTest::newRow("sin tiempo") << 0LL << 0LL << 0LL << 5 << 0 << 3.0 << 0LL << u"0,00"_s << u"0,00"_s << false;
    // With a penalty of 0 the nets stay at 3, and 9/3 gives 300 %.
    QTest::newRow("más errores que pulsaciones") << 3LL << 9LL << 60'000LL << 0 << 0 << 100.0 << 3LL << u"3,00"_s << u"300,00"_s << false;
}

void TstExamen::resultado()
{
    QFETCH(qint64, brutas);
    QFETCH(qint64, errores);
    QFETCH(qint64, ms);
    QFETCH(int, penalizacion);
    QFETCH(int, minimo);
    QFETCH(double, maximo);

    AjustesExamen a;
    a.penalizacion = penalizacion;
    a.minimoNetas = minimo;
    a.maximoErrores = maximo;
    const ResultadoExamen r = calculaResultado(brutas, errores, ms, a);
    // The penalty is the errors times the penalty for each error.
    QCOMPARE(r.penalizacion, errores * penalizacion);
    // QTEST compares against the current row's column of that name.
    QTEST(r.netas, "netas");
    QTEST(formatoDecimal(r.netasPorMinuto, kEs), "porMinuto");
    QTEST(formatoDecimal(r.porcentajeErrores, kEs), "porcentaje");
    QTEST(r.apto, "apto");
}

void TstExamen::textosDelResultado()
{
    AjustesExamen a;
    // With the defaults: 123456 − 1234×5 = 117286 nets, over 10 minutes 11.728,60, and 1234/123456
    // ≈ 0,9995 % shown as 1,00. That passes.
    const ResultadoExamen r = calculaResultado(123456, 1234, 600'000, a);
    const TextosResultado es = textosResultado(r, kEs);
    QCOMPARE(QStringList({es.brutas, es.errores, es.penalizacion, es.netas, es.netasPorMinuto,
                          es.porcentajeErrores, es.resultado}),
             QStringList({u"123.456"_s, u"1.234"_s, u"6.170"_s, u"117.286"_s, u"11.728,60"_s,
                          u"1,00"_s, u"APTO"_s}));
    // 100 − 250 is kept at 0 nets and the rate is 50 %. In English the decimals use ".", and the
    // verdict text stays the same.
    const TextosResultado en = textosResultado(calculaResultado(100, 50, 60'000, a),
                                               QLocale(QLocale::English, QLocale::UnitedStates));
    QCOMPARE(QStringList({en.netasPorMinuto, en.porcentajeErrores, en.resultado}),
             QStringList({u"0.00"_s, u"50.00"_s, u"NO APTO"_s}));
}

// ---- settings ---------------------------------------------------------------------------

void TstExamen::limitaAjustes_data()
{
    QTest::addColumn<AjustesExamen>("dados");
    QTest::addColumn<AjustesExamen>("limitados");
    // The braces fill, in order, minutes, penalty, minimum nets, maximum error % and alarm. The
    // defaults are already inside the limits.
    QTest::newRow("por defecto") << AjustesExamen() << AjustesExamen{10, 5, 250, 3.0, 0};
    QTest::newRow("en los extremos") << AjustesExamen{1, 0, 0, 0.0, 13} << AjustesExamen{1, 0, 0, 0.0, 13};
    // Each field is raised to its floor: 1 minute, 0, 0, 0.0 and alarm 0.
    QTest::newRow("por debajo") << AjustesExamen{0, -1, -5, -0.5, -1} << AjustesExamen{1, 0, 0, 0.0, 0};
    // Each field is lowered to its ceiling: 59, 50, 9999, 100.0 and 13.
    QTest::newRow("por encima") << AjustesExamen{60, 51, 10000, 100.5, 14}
                                << AjustesExamen{59, 50, 9999, 100.0, 13};
    // The maximum error % is rounded to two decimals: 2.345678 becomes 2.35.
    QTest::newRow("dos decimales") << AjustesExamen{10, 5, 250, 2.345678, 0} << AjustesExamen{10, 5, 250, 2.35, 0};
    // A NaN maximum makes the limited settings equal the defaults.
    QTest::newRow("sin número") << AjustesExamen{10, 5, 250, std::nan(""), 0} << AjustesExamen();
}

void TstExamen::limitaAjustes()
{
    // The alarm's upper bound has to be the last index of the alarm sound list.
    QCOMPARE(AjustesExamen::kAlarmaMax, sonido::itemsAlarma().size() - 1);
    QFETCH(AjustesExamen, dados);
    // limita changes the settings in place.
    dados.limita();
    QTEST(dados, "limitados");
}

void TstExamen::ajustesGuardados()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // The file lives in the temporary folder and goes away with it.
    const QString ruta = dir.filePath(u"zentipo.conf"_s);
    {
        QSettings s(ruta, QSettings::IniFormat);
        // Nothing has been saved yet, so the defaults come back.
        QCOMPARE(cargaAjustesExamen(s), AjustesExamen()); // nothing kept yet
        guardaAjustesExamen(s, AjustesExamen{7, 10, 280, 2.5, 4});
    }
    {
        // The first QSettings was destroyed when its block ended, which writes it out before this
        // one reads the file.
        QSettings s(ruta, QSettings::IniFormat);
        // All the settings are kept under the single "examen" group.
        QCOMPARE(s.childGroups(), QStringList{u"examen"_s});
        QCOMPARE(cargaAjustesExamen(s), (AjustesExamen{7, 10, 280, 2.5, 4}));
        // edited by hand: out of range or no number
        s.setValue(u"examen/minutos"_s, 500);
        s.setValue(u"examen/penalizacion"_s, u"mucha"_s);
        s.setValue(u"examen/maximoErrores"_s, u"-3"_s);
        // 500 minutes is lowered to 59, the non-numeric penalty falls back to the default 5, and
        // "-3" is raised to 0.0. The untouched fields are kept.
        QCOMPARE(cargaAjustesExamen(s), (AjustesExamen{59, 5, 280, 0.0, 4}));
    }
}

// ---- the exam's clock and count -----------------------------------------------------------

void TstExamen::empiezaConLaPrimeraTecla()
{
    RelojManual r;
    Examen e(r.reloj());
    e.ajustes.minutos = 2;
    QCOMPARE(e.textoRestante(), u"02:00"_s);
    r.ahora += 50'000; // the user reads the model first
    // Backspace does not start the exam, so reading time before the first key is not counted.
    e.pulsacion(U'\b');
    QCOMPARE(e.estado(), EstadoExamen::Preparando);
    QVERIFY(!e.tic());
    QCOMPARE(e.restanteMs(), 120'000);

    // The first other key starts the clock.
    e.pulsacion(U'a');
    QCOMPARE(e.estado(), EstadoExamen::EnCurso);
    e.ajustes.minutos = 5; // too late: the length was taken at the start
    r.ahora += 1;
    // After 1 ms the display still shows 02:00. It keeps a second until a full second has gone:
    // 119,000 ms left shows 01:59.
    QCOMPARE(e.textoRestante(), u"02:00"_s);
    r.ahora += 999;
    QCOMPARE(e.textoRestante(), u"01:59"_s);
    QCOMPARE(e.milisegundos(), 1000);
    // After 119,999 ms, 1 ms is left. The display shows 00:01 and the time is not yet up.
    r.ahora += 118'999;
    QVERIFY(!e.tic());
    QCOMPARE(e.textoRestante(), u"00:01"_s);
}

void TstExamen::seAcabaElTiempoUnaVez()
{
    RelojManual r;
    Examen e(r.reloj());
    e.ajustes.minutos = 1;
    teclea(e, u"Hola");
    // "Hola" is 5 presses because the capital H adds a Shift.
    QCOMPARE(e.brutas(), 5);
    r.ahora += 60'000;
    // tic reports the end once, on the tick when the time runs out.
    QVERIFY(e.tic());
    QCOMPARE(e.estado(), EstadoExamen::Terminado);
    QCOMPARE(e.fin(), FinExamen::Tiempo);
    QVERIFY(!e.tic());
    r.ahora += 5000;
    QVERIFY(!e.tic());
    // Keys after the end are not counted.
    teclea(e, u"más");
    QCOMPARE(e.brutas(), 5);
    // The time stays at the length of the exam, although the clock has gone 5 s past it.
    QCOMPARE(e.milisegundos(), 60'000);
    QCOMPARE(e.textoRestante(), u"00:00"_s);
    // terminar after the time is up keeps Tiempo as the cause.
    e.terminar();
    QCOMPARE(e.fin(), FinExamen::Tiempo);
}

void TstExamen::teclaPasadoElTiempo()
{
    // The window's tick comes late: a key after the time is up counts nothing, and the
    // next tick still says once that the time ran out, which the exam lasted exactly.
    RelojManual r;
    Examen e(r.reloj());
    e.ajustes.minutos = 1;
    e.pulsacion(U'a');
    // 60,400 ms is past the one-minute length before any tick.
    r.ahora += 60'400;
    e.pulsacion(U'b');
    // b comes after the time is up, so it is not counted.
    QCOMPARE(e.brutas(), 1);
    // The key itself sees that the time is up, without waiting for a tick.
    QCOMPARE(e.estado(), EstadoExamen::Terminado);
    QVERIFY(e.tic());
    QVERIFY(!e.tic());
    // The time is kept at 60,000 ms, not the 60,400 on the clock.
    QCOMPARE(e.milisegundos(), 60'000);
}

void TstExamen::terminar()
{
    RelojManual r;
    Examen e(r.reloj());
    // Á takes the dead key, Shift and a, so "Ábaco" is 7 presses.
    teclea(e, u"Ábaco");
    r.ahora += 90'000;
    e.terminar();
    QCOMPARE(e.fin(), FinExamen::Terminar);
    QCOMPARE(e.milisegundos(), 90'000);
    // The default 10 minutes minus 90 s leaves 08:30.
    QCOMPARE(e.textoRestante(), u"08:30"_s);
    teclea(e, u"xyz");
    QCOMPARE(e.brutas(), 7);
    r.ahora += 600'000;
    // After terminar, the clock and the alarm both stop.
    QVERIFY(!e.tic()); // no alarm after "Terminar"
    QCOMPARE(e.milisegundos(), 90'000);
}

void TstExamen::terminarAntesDeEmpezar()
{
    RelojManual r;
    Examen e(r.reloj());
    e.terminar();
    QCOMPARE(e.estado(), EstadoExamen::Terminado);
    // Ending before the first key leaves no time.
    QCOMPARE(e.milisegundos(), 0);
    teclea(e, u"abc");
    QCOMPARE(e.brutas(), 0);
    // An empty typed text has no errors, but with no time the verdict is NO APTO, as in the "sin
    // tiempo" row.
    const Examen::Calificacion c = e.califica(u"La casa es azul."_s, QString());
    QCOMPARE(c.correccion.errores, 0);
    const TextosResultado t = textosResultado(c.resultado, kEs);
    QCOMPARE(QStringList({t.brutas, t.netas, t.netasPorMinuto, t.porcentajeErrores, t.resultado}),
             QStringList({u"0"_s, u"0"_s, u"0,00"_s, u"0,00"_s, u"NO APTO"_s}));
}

void TstExamen::nuevoExamen()
{
    RelojManual r;
    Examen e(r.reloj());
    // The settings are 3 minutes, penalty 7, minimum 100, maximum 1.5 % and alarm 2.
    e.ajustes = {3, 7, 100, 1.5, 2};
    e.setMayusculas(true);
    teclea(e, u"ABC");
    r.ahora += 180'000;
    QVERIFY(e.tic());
    // nuevo resets the state, the cause of the end and the count. It keeps the settings and the
    // Caps Lock state.
    e.nuevo();
    QCOMPARE(e.estado(), EstadoExamen::Preparando);
    QCOMPARE(e.fin(), FinExamen::Ninguno);
    QCOMPARE(e.brutas(), 0);
    QCOMPARE(e.ajustes, (AjustesExamen{3, 7, 100, 1.5, 2}));
    QCOMPARE(e.textoRestante(), u"03:00"_s);
    teclea(e, u"ABC"); // Caps Lock is still on: no Shift
    QCOMPARE(e.brutas(), 3);
    r.ahora += 180'000;
    // The new exam's clock started with its first key, so its own alarm comes after 3 minutes.
    QVERIFY(e.tic()); // the alarm of the new exam
}

void TstExamen::cuentaComoLaPracticaPrincipal()
{
    // Capitals, accents, AltGr, Enter, Tab, Backspace, a character outside the code page,
    // with and without Caps Lock: what the main window's practice counts.
    const QString texto = u"¡Qué ÁRBOL! @€ camión\r\tüÜ\b\bñ 😀 ¿x?"_s;
    // The count must match in both Caps Lock states.
    for (bool mayusculas : {false, true}) {
        Practica p;
        // The practice's starting values are set before its Caps Lock is.
        p.valoresIniciales();
        p.Mayusculas = mayusculas;
        RelojManual r;
        Examen e(r.reloj());
        e.setMayusculas(mayusculas);
        for (char32_t c : texto.toUcs4()) {
            p.pulsacionUnicode(c);
            e.pulsacion(c);
        }
        // The exam's gross presses must equal the main practice's TotalPulsaciones for the same
        // keys.
        QCOMPARE(e.brutas(), p.TotalPulsaciones);
    }
    Examen e;
    // The count's text uses the exam's locale, here with "." grouping thousands.
    e.locale = kEs;
    for (int i = 0; i < 1234; ++i)
        e.pulsacion(U'a');
    QCOMPARE(e.textoBrutas(), u"1.234"_s);
}

void TstExamen::calificaUnExamen()
{
    RelojManual r;
    Examen e(r.reloj());
    // The settings are 1 minute, penalty 5, minimum 20 nets a minute, maximum 20 % and alarm 0.
    e.ajustes = {1, 5, 20, 20.0, 0};
    const QString modelo = u"La casa es azul y grande."_s;
    const QString escrito = u"La cosa es es azul"_s; // 19 presses: one Shift
    teclea(e, escrito);
    r.ahora += 30'000;
    e.terminar();
    // The marking uses the texts; the count and time come from the exam.
    const Examen::Calificacion c = e.califica(modelo, escrito);
    QCOMPARE(c.correccion.errores, 2);
    const TextosResultado t = textosResultado(c.resultado, kEs);
    // 2 errors × 5 = 10, so 19 − 10 = 9 nets, over 30 s that is 18 a minute, below the 20 minimum.
    // 2/19 = 10,53 % is within 20 %, yet the nets alone fail it.
    QCOMPARE(QStringList({t.brutas, t.errores, t.penalizacion, t.netas, t.netasPorMinuto,
                          t.porcentajeErrores, t.resultado}),
             QStringList({u"19"_s, u"2"_s, u"10"_s, u"9"_s, u"18,00"_s, u"10,53"_s, u"NO APTO"_s}));
}

// ---- model texts --------------------------------------------------------------------------

void TstExamen::archivo_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("texto");   // null when an error is expected
    QTest::addColumn<QString>("error");   // the start of the message

    // One sample holds the accents, ñ, ü, ¿ ¡, € and curly quotes that every encoding row must
    // read back the same.
    const QString muestra = u"Camión, ñandú y cigüeña: ¿qué? ¡€ “sí”!"_s;
    QTest::newRow("UTF-8") << muestra.toUtf8() << muestra << QString();
    QTest::newRow("UTF-8 con BOM") << QByteArray("\xEF\xBB\xBF") + muestra.toUtf8() << muestra << QString();
    // The literal is split after some hex escapes because in C++ a \x escape would otherwise take
    // the hex letters after it.
    QTest::newRow("Windows-1252")
        << QByteArray("Cami\xF3n, \xF1" "and\xFA y cig\xFC" "e\xF1" "a: \xBFqu\xE9? \xA1\x80 \x93s\xED\x94!")
        << muestra << QString();
    QTest::newRow("UTF-16 con BOM") << utf16le(muestra) << muestra << QString();
    // CR LF and a lone CR both become LF.
    QTest::newRow("saltos de Windows") << QByteArray("uno\r\ndos\rtres\n") << u"uno\ndos\ntres\n"_s << QString();
    // A single control byte in 1000 is still taken as text.
    QByteArray pocos(1000, 'a');
    pocos[500] = '\x1B';
    QTest::newRow("un control suelto") << pocos << QString::fromLatin1(pocos) << QString();
    // Exactly kMaximoArchivoModelo bytes is allowed, and one more is refused (see "pasa de 1 MB").
    QTest::newRow("justo 1 MB") << QByteArray(kMaximoArchivoModelo, 'x') << QString(kMaximoArchivoModelo, u'x')
                                << QString();
    const QString noTexto = u"El archivo no es un texto"_s;
    // A NUL byte marks the file as not text.
    QTest::newRow("byte nulo") << QByteArray("hola\0mundo", 10) << QString() << noTexto;
    QTest::newRow("imagen") << QByteArray("\x89PNG\r\n\x1A\n\0\0\0\rIHDR\0\0\0\x10", 20) << QString() << noTexto;
    QByteArray controles;
    // Half of the 400 bytes are control bytes 1 to 8, too many for a text.
    for (int i = 0; i < 400; ++i)
        controles += char(i % 2 ? 'a' + i % 26 : 1 + i % 8);
    QTest::newRow("muchos controles") << controles << QString() << noTexto;
    QTest::newRow("pasa de 1 MB") << QByteArray(kMaximoArchivoModelo + 1, 'x') << QString()
                                  << u"El archivo pasa de 1 MB"_s;
    QTest::newRow("vacío") << QByteArray() << QString() << u"El archivo está vacío"_s;
    // Blanks alone, the 0xA0 byte among them, count as an empty file.
    QTest::newRow("solo blancos") << QByteArray(" \r\n\t\xA0") << QString() << u"El archivo está vacío"_s;
}

void TstExamen::archivo()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, texto);
    QFETCH(QString, error);
    const TextoCargado t = textoDeBytes(bytes);
    QCOMPARE(t.texto, texto);
    // A null error expects no message. Otherwise only the start is compared, so the message may go
    // on after it.
    QVERIFY2(error.isNull() ? t.error.isEmpty() : t.error.startsWith(error), qPrintable(t.error));
}

void TstExamen::archivoEnDisco()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QFile f(dir.filePath(u"modelo.txt"_s));
    QVERIFY(f.open(QIODevice::WriteOnly));
    // A single-byte file with CR LF is read with LF.
    f.write("Se\xF1or alcalde:\r\n");
    f.close();
    QCOMPARE(textoDeArchivo(f.fileName()).texto, u"Señor alcalde:\n"_s);

    // Opening write-only empties the file. resize then makes it three times the limit, all zero
    // bytes.
    QVERIFY(f.open(QIODevice::WriteOnly));
    QVERIFY(f.resize(3 * kMaximoArchivoModelo));
    f.close();
    // The size message is what comes back, not the "not a text" one the zero bytes would give.
    QVERIFY(textoDeArchivo(f.fileName()).error.startsWith(u"El archivo pasa de 1 MB"_s));

    const TextoCargado ausente = textoDeArchivo(dir.filePath(u"no-está.txt"_s));
    // A file that cannot be read gives a null text. The message names the file, not its folder.
    QVERIFY(ausente.texto.isNull());
    QCOMPARE(ausente.error, u"No se puede leer el archivo «no-está.txt»."_s);
}

void TstExamen::windows1252IdaYVuelta()
{
    // Every byte value maps to a character and back to the same byte.
    for (int b = 0; b < 256; ++b)
        QCOMPARE(codigoWindows1252(caracterWindows1252(uchar(b))), b);
}

void TstExamen::textosIncluidos()
{
    const QList<TextoModelo> textos = textosModelo();
    // At least six texts, each with a unique non-empty title and 1500 to 3000 UTF-16 units.
    QVERIFY(textos.size() >= 6);
    QSet<QString> titulos;
    for (const TextoModelo &t : textos) {
        QVERIFY2(!t.titulo.isEmpty() && !titulos.contains(t.titulo), qPrintable(t.titulo));
        titulos.insert(t.titulo);
        QVERIFY2(t.texto.size() >= 1500 && t.texto.size() <= 3000,
                 qPrintable(t.titulo + u": "_s + QString::number(t.texto.size())));
        // Each text must have a blank line between paragraphs and no CR.
        QVERIFY(t.texto.contains(u"\n\n"_s));
        QVERIFY(!t.texto.contains(u'\r'));
        // capitals, accents, ñ, ü, ¿? ¡!, digits and punctuation
        for (const QString &clase : {u"ABCDEFGHIJKLMNOPQRSTUVWXYZ"_s, u"áéíóúÁÉÍÓÚ"_s, u"ñÑ"_s,
                                     u"üÜ"_s, u"¿"_s, u"?"_s, u"¡"_s, u"!"_s, u"0123456789"_s,
                                     u","_s, u"."_s, u":"_s}) {
            // Each class passes when at least one of its characters appears in the text.
            const bool hay = std::any_of(clase.begin(), clase.end(),
                                         [&](QChar c) { return t.texto.contains(c); });
            QVERIFY2(hay, qPrintable(t.titulo + u" lacks one of "_s + clase));
        }
    }
}

// The tests run without a GUI. The moc include is needed because TstExamen is declared in this
// .cpp.
QTEST_GUILESS_MAIN(TstExamen)
#include "tst_core_examen.moc"
