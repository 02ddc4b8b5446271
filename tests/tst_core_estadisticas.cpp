// Statistics per physical key: the presses due for each character with its Shift side,
// the errors and confusions of wrong presses (dead keys, Shift and AltGr among them), the
// time of each press across pauses and breaks, the figures of a period, and the packed
// form the journal keeps.
#include "practica/Ejercicio.h"
#include "practica/EstadisticasTeclas.h"

#include "nombres_teclas.h"

#include <QTest>

#include <cmath>

using namespace practica;
using namespace practica::teclado;
using namespace Qt::StringLiterals;

// Registering both enums as metatypes is what lets the data slots below use ModoErrores and Calor
// as QTest column types.
Q_DECLARE_METATYPE(practica::ModoErrores)
Q_DECLARE_METATYPE(practica::Calor)

namespace {

// "Mi 1/1/0, a 1/0/0": presses / due / errors of every key that has any, in key order.
QString cifras(const EstadisticasTeclas &e)
{
    // Each key with any presses, due presses or errors gives one "name presses/due/errors" entry,
    // joined with ", ". With no such key the join is empty, and QString's == takes that as equal
    // to the QString() some rows expect.
    QStringList l;
    // Keys come out in Tecla index order, not alphabetical, so the expected strings must follow
    // it: in the rows, p comes before a, and Mi, Md and AltGr come after the letters.
    for (int i = 0; i < kTeclas; ++i) {
        const CifrasTecla &c = e.teclas[std::size_t(i)];
        // A key pressed but never due (1/0/0) and a key due but never pressed (0/1/1) both show
        // here; only an all-zero key is left out.
        if (c.pulsaciones || c.debidas || c.errores)
            l << u"%1 %2/%3/%4"_s.arg(nombreTecla(Tecla(i))).arg(c.pulsaciones).arg(c.debidas).arg(c.errores);
    }
    return l.join(u", "_s);
}

// "r por t": every confusion, in key order of the key due.
QString confusiones(const EstadisticasTeclas &e)
{
    QStringList l;
    for (int d = 0; d < kTeclas; ++d) {
        for (int p = 0; p < kTeclas; ++p) {
            // confusion takes the key due first and the key pressed second, the same order as the
            // confusiones[due][pressed] table that periodo fills.
            const qint32 v = e.confusion(Tecla(d), Tecla(p));
            // A count of one prints with no "×n" suffix, so the single confusions in the rows read
            // simply "r por t".
            if (v)
                l << (v > 1 ? u"%1 por %2 ×%3"_s.arg(nombreTecla(Tecla(p)), nombreTecla(Tecla(d))).arg(v)
                            : u"%1 por %2"_s.arg(nombreTecla(Tecla(p)), nombreTecla(Tecla(d))));
        }
    }
    return l.join(u", "_s);
}

// "s 150/1": time / presses timed of every key timed.
QString tiempos(const EstadisticasTeclas &e)
{
    // milisegundos is a running sum, not a mean: "a 200/2" comes from gaps of 90 and 110 ms over
    // two timed presses.
    QStringList l;
    for (int i = 0; i < kTeclas; ++i) {
        const CifrasTecla &c = e.teclas[std::size_t(i)];
        // Keys with no timed press are left out, even when they have presses or errors.
        if (c.cronometradas)
            l << u"%1 %2/%3"_s.arg(nombreTecla(Tecla(i))).arg(c.milisegundos).arg(c.cronometradas);
    }
    return l.join(u", "_s);
}

} // namespace

// QTest runs each private slot as a test. A slot named X_data fills the rows that QFETCH reads in
// slot X.
class TstEstadisticas : public QObject {
    Q_OBJECT
private slots:
    void debidas_data();
    void debidas();
    void errores_data();
    void errores();
    void tiempos_data();
    void tiempos();
    void enElEjercicio_data();
    void enElEjercicio();
    void deCorreccion_data();
    void deCorreccion();
    void periodo();
    void sinTasaSinDatos();
    void empaquetado();
    void calor_data();
    void calor();
};

