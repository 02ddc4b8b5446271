// The exam window driven as a candidate drives it: real key and input-method events into
// its typing box, its buttons by keyboard and mouse, its clock moved by the test, the alarm
// into a recording double, files chosen through a stand-in for the file dialog, and every
// result read back through the accessibility tree that a screen reader walks.
#include "controls/BTOdeum.h"
#include "forms/Curso.h"
#include "forms/Examen.h"
#include "forms/Inicio.h"
#include "forms/Principal.h"
#include "platform/Configuracion.h"
#include "bloqueos_prueba.h"
#include "dialogo_modal.h"
#include "dobles_sonido.h"
#include "referencia_correccion.h"

#include "ui_Curso.h"
#include "ui_Examen.h"
#include "ui_Principal.h"

#include "practica/Melodias.h"
#include "practica/TextosModelo.h"

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QInputMethodEvent>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QRegularExpression>
#include <QTextBlock>
#include <QtTest>

#include <cstring>
#include <memory>

using plataforma::Bloqueo;

namespace {

const QLocale kEspanol(QLocale::Spanish, QLocale::Spain);
const QDateTime kComienzo(QDate(2024, 3, 5), QTime(10, 15, 30));

// One thing the candidate does in the exam box. The presses it costs are worked out here
// from the keys a Spanish keyboard takes for it (Caps Lock off), not from its character.
struct Golpe {
    enum Tipo { Letras, Mayuscula, Acento, AltGr, Intro, Tabulador, Retroceso } tipo;
    QString texto;

    int cuesta() const
    {
        switch (tipo) {
        case Letras: return int(texto.size());
        case Mayuscula: return 2;                             // Shift + key
        case Acento: return 2 + int(texto.at(0).isUpper());   // dead key (+ Shift) + key
        case AltGr: return 2;                                 // AltGr + key
        case Intro: case Tabulador: return 1;
        case Retroceso: return 0;
        }
        return 0;
    }
};

void tecla(QWidget *caja, Qt::Key k, const QString &texto, Qt::KeyboardModifiers m = {})
{
    QTest::sendKeyEvent(QTest::Click, caja, k, texto, m);
}

// What a dead key and its vowel hand the box: the dead key's own press, with no text, then
// the composed character as an input-method commit.
void confirmaIme(QWidget *caja, const QString &texto)
{
    tecla(caja, Qt::Key_Dead_Acute, QString());
    QInputMethodEvent e;
    e.setCommitString(texto);
    QApplication::sendEvent(caja, &e);
}

void haz(QWidget *caja, const Golpe &g)
{
    switch (g.tipo) {
    case Golpe::Letras:
        // Latin-1 keys carry the code of their capital letter
        for (QChar c : g.texto)
            tecla(caja, Qt::Key(c.toUpper().unicode()), QString(c));
        break;
    case Golpe::Mayuscula: tecla(caja, Qt::Key(g.texto.at(0).unicode()), g.texto, Qt::ShiftModifier); break;
    case Golpe::Acento: confirmaIme(caja, g.texto); break;
    case Golpe::AltGr:
        // AltGr arrives as Ctrl+Alt
        tecla(caja, g.texto == u"@" ? Qt::Key_2 : Qt::Key_E, g.texto, Qt::ControlModifier | Qt::AltModifier);
        break;
    case Golpe::Intro: tecla(caja, Qt::Key_Return, QStringLiteral("\r")); break;
    case Golpe::Tabulador: tecla(caja, Qt::Key_Tab, QStringLiteral("\t")); break;
    case Golpe::Retroceso: tecla(caja, Qt::Key_Backspace, QStringLiteral("\b")); break;
    }
}

// The text the steps leave, as the box's plain text shows it.
QString textoDe(const QList<Golpe> &golpes)
{
    QString t;
    for (const Golpe &g : golpes) {
        switch (g.tipo) {
        case Golpe::Intro: t += u'\n'; break;
        case Golpe::Tabulador: t += u'\t'; break;
        case Golpe::Retroceso: t.chop(1); break;
        default: t += g.texto;
        }
    }
    return t;
}

// Errors by the plain reference table, not by the engine's searches.
qsizetype erroresDe(const QString &modelo, const QString &escrito)
{
    const QStringList m = referencia::palabrasDe(modelo), e = referencia::palabrasDe(escrito);
    return referencia::puntua(std::vector<QString>(e.begin(), e.end()), std::vector<QString>(m.begin(), m.end()))
        .errores;
}

// "#,##0.00" with a Spanish comma, for the values below 1,000 of these tests.
QString dosDecimales(double v)
{
    return QString::number(v, 'f', 2).replace(u'.', u',');
}

// Every element of the accessibility tree under `raiz`.
QList<QAccessibleInterface *> arbol(QAccessibleInterface *raiz)
{
    QList<QAccessibleInterface *> todos{raiz};
    for (int i = 0; i < raiz->childCount(); ++i)
        todos += arbol(raiz->child(i));
    return todos;
}

// The marked copy of the typed text, each mark written around its words: _wrong_,
// -extra-, +[missing]+.
QString marcas(const QTextDocument *doc)
{
    QString s;
    for (QTextBlock b = doc->begin(); b.isValid(); b = b.next()) {
        if (b != doc->begin())
            s += u'\n';
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat f = it.fragment().charFormat();
            const QString t = it.fragment().text();
            if (f.fontStrikeOut())
                s += u'-' + t + u'-';
            else if (f.underlineStyle() == QTextCharFormat::SingleUnderline && f.underlineColor() == Qt::red)
                s += u'_' + t + u'_';
            else if (f.fontItalic())
                s += u'+' + t + u'+';
            else
                s += t;
        }
    }
    return s;
}

} // namespace

