// The course's exercise: typed against due in both ways of taking errors, the figures and
// the verdict at the goals' edges, the key to press next through dead keys, own texts made
// copyable, and the lessons that open as others are passed.
#include "practica/Ejercicio.h"
#include "teclas_prueba.h"

#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

using namespace practica;
using namespace practica::teclado;
using namespace Qt::StringLiterals;

// Each test builds an Ejercicio on a text, an error mode and a clock lambda, feeds it presses
// through pulsacion or teclaMuerta, then reads back per-place states, the stroke due next and the
// figures from resultado, judged against AjustesCurso goals. ProgresoCurso and AjustesCurso are
// written to and read back from INI files in temporary directories to check that they round-trip.
// Declaring ModoErrores as a metatype is what lets it be a QTest data column read with QFETCH.
Q_DECLARE_METATYPE(practica::ModoErrores)

namespace {

// The places' states in one letter each: B right at the first try, C put right, M wrong,
// . not reached.
QString estados(const Ejercicio &e)
{
    // One letter per index of texto(), so unreached places at the end still show as dots and the
    // string is always as long as the text.
    QString s;
    for (qsizetype i = 0; i < e.texto().size(); ++i) {
        switch (e.estado(i)) {
        case EstadoLetra::Bien: s += u'B'; break;
        case EstadoLetra::Corregida: s += u'C'; break;
        case EstadoLetra::Mal: s += u'M'; break;
        case EstadoLetra::Pendiente: s += u'.'; break;
        }
    }
    return s;
}

// Going through UCS-4 hands pulsacion one whole code point for each character, even outside the
// BMP, while control characters such as \b and \r pass through unchanged.
void teclea(Ejercicio &e, const QString &teclas)
{
    for (char32_t c : teclas.toUcs4())
        e.pulsacion(c);
}

} // namespace

class TstEjercicio : public QObject {
    Q_OBJECT
private slots:
    void tecleo_data();
    void tecleo();
    void cuentaComoLaVentanaPrincipal();
    void veredicto_data();
    void veredicto();
    void siguienteGolpe_data();
    void siguienteGolpe();
    void textoParaCopiar_data();
    void textoParaCopiar();
    void desbloqueo();
    void ajustesGuardados();
};

void TstEjercicio::tecleo_data()
{
    QTest::addColumn<ModoErrores>("modo");
    QTest::addColumn<QString>("texto");
    QTest::addColumn<QString>("teclas");     // \b Backspace, \r Enter
    QTest::addColumn<QString>("estados");
    QTest::addColumn<int>("errores");
    QTest::addColumn<int>("alcanzadas");
    QTest::addColumn<bool>("terminado");

    // D and S are short names for the two modes, to keep the rows on one line.
    const auto D = ModoErrores::Detiene;
    const auto S = ModoErrores::Sigue;
    QTest::newRow("bien") << D << u"asdf"_s << u"asdf"_s << u"BBBB"_s << 0 << 4 << true;
    // In Detiene a wrong key leaves the place pending: for "axsdf", x marks place 1 wrong and s
    // then puts it right, so the place is C with one error.
    QTest::newRow("un fallo no avanza") << D << u"asdf"_s << u"axsdf"_s << u"BCBB"_s << 1 << 4 << true;
    // A second wrong key at the same place adds no error: one place counts once, however many
    // misses it takes.
    QTest::newRow("dos fallos en un sitio, un error") << D << u"asdf"_s << u"axzsdf"_s << u"BCBB"_s << 1 << 4 << true;
    QTest::newRow("fallos en dos sitios") << D << u"asdf"_s << u"axsdyf"_s << u"BCBC"_s << 2 << 4 << true;
    QTest::newRow("esperando la buena") << D << u"asdf"_s << u"ax"_s << u"BM.."_s << 1 << 2 << false;
    QTest::newRow("retroceso no hace nada") << D << u"asdf"_s << u"a\bsdf"_s << u"BBBB"_s << 0 << 4 << true;
    QTest::newRow("Intro por salto de línea") << D << u"as\ndf"_s << u"as\rdf"_s << u"BBBBB"_s << 0 << 5 << true;
    // A space where a line break is due is an error; only Enter, sent as \r, matches the \n in the
    // text.
    QTest::newRow("espacio por salto de línea") << D << u"as\ndf"_s << u"as \rdf"_s << u"BBCBB"_s << 1 << 5 << true;
    QTest::newRow("Escape y Ctrl no son letras") << D << u"as"_s << u"a\x1b\x01s"_s << u"BB"_s << 0 << 2 << true;
    QTest::newRow("tras el fin, nada") << D << u"as"_s << u"asxx"_s << u"BB"_s << 0 << 2 << true;

    // In Sigue a wrong key moves on and leaves the place M, and the exercise stays unfinished
    // while any place is wrong.
    QTest::newRow("sigue: el fallo avanza") << S << u"asdf"_s << u"axdf"_s << u"BMBB"_s << 1 << 4 << false;
    QTest::newRow("sigue: corregido") << S << u"asdf"_s << u"ax\bsdf"_s << u"BCBB"_s << 1 << 4 << true;
    // x and y miss places 1 and 2, two Backspaces go back over both, and s then d put them right:
    // two C places and two errors.
    QTest::newRow("sigue: dos borrados") << S << u"asdf"_s << u"axy\b\bsdf"_s << u"BCCB"_s << 2 << 4 << true;
    // the first try at a place counts, not a later one
    QTest::newRow("sigue: fallo tras un acierto borrado") << S << u"asdf"_s << u"a\bx\basdf"_s << u"BBBB"_s << 0 << 4
                                                           << true;
    // The extra d reaches past the end and the exercise waits, because place 0 is still wrong.
    QTest::newRow("sigue: lleno con fallos espera") << S << u"as"_s << u"xsd"_s << u"MB"_s << 1 << 2 << false;
    // The two Backspaces go back to the start; retyping "as" makes place 0 corrected (C) while its
    // first-try error still counts.
    QTest::newRow("sigue: lleno y corregido") << S << u"as"_s << u"xsd\b\bas"_s << u"CB"_s << 1 << 2 << true;
    QTest::newRow("sigue: retroceso al principio") << S << u"as"_s << u"\bas"_s << u"BB"_s << 0 << 2 << true;
    QTest::newRow("sigue: Intro") << S << u"a\nb"_s << u"a\rb"_s << u"BBB"_s << 0 << 3 << true;
}