void TstEstadisticas::debidas_data()
{
    QTest::addColumn<QString>("caracter");
    QTest::addColumn<bool>("bloqueo");   // Caps Lock
    QTest::addColumn<QString>("cifras");

    // Each row is a single right press, so every key the character needs is counted once as
    // pressed and once as due, with no error.
    QTest::newRow("a") << u"a"_s << false << u"a 1/1/0"_s;
    // A capital takes the Shift on the other hand from the letter: Md for a, and Mi for p and ñ.
    QTest::newRow("A: Mayús derecha") << u"A"_s << false << u"a 1/1/0, Md 1/1/0"_s;
    QTest::newRow("P: Mayús izquierda") << u"P"_s << false << u"p 1/1/0, Mi 1/1/0"_s;
    QTest::newRow("Ñ") << u"Ñ"_s << false << u"ñ 1/1/0, Mi 1/1/0"_s;
    // An accented vowel takes the dead key ´ and then the vowel, so both keys count as due and
    // pressed.
    QTest::newRow("á") << u"á"_s << false << u"a 1/1/0, ´ 1/1/0"_s;
    QTest::newRow("Á: acento, Mayús, a") << u"Á"_s << false << u"a 1/1/0, ´ 1/1/0, Md 1/1/0"_s;
    QTest::newRow("Ú: la otra Mayús") << u"Ú"_s << false << u"u 1/1/0, ´ 1/1/0, Mi 1/1/0"_s;
    // ü needs Mi held with the accent key, so Mi counts too.
    QTest::newRow("ü: Mayús con el acento") << u"ü"_s << false << u"u 1/1/0, ´ 1/1/0, Mi 1/1/0"_s;
    // Ü needs Shift for both the diaeresis and the capital, yet Mi is counted once because it
    // stays held.
    QTest::newRow("Ü: la Mayús sostenida, una vez") << u"Ü"_s << false << u"u 1/1/0, ´ 1/1/0, Mi 1/1/0"_s;
    // @ and € are AltGr on 2 and on e.
    QTest::newRow("@") << u"@"_s << false << u"2 1/1/0, AltGr 1/1/0"_s;
    QTest::newRow("€") << u"€"_s << false << u"e 1/1/0, AltGr 1/1/0"_s;
    QTest::newRow("¿") << u"¿"_s << false << u"¡ 1/1/0, Mi 1/1/0"_s;
    // " is Shift on 2 and ¿ is Shift on ¡. Each takes the Shift on the side the rows show: Md for
    // " and Mi for ¿.
    QTest::newRow("\"") << u"\""_s << false << u"2 1/1/0, Md 1/1/0"_s;
    QTest::newRow("salto de línea: Intro") << u"\n"_s << false << u"Intro 1/1/0"_s;
    QTest::newRow("espacio") << u" "_s << false << u"Espacio 1/1/0"_s;
    // With Caps Lock on, the case flips: A needs no Shift and a needs Md. Á also drops its Shift,
    // but ? still needs Mi because Caps Lock leaves signs alone.
    QTest::newRow("bloqueo: A sin Mayús") << u"A"_s << true << u"a 1/1/0"_s;
    QTest::newRow("bloqueo: a con Mayús") << u"a"_s << true << u"a 1/1/0, Md 1/1/0"_s;
    QTest::newRow("bloqueo: Á") << u"Á"_s << true << u"a 1/1/0, ´ 1/1/0"_s;
    QTest::newRow("bloqueo: los signos no cambian") << u"?"_s << true << u"' 1/1/0, Mi 1/1/0"_s;
}

void TstEstadisticas::debidas()
{
    QFETCH(QString, caracter);
    QFETCH(bool, bloqueo);
    QFETCH(QString, cifras);

    RecuentoTeclas r;
    // Caps Lock has to be set before the press, because it decides which Shift is due.
    r.setMayusculas(bloqueo);
    // Only the first code point is used, and every row's character is a single one.
    const char32_t c = caracter.toUcs4().at(0);
    // The arguments are the character due, the character typed and the time in ms. Passing the
    // same character twice makes a right press.
    r.pulsacion(c, c, 0);
    QCOMPARE(::cifras(r.estadisticas()), cifras);
    // A right press records no confusion, whatever keys it takes.
    QCOMPARE(::confusiones(r.estadisticas()), QString());
}