Q_DECLARE_METATYPE(QList<Golpe>)

class TstExamen : public QObject {
    Q_OBJECT

    std::shared_ptr<qint64> reloj = std::make_shared<qint64>(0);
    std::shared_ptr<BloqueosDePrueba> bloqueos;
    GrabadoraTonos tonos;
    QString archivoElegido;   // what the stand-in for the file dialog answers
    QStringList avisos;       // what the window told the user
    std::unique_ptr<TFormExamen> w;

    TFormExamen::Entorno entorno()
    {
        TFormExamen::Entorno e;
        e.reloj = [r = reloj] { return *r; };
        e.ahora = [] { return kComienzo; };
        e.bloqueos = bloqueos;
        e.eligeArchivo = [this](QWidget *) { return archivoElegido; };
        e.avisa = [this](QWidget *, const QString &texto) { avisos << texto; };
        return e;
    }

    void abre()
    {
        w = std::make_unique<TFormExamen>(entorno(), kEspanol);
        w->show();
        QVERIFY(QTest::qWaitForWindowActive(w.get()));
    }

    QTextEdit *caja() const { return w->ui->REscrito; }

    // A result as a screen reader finds it: the one display described by its caption,
    // read by its name.
    QString valor(const QString &descripcion) const
    {
        QStringList hallados;
        for (QAccessibleInterface *i : arbol(QAccessible::queryAccessibleInterface(w.get()))) {
            if (i->text(QAccessible::Description) == descripcion)
                hallados << i->text(QAccessible::Name);
        }
        return hallados.size() == 1 ? hallados.first()
                                    : QStringLiteral("%1 displays described so").arg(hallados.size());
    }

    // The main window on the test's clock and locks, started past its start screen. A journal
    // of its own in `casa`: the user's (or another build's, in the test folder every run of
    // this suite shares) could hold anything, and a message about it would wait for an answer.
    TFormContaPul::Entorno entornoPrincipal(const QTemporaryDir &casa) const
    {
        TFormContaPul::Entorno e;
        e.ahora = [] { return kComienzo; };
        e.cronometro = [r = reloj] { return practica::Instante(*r); };
        e.bloqueos = bloqueos;
        e.muestraInicio = [](QDialog &inicio) { static_cast<TFormInicio &>(inicio).BAceptarClick(); };
        e.rutaDiario = casa.filePath(QStringLiteral("zentipo.sqlite"));
        return e;
    }