void TstEjercicio::tecleo()
{
    QFETCH(ModoErrores, modo);
    QFETCH(QString, texto);
    QFETCH(QString, teclas);
    QFETCH(QString, estados);
    QFETCH(int, errores);
    QFETCH(int, alcanzadas);
    QFETCH(bool, terminado);

    // The clock always returns zero, since no timing is checked here.
    Ejercicio e(texto, modo, [] { return qint64(0); });
    teclea(e, teclas);
    QCOMPARE(::estados(e), estados);
    const ResultadoEjercicio r = e.resultado({});
    QCOMPARE(r.errores, errores);
    QCOMPARE(r.letras, alcanzadas);
    QCOMPARE(e.terminado(), terminado);
    // Precision is taken over the places reached: "axsdf" gives 100 × (4 − 1) / 4 = 75.
    QCOMPARE(r.precision, 100.0 * (alcanzadas - errores) / alcanzadas);
}

void TstEjercicio::cuentaComoLaVentanaPrincipal()
{
    // every key pressed counts, the wrong ones too: Á three, @ two, ü two, a wrong x one,
    // Backspace none
    Ejercicio e(u"Áa@ü"_s, ModoErrores::Sigue, [] { return qint64(0); });
    teclea(e, u"Áx\ba@ü"_s);
    QVERIFY(e.terminado());
    // Á 3, wrong x 1, Backspace 0, a 1, @ 2, ü 2: nine presses in all, and the one Backspace is
    // counted apart in ContRetroceso.
    QCOMPARE(e.resultado({}).pulsaciones, 3 + 1 + 0 + 1 + 2 + 2);
    QCOMPARE(e.practica().ContRetroceso, 1);
    // Caps Lock on, as the box reads it: the capital accented vowel costs two
    Ejercicio f(u"Á"_s, ModoErrores::Detiene, [] { return qint64(0); });
    // Mayusculas set to 1 puts Caps Lock on before typing, so no Shift press is counted for the
    // capital.
    f.practica().Mayusculas = 1;
    teclea(f, u"Á"_s);
    QCOMPARE(f.resultado({}).pulsaciones, 2);
}