void TstEstadisticas::errores_data()
{
    QTest::addColumn<QString>("debida");     // empty: nothing due
    QTest::addColumn<QString>("aviso");      // a key event before the character: Mi, Md, AltGr, ´
    QTest::addColumn<QString>("tecleada");
    QTest::addColumn<QString>("cifras");
    QTest::addColumn<QString>("confusiones");

    // r typed where t was due: r is pressed but not due, t is due with an error, and the confusion
    // is "r por t".
    QTest::newRow("letra por letra") << u"t"_s << QString() << u"r"_s << u"r 1/0/0, t 0/1/1"_s << u"r por t"_s;
    // A missing Shift: a is right, the error falls on Md, and the confusion names the letter that
    // came in place of the Shift.
    QTest::newRow("sin Mayús") << u"A"_s << QString() << u"a"_s << u"a 1/1/0, Md 0/1/1"_s << u"a por Md"_s;
    // An extra Shift: the error falls on a, and Md is pressed but not due.
    QTest::newRow("Mayús de más") << u"a"_s << QString() << u"A"_s << u"a 1/1/1, Md 1/0/0"_s << u"Md por a"_s;
    // a Shift went down where a Shift was due: which one, the character cannot tell
    QTest::newRow("otra mayúscula") << u"P"_s << QString() << u"A"_s << u"p 0/1/1, a 1/0/0, Mi 1/1/0"_s
                                    << u"a por p"_s;
    // The key event shows Md went down while Mi was due for P, so the error lands on Mi even
    // though the character is right.
    QTest::newRow("Mayús del mismo lado, vista") << u"P"_s << u"Md"_s << u"P"_s
                                                 << u"p 1/1/0, Mi 0/1/1, Md 1/0/0"_s << u"Md por Mi"_s;
    // When the Shift seen is the one due, the press has no error.
    QTest::newRow("Mayús del otro lado, vista") << u"P"_s << u"Mi"_s << u"P"_s << u"p 1/1/0, Mi 1/1/0"_s
                                                << QString();
    // 2 typed for @: the 2 key is right, and the error is the missing AltGr.
    QTest::newRow("sin AltGr") << u"@"_s << QString() << u"2"_s << u"2 1/1/0, AltGr 0/1/1"_s << u"2 por AltGr"_s;
    // " typed for @: the 2 key is right, Md was pressed in place of AltGr, and AltGr takes the
    // error.
    QTest::newRow("Mayús por AltGr") << u"@"_s << QString() << u"\""_s << u"2 1/1/0, Md 1/0/0, AltGr 0/1/1"_s
                                     << u"Md por AltGr"_s;
    // @ typed for s: the confusion names AltGr, not the 2 key, much as "Mayús de más" names Md.
    QTest::newRow("signo por letra") << u"s"_s << QString() << u"@"_s << u"2 1/0/0, s 0/1/1, AltGr 1/0/0"_s
                                     << u"AltGr por s"_s;
    // dead keys
    QTest::newRow("acento olvidado") << u"á"_s << QString() << u"a"_s << u"a 1/1/0, ´ 0/1/1"_s << u"a por ´"_s;
    // An extra accent puts the error on the vowel, and ´ is pressed but not due.
    QTest::newRow("acento de más") << u"a"_s << QString() << u"á"_s << u"a 1/1/1, ´ 1/0/0"_s << u"´ por a"_s;
    // à typed for á: the vowel is right, and the grave key ` was pressed in place of ´.
    QTest::newRow("acento grave") << u"á"_s << QString() << u"à"_s << u"` 1/0/0, a 1/1/0, ´ 0/1/1"_s
                                  << u"` por ´"_s;
    // A different accented vowel puts the error on the vowel only, since ´ was right.
    QTest::newRow("otra vocal acentuada") << u"é"_s << QString() << u"á"_s << u"e 0/1/1, a 1/0/0, ´ 1/1/0"_s
                                          << u"a por e"_s;
    // ú typed for ü: both need ´, so the difference is the missing Mi.
    QTest::newRow("agudo en vez de diéresis") << u"ü"_s << QString() << u"ú"_s << u"u 1/1/0, ´ 1/1/0, Mi 0/1/1"_s
                                              << u"´ por Mi"_s;
    QTest::newRow("diéresis en vez de agudo") << u"ú"_s << QString() << u"ü"_s << u"u 1/1/0, ´ 1/1/1, Mi 1/0/0"_s
                                              << u"Mi por ´"_s;
    // A typed for Á: Md and a are right, and only ´ is missed.
    QTest::newRow("mayúscula sin acento") << u"Á"_s << QString() << u"A"_s << u"a 1/1/0, ´ 0/1/1, Md 1/1/0"_s
                                          << u"Md por ´"_s;
    // ´ alone comes from the dead key and then Space, so Espacio counts as pressed, due and in
    // error.
    QTest::newRow("acento suelto por espacio") << u" "_s << QString() << u"´"_s << u"´ 1/0/0, Espacio 1/1/1"_s
                                               << u"´ por Espacio"_s;
    // the box saw the dead key go down, and the character came without its accent
    QTest::newRow("tecla muerta vista ante consonante") << u"s"_s << u"´"_s << u"s"_s << u"s 1/1/1, ´ 1/0/0"_s
                                                        << u"´ por s"_s;
    // The dead key seen plus an accent due and typed is a right press, with no confusion.
    QTest::newRow("tecla muerta vista y acento debido") << u"á"_s << u"´"_s << u"á"_s << u"a 1/1/0, ´ 1/1/0"_s
                                                        << QString();
    // A 0 due with Backspace typed counts the press alone: no key due and no error.
    QTest::newRow("Retroceso: nada debido") << QString() << QString() << u"\b"_s << u"Retroceso 1/0/0"_s
                                            << QString();
    // \r maps to Intro, as \n does in debidas.
    QTest::newRow("Intro por espacio") << u" "_s << QString() << u"\r"_s << u"Intro 1/0/0, Espacio 0/1/1"_s
                                       << u"Intro por Espacio"_s;
    // A character with no key records nothing at all, not even the a that was due.
    QTest::newRow("sin tecla: nada") << u"a"_s << QString() << u"😀"_s << QString() << QString();
}