    // The user's own model text, pasted into the model box.
    void pegaModelo(const QString &texto)
    {
        QApplication::clipboard()->setText(texto);
        QPlainTextEdit *modelo = w->ui->RModelo;
        modelo->setFocus();
        QTest::keyClick(modelo, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(modelo, texto.isEmpty() ? Qt::Key_Delete : Qt::Key_V,
                        texto.isEmpty() ? Qt::NoModifier : Qt::ControlModifier);
    }

private slots:
    void initTestCase()
    {
        QLocale::setDefault(kEspanol);
        QStandardPaths::setTestModeEnabled(true);
        QAccessible::setActive(true);
    }

    void init()
    {
        plataforma::configuracion()->clear();
        *reloj = 1'000'000;
        bloqueos = std::make_shared<BloqueosDePrueba>();
        bloqueos->mayus = bloqueos->num = bloqueos->delEvento = Bloqueo::Apagado;
        tonos = {};
        TBTBeeper::cambiaEntorno({[] { return true; }, &tonos, &tonos});
        avisos.clear();
        abre();
    }

    void cleanup()
    {
        w.reset();
        TBTBeeper::restableceEntorno();
    }

    void examenCompleto_data();
    void examenCompleto();
    void tiempoAgotado_data();
    void tiempoAgotado();
    void terminadoSinTeclas();
    void nuevoExamen();
    void noAdmitePegarNiSoltar();
    void abrirTexto_data();
    void abrirTexto();
    void textosIncorporados();
    void ajustesGuardados();
    void teclado();
    void lectorDePantalla();
    void modelosExtremos_data();
    void modelosExtremos();
    void desdeLaVentanaPrincipal();
    void repasarPalabrasFalladas();
};

// ---------------------------------------------------------------------------------------

void TstExamen::examenCompleto_data()
{
    QTest::addColumn<int>("minimo");       // scoring settings, typed in before the start
    QTest::addColumn<QString>("maximo");
    QTest::addColumn<QString>("veredicto");
    // 64 presses, 4 errors in 24 s: 44 net, 110 net per minute, 6.25 % errors; a pass
    // needs both, and each bound passes when met exactly
    QTest::newRow("por defecto") << 250 << QStringLiteral("3,00") << QStringLiteral("NO APTO");
    QTest::newRow("justo") << 110 << QStringLiteral("6,25") << QStringLiteral("APTO");
    QTest::newRow("lento") << 111 << QStringLiteral("6,25") << QStringLiteral("NO APTO");
    QTest::newRow("con errores") << 110 << QStringLiteral("6,24") << QStringLiteral("NO APTO");
}

// A known model, typed with known errors through capitals, dead keys, AltGr, Enter, Tab
// and Backspace, ended with "Terminar": every result as a screen reader reads it, the marks
// on the typed text, and what the journal is handed.
void TstExamen::examenCompleto()
{
    QFETCH(int, minimo);
    QFETCH(QString, maximo);
    QFETCH(QString, veredicto);
    const QString modelo = QStringLiteral("Él pidió 12 € por la Cigüeña azul.\nLa casa es grande y bonita.");
    pegaModelo(modelo);
    QCOMPARE(w->ui->RModelo->toPlainText(), modelo);
    QCOMPARE(w->ui->CTextos->currentText(), QStringLiteral("Texto propio"));

    // the settings typed as a user types them, Spanish comma included
    for (auto [caja, texto] : {std::pair<QAbstractSpinBox *, QString>{w->ui->SMinimo, QString::number(minimo)},
                               {w->ui->SMaximo, maximo}}) {
        caja->setFocus();
        QTest::keyClick(caja, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(caja, texto);
    }
    QCOMPARE(w->ui->SMaximo->text(), maximo);
    // Enter takes the keyboard from the settings to the exam box
    QTest::keyClick(w->ui->SMaximo, Qt::Key_Return);
    QCOMPARE(QApplication::focusWidget(), caja());

    using G = Golpe;
    const QList<Golpe> golpes = {
        {G::Acento, "É"}, {G::Letras, "l pidio 12 "}, {G::AltGr, "€"}, {G::Letras, " "}, {G::AltGr, "€"},
        {G::Letras, " por la "}, {G::Mayuscula, "C"}, {G::Letras, "ig"}, {G::Acento, "ü"}, {G::Letras, "eña azul."},
        {G::Intro, ""}, {G::Letras, "la casa es"}, {G::Tabulador, ""}, {G::Letras, "y bonitax"}, {G::Retroceso, ""},
        {G::Letras, "."},
    };
    QSignalSpy terminado(w.get(), &TFormExamen::examenTerminado);
    int brutas = 0;
    for (const Golpe &g : golpes) {
        haz(caja(), g);
        brutas += g.cuesta();
        *reloj += 100;
        QCOMPARE(valor("Pulsaciones brutas"), QString::number(brutas));
    }
    const QString escrito = textoDe(golpes);
    QCOMPARE(caja()->toPlainText(), escrito);
    QCOMPARE(w->examen().estado(), practica::EstadoExamen::EnCurso);
    // the model and the settings stay as the exam started
    QVERIFY(w->ui->RModelo->isReadOnly());
    QVERIFY(!w->ui->SMinimo->isEnabled());

    // 24 s from the first key; "Terminar" by its mnemonic, from the typing box
    *reloj = 1'000'000 + 24'000;
    QTest::keyClick(caja(), Qt::Key_T, Qt::AltModifier);
    QTRY_COMPARE(w->examen().estado(), practica::EstadoExamen::Terminado);

    const qsizetype errores = erroresDe(modelo, escrito);
    QCOMPARE(errores, 4);   // pidio, the second €, la for La, grande left out
    const int netas = std::max(brutas - int(errores) * 5, 0);
    const double porMinuto = netas / 0.4;
    const double porcentaje = 100.0 * double(errores) / brutas;
    QCOMPARE(brutas, 64);
    QCOMPARE(valor("Pulsaciones brutas"), QString::number(brutas));
    QCOMPARE(valor("Errores"), QString::number(errores));
    QCOMPARE(valor("Penalización"), QString::number(errores * 5));
    QCOMPARE(valor("Pulsaciones netas"), QString::number(netas));
    QCOMPARE(valor("Tiempo empleado"), QStringLiteral("00:24,00"));
    QCOMPARE(valor("Netas por minuto"), dosDecimales(porMinuto));
    QCOMPARE(valor("Porcentaje de errores"), dosDecimales(porcentaje));
    QCOMPARE(valor("Resultado"), veredicto);
    QCOMPARE(valor("Tiempo restante"), QStringLiteral("09:36"));

    // the typed text, unchanged, with its errors marked against the model
    QCOMPARE(caja()->toPlainText(), escrito);
    QVERIFY(caja()->isReadOnly());
    QVERIFY(w->ui->RCorregido->isVisible());
    QCOMPARE(marcas(w->ui->RCorregido->document()),
             QStringLiteral("Él _pidio_ 12 € -€- por la Cigüeña azul.\n_la_ casa es\t+[grande]+ y bonita."));
    QCOMPARE(QApplication::focusWidget(), w->ui->RCorregido);

    // what the journal keeps of it
    QCOMPARE(terminado.size(), 1);
    const auto r = terminado.at(0).at(0).value<diario::RegistroExamen>();
    QCOMPARE(r.inicio, kComienzo);
    QCOMPARE(r.segundos, 24);
    QCOMPARE(r.pulsaciones, brutas);
    QCOMPARE(r.caracteres, qint32(escrito.size() - escrito.count(u' ') - escrito.count(u'\t') - escrito.count(u'\n')));
    QCOMPARE(std::tuple(r.intro, r.tabulador, r.retroceso), std::tuple(1, 1, 1));
    QCOMPARE(r.titulo, QStringLiteral("Texto propio"));
    QCOMPARE(r.errores, qint32(errores));
    QCOMPARE(r.penalizacion, qint32(errores * 5));
    QCOMPARE(r.netas, netas);
    QCOMPARE(r.netasMinuto, porMinuto);
    QCOMPARE(r.porcentajeErrores, porcentaje);
    QCOMPARE(r.apto, veredicto == u"APTO");
    QCOMPARE(r.ajustes.minutos, 10);
    QCOMPARE(r.ajustes.penalizacion, 5);
    QCOMPARE(r.ajustes.minimoNetas, minimo);
    QCOMPARE(QString::number(r.ajustes.maximoErrores, 'f', 2).replace(u'.', u','), maximo);
    // per key: the accent left out of "pidió" and the Shift out of "La"; the € too many and
    // the word left out charge no key. Every key after the first was timed.
    using practica::teclado::Tecla;
    const auto teclas = practica::EstadisticasTeclas::desempaqueta(r.teclas);
    QVERIFY(teclas);
    QCOMPARE((*teclas)[Tecla::Agudo].errores, 1);
    QCOMPARE(teclas->confusion(Tecla::Agudo, Tecla::O), 1);
    QCOMPARE((*teclas)[Tecla::MayusIzquierda].errores, 1);
    qint32 erroresTeclas = 0;
    qint64 ms = 0;
    for (const practica::CifrasTecla &c : teclas->teclas) {
        erroresTeclas += c.errores;
        ms += c.milisegundos;
    }
    QCOMPARE(erroresTeclas, 2);
    QVERIFY(ms > 0);

    // keys now neither type nor count
    haz(caja(), {Golpe::Letras, "zz"});
    QCOMPARE(caja()->toPlainText(), escrito);
    QCOMPARE(valor("Pulsaciones brutas"), QString::number(brutas));
}

void TstExamen::tiempoAgotado_data()
{
    QTest::addColumn<bool>("porTecla");   // the time found up by a key before the tick
    QTest::newRow("el reloj") << false;
    QTest::newRow("una tecla") << true;
}

// A one-minute exam runs out: the results count a whole minute, the box takes nothing
// more, and the alarm chosen plays once.
void TstExamen::tiempoAgotado()
{
    QFETCH(bool, porTecla);
    w->ui->SMinutos->setValue(1);
    QComboBox *alarma = w->ui->CSonidos;
    alarma->setFocus();
    QTest::keyClick(alarma, Qt::Key_Down);
    QTest::keyClick(alarma, Qt::Key_Down);
    QCOMPARE(alarma->currentIndex(), 2);
    QCOMPARE(valor("Tiempo restante"), QStringLiteral("01:00"));

    caja()->setFocus();
    haz(caja(), {Golpe::Letras, "hola"});
    QCOMPARE(valor("Tiempo restante"), QStringLiteral("01:00"));
    *reloj += 59'500;
    w->TimerExamenTimer();
    QCOMPARE(valor("Tiempo restante"), QStringLiteral("00:01"));
    QCOMPARE(w->examen().estado(), practica::EstadoExamen::EnCurso);

    *reloj += 700;
    if (porTecla) {
        haz(caja(), {Golpe::Letras, " x"});
        QCOMPARE(caja()->toPlainText(), QStringLiteral("hola"));
        QTRY_COMPARE(w->examen().estado(), practica::EstadoExamen::Terminado);
    } else {
        w->TimerExamenTimer();
    }
    QCOMPARE(w->examen().fin(), practica::FinExamen::Tiempo);
    QCOMPARE(valor("Tiempo restante"), QStringLiteral("00:00"));
    QCOMPARE(valor("Tiempo empleado"), QStringLiteral("01:00,00"));
    QCOMPARE(valor("Pulsaciones brutas"), QStringLiteral("4"));
    // the model's first word is "El": one wrong word
    QCOMPARE(valor("Errores"), QStringLiteral("1"));
    QCOMPARE(valor("Netas por minuto"), QStringLiteral("0,00"));
    QVERIFY(w->ui->LEstado->text().startsWith(QStringLiteral("Se acabó el tiempo.")));

    const auto tune = sonido::sonidoDeAlarma(2);
    QVERIFY(tune);
    QStringList notas;
    for (const sonido::Nota &n : sonido::notas(*tune))
        notas << (n.frecuencia == sonido::kSilencio ? QStringLiteral("rest %1").arg(n.duracion)
                                                    : QStringLiteral("%1/%2").arg(n.frecuencia).arg(n.duracion));
    QTRY_COMPARE(tonos.registro.count(QStringLiteral("[")), 1);
    QCOMPARE(tonos.notas(), notas.join(QStringLiteral(", ")));
    // later ticks neither end it again nor play again
    w->TimerExamenTimer();
    QTest::qWait(20);
    QCOMPARE(tonos.registro.count(QStringLiteral("[")), 1);
}

// "Terminar" before any key: a result of nothing, which does not pass and is not kept.
void TstExamen::terminadoSinTeclas()
{
    QSignalSpy terminado(w.get(), &TFormExamen::examenTerminado);
    QTest::mouseClick(w->ui->BTerminar, Qt::LeftButton);
    QCOMPARE(valor("Pulsaciones brutas"), QStringLiteral("0"));
    QCOMPARE(valor("Errores"), QStringLiteral("0"));
    QCOMPARE(valor("Pulsaciones netas"), QStringLiteral("0"));
    QCOMPARE(valor("Tiempo empleado"), QStringLiteral("00:00,00"));
    QCOMPARE(valor("Netas por minuto"), QStringLiteral("0,00"));
    QCOMPARE(valor("Porcentaje de errores"), QStringLiteral("0,00"));
    QCOMPARE(valor("Resultado"), QStringLiteral("NO APTO"));
    QCOMPARE(terminado.size(), 0);
    QVERIFY(!w->ui->BTerminar->isEnabled());
    QVERIFY(w->ui->BNuevo->isEnabled());
}

// "Nuevo examen" starts over with the same model and settings, and counts from nothing.
void TstExamen::nuevoExamen()
{
    w->ui->SPenalizacion->setValue(7);
    const QString modelo = w->ui->RModelo->toPlainText();
    caja()->setFocus();
    haz(caja(), {Golpe::Letras, "El Ayuntamiento"});
    *reloj += 5'000;
    QTest::mouseClick(w->ui->BTerminar, Qt::LeftButton);
    QCOMPARE(valor("Errores"), QStringLiteral("0"));

    QTest::keyClick(w->ui->RCorregido, Qt::Key_N, Qt::AltModifier);
    QTRY_COMPARE(w->examen().estado(), practica::EstadoExamen::Preparando);
    QCOMPARE(QApplication::focusWidget(), caja());
    QVERIFY(caja()->isVisible() && !caja()->isReadOnly());
    QVERIFY(!w->ui->RCorregido->isVisible());
    QCOMPARE(caja()->toPlainText(), QString());
    QCOMPARE(w->ui->RModelo->toPlainText(), modelo);
    QVERIFY(!w->ui->RModelo->isReadOnly());
    QCOMPARE(w->ui->SPenalizacion->value(), 7);
    QVERIFY(w->ui->SPenalizacion->isEnabled());
    QCOMPARE(valor("Pulsaciones brutas"), QStringLiteral("0"));
    QCOMPARE(valor("Tiempo restante"), QStringLiteral("10:00"));
    QCOMPARE(valor("Errores"), QStringLiteral("—"));
    QCOMPARE(valor("Resultado"), QStringLiteral("—"));

    // a Backspace on the empty box starts nothing; the first letter does
    haz(caja(), {Golpe::Retroceso, ""});
    QCOMPARE(w->examen().estado(), practica::EstadoExamen::Preparando);
    haz(caja(), {Golpe::Mayuscula, "E"});
    QCOMPARE(valor("Pulsaciones brutas"), QStringLiteral("2"));
    QCOMPARE(w->examen().estado(), practica::EstadoExamen::EnCurso);
    *reloj += 30'000;
    QTest::mouseClick(w->ui->BTerminar, Qt::LeftButton);
    QCOMPARE(valor("Tiempo empleado"), QStringLiteral("00:30,00"));
    // "E" for "El", at the penalty set before the first exam
    QCOMPARE(valor("Penalización"), QStringLiteral("7"));
}

// What reaches the exam box other than by typing is refused without a word: the
// clipboard by keys and by the menu, and a drop. The model box takes a paste.
void TstExamen::noAdmitePegarNiSoltar()
{
    QApplication::clipboard()->setText(QStringLiteral("texto pegado"));
    caja()->setFocus();
    haz(caja(), {Golpe::Letras, "ab"});
    tecla(caja(), Qt::Key_V, QStringLiteral("\x16"), Qt::ControlModifier);
    tecla(caja(), Qt::Key_Insert, QString(), Qt::ShiftModifier);
    QCOMPARE(caja()->toPlainText(), QStringLiteral("ab"));

    const std::unique_ptr<QMenu> menu(caja()->createStandardContextMenu());
    const QAction *pegar = menu->findChild<QAction *>(QStringLiteral("edit-paste"));
    QVERIFY(pegar);
    QVERIFY(!pegar->isEnabled());

    auto *datos = new QMimeData;
    datos->setText(QStringLiteral("soltado"));
    const QPoint punto = caja()->viewport()->rect().center();
    QDragEnterEvent entra(punto, Qt::CopyAction, datos, Qt::LeftButton, {});
    QApplication::sendEvent(caja()->viewport(), &entra);
    QVERIFY(!entra.isAccepted());
    QDropEvent suelta(punto, Qt::CopyAction, datos, Qt::LeftButton, {});
    QApplication::sendEvent(caja()->viewport(), &suelta);
    QCOMPARE(caja()->toPlainText(), QStringLiteral("ab"));
    delete datos;
    QCOMPARE(avisos, QStringList());

    // the box goes on taking what is typed
    haz(caja(), {Golpe::Letras, "c"});
    QCOMPARE(caja()->toPlainText(), QStringLiteral("abc"));
}

void TstExamen::abrirTexto_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("texto");   // the model then; empty: refused
    QTest::addColumn<QString>("aviso");   // a piece of the message
    const QString texto = QStringLiteral("Él pidió 30 € a la cigüeña.\nAdiós.");
    QTest::newRow("UTF-8") << texto.toUtf8() << texto << QString();
    QByteArray cp1252 = texto.toLatin1();
    cp1252[cp1252.indexOf('?')] = char(0x80);   // € has no Latin-1 code: 0x80 in Windows-1252
    QTest::newRow("Windows-1252") << cp1252 << texto << QString();
    QTest::newRow("CR LF") << QByteArray("Uno dos.\r\nTres.") << QStringLiteral("Uno dos.\nTres.") << QString();
    QTest::newRow("binario") << QByteArray("PK\x03\x04\x00\x00\x14\x00", 8) << QString()
                             << QStringLiteral("no es un texto");
    QTest::newRow("mayor de 1 MB") << QByteArray(practica::kMaximoArchivoModelo + 1, 'a') << QString()
                                   << QStringLiteral("1 MB");
}

// "Abrir texto…" with a real file: a text by its content becomes the model under the file's
// name; anything else is refused with a message, and nothing changes.
void TstExamen::abrirTexto()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, texto);
    QFETCH(QString, aviso);
    QTemporaryDir dir;
    archivoElegido = dir.filePath(QStringLiteral("mi texto.txt"));
    QFile f(archivoElegido);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
    f.close();
    const QString antes = w->ui->RModelo->toPlainText();
    const QString titulo = w->tituloModelo();

    w->ui->BAbrir->setFocus();
    QTest::keyClick(w->ui->BAbrir, Qt::Key_Return);
    if (texto.isEmpty()) {
        QCOMPARE(avisos.size(), 1);
        QVERIFY2(avisos.first().contains(QStringLiteral("«mi texto.txt»")) && avisos.first().contains(aviso),
                 qPrintable(avisos.first()));
        QCOMPARE(w->ui->RModelo->toPlainText(), antes);
        QCOMPARE(w->tituloModelo(), titulo);
        QCOMPARE(w->ui->CTextos->count(), int(practica::textosModelo().size()) + 1);
        return;
    }
    QCOMPARE(avisos, QStringList());
    QCOMPARE(w->ui->RModelo->toPlainText(), texto);
    QCOMPARE(w->ui->CTextos->currentText(), QStringLiteral("mi texto.txt"));
    QCOMPARE(w->tituloModelo(), QStringLiteral("mi texto.txt"));
    // the file's text is not the user's own: choosing another and back brings it again
    QComboBox *lista = w->ui->CTextos;
    lista->setFocus();
    QTest::keyClick(lista, Qt::Key_Home);
    QCOMPARE(w->ui->RModelo->toPlainText(), practica::textosModelo().first().texto);
    QTest::keyClick(lista, Qt::Key_End);
    QCOMPARE(lista->currentText(), QStringLiteral("Texto propio"));
    QTest::keyClick(lista, Qt::Key_Up);
    QCOMPARE(w->ui->RModelo->toPlainText(), texto);
    // a cancelled dialog changes nothing
    archivoElegido.clear();
    QTest::mouseClick(w->ui->BAbrir, Qt::LeftButton);
    QCOMPARE(w->ui->RModelo->toPlainText(), texto);
}

