// The Spanish keyboard's model: which keys type each character, with which finger, and
// the key-press count every typing box reads from it, held against each other over the
// whole code page.
#include "practica/Teclado.h"
#include "practica/Teclas.h"
#include "teclas_prueba.h"

#include <QSet>
#include <QTest>

using namespace practica;
using namespace practica::teclado;
using namespace Qt::StringLiterals;

namespace {

// A sequence as the tests write it: strokes apart by a blank ("Mi+´ Mi+u" is Ü).
QString texto(const Secuencia &s)
{
    QStringList golpes;
    for (const Golpe &g : s)
        golpes << nombreGolpe(g);
    return golpes.join(u' ');
}

// The characters the count has always read cheaper than the keys that type them, with
// what it counts for each (Caps Lock off). Every other character costs its presses.
const struct { QString caracteres; int cuenta; } kMasBaratos[] = {
    {u"´`"_s, 1},              // dead key, then Space: two presses
    {u"^"_s, 1},               // Shift + `, then Space: three
    {u"¨ü"_s, 2},              // Shift + ´, then Space or u: three
    {u">~¬"_s, 1},             // Shift + <, AltGr + 4, AltGr + 6: two
    {u"àèìòùý"_s, 1},          // dead key, vowel: two
    {u"ÀÈÌÒÙÝâêîôûäëïöÿ"_s, 1}, // three
    {u"ÂÊÎÔÛÄËÏÖŸ"_s, 1},      // three or four
};

int codigo(QChar c)
{
    return practica::codigoWindows1252(c.unicode());
}

} // namespace

class TstTeclado : public QObject {
    Q_OBJECT
private slots:
    void secuencia_data();
    void secuencia();
    void dedo_data();
    void dedo();
    void grabados_data();
    void grabados();
    void cuentaContraSecuencia_data();
    void cuentaContraSecuencia();
    void cadaGolpeEscribeSuCaracter();
    void filasSinHuecosNiSolapes();
};

void TstTeclado::secuencia_data()
{
    QTest::addColumn<uint>("caracter");
    QTest::addColumn<QString>("golpes");
    QTest::addColumn<QString>("presiones");

    const auto fila = [](const char *nombre, char32_t c, const QString &g, const QString &p) {
        QTest::newRow(nombre) << uint(c) << g << p;
    };
    fila("a", U'a', u"a"_s, u"a"_s);
    fila("A: Shift derecha", U'A', u"Md+a"_s, u"Md a"_s);
    fila("Ñ: Shift izquierda", U'Ñ', u"Mi+ñ"_s, u"Mi ñ"_s);
    fila("P", U'P', u"Mi+p"_s, u"Mi p"_s);
    fila("!", U'!', u"Md+1"_s, u"Md 1"_s);
    fila("=", U'=', u"Mi+0"_s, u"Mi 0"_s);
    fila("¿", U'¿', u"Mi+¡"_s, u"Mi ¡"_s);
    fila(">", U'>', u"Md+<"_s, u"Md <"_s);
    fila("@", U'@', u"AltGr+2"_s, u"AltGr 2"_s);
    fila("€", U'€', u"AltGr+e"_s, u"AltGr e"_s);
    fila("\\ por º", U'\\', u"AltGr+º"_s, u"AltGr º"_s);
    fila("{", U'{', u"AltGr+´"_s, u"AltGr ´"_s);
    fila("[", U'[', u"AltGr+`"_s, u"AltGr `"_s);
    fila("á", U'á', u"´ a"_s, u"´ a"_s);
    fila("Á", U'Á', u"´ Md+a"_s, u"´ Md a"_s);
    fila("ú", U'ú', u"´ u"_s, u"´ u"_s);
    fila("ü", U'ü', u"Mi+´ u"_s, u"Mi ´ u"_s);
    fila("Ü: Shift sostenida", U'Ü', u"Mi+´ Mi+u"_s, u"Mi ´ u"_s);
    fila("Ä: Shift de cada mano", U'Ä', u"Mi+´ Md+a"_s, u"Mi ´ Md a"_s);
    fila("¨", U'¨', u"Mi+´ Espacio"_s, u"Mi ´ Espacio"_s);
    fila("´", U'´', u"´ Espacio"_s, u"´ Espacio"_s);
    fila("^", U'^', u"Mi+` Espacio"_s, u"Mi ` Espacio"_s);
    fila("è", U'è', u"` e"_s, u"` e"_s);
    fila("Ô", U'Ô', u"Mi+` Mi+o"_s, u"Mi ` o"_s);
    fila("Ÿ", U'Ÿ', u"Mi+´ Mi+y"_s, u"Mi ´ y"_s);
    fila("espacio", U' ', u"Espacio"_s, u"Espacio"_s);
    fila("Intro", U'\r', u"Intro"_s, u"Intro"_s);
    fila("salto de línea", U'\n', u"Intro"_s, u"Intro"_s);
    fila("Tab", U'\t', u"Tab"_s, u"Tab"_s);
    fila("Retroceso", U'\b', u"Retroceso"_s, u"Retroceso"_s);
    // what no key of the layout types
    fila("ß", U'ß', QString(), QString());
    fila("«", U'«', QString(), QString());
    fila("comilla curva", U'“', QString(), QString());
    fila("ñ con tilde muerta", U'ã', QString(), QString());
    fila("emoji", U'😀', QString(), QString());
    fila("chino", U'中', QString(), QString());
    fila("C1 sin definir", U'\u0081', QString(), QString());
}