void TstEstadisticas::errores()
{
    QFETCH(QString, debida);
    QFETCH(QString, aviso);
    QFETCH(QString, tecleada);
    QFETCH(QString, cifras);
    QFETCH(QString, confusiones);

    RecuentoTeclas r;
    // "´" goes through muerta with Agudo. Any other name is turned into its key and goes through
    // modificador. Both happen at time 0, before the character.
    if (aviso == u"´")
        r.muerta({Tecla::Agudo, Tecla::Ninguna}, 0);
    else if (!aviso.isEmpty())
        r.modificador(teclaDeNombre(aviso), 0);
    // An empty debida becomes 0, which stands for nothing due.
    r.pulsacion(debida.isEmpty() ? 0 : debida.toUcs4().at(0), tecleada.toUcs4().at(0), 0);
    QCOMPARE(::cifras(r.estadisticas()), cifras);
    QCOMPARE(::confusiones(r.estadisticas()), confusiones);
}

void TstEstadisticas::tiempos_data()
{
    // the events, each "what@ms": a character typed right, "Mi"/"Md"/"AltGr" a modifier's
    // key event, "^´" the dead key's event, "|" a pause; free practice times only
    QTest::addColumn<QString>("eventos");
    // false sends each character through libre (free practice) instead of pulsacion.
    QTest::addColumn<bool>("guiada");
    QTest::addColumn<QString>("tiempos");

    // A press's time is the gap since the previous event: s 1150−1000=150, d 1400−1150=250. The
    // first press has no previous event, so it is not timed.
    QTest::newRow("seguidas") << u"a@1000 s@1150 d@1400"_s << true << u"s 150/1, d 250/1"_s;
    // Gaps of 90 and 110 ms add up to 200 ms over two timed presses of a.
    QTest::newRow("la misma tecla") << u"a@0 a@90 a@200"_s << true << u"a 200/2"_s;
    // The press right after a pause is not timed (d), but the one after it is: f 5200−5000=200.
    QTest::newRow("tras una pausa, sin tiempo") << u"a@0 s@100 | d@5000 f@5200"_s << true << u"s 100/1, f 200/1"_s;
    QTest::newRow("pausa breve") << u"a@0 | s@100"_s << true << QString();
    // The rows set the break limit: a gap of exactly 2000 ms still counts, and 2001 ms does not.
    QTest::newRow("2 s, aún cuenta") << u"a@0 s@2000"_s << true << u"s 2000/1"_s;
    // s after 2001 ms is not timed, and d is timed from s: 2201−2001=200.
    QTest::newRow("pasados 2 s, un descanso") << u"a@0 s@2001 d@2201"_s << true << u"d 200/1"_s;
    QTest::newRow("un descanso largo") << u"a@0 s@600000 d@600100"_s << true << u"d 100/1"_s;
    // A dead key seen at 300 takes the 300 ms from s, and the vowel takes the 150 ms from the dead
    // key.
    QTest::newRow("tecla muerta vista") << u"s@0 ^´@300 á@450"_s << true << u"a 150/1, ´ 300/1"_s;
    // Without the dead key's event, the whole 450 ms goes to the letter.
    QTest::newRow("tecla muerta sin ver: a la letra") << u"s@0 á@450"_s << true << u"a 450/1"_s;
    QTest::newRow("Mayús vista") << u"a@0 Md@200 S@350"_s << true << u"s 150/1, Md 200/1"_s;
    QTest::newRow("Mayús sin ver: a la letra") << u"a@0 S@350"_s << true << u"s 350/1"_s;
    // Each seen event splits the gap: ´ 100−0, Md 250−100, and a 400−250.
    QTest::newRow("Mayús vista y acento") << u"a@0 ^´@100 Md@250 Á@400"_s << true
                                          << u"a 150/1, ´ 100/1, Md 150/1"_s;
    QTest::newRow("libre: solo tiempos") << u"a@0 s@120 d@300"_s << false << u"s 120/1, d 180/1"_s;
}