// The list offers every built-in text under its title, the first one chosen; an edit of the
// model makes it the user's own, which the list keeps while others are chosen.
void TstExamen::textosIncorporados()
{
    const QList<practica::TextoModelo> textos = practica::textosModelo();
    QComboBox *lista = w->ui->CTextos;
    QCOMPARE(lista->count(), int(textos.size()) + 1);
    QCOMPARE(QApplication::focusWidget(), lista);
    for (int i = 0; i < textos.size(); ++i) {
        QCOMPARE(lista->itemText(i), textos.at(i).titulo);
        QCOMPARE(w->ui->RModelo->toPlainText(), textos.at(i).texto);
        QCOMPARE(w->tituloModelo(), textos.at(i).titulo);
        QTest::keyClick(lista, Qt::Key_Down);
    }
    QCOMPARE(w->tituloModelo(), QStringLiteral("Texto propio"));
    QCOMPARE(w->ui->RModelo->toPlainText(), QString());

    QPlainTextEdit *modelo = w->ui->RModelo;
    modelo->setFocus();
    QTest::keyClicks(modelo, "Mi texto");
    QTest::keyClick(lista, Qt::Key_Home);
    QCOMPARE(modelo->toPlainText(), textos.first().texto);
    modelo->setFocus();
    QTest::keyClick(modelo, Qt::Key_End, Qt::ControlModifier);
    QTest::keyClicks(modelo, " y algo");
    QCOMPARE(w->tituloModelo(), QStringLiteral("Texto propio"));
    QCOMPARE(modelo->toPlainText(), textos.first().texto + QStringLiteral(" y algo"));
}