void TstTeclado::secuencia()
{
    QFETCH(uint, caracter);
    QFETCH(QString, golpes);
    QFETCH(QString, presiones);
    const Secuencia s = secuenciaDeCaracter(char32_t(caracter));
    QCOMPARE(texto(s), golpes);
    QStringList p;
    for (Tecla t : presionesDe(s))
        p << nombreTecla(t);
    QCOMPARE(p.join(u' '), presiones);
}

void TstTeclado::dedo_data()
{
    QTest::addColumn<QString>("caracteres");
    QTest::addColumn<int>("dedo");

    // the finger of each key, as touch typing teaches it on this layout
    QTest::newRow("meñique izquierdo") << u"º1qaz<"_s << int(Dedo::MeniqueIzquierdo);
    QTest::newRow("anular izquierdo") << u"2wsx"_s << int(Dedo::AnularIzquierdo);
    QTest::newRow("corazón izquierdo") << u"3edc"_s << int(Dedo::CorazonIzquierdo);
    QTest::newRow("índice izquierdo") << u"45rtfgvb"_s << int(Dedo::IndiceIzquierdo);
    QTest::newRow("índice derecho") << u"67yuhjnm"_s << int(Dedo::IndiceDerecho);
    QTest::newRow("corazón derecho") << u"8ik,"_s << int(Dedo::CorazonDerecho);
    QTest::newRow("anular derecho") << u"9ol."_s << int(Dedo::AnularDerecho);
    // ` and ´ by the signs they type with Space
    QTest::newRow("meñique derecho") << u"0'¡p`+ñ´ç-\r"_s << int(Dedo::MeniqueDerecho);
    QTest::newRow("pulgar") << u" "_s << int(Dedo::Pulgar);
}

void TstTeclado::dedo()
{
    QFETCH(QString, caracteres);
    QFETCH(int, dedo);
    for (QChar c : caracteres) {
        const Secuencia s = secuenciaDeCaracter(c.unicode());
        QVERIFY2(!s.vacia(), qPrintable(QString(c)));
        // the key of the character itself: its last stroke, or the dead key of a sign
        // typed with Space
        const bool signo = s.largo == 2 && s.golpes[1].tecla == Tecla::Espacio;
        QCOMPARE(int(dedoDe(s.golpes[signo ? 0 : s.largo - 1].tecla)), dedo);
    }
    QCOMPARE(int(dedoDe(Tecla::MayusIzquierda)), int(Dedo::MeniqueIzquierdo));
    QCOMPARE(int(dedoDe(Tecla::MayusDerecha)), int(Dedo::MeniqueDerecho));
    QCOMPARE(int(dedoDe(Tecla::AltGr)), int(Dedo::Pulgar));
}

void TstTeclado::grabados_data()
{
    QTest::addColumn<QChar>("normal");
    QTest::addColumn<QChar>("mayus");
    QTest::addColumn<QChar>("altgr");

    // the three signs of each key cap that has more than a letter, as on a real keyboard
    const QString caps[] = {u"ºª\\"_s, u"1!|"_s, u"2\"@"_s, u"3·#"_s, u"4$~"_s, u"5%"_s, u"6&¬"_s,
                            u"7/"_s, u"8("_s, u"9)"_s, u"0="_s, u"'?\\"_s, u"¡¿"_s, u"`^["_s,
                            u"+*]"_s, u"´¨{"_s, u"çÇ}"_s, u"ñÑ"_s, u"<>"_s, u",;"_s, u".:"_s,
                            u"-_"_s, u"eE€"_s};
    for (const QString &c : caps)
        QTest::newRow(qPrintable(c)) << c.at(0) << c.at(1) << (c.size() > 2 ? c.at(2) : QChar());
}