void TstEstadisticas::tiempos()
{
    QFETCH(QString, eventos);
    QFETCH(bool, guiada);
    QFETCH(QString, tiempos);

    RecuentoTeclas r;
    // Events are split on single spaces, so the rows hold no extra blanks.
    for (const QString &ev : eventos.split(u' ')) {
        if (ev == u"|") {
            r.pausa();
            continue;
        }
        const QStringList partes = ev.split(u'@');
        const QString que = partes.at(0);
        const qint64 ms = partes.at(1).toLongLong();
        // "^´" is the dead key. Any other multi-character name is a modifier. A single character
        // is a right press, or a free one.
        if (que == u"^´")
            r.muerta({Tecla::Agudo, Tecla::Ninguna}, ms);
        else if (que.size() > 1)
            r.modificador(teclaDeNombre(que), ms);
        else if (guiada)
            r.pulsacion(que.at(0).unicode(), que.at(0).unicode(), ms);
        else
            r.libre(que.at(0).unicode(), ms);
    }
    QCOMPARE(::tiempos(r.estadisticas()), tiempos);
    // Free practice adds times only: presses, due presses and errors all stay at zero.
    if (!guiada)
        QCOMPARE(::cifras(r.estadisticas()), QString());
}

void TstEstadisticas::enElEjercicio_data()
{
    QTest::addColumn<ModoErrores>("modo");
    QTest::addColumn<QString>("texto");
    QTest::addColumn<QString>("teclas");     // \b Backspace, \r Enter
    QTest::addColumn<QString>("cifras");
    QTest::addColumn<QString>("confusiones");

    // With D the wrong key stays at its place, and with S the exercise moves on.
    const auto D = ModoErrores::Detiene;
    const auto S = ModoErrores::Sigue;
    // the wrong key stays at its place: the right one is due again there
    QTest::newRow("detiene") << D << u"Pa"_s << u"APa"_s << u"p 1/2/1, a 2/1/0, Mi 2/2/0"_s << u"a por p"_s;
    // After a right a, the backspace is neither due nor an error, and s still counts as right.
    QTest::newRow("detiene: retroceso sin nada debido") << D << u"as"_s << u"a\bs"_s
                                                        << u"Retroceso 1/0/0, a 1/1/0, s 1/1/0"_s << QString();
    // the wrong key goes on: the next place is due next
    QTest::newRow("sigue") << S << u"ab"_s << u"x\bab"_s << u"Retroceso 1/0/0, a 1/2/1, x 1/0/0, b 1/1/0"_s
                           << u"x por a"_s;
    // y, typed after the text's end, has nothing due, so it adds no error and no confusion.
    QTest::newRow("sigue: pasado el final") << S << u"a"_s << u"xy"_s << u"y 1/0/0, a 0/1/1, x 1/0/0"_s
                                            << u"x por a"_s;
    // \r typed where the text has \n counts as a right Intro.
    QTest::newRow("Intro al final de la línea") << D << u"a\nb"_s << u"a\rb"_s << u"Intro 1/1/0, a 1/1/0, b 1/1/0"_s
                                                << QString();
}

void TstEstadisticas::enElEjercicio()
{
    QFETCH(ModoErrores, modo);
    QFETCH(QString, texto);
    QFETCH(QString, teclas);
    QFETCH(QString, cifras);
    QFETCH(QString, confusiones);

    // The clock always returns 0, so no gap is ever positive and only counts and confusions are
    // checked.
    Ejercicio e(texto, modo, [] { return qint64(0); });
    for (char32_t c : teclas.toUcs4())
        e.pulsacion(c);
    QCOMPARE(::cifras(e.estadisticasTeclas()), cifras);
    QCOMPARE(::confusiones(e.estadisticasTeclas()), confusiones);
}