// The settings as set the last time, in the next window and the next run; out of range
// values in the file read as their bounds.
void TstExamen::ajustesGuardados()
{
    QCOMPARE(w->ui->SMinutos->text(), QStringLiteral("10"));
    QCOMPARE(w->ui->SPenalizacion->text(), QStringLiteral("5"));
    QCOMPARE(w->ui->SMinimo->text(), QStringLiteral("250"));
    QCOMPARE(w->ui->SMaximo->text(), QStringLiteral("3,00"));
    QCOMPARE(w->ui->CSonidos->currentText(), QStringLiteral("Sin Alarma"));
    QCOMPARE(w->ui->CSonidos->count(), 14);

    w->ui->SMinutos->setFocus();
    QTest::keyClick(w->ui->SMinutos, Qt::Key_Up);
    QTest::keyClick(w->ui->SMinutos, Qt::Key_Up);
    w->ui->SPenalizacion->setFocus();
    QTest::keyClick(w->ui->SPenalizacion, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(w->ui->SPenalizacion, "10");
    w->ui->SMinimo->setFocus();
    QTest::keyClick(w->ui->SMinimo, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(w->ui->SMinimo, "280");
    w->ui->SMaximo->setFocus();
    QTest::keyClick(w->ui->SMaximo, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(w->ui->SMaximo, "2,5");
    w->ui->CSonidos->setFocus();
    QTest::keyClick(w->ui->CSonidos, Qt::Key_End);
    QCOMPARE(valor("Tiempo restante"), QStringLiteral("12:00"));
    QTest::keyClick(w->ui->CSonidos, Qt::Key_Escape);
    QVERIFY(!w->isVisible());

    abre();
    QCOMPARE(w->ui->SMinutos->text(), QStringLiteral("12"));
    QCOMPARE(w->ui->SPenalizacion->text(), QStringLiteral("10"));
    QCOMPARE(w->ui->SMinimo->text(), QStringLiteral("280"));
    QCOMPARE(w->ui->SMaximo->text(), QStringLiteral("2,50"));
    QCOMPARE(w->ui->CSonidos->currentIndex(), 13);
    QCOMPARE(valor("Tiempo restante"), QStringLiteral("12:00"));

    {
        const auto s = plataforma::configuracion();
        s->setValue(QStringLiteral("examen/minutos"), 500);
        s->setValue(QStringLiteral("examen/maximoErrores"), QStringLiteral("nada"));
    }
    abre();
    QCOMPARE(w->ui->SMinutos->text(), QStringLiteral("59"));
    QCOMPARE(w->ui->SMaximo->text(), QStringLiteral("3,00"));
}

// Tab goes round every control and button, with the typing box typing its tabs and left
// with Ctrl+Tab; Enter presses the focused button and nothing else; Escape leaves, except
// from the box an exam is being typed in, where it is a key press like any other.
void TstExamen::teclado()
{
    const Ui::TFormExamen *u = w->ui;
    const QList<QWidget *> vuelta = {u->CTextos, u->BAbrir, u->RModelo, u->SMinutos, u->SPenalizacion,
                                     u->SMinimo, u->SMaximo, u->CSonidos, u->REscrito};
    QCOMPARE(QApplication::focusWidget(), vuelta.first());
    for (qsizetype i = 1; i < vuelta.size(); ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), vuelta.at(i));
    }
    QTest::keyClick(caja(), Qt::Key_Tab, Qt::ControlModifier);
    QCOMPARE(QApplication::focusWidget(), u->BTerminar);
    QTest::keyClick(u->BTerminar, Qt::Key_Tab);   // "Nuevo examen" is off before the end
    QCOMPARE(QApplication::focusWidget(), u->BCerrar);
    QTest::keyClick(u->BCerrar, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), u->CTextos);

    // an exam under way: Escape in its box counts and stays
    caja()->setFocus();
    haz(caja(), {Golpe::Mayuscula, "E"});
    haz(caja(), {Golpe::Letras, "l"});
    tecla(caja(), Qt::Key_Escape, QStringLiteral("\x1b"));
    QVERIFY(w->isVisible());
    QCOMPARE(valor("Pulsaciones brutas"), QStringLiteral("4"));
    // Enter in the box is a new line, never a button
    haz(caja(), {Golpe::Intro, ""});
    QCOMPARE(w->examen().estado(), practica::EstadoExamen::EnCurso);
    QCOMPARE(valor("Pulsaciones brutas"), QStringLiteral("5"));
    // Enter presses the focused button
    QTest::keyClick(caja(), Qt::Key_Tab, Qt::ControlModifier);
    QCOMPARE(QApplication::focusWidget(), u->BTerminar);
    QTest::keyClick(u->BTerminar, Qt::Key_Return);
    QCOMPARE(w->examen().estado(), practica::EstadoExamen::Terminado);
    // after the end, a typist's Enter lands in the marked copy and starts nothing
    QCOMPARE(QApplication::focusWidget(), u->RCorregido);
    QTest::keyClick(u->RCorregido, Qt::Key_Return);
    QCOMPARE(w->examen().estado(), practica::EstadoExamen::Terminado);
    QTest::keyClick(u->RCorregido, Qt::Key_Escape);
    QVERIFY(!w->isVisible());
    QCOMPARE(w->result(), int(QDialog::Rejected));
}