void TstTeclado::grabados()
{
    QFETCH(QChar, normal);
    QFETCH(QChar, mayus);
    QFETCH(QChar, altgr);
    int encontradas = 0;
    for (int i = 0; i < kTeclas; ++i) {
        const InfoTecla &k = info(Tecla(i));
        if (k.normal != normal.unicode())
            continue;
        ++encontradas;
        QCOMPARE(QChar(k.mayus), mayus);
        QCOMPARE(QChar(k.altgr), altgr);
    }
    QCOMPARE(encontradas, 1);
}

void TstTeclado::cuentaContraSecuencia_data()
{
    QTest::addColumn<int>("codigo");
    QTest::addColumn<int>("cuenta");   // what the count reads with Caps Lock off

    QHash<int, int> baratos;
    for (const auto &b : kMasBaratos) {
        for (QChar c : b.caracteres)
            baratos.insert(codigo(c), b.cuenta);
    }
    for (int c = 0; c < 256; ++c) {
        const Secuencia s = secuenciaDe(c);
        int cuenta = 1;   // what no key types counts as one plain key
        if (c == 8)
            cuenta = 0;
        else if (baratos.contains(c))
            cuenta = baratos.value(c);
        else if (!s.vacia())
            cuenta = presionesDe(s).largo;
        QTest::addRow("%d %s", c, qPrintable(texto(s))) << c << cuenta;
    }
}

void TstTeclado::cuentaContraSecuencia()
{
    QFETCH(int, codigo);
    QFETCH(int, cuenta);
    QCOMPARE(pulsacionesDe(codigo, false), cuenta);
    QCOMPARE(cuentaDe(codigo), cuenta);
    // Caps Lock on: the capital accented vowels cost one more, nothing else does
    const bool especial = codigo == 8 || codigo == 9 || codigo == 13;
    QCOMPARE(pulsacionesDe(codigo, true), especial ? cuenta : cuenta == 3 ? 2 : 1);
}

void TstTeclado::cadaGolpeEscribeSuCaracter()
{
    // every character engraved and not dead is typed by its own key at its own level, and
    // every sequence of one stroke types what its key shows at that level
    for (int i = 0; i < kTeclas; ++i) {
        const Tecla t = Tecla(i);
        const InfoTecla &k = info(t);
        for (Tecla con : {Tecla::Ninguna, mayusPara(t), Tecla::AltGr}) {
            const char16_t c = caracterDe(t, con);
            if (c == 0)
                continue;
            const Secuencia s = secuenciaDeCaracter(c);
            QVERIFY2(s.largo == 1, qPrintable(QString(QChar(c))));
            // the one exception: the X layout's second backslash, taught on º
            if (c == u'\\' && t == Tecla::Apostrofo)
                continue;
            QCOMPARE(texto(s), texto(Secuencia{{Golpe{t, con}}, 1}));
        }
        Q_UNUSED(k);
    }
    QSet<int> conSecuencia;
    for (int c = 0; c < 256; ++c) {
        const Secuencia s = secuenciaDe(c);
        if (s.largo == 1)
            QCOMPARE(int(codigoWindows1252(caracterDe(s.golpes[0].tecla, s.golpes[0].con))), c == 10 ? 13 : c);
        if (!s.vacia())
            conSecuencia.insert(c);
    }
    // the printable ASCII, the Spanish letters and signs, and the accented vowels
    for (QChar c : u" !\"#$%&'()*+,-./0123456789:;<=>?@AZ[\\]^_`az{|}~¡ª¬´·º¿ÁÉÍÓÚÜÑÇáéíóúüñç€"_s)
        QVERIFY2(conSecuencia.contains(codigo(c)), qPrintable(QString(c)));
}

void TstTeclado::filasSinHuecosNiSolapes()
{
    // each row runs from 0 to the block's width, key after key; the two letter rows stop
    // at the ISO Enter, which spans both
    for (int fila = 0; fila < 5; ++fila) {
        QList<const InfoTecla *> teclas;
        for (int i = 0; i < kTeclas; ++i) {
            if (info(Tecla(i)).y == fila)
                teclas << &info(Tecla(i));
        }
        std::sort(teclas.begin(), teclas.end(), [](auto a, auto b) { return a->x < b->x; });
        double x = 0;
        for (const InfoTecla *k : teclas) {
            QCOMPARE(k->x, x);
            x += k->ancho;
        }
        const double fin = fila == 2 ? kAnchoTeclado - info(Tecla::Intro).ancho + kEntrante : kAnchoTeclado;
        QCOMPARE(x, fin);
    }
}

QTEST_GUILESS_MAIN(TstTeclado)
#include "tst_core_teclado.moc"