void TstEstadisticas::deCorreccion_data()
{
    QTest::addColumn<QString>("modelo");
    QTest::addColumn<QString>("escrito");
    QTest::addColumn<QString>("confusiones");
    QTest::addColumn<int>("errores");
    QTest::addColumn<int>("pulsaciones");

    // In these rows, presses equal the typed characters other than blanks: "el acta" gives 6 and
    // "uno uno dos" gives 9.
    QTest::newRow("bien") << u"el acta"_s << u"el acta"_s << QString() << 0 << 6;
    // The marked-wrong word is compared character by character: u where ú was due names the
    // missing dead key.
    QTest::newRow("acento olvidado") << u"según la ley"_s << u"segun la ley"_s << u"u por ´"_s << 1 << 10;
    QTest::newRow("letra cambiada") << u"acta"_s << u"acra"_s << u"r por t"_s << 1 << 4;
    // m where M was due names the missing Mi.
    QTest::newRow("mayúscula olvidada") << u"Madrid"_s << u"madrid"_s << u"m por Mi"_s << 1 << 6;
    // a character too many or left out: nothing was due, or nothing was pressed
    QTest::newRow("letra de más") << u"casa"_s << u"cassa"_s << QString() << 0 << 5;
    QTest::newRow("letra olvidada") << u"casa"_s << u"csa"_s << QString() << 0 << 3;
    QTest::newRow("palabra de más") << u"uno dos"_s << u"uno uno dos"_s << QString() << 0 << 9;
    QTest::newRow("palabra olvidada") << u"uno dos tres"_s << u"uno tres"_s << QString() << 0 << 7;
    // Words of equal length compare by place, so yo against ya gives "o por a".
    QTest::newRow("otra palabra") << u"ya es"_s << u"yo es"_s << u"o por a"_s << 1 << 4;
}

void TstEstadisticas::deCorreccion()
{
    QFETCH(QString, modelo);
    QFETCH(QString, escrito);
    QFETCH(QString, confusiones);
    QFETCH(int, errores);
    QFETCH(int, pulsaciones);

    // The figures come from the marking of the two whole texts rather than from live presses.
    const EstadisticasTeclas e = estadisticasDeCorreccion(corrige(modelo, escrito), modelo, escrito);
    QCOMPARE(::confusiones(e), confusiones);
    int err = 0;
    int puls = 0;
    for (const CifrasTecla &c : e.teclas) {
        err += c.errores;
        puls += c.pulsaciones;
        // A marking carries no times, so no key is ever timed.
        QCOMPARE(c.cronometradas, 0);
    }
    QCOMPARE(err, errores);
    QCOMPARE(puls, pulsaciones);
}

void TstEstadisticas::periodo()
{
    // six practices timing a, the oldest at 1000 ms a press and the rest at 100: the oldest
    // weighs half as much as the latest; s, timed in the first only, keeps its time
    ResumenTeclas r;
    // The braces fill, in order, presses, due, errors, presses timed and milliseconds.
    EstadisticasTeclas vieja;
    vieja[Tecla::A] = {4, 4, 1, 2, 2000};
    vieja[Tecla::S] = {1, 1, 0, 1, 300};
    vieja.confusiones[std::size_t(Tecla::T)][std::size_t(Tecla::R)] = 2;
    r.anade(vieja);
    // The expected weighted sums start from the oldest practice at weight 0.5.
    double ms = 2000 * 0.5;
    double n = 2 * 0.5;
    for (int i = 0; i < 5; ++i) {
        EstadisticasTeclas p;
        p[Tecla::A] = {3, 3, 0, 3, 300};
        p.confusiones[std::size_t(Tecla::T)][std::size_t(Tecla::Y)] = 1;
        r.anade(p);
        // Practice i of the newer five weighs 2^−((4−i)/5): the latest (i=4) weighs 1, i=0 weighs
        // 2^−0.8, and the oldest would be i=−1, so 2^−1.
        const double peso = std::pow(2.0, -(4 - i) / 5.0);
        ms += 300 * peso;
        n += 3 * peso;
    }
    // Counts are plain sums, 4 + 5×3 = 19 presses. The error rate is 1 error over 19 due, without
    // weights.
    QCOMPARE(r[Tecla::A].pulsaciones, 19);
    QCOMPARE(r[Tecla::A].errores, 1);
    QCOMPARE(*r.tasaError(Tecla::A), 1.0 / 19);
    // The mean time is the weighted milliseconds over the weighted number of presses timed, so the
    // oldest 1000 ms per press counts for less.
    QVERIFY(std::abs(*r.tiempoMedio(Tecla::A) - ms / n) < 1e-9);
    // S is timed in one practice only, so its weight cancels: 300/1 = 300.
    QCOMPARE(*r.tiempoMedio(Tecla::S), 300.0);
    // With two keys timed, the median is the mean of their two means.
    QCOMPARE(*r.medianaTiempo(), (300.0 + ms / n) / 2);

    // Confusions add up without weights: T by Y five times, then T by R twice, most frequent
    // first. The count argument caps the list, as confusiones(1) shows.
    const QList<Confusion> de = r.confusiones(Tecla::T, 5);
    QCOMPARE(de.size(), 2);
    QCOMPARE(de.at(0), (Confusion{Tecla::T, Tecla::Y, 5}));
    QCOMPARE(textoConfusion(de.at(1)), u"r por t"_s);
    QCOMPARE(r.confusiones(1), (QList<Confusion>{{Tecla::T, Tecla::Y, 5}}));

    // odd and even counts of keys timed
    ResumenTeclas m;
    EstadisticasTeclas p;
    // Keys with times only still count for the median. With three means (100, 200, 900) it is the
    // middle one.
    p[Tecla::A] = {0, 0, 0, 1, 100};
    p[Tecla::S] = {0, 0, 0, 1, 200};
    p[Tecla::D] = {0, 0, 0, 1, 900};
    m.anade(p);
    QCOMPARE(*m.medianaTiempo(), 200.0);
}