// Every control a screen reader stops at has a name, the window is a dialog named by its
// caption, and the boxes and buttons are named by their words.
void TstExamen::lectorDePantalla()
{
    QAccessibleInterface *raiz = QAccessible::queryAccessibleInterface(w.get());
    QCOMPARE(raiz->role(), QAccessible::Dialog);
    QCOMPARE(raiz->text(QAccessible::Name), QStringLiteral(" Zentipo."));
    QStringList nombres, sinNombre;
    for (QAccessibleInterface *i : arbol(raiz)) {
        const QString nombre = i->text(QAccessible::Name);
        const bool importa = i->state().focusable || i->valueInterface() || i->role() == QAccessible::EditableText
                             || !i->text(QAccessible::Description).isEmpty();
        if (importa && nombre.trimmed().isEmpty())
            sinNombre << QStringLiteral("%1 (%2, %3)")
                             .arg(i->object()->objectName(), QString::fromLatin1(i->object()->metaObject()->className()))
                             .arg(int(i->role()));
        if (i->state().focusable)
            nombres << nombre;
    }
    QCOMPARE(sinNombre.join(u' '), QString());
    for (const char *n : {"Lista de textos modelo", "Abrir texto…", "Texto modelo", "Duración (minutos)",
                          "Penalización por error", "Mínimo de netas por minuto", "Máximo de errores (%)",
                          "Alarma al terminar", "Texto del examen", "Texto corregido", "Terminar", "Nuevo examen",
                          "Cerrar"})
        QVERIFY2(nombres.contains(QString::fromUtf8(n)), n);
    // each value display is found by its caption
    for (const char *d : {"Tiempo restante", "Pulsaciones brutas", "Errores", "Penalización", "Pulsaciones netas",
                          "Tiempo empleado", "Netas por minuto", "Porcentaje de errores", "Resultado"})
        QCOMPARE(valor(QString::fromUtf8(d)), QString::fromUtf8(std::strcmp(d, "Tiempo restante") == 0 ? "10:00"
                                                                 : std::strcmp(d, "Pulsaciones brutas") == 0 ? "0"
                                                                                                             : "—"));
}