void TstEjercicio::veredicto_data()
{
    QTest::addColumn<int>("errores");
    QTest::addColumn<qint64>("ms");          // from the first key to the last
    QTest::addColumn<int>("metaPrecision");
    QTest::addColumn<int>("metaPulsaciones");
    QTest::addColumn<bool>("superado");

    // 20 plain letters; each error is one more press: 21 presses in 12.6 s are 100 a minute
    QTest::newRow("95 % y 100 justos") << 1 << qint64(12'600) << 95 << 100 << true;
    // 21 presses in 12 601 ms come to just under 100 a minute, so the speed goal fails.
    QTest::newRow("un ms de más") << 1 << qint64(12'601) << 95 << 100 << false;
    // Two errors in 20 letters give 100 × 18 / 20 = 90 % precision, below 95, even though 22
    // presses in 6 s is 220 a minute.
    QTest::newRow("90 %") << 2 << qint64(6'000) << 95 << 100 << false;
    // 22 presses in 13.2 s are exactly 100 a minute, and 90 % meets a goal of 90.
    QTest::newRow("90 % con meta 90") << 2 << qint64(13'200) << 90 << 100 << true;
    QTest::newRow("sin errores, meta 100 %") << 0 << qint64(12'000) << 100 << 100 << true;
    QTest::newRow("un error, meta 100 %") << 1 << qint64(1'000) << 100 << 100 << false;
    // With both goals at zero, any finished exercise passes, whatever its errors and time.
    QTest::newRow("metas a cero") << 5 << qint64(600'000) << 0 << 0 << true;
    // One error gives 95 %, which is under a 96 % goal.
    QTest::newRow("meta 96 %") << 1 << qint64(1'000) << 96 << 100 << false;
}

void TstEjercicio::veredicto()
{
    QFETCH(int, errores);
    QFETCH(qint64, ms);
    QFETCH(int, metaPrecision);
    QFETCH(int, metaPulsaciones);
    QFETCH(bool, superado);

    qint64 ahora = 0;
    const QString texto = u"asdfjklñasdfjklñasdf"_s;
    // The clock is read by reference, so moving ahora to ms just before the last press makes the
    // time from the first key (at 0) to the last equal to ms.
    Ejercicio e(texto, ModoErrores::Detiene, [&ahora] { return ahora; });
    for (qsizetype i = 0; i < texto.size(); ++i) {
        // The wrong x goes into each of the first places, one per place, so errores places each
        // cost exactly one error and one extra press.
        if (i < errores)
            e.pulsacion(U'x');
        if (i == texto.size() - 1)
            ahora = ms;
        e.pulsacion(texto.at(i).unicode());
    }
    AjustesCurso metas;
    metas.precision = metaPrecision;
    metas.pulsacionesMinuto = metaPulsaciones;
    const ResultadoEjercicio r = e.resultado(metas);
    QCOMPARE(r.pulsaciones, 20 + errores);
    QCOMPARE(r.milisegundos, ms);
    QCOMPARE(r.superado, superado);
    QCOMPARE(r.pulsacionesMinuto, (20.0 + errores) * 60'000 / double(ms));
    // an exercise left before its end never passes
    Ejercicio sinAcabar(texto, ModoErrores::Detiene, [] { return qint64(0); });
    sinAcabar.pulsacion(U'a');
    // The goals are zero, yet a single letter of twenty leaves it unfinished, and an unfinished
    // exercise fails anyway.
    QVERIFY(!sinAcabar.resultado(AjustesCurso{0, 0}).superado);
}

void TstEjercicio::siguienteGolpe_data()
{
    QTest::addColumn<ModoErrores>("modo");
    QTest::addColumn<QString>("texto");
    // what happens, one step each: "´" "¨" "`" "^" a dead key goes down; anything else
    // is typed
    QTest::addColumn<QStringList>("pasos");
    // the stroke due before the first step and after each
    QTest::addColumn<QStringList>("golpes");

    const auto D = ModoErrores::Detiene;
    QTest::newRow("a") << D << u"a"_s << QStringList{u"a"_s} << QStringList{u"a"_s, QString()};
    QTest::newRow("A: Mayús derecha") << D << u"A"_s << QStringList{} << QStringList{u"Md+a"_s};
    QTest::newRow("P: Mayús izquierda") << D << u"P"_s << QStringList{} << QStringList{u"Mi+p"_s};
    QTest::newRow("@") << D << u"@"_s << QStringList{} << QStringList{u"AltGr+2"_s};
    QTest::newRow("salto: Intro") << D << u"a\nb"_s << QStringList{u"a"_s} << QStringList{u"a"_s, u"Intro"_s};
    QTest::newRow("á: ´ y luego a") << D << u"áe"_s << QStringList{u"´"_s, u"á"_s}
                                    << QStringList{u"´"_s, u"a"_s, u"e"_s};
    QTest::newRow("Á: ´ y luego Mayús con a") << D << u"Á"_s << QStringList{u"´"_s}
                                              << QStringList{u"´"_s, u"Md+a"_s};
    QTest::newRow("ü: Mayús con ´, luego u") << D << u"ü"_s << QStringList{u"¨"_s}
                                             << QStringList{u"Mi+´"_s, u"u"_s};
    QTest::newRow("Ü") << D << u"Ü"_s << QStringList{u"¨"_s} << QStringList{u"Mi+´"_s, u"Mi+u"_s};
    QTest::newRow("à: `") << D << u"à"_s << QStringList{u"`"_s} << QStringList{u"`"_s, u"a"_s};
    // a dead key not due leaves the highlight where it was; the wrong letter it makes is
    // an error, after which the dead key is due again
    QTest::newRow("otra muerta") << D << u"á"_s << QStringList{u"`"_s, u"à"_s}
                                 << QStringList{u"´"_s, u"´"_s, u"´"_s};
    QTest::newRow("muerta y fallo") << D << u"á"_s << QStringList{u"´"_s, u"é"_s}
                                    << QStringList{u"´"_s, u"a"_s, u"´"_s};
    const auto S = ModoErrores::Sigue;
    QTest::newRow("sigue: fallo, Retroceso") << S << u"ab"_s << QStringList{u"x"_s, u"\b"_s, u"a"_s}
                                             << QStringList{u"a"_s, u"Retroceso"_s, u"a"_s, u"b"_s};
    QTest::newRow("sigue: muerta con fallo delante") << S << u"aá"_s << QStringList{u"x"_s, u"´"_s}
                                                     << QStringList{u"a"_s, u"Retroceso"_s, u"Retroceso"_s};
}

void TstEjercicio::siguienteGolpe()
{
    QFETCH(ModoErrores, modo);
    QFETCH(QString, texto);
    QFETCH(QStringList, pasos);
    QFETCH(QStringList, golpes);

    // Each dead key is sent as its Golpe, a key plus a modifier: ¨ is left Shift with the acute
    // key, ^ is left Shift with the grave key.
    const QHash<QString, Golpe> muertas{{u"´"_s, {Tecla::Agudo, Tecla::Ninguna}},
                                         {u"¨"_s, {Tecla::Agudo, Tecla::MayusIzquierda}},
                                         {u"`"_s, {Tecla::Grave, Tecla::Ninguna}},
                                         {u"^"_s, {Tecla::Grave, Tecla::MayusIzquierda}}};
    Ejercicio e(texto, modo, [] { return qint64(0); });
    // The first entry is the stroke due before any step, so golpes always has one more entry than
    // pasos.
    QStringList vistos{nombreGolpe(e.golpeActual())};
    for (const QString &p : pasos) {
        if (muertas.contains(p))
            e.teclaMuerta(muertas.value(p));
        else
            teclea(e, p);
        vistos << nombreGolpe(e.golpeActual());
    }
    QCOMPARE(vistos, golpes);
}

void TstEjercicio::textoParaCopiar_data()
{
    QTest::addColumn<QString>("texto");
    QTest::addColumn<QString>("copia");
    QTest::addColumn<QString>("fuera");

    // Runs of blanks, tab and no-break space included, become one space, and the ends are trimmed.
    QTest::newRow("blancos") << u"  Hola  mundo\tcruel\u00A0y frío  "_s << u"Hola mundo cruel y frío"_s << QString();
    QTest::newRow("párrafos") << u"uno\r\n\r\n\n dos\u2029tres\n"_s << u"uno\ndos\ntres"_s << QString();
    QTest::newRow("comillas curvas y angulares") << u"“sí” «no» ‘ya’"_s << u"sí no ya"_s << u"“”«»‘’"_s;
    QTest::newRow("emoji y otra escritura") << u"hola 😀 中文 adiós 😀"_s << u"hola adiós"_s << u"😀中文"_s;
    QTest::newRow("controles") << u"a\u0001b\u007Fc"_s << u"abc"_s << u"\u0001\u007F"_s;
    QTest::newRow("signos del teclado") << u"¿@€\\|[]{}~¬ºª·?"_s << u"¿@€\\|[]{}~¬ºª·?"_s << QString();
    // When a left-out character is dropped, a space before a closing sign goes too, so "Hola 😀,"
    // becomes "Hola,".
    QTest::newRow("signo que cierra tras lo dejado fuera")
        << u"vecino «Juan». Hola 😀, sí 😀 . (ya 😀)"_s << u"vecino Juan. Hola, sí . (ya)"_s << u"«»😀"_s;
    QTest::newRow("nada que escribir") << u"😀 \n 😀"_s << QString() << u"😀"_s;
}

void TstEjercicio::textoParaCopiar()
{
    QFETCH(QString, texto);
    QFETCH(QString, copia);
    QFETCH(QString, fuera);
    QString f;
    // The out-parameter gathers each left-out character once, in order of first appearance, even
    // when it occurs many times.
    QCOMPARE(practica::textoParaCopiar(texto, &f), copia);
    QCOMPARE(f, fuera);
}

void TstEjercicio::desbloqueo()
{
    QList<Leccion> lecciones;
    for (const char *id : {"uno", "dos", "tres", "cuatro"})
        lecciones << Leccion{QString::fromLatin1(id), {}, {}, {}, {u"asdf"_s}};
    // The value of estado indexes the string "CAS", so it must be 0, 1 or 2; the rows expect A for
    // the first lesson of a fresh course, C for the others and S once a lesson is passed.
    const auto estadosDe = [&lecciones](const ProgresoCurso &p, bool todas) {
        QString s;
        for (qsizetype i = 0; i < lecciones.size(); ++i)
            s += "CAS"[int(p.estado(lecciones, i, todas))];
        return s;
    };
    ResultadoEjercicio bien;
    bien.superado = true;
    bien.pulsacionesMinuto = 120;
    bien.precision = 97.5;
    ResultadoEjercicio mal;
    mal.pulsacionesMinuto = 180;
    mal.precision = 80;

    ProgresoCurso p;
    QCOMPARE(estadosDe(p, false), u"ACCC"_s);
    // With todas set, every lesson is open even with no progress at all.
    QCOMPARE(estadosDe(p, true), u"AAAA"_s);
    // anota returns false and opens nothing when the result did not pass.
    QVERIFY(!p.anota(u"uno"_s, mal));
    QCOMPARE(estadosDe(p, false), u"ACCC"_s);
    QVERIFY(p.anota(u"uno"_s, bien));
    QCOMPARE(estadosDe(p, false), u"SACC"_s);
    // a faster attempt that failed does not replace a passed one
    QVERIFY(!p.anota(u"uno"_s, mal));
    QCOMPARE(p.marca(u"uno"_s)->pulsacionesMinuto, 120);
    // The kept mark reads back 97 from a precision of 97.5.
    QCOMPARE(p.marca(u"uno"_s)->precision, 97);
    // passed with every lesson open, the third opens the fourth, and the second stays open
    QVERIFY(p.anota(u"tres"_s, bien));
    // The second lesson stays open and the fourth opens, while the first and third show as passed.
    QCOMPARE(estadosDe(p, false), u"SASA"_s);

    QTemporaryDir dir;
    const QString ruta = dir.filePath(u"zentipo.conf"_s);
    {
        QSettings s(ruta, QSettings::IniFormat);
        p.guarda(s);
    }
    QSettings s(ruta, QSettings::IniFormat);
    QCOMPARE(estadosDe(ProgresoCurso::carga(s), false), u"SASA"_s);
}

void TstEjercicio::ajustesGuardados()
{
    QTemporaryDir dir;
    const QString ruta = dir.filePath(u"zentipo.conf"_s);
    {
        QSettings s(ruta, QSettings::IniFormat);
        // A file with no course keys gives the default settings.
        QCOMPARE(cargaAjustesCurso(s), AjustesCurso{});
        guardaAjustesCurso(s, AjustesCurso{90, 150, ModoErrores::Sigue, true});
    }
    {
        QSettings s(ruta, QSettings::IniFormat);
        QCOMPARE(cargaAjustesCurso(s), (AjustesCurso{90, 150, ModoErrores::Sigue, true}));
        // out of range or no number: the nearest bound, the default
        s.setValue(u"curso/precision"_s, 250);
        s.setValue(u"curso/pulsacionesMinuto"_s, u"mucho"_s);
    }
    QSettings s(ruta, QSettings::IniFormat);
    const AjustesCurso a = cargaAjustesCurso(s);
    QCOMPARE(a.precision, 100);
    QCOMPARE(a.pulsacionesMinuto, 100);
}

QTEST_GUILESS_MAIN(TstEjercicio)
#include "tst_core_ejercicio.moc"