void TstEstadisticas::sinTasaSinDatos()
{
    // never due: no rate, whether never pressed or timed in free practice only; always
    // missed: every step wrong, though the key was never pressed
    RecuentoTeclas r;
    // q, timed in free practice, gets 100 ms from the second press, but is never due, so it has no
    // error rate.
    r.libre(U'q', 0);
    r.libre(U'q', 100);
    // ñ is due twice and missed twice. It has no presses at all, yet its rate is 2/2 = 1.0.
    r.pulsacion(U'ñ', U'l', 200);
    r.pulsacion(U'ñ', U'l', 300);
    ResumenTeclas s;
    s.anade(r.estadisticas());
    QCOMPARE(s.tasaError(Tecla::Z), std::nullopt);
    QCOMPARE(s.tiempoMedio(Tecla::Z), std::nullopt);
    QCOMPARE(s.tasaError(Tecla::Q), std::nullopt);
    QCOMPARE(*s.tiempoMedio(Tecla::Q), 100.0);
    QCOMPARE(s[Tecla::Enie].pulsaciones, 0);
    QCOMPARE(*s.tasaError(Tecla::Enie), 1.0);
    // An empty summary has no median.
    QCOMPARE(ResumenTeclas().medianaTiempo(), std::nullopt);
    QCOMPARE(nombreCorto(Tecla::Enie), u"ñ"_s);
    QCOMPARE(nombreCorto(Tecla::Agudo), u"´"_s);
    QCOMPARE(nombreCorto(Tecla::MayusIzquierda), u"Mayús izquierda"_s);
}