void TstExamen::modelosExtremos_data()
{
    QTest::addColumn<QString>("modelo");
    QTest::addColumn<QString>("escrito");
    QTest::newRow("vacío") << QString() << QStringLiteral("hola mundo");
    QTest::newRow("emoji, derecha a izquierda y controles")
        << QStringLiteral("😀 hola \u05E9\u05DC\u05D5\u05DD \u0007x\u200Fy fin") << QStringLiteral("hola fin");
    QTest::newRow("1 MB sin un blanco") << QString(1024 * 1024, u'a') << QStringLiteral("aaa aaa");
    QString linea;
    while (linea.size() < 1024 * 1024)
        linea += QStringLiteral("palabra ");
    QTest::newRow("1 MB en una línea") << linea << QStringLiteral("palabra palabras palabra");
}

// Models no exam uses are taken and give a result, in a moment: a pasted megabyte with no
// blank in it once took the model box minutes to lay out.
void TstExamen::modelosExtremos()
{
    QFETCH(QString, modelo);
    QFETCH(QString, escrito);
    pegaModelo(modelo);
    QCOMPARE(w->ui->RModelo->toPlainText().size(), modelo.size());
    caja()->setFocus();
    haz(caja(), {Golpe::Letras, escrito});
    *reloj += 6'000;
    QTest::mouseClick(w->ui->BTerminar, Qt::LeftButton);
    QCOMPARE(valor("Errores"), QString::number(erroresDe(modelo, escrito)));
    QCOMPARE(valor("Pulsaciones brutas"), QString::number(escrito.size()));
}

// "Examen" > "Nuevo examen…" (F4) pauses the practice, opens the exam window over the main
// window, and gives the typing box the keyboard back; the key itself types nothing.
void TstExamen::desdeLaVentanaPrincipal()
{
    w.reset();
    QTemporaryDir casa;
    QVERIFY(casa.isValid());
    TFormContaPul::Entorno e = entornoPrincipal(casa);
    QStringList avisosDiario;
    e.avisa = [&avisosDiario](const QString &texto, QWidget *) { avisosDiario << texto; };
    QStringList abiertas;
    e.muestraExamen = [&abiertas](TFormExamen &examen) {
        abiertas << examen.objectName() + u'|' + examen.windowTitle() + u'|' + FormContaPul->practica.EnMarcha
                        + u'|' + QString::number(examen.isModal());
        QCOMPARE(examen.parentWidget(), FormContaPul);
    };
    TFormContaPul principal(e);
    QVERIFY(principal.FormCreate());
    principal.Timer02->stop();
    principal.show();
    QVERIFY(QTest::qWaitForWindowActive(&principal));

    QTextEdit *texto = principal.ui->REntrada_Texto;
    QTest::keyClicks(texto, "ab");
    QTest::keyClick(texto, Qt::Key_F4);
    QCOMPARE(abiertas, QStringList{QStringLiteral("FormExamen| Zentipo.|N|1")});
    QCOMPARE(texto->toPlainText(), QStringLiteral("ab"));
    QCOMPARE(principal.ui->PPulsaciones->text(), QStringLiteral("2"));
    QCOMPARE(QApplication::focusWidget(), texto);

    // the menu item, with its key beside it
    QMenu *menu = principal.menuBar()->findChild<QMenu *>(QStringLiteral("MenuExamen"));
    QVERIFY(menu);
    QCOMPARE(menu->title(), QStringLiteral("&Examen"));
    const QAction *item = menu->actions().value(0);
    QCOMPARE(item->text(), QStringLiteral("&Nuevo examen…"));
    QCOMPARE(item->shortcut(), QKeySequence(Qt::Key_F4));
    QCOMPARE(avisosDiario, QStringList());
}

// "Repasar palabras falladas" on a finished exam: the exam window closes, and the course
// opens on the words it marked wrong or missing, in the model's spelling, each three times,
// with the keyboard lighting the first key.
void TstExamen::repasarPalabrasFalladas()
{
    // before the exam's end, and on an exam without a word missed, there is no such button
    QVERIFY(!w->ui->BRepasar->isVisible());
    pegaModelo(QStringLiteral("La casa es grande y bonita."));
    QTest::keyClicks(caja(), QStringLiteral("La casa es grande y bonita."));
    QTest::keyClick(caja(), Qt::Key_T, Qt::AltModifier);
    QTRY_COMPARE(w->examen().estado(), practica::EstadoExamen::Terminado);
    QVERIFY(!w->ui->BRepasar->isVisible());

    w.reset();
    QTemporaryDir casa;
    QVERIFY(casa.isValid());
    TFormContaPul::Entorno e = entornoPrincipal(casa);
    e.avisa = [](const QString &, QWidget *) {};
    bool visible = false;
    e.muestraExamen = [&](TFormExamen &examen) {
        examen.show();
        QVERIFY(QTest::qWaitForWindowActive(&examen));
        QApplication::clipboard()->setText(QStringLiteral("La casa es grande y bonita."));
        examen.ui->RModelo->setFocus();
        QTest::keyClick(examen.ui->RModelo, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(examen.ui->RModelo, Qt::Key_V, Qt::ControlModifier);
        // "La" typed small, "grande" left out, the full stop left off "bonita."
        QTest::keyClicks(examen.ui->REscrito, QStringLiteral("la casa es y bonita"));
        examen.ui->BTerminar->click();
        QCOMPARE(examen.examen().estado(), practica::EstadoExamen::Terminado);
        visible = examen.ui->BRepasar->isVisible();
        examen.ui->BRepasar->setFocus();
        QTest::keyClick(examen.ui->BRepasar, Qt::Key_Space);
        QVERIFY(!examen.isVisible());
    };
    QString titulo, texto, dedo;
    bool teclado = false;
    alAbrirse<TFormCurso>([&](TFormCurso *curso) {
        titulo = curso->ui->PTitulo->text();
        texto = curso->ejercicio() ? curso->ejercicio()->texto() : QString();
        teclado = curso->ui->VTeclado->isVisible();
        dedo = curso->ui->LDedo->text();
    });
    TFormContaPul principal(e);
    QVERIFY(principal.FormCreate());
    principal.Timer02->stop();
    principal.show();
    QVERIFY(QTest::qWaitForWindowActive(&principal));
    QTest::keyClick(principal.ui->REntrada_Texto, Qt::Key_F4);

    QVERIFY(visible);
    QCOMPARE(titulo, QStringLiteral("Repasar palabras falladas del examen"));
    QStringList palabras = texto.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
    palabras.sort();
    QCOMPARE(palabras, (QStringList{QStringLiteral("La"), QStringLiteral("La"), QStringLiteral("La"),
                                    QStringLiteral("bonita."), QStringLiteral("bonita."), QStringLiteral("bonita."),
                                    QStringLiteral("grande"), QStringLiteral("grande"), QStringLiteral("grande")}));
    QVERIFY(texto.startsWith(QStringLiteral("La La La grande")));
    QVERIFY(teclado);
    QCOMPARE(dedo, QStringLiteral("Anular derecho: L, y Mayúsculas izquierda con el meñique izquierdo"));
    // the course closed, the practice has the keyboard back
    QTRY_COMPARE(QApplication::focusWidget(), principal.ui->REntrada_Texto);
}

QTEST_MAIN(TstExamen)
#include "tst_examen.moc"