void TstEstadisticas::empaquetado()
{
    RecuentoTeclas r;
    // Á typed as a misses ´, adding an error and a confusion. The p at 150 ms and the free @ add
    // times, so every part of the form is filled.
    r.pulsacion(U'Á', U'a', 0);
    r.pulsacion(U'p', U'p', 150);
    r.libre(U'@', 300);
    const EstadisticasTeclas e = r.estadisticas();
    QVERIFY(!e.vacia());
    const QByteArray bytes = e.empaqueta();
    // Unpacking gives back an optional equal to the figures that were packed.
    QCOMPARE(EstadisticasTeclas::desempaqueta(bytes), e);
    // Empty figures also survive the round trip.
    QCOMPARE(EstadisticasTeclas::desempaqueta(EstadisticasTeclas().empaqueta()), EstadisticasTeclas());
    QVERIFY(EstadisticasTeclas().vacia());

    // damaged: cut short, a byte too many, another form, a key past the keyboard, more
    // errors than steps due, an error without its confusion, a time past the break
    QCOMPARE(EstadisticasTeclas::desempaqueta(bytes.left(bytes.size() - 1)), std::nullopt);
    // One trailing byte too many is rejected, just as one too few is.
    QCOMPARE(EstadisticasTeclas::desempaqueta(bytes + '\0'), std::nullopt);
    QCOMPARE(EstadisticasTeclas::desempaqueta(QByteArray()), std::nullopt);
    QByteArray otra = bytes;
    // Overwriting byte 0 gives a form the reader rejects.
    otra[0] = 2;
    QCOMPARE(EstadisticasTeclas::desempaqueta(otra), std::nullopt);
    QByteArray fuera = bytes;
    // Writing kTeclas, one past the last key index, at byte 2 makes the key invalid.
    fuera[2] = char(kTeclas);
    QCOMPARE(EstadisticasTeclas::desempaqueta(fuera), std::nullopt);
    // The three records are 2 errors against 1 due, 1 error with no confusion, and 2001 ms for one
    // timed press, past the 2000 ms limit in tiempos. Each one packs, and unpacking refuses it.
    for (const CifrasTecla &c : {CifrasTecla{1, 1, 2, 0, 0}, CifrasTecla{1, 1, 1, 0, 0}, CifrasTecla{1, 0, 0, 1, 2001}}) {
        EstadisticasTeclas mal;
        mal[Tecla::A] = c;
        QCOMPARE(EstadisticasTeclas::desempaqueta(mal.empaqueta()), std::nullopt);
    }

    // added up over practices
    EstadisticasTeclas doble = e;
    // += adds the figures and the confusion table key by key, so the single ´-by-a confusion
    // becomes 2.
    doble += e;
    QCOMPARE(doble[Tecla::Agudo].errores, 2 * e[Tecla::Agudo].errores);
    QCOMPARE(doble.confusion(Tecla::Agudo, Tecla::A), 2);
}

void TstEstadisticas::calor_data()
{
    // the heat map's class at the edges; no figure is no colour, not the coolest
    QTest::addColumn<QString>("por");   // errores: rate in %; tiempo: mean against a median of 200 ms
    QTest::addColumn<double>("valor");   // negative: no figure
    // SinDatos is its own class, apart from Frio.
    QTest::addColumn<Calor>("calor");

    QTest::newRow("nunca debida") << u"errores"_s << -1.0 << Calor::SinDatos;
    // The rows set each class's lower edge: 2 % starts Templado, 5 % Caliente and 10 % Ardiente,
    // while 1.99 % is still Frio.
    QTest::newRow("0 %") << u"errores"_s << 0.0 << Calor::Frio;
    QTest::newRow("1,99 %") << u"errores"_s << 1.99 << Calor::Frio;
    QTest::newRow("2 %") << u"errores"_s << 2.0 << Calor::Templado;
    QTest::newRow("5 %") << u"errores"_s << 5.0 << Calor::Caliente;
    QTest::newRow("10 %") << u"errores"_s << 10.0 << Calor::Ardiente;
    QTest::newRow("100 %") << u"errores"_s << 100.0 << Calor::Ardiente;
    QTest::newRow("nunca cronometrada") << u"tiempo"_s << -1.0 << Calor::SinDatos;
    // Against a 200 ms median: 1.0× is Frio, exactly 1.25× (250) is still Templado, 251 is
    // Caliente, 1.5× is Caliente and 2× is Ardiente.
    QTest::newRow("la mediana") << u"tiempo"_s << 200.0 << Calor::Frio;
    QTest::newRow("1,25 veces") << u"tiempo"_s << 250.0 << Calor::Templado;
    QTest::newRow("un poco más") << u"tiempo"_s << 251.0 << Calor::Caliente;
    QTest::newRow("1,5 veces") << u"tiempo"_s << 300.0 << Calor::Caliente;
    QTest::newRow("el doble") << u"tiempo"_s << 400.0 << Calor::Ardiente;
}

void TstEstadisticas::calor()
{
    QFETCH(QString, por);
    QFETCH(double, valor);
    QFETCH(Calor, calor);
    // A negative value in a row stands for no figure at all.
    const std::optional<double> v = valor < 0 ? std::nullopt : std::optional(valor);
    // The rows give percentages, but calorPorErrores takes a fraction, so the value is divided by
    // 100.
    if (por == u"errores")
        QCOMPARE(calorPorErrores(v ? std::optional(*v / 100) : std::nullopt), calor);
    else
        QCOMPARE(calorPorTiempo(v, 200.0), calor);
}

// The tests run without a GUI. The moc include is needed because a Q_OBJECT class is declared in
// this .cpp.
QTEST_GUILESS_MAIN(TstEstadisticas)
#include "tst_core_estadisticas.moc"
