// The course window driven as a learner drives it: real key and input-method events into
// its box (dead keys as the key press with no text, then the composed letter), its clock
// moved by the test, files chosen through a stand-in for the file dialog, the journal a
// real SQLite file in a folder of the test's own.
#include "forms/Curso.h"

#include "bloqueos_prueba.h"
#include "diario_crudo.h"

#include "ui_Curso.h"

#include "diario/Diario.h"
#include "platform/Configuracion.h"
#include "practica/Curso.h"
#include "practica/EstadisticasTeclas.h"
#include "practica/TextosModelo.h"
#include "teclado/TecladoEnPantalla.h"

#include <QInputMethodEvent>
#include <QListWidget>
#include <QMenu>
#include <QTemporaryDir>
#include <QtTest>

using practica::CifrasTecla;
using practica::teclado::Golpe;
using practica::teclado::Tecla;

namespace {

const QLocale kEspanol(QLocale::Spanish, QLocale::Spain);
const QDateTime kComienzo(QDate(2024, 3, 5), QTime(10, 15, 30));

void tecla(QWidget *caja, int k, const QString &texto, Qt::KeyboardModifiers m = {})
{
    QTest::sendKeyEvent(QTest::Click, caja, Qt::Key(k), texto, m);
}

// A dead key as a widget meets it where one reaches it, then the letter it makes,
// committed by the input method.
void conMuerta(QWidget *caja, int muerta, const QString &letra)
{
    tecla(caja, muerta, QString(), muerta == Qt::Key_Dead_Diaeresis ? Qt::ShiftModifier : Qt::NoModifier);
    if (letra.isEmpty())
        return;
    QInputMethodEvent e;
    e.setCommitString(letra);
    QApplication::sendEvent(caja, &e);
}

// Types `texto` with the keys a Spanish keyboard takes for it: \b is Backspace, \n Enter.
void escribe(QWidget *caja, const QString &texto)
{
    for (QChar c : texto) {
        if (QStringLiteral("áéíóúÁÉÍÓÚ").contains(c))
            conMuerta(caja, Qt::Key_Dead_Acute, QString(c));
        else if (c == u'ü' || c == u'Ü')
            conMuerta(caja, Qt::Key_Dead_Diaeresis, QString(c));
        else if (c == u'\n')
            tecla(caja, Qt::Key_Return, QStringLiteral("\r"));
        else if (c == u'\b')
            tecla(caja, Qt::Key_Backspace, QStringLiteral("\b"));
        else if (c == u'@')
            tecla(caja, Qt::Key_2, QStringLiteral("@"), Qt::ControlModifier | Qt::AltModifier);
        else if (c.isUpper())
            tecla(caja, c.unicode(), QString(c), Qt::ShiftModifier);
        else
            tecla(caja, c.toUpper().unicode(), QString(c));
    }
}

// A Shift going down as X11 tells it: its key symbol says which one; 0, a made-up event
// that does not.
void mayusculas(QWidget *caja, quint32 simbolo)
{
    QKeyEvent e(QEvent::KeyPress, Qt::Key_Shift, Qt::ShiftModifier, simbolo == 0xffe2 ? 62 : 50, simbolo, 0);
    QApplication::sendEvent(caja, &e);
}

// The statistics per key of the journal's last row; none when it has none.
std::optional<practica::EstadisticasTeclas> ultimasTeclas(const QString &ruta)
{
    Crudo c(ruta);
    const QVariant v = c.valor(QStringLiteral("SELECT teclas FROM registro ORDER BY id DESC LIMIT 1"));
    return v.isNull() ? std::nullopt : practica::EstadisticasTeclas::desempaqueta(v.toByteArray());
}

// A control pressed from the keyboard: focused, then Space.
void pulsa(QWidget *control)
{
    control->setFocus(Qt::TabFocusReason);
    QTest::keyClick(control, Qt::Key_Space);
}

// Once a menu pops up: `tecla` (Up picks its last item, Down its first), then Enter.
void enMenu(Qt::Key tecla)
{
    auto *espera = new QTimer;
    espera->setInterval(5);
    QObject::connect(espera, &QTimer::timeout, [espera, tecla] {
        auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        if (!menu || !menu->isVisible())
            return;
        espera->stop();
        espera->deleteLater();
        QTest::keyClick(menu, tecla);
        QTest::keyClick(menu, Qt::Key_Return);
    });
    espera->start();
}

} // namespace

class TstCurso : public QObject {
    Q_OBJECT

    std::shared_ptr<qint64> reloj = std::make_shared<qint64>(0);
    std::unique_ptr<QTemporaryDir> casa;
    std::unique_ptr<diario::Diario> diario;
    QStringList avisos;
    QString archivoElegido;
    std::unique_ptr<TFormCurso> w;

    TFormCurso::Entorno entorno()
    {
        TFormCurso::Entorno e;
        e.reloj = [r = reloj] { return *r; };
        e.ahora = [] { return kComienzo; };
        auto b = std::make_shared<BloqueosDePrueba>();
        b->mayus = b->delEvento = b->num = b->numDelEvento = plataforma::Bloqueo::Apagado;
        e.bloqueos = b;
        e.eligeArchivo = [this](QWidget *) { return archivoElegido; };
        e.avisa = [this](QWidget *, const QString &texto) { avisos << texto; };
        return e;
    }

    void abre()
    {
        w.reset();
        w = std::make_unique<TFormCurso>(*diario, entorno(), kEspanol);
        w->show();
        QVERIFY(QTest::qWaitForWindowActive(w.get()));
    }

    QWidget *caja() const { return w->ui->RTexto; }

    QList<diario::Fila> filas() const
    {
        diario::Diario otro(diario->ruta());
        return otro.filas(diario::Diario::Orden::MasAntiguas).value_or(QList<diario::Fila>());
    }

private slots:
    void init();
    void cleanup();
    void ventanaYLista();
    void tecleoEnLosDosModos_data();
    void tecleoEnLosDosModos();
    void guiaTeclaATecla();
    void veredictoEnLosBordes_data();
    void veredictoEnLosBordes();
    void superarAbreLaSiguiente();
    void cerrarAMitadNoEscribeNada();
    void textoPropio_data();
    void textoPropio();
    void textoPropioDesdeElMenu();
    void estadisticasDeLaLeccion();
    void ladoDeLaMayuscula_data();
    void ladoDeLaMayuscula();
    void practicaDirigida();
};

void TstCurso::init()
{
    casa = std::make_unique<QTemporaryDir>();
    QVERIFY(casa->isValid());
    // no lesson passed, the default goals: the settings of this test's own folder emptied
    plataforma::configuracion()->clear();
    diario = std::make_unique<diario::Diario>(casa->filePath(QStringLiteral("datos/zentipo.sqlite")));
    *reloj = 0;
    avisos.clear();
    abre();
}

void TstCurso::cleanup()
{
    w.reset();
    diario.reset();
}

void TstCurso::ventanaYLista()
{
    QCOMPARE(w->objectName(), QStringLiteral("FormCurso"));
    QCOMPARE(w->windowTitle(), QStringLiteral(" Zentipo."));
    QVERIFY(w->width() <= 1024 && w->height() <= 700);
    const QList<practica::Leccion> &lecciones = practica::cursoIncluido().lecciones;
    QListWidget *lista = w->ui->LLecciones;
    QCOMPARE(lista->count(), lecciones.size());
    QVERIFY(lista->item(0)->text().startsWith(QStringLiteral("1. Fila central: a s d f j k l ñ\n")));
    QVERIFY(lista->item(0)->text().endsWith(QStringLiteral("Abierta")));
    QVERIFY(lista->item(1)->text().endsWith(QStringLiteral("Cerrada")));
    QVERIFY(!(lista->item(1)->flags() & Qt::ItemIsEnabled));
    QCOMPARE(w->focusWidget(), lista);
    // a closed lesson does not start; "Todas las lecciones abiertas" opens it, and is kept
    QVERIFY(!w->empiezaLeccion(1));
    pulsa(w->ui->CTodas);
    QVERIFY(w->ui->CTodas->isChecked());
    QVERIFY(lista->item(25)->flags() & Qt::ItemIsEnabled);
    abre();
    QVERIFY(w->ui->CTodas->isChecked());
    lista = w->ui->LLecciones;
    // Enter on a lesson starts it, and the keyboard goes to the text
    lista->setFocus();
    lista->setCurrentRow(3);
    QTest::keyClick(lista, Qt::Key_Return);
    QCOMPARE(w->leccionActual(), 3);
    QCOMPARE(w->focusWidget(), caja());
    QVERIFY(w->ui->PTitulo->text().startsWith(QStringLiteral("Lección 4. Fila superior, corazones: e i")));
}

void TstCurso::tecleoEnLosDosModos_data()
{
    QTest::addColumn<bool>("sigue");
    QTest::addColumn<QString>("teclas");
    QTest::addColumn<QString>("errores");
    QTest::addColumn<QString>("precision");
    QTest::addColumn<QString>("progreso");
    QTest::addColumn<bool>("terminado");

    // the text: "as df"
    QTest::newRow("bien") << false << "as df" << "0" << "100,0 %" << "100 %" << true;
    QTest::newRow("un fallo no avanza") << false << "ax" << "1" << "50,0 %" << "20 %" << false;
    QTest::newRow("el fallo se repite, un error") << false << "axxs" << "1" << "50,0 %" << "40 %" << false;
    QTest::newRow("retroceso no cuenta ni borra") << false << "as\b df" << "0" << "100,0 %" << "100 %" << true;
    QTest::newRow("sigue: el fallo avanza") << true << "ax" << "1" << "50,0 %" << "40 %" << false;
    QTest::newRow("sigue: corregido") << true << "ax\bs df" << "1" << "80,0 %" << "100 %" << true;
    QTest::newRow("sigue: un fallo queda") << true << "ax df" << "1" << "80,0 %" << "100 %" << false;
}

void TstCurso::tecleoEnLosDosModos()
{
    QFETCH(bool, sigue);
    QFETCH(QString, teclas);
    QFETCH(QString, errores);
    QFETCH(QString, precision);
    QFETCH(QString, progreso);
    QFETCH(bool, terminado);

    if (sigue)
        pulsa(w->ui->CSigue);
    QCOMPARE(w->ui->CSigue->isChecked(), sigue);
    QVERIFY(w->cargaTextoPropio(QStringLiteral("Prueba"), QStringLiteral("as df")));
    QCOMPARE(w->focusWidget(), caja());
    escribe(caja(), teclas);
    QCOMPARE(w->ui->PErrores->text(), errores);
    QCOMPARE(w->ui->PPrecision->text(), precision);
    QCOMPARE(w->ui->PProgreso->text(), progreso);
    QCOMPARE(w->ejercicio()->terminado(), terminado);
    QCOMPARE(w->ui->PFin->isVisible(), terminado);
    // the box itself never holds what was typed
    QCOMPARE(w->ui->RTexto->toPlainText(), QString());
}

void TstCurso::guiaTeclaATecla()
{
    QVERIFY(w->cargaTextoPropio(QStringLiteral("Guía"), QStringLiteral("aÁü@P\nb")));
    TecladoEnPantalla *teclado = w->ui->VTeclado;
    const auto paso = [&](Golpe g, const QString &dedo) {
        QCOMPARE(int(teclado->resaltado().tecla), int(g.tecla));
        QCOMPARE(int(teclado->resaltado().con), int(g.con));
        QCOMPARE(w->ui->LDedo->text(), dedo);
    };
    paso({Tecla::A, Tecla::Ninguna}, QStringLiteral("Meñique izquierdo: a"));
    escribe(caja(), QStringLiteral("a"));
    paso({Tecla::Agudo, Tecla::Ninguna}, QStringLiteral("Meñique derecho: ´"));
    // only the keys whose light changed are repainted
    QCOMPARE(teclado->repintadas(), (QList<Tecla>{Tecla::A, Tecla::Agudo}));
    conMuerta(caja(), Qt::Key_Dead_Acute, QString());
    paso({Tecla::A, Tecla::MayusDerecha},
         QStringLiteral("Meñique izquierdo: A, y Mayúsculas derecha con el meñique derecho"));
    QCOMPARE(teclado->repintadas(), (QList<Tecla>{Tecla::Agudo, Tecla::A, Tecla::MayusDerecha}));
    QInputMethodEvent acento;
    acento.setCommitString(QStringLiteral("Á"));
    QApplication::sendEvent(caja(), &acento);
    paso({Tecla::Agudo, Tecla::MayusIzquierda},
         QStringLiteral("Meñique derecho: ¨, y Mayúsculas izquierda con el meñique izquierdo"));
    conMuerta(caja(), Qt::Key_Dead_Diaeresis, QString());
    paso({Tecla::U, Tecla::Ninguna}, QStringLiteral("Índice derecho: u"));
    QInputMethodEvent dieresis;
    dieresis.setCommitString(QStringLiteral("ü"));
    QApplication::sendEvent(caja(), &dieresis);
    paso({Tecla::N2, Tecla::AltGr}, QStringLiteral("Anular izquierdo: @, y Alt Gr con el pulgar"));
    escribe(caja(), QStringLiteral("@"));
    paso({Tecla::P, Tecla::MayusIzquierda},
         QStringLiteral("Meñique derecho: P, y Mayúsculas izquierda con el meñique izquierdo"));
    // a wrong key leaves the guide where it was
    escribe(caja(), QStringLiteral("p"));
    paso({Tecla::P, Tecla::MayusIzquierda},
         QStringLiteral("Meñique derecho: P, y Mayúsculas izquierda con el meñique izquierdo"));
    escribe(caja(), QStringLiteral("P"));
    paso({Tecla::Intro, Tecla::Ninguna}, QStringLiteral("Meñique derecho: Intro"));
    escribe(caja(), QStringLiteral("\nb"));
    paso({}, QStringLiteral("—"));
    // a 1, Á 3, ü 2, @ 2, p 1, P 2, Enter 1, b 1
    QCOMPARE(w->ejercicio()->resultado({}).pulsaciones, 13);
    QCOMPARE(w->ui->PErrores->text(), QStringLiteral("1"));
}

void TstCurso::veredictoEnLosBordes_data()
{
    QTest::addColumn<int>("errores");
    QTest::addColumn<qint64>("ms");
    QTest::addColumn<QString>("veredicto");

    // 20 plain letters, each error one press more: 21 presses in 12.6 s are 100 a minute,
    // and 19 of 20 right is 95 %
    QTest::newRow("95 % y 100 justos") << 1 << qint64(12'600) << "Superada";
    QTest::newRow("un ms de más") << 1 << qint64(12'601) << "No superada";
    QTest::newRow("dos errores") << 2 << qint64(1'000) << "No superada";
}

void TstCurso::veredictoEnLosBordes()
{
    QFETCH(int, errores);
    QFETCH(qint64, ms);
    QFETCH(QString, veredicto);

    QVERIFY(diario->abre() == diario::Diario::Estado::Hecho);
    const QString texto = QStringLiteral("asdfjklñasdfjklñasdf");
    QVERIFY(w->cargaTextoPropio(QStringLiteral("Bordes"), texto));
    for (qsizetype i = 0; i < texto.size(); ++i) {
        if (i < errores)
            escribe(caja(), QStringLiteral("x"));
        if (i == texto.size() - 1)
            *reloj = ms;
        escribe(caja(), QString(texto.at(i)));
    }
    QCOMPARE(w->ui->PVeredicto->text(), veredicto);
    QVERIFY(w->ui->PFin->isVisible());
    // an own text opens no lesson
    QVERIFY(!w->ui->BSiguiente->isEnabled());

    const QList<diario::Fila> f = filas();
    QCOMPARE(f.size(), 1);
    QCOMPARE(f[0].tipo, diario::Tipo::Leccion);
    QCOMPARE(f[0].titulo, QStringLiteral("Bordes"));
    QCOMPARE(f[0].leccion, QString());
    QCOMPARE(f[0].pulsaciones, 20 + errores);
    QCOMPARE(f[0].errores, errores);
    QCOMPARE(f[0].apto, veredicto == QStringLiteral("Superada"));
    QCOMPARE(f[0].inicio, kComienzo);
    QCOMPARE(f[0].metaPrecision, 95);
    QCOMPARE(f[0].metaPulsaciones, 100);
    // the goals are settable, kept, and judge the next attempt
    w->ui->SPrecision->setValue(90);
    abre();
    QCOMPARE(w->ajustes().precision, 90);
}

void TstCurso::superarAbreLaSiguiente()
{
    const practica::Leccion primera = practica::cursoIncluido().lecciones.at(0);
    QTest::keyClick(w->ui->LLecciones, Qt::Key_Return);
    QCOMPARE(w->leccionActual(), 0);
    escribe(caja(), primera.texto().chopped(1));
    *reloj = 60'000;
    escribe(caja(), primera.texto().right(1));
    QCOMPARE(w->ui->PVeredicto->text(), QStringLiteral("Superada"));
    QVERIFY(w->ui->BSiguiente->isEnabled());
    QVERIFY(w->ui->LLecciones->item(0)->text().contains(QStringLiteral("Superada")));
    QVERIFY(w->ui->LLecciones->item(1)->flags() & Qt::ItemIsEnabled);

    const QList<diario::Fila> f = filas();
    QCOMPARE(f.size(), 1);
    QCOMPARE(f[0].leccion, primera.id);
    QCOMPARE(f[0].titulo, primera.titulo);
    QVERIFY(f[0].apto);
    QCOMPARE(f[0].precision, 100.0);

    // the box kept the keyboard; "Siguiente" goes on to the next lesson
    QCOMPARE(w->focusWidget(), caja());
    pulsa(w->ui->BSiguiente);
    QCOMPARE(w->leccionActual(), 1);
    QVERIFY(!w->ui->PFin->isVisible());
    // the progress is kept for the next time
    abre();
    QVERIFY(w->ui->LLecciones->item(0)->text().contains(QStringLiteral("Superada")));
    QVERIFY(w->ui->LLecciones->item(1)->flags() & Qt::ItemIsEnabled);
    QCOMPARE(w->ui->LLecciones->currentRow(), 1);
}

void TstCurso::cerrarAMitadNoEscribeNada()
{
    QTest::keyClick(w->ui->LLecciones, Qt::Key_Return);
    escribe(caja(), QStringLiteral("asdf"));
    QTest::keyClick(caja(), Qt::Key_Escape);
    QVERIFY(!w->isVisible());
    QCOMPARE(w->result(), int(QDialog::Rejected));
    QVERIFY(filas().isEmpty());
}

void TstCurso::textoPropio_data()
{
    QTest::addColumn<QByteArray>("contenido");
    QTest::addColumn<QString>("aviso");       // a part of what the user is told; empty: nothing
    QTest::addColumn<QString>("ejercicio");   // the text copied after; empty: unchanged

    QTest::newRow("sano") << QByteArray("Hola,  mundo.\n\nAdiós.") << QString() << "Hola, mundo.\nAdiós.";
    QTest::newRow("con caracteres sin tecla") << QByteArray("\xE2\x80\x9Chola\xE2\x80\x9D \xF0\x9F\x98\x80 ya")
                                              << "se han dejado fuera del ejercicio: \u201C \u201D \U0001F600"
                                              << "hola ya";
    QTest::newRow("vacío") << QByteArray() << "está vacío" << QString();
    QTest::newRow("binario") << QByteArray("ab\0cd", 5) << "no es un texto" << QString();
    QTest::newRow("más de 1 MB") << QByteArray(1024 * 1024 + 1, 'a') << "1 MB" << QString();
    QTest::newRow("nada que teclear") << QByteArray("\xF0\x9F\x98\x80 \xE4\xB8\xAD") << "no tiene nada que se escriba"
                                      << QString();
}

void TstCurso::textoPropio()
{
    QFETCH(QByteArray, contenido);
    QFETCH(QString, aviso);
    QFETCH(QString, ejercicio);

    QVERIFY(w->cargaTextoPropio(QStringLiteral("Antes"), QStringLiteral("asdf")));
    archivoElegido = casa->filePath(QStringLiteral("texto.txt"));
    QFile f(archivoElegido);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(contenido);
    f.close();
    // "Texto propio…" then its last item, "Abrir un archivo de texto…", by keyboard
    enMenu(Qt::Key_Up);
    pulsa(w->ui->BTextoPropio);
    if (aviso.isEmpty())
        QCOMPARE(avisos, QStringList());
    else
        QVERIFY2(avisos.size() == 1 && avisos[0].contains(aviso), qPrintable(avisos.join(u'|')));
    QCOMPARE(w->ejercicio()->texto(), ejercicio.isEmpty() ? QStringLiteral("asdf") : ejercicio);
    if (!ejercicio.isEmpty())
        QCOMPARE(w->ui->PTitulo->text(), QStringLiteral("Texto propio: texto.txt"));
}

void TstCurso::textoPropioDesdeElMenu()
{
    // one of the exam's model texts, picked from the menu by keyboard: its first item
    enMenu(Qt::Key_Down);
    pulsa(w->ui->BTextoPropio);
    QVERIFY(w->ejercicio());
    QCOMPARE(w->ejercicio()->texto(), practica::textoParaCopiar(practica::textosModelo().value(0).texto));
    QCOMPARE(avisos, QStringList());
    QCOMPARE(w->focusWidget(), caja());
}


void TstCurso::estadisticasDeLaLeccion()
{
    // The first lesson typed a key every 200 ms, a wrong key before a few of its places:
    // the row the journal keeps holds, per key, each press, each step due, each error
    // with the key pressed instead, and the times.
    const practica::Leccion primera = practica::cursoIncluido().lecciones.at(0);
    const QString texto = primera.texto();
    const QHash<qsizetype, QChar> fallos{{3, u'g'}, {10, u'h'}, {11, u'g'}, {texto.size() - 1, u'h'}};
    QVERIFY(!fallos.contains(0));
    QTest::keyClick(w->ui->LLecciones, Qt::Key_Return);
    QCOMPARE(w->leccionActual(), 0);

    practica::EstadisticasTeclas esperadas;
    const auto tecla = [](QChar c) {
        const practica::teclado::Secuencia s = practica::teclado::secuenciaDeCaracter(c.unicode());
        return s.largo == 1 && s.golpes[0].con == Tecla::Ninguna ? s.golpes[0].tecla : Tecla::Ninguna;
    };
    int pulsadas = 0;
    const auto pulsa = [&](QChar debida, QChar tecleada) {
        const Tecla d = tecla(debida);
        const Tecla p = tecla(tecleada);
        QVERIFY2(d != Tecla::Ninguna && p != Tecla::Ninguna, qPrintable(QString(debida)));
        ++esperadas[p].pulsaciones;
        ++esperadas[d].debidas;
        if (p != d) {
            ++esperadas[d].errores;
            ++esperadas.confusiones[std::size_t(d)][std::size_t(p)];
        }
        if (pulsadas++ > 0) {   // the first key has nothing to be timed from
            ++esperadas[p].cronometradas;
            esperadas[p].milisegundos += 200;
        }
        *reloj += 200;
        escribe(caja(), QString(tecleada));
    };
    for (qsizetype i = 0; i < texto.size(); ++i) {
        if (fallos.contains(i))
            pulsa(texto.at(i), fallos.value(i));
        pulsa(texto.at(i), texto.at(i));
    }
    QVERIFY(w->ejercicio()->terminado());
    QCOMPARE(w->ui->PErrores->text(), QString::number(fallos.size()));
    const auto guardadas = ultimasTeclas(diario->ruta());
    QVERIFY(guardadas);
    QCOMPARE(*guardadas, esperadas);
    QCOMPARE(diario->resumenTeclas()->total(), esperadas);
}

void TstCurso::ladoDeLaMayuscula_data()
{
    QTest::addColumn<quint32>("simbolo");
    QTest::addColumn<int>("errores");

    // J is taught with the left Shift
    QTest::newRow("izquierda") << quint32(0xffe1) << 0;
    QTest::newRow("derecha, la de la misma mano") << quint32(0xffe2) << 1;
    QTest::newRow("sin lado: la que tocaba") << quint32(0) << 0;
}

void TstCurso::ladoDeLaMayuscula()
{
    // The box tells which Shift went down; a character alone could not.
    QFETCH(quint32, simbolo);
    QFETCH(int, errores);

    QVERIFY(w->cargaTextoPropio(QStringLiteral("Mayúscula"), QStringLiteral("aJ")));
    escribe(caja(), QStringLiteral("a"));
    *reloj += 300;
    mayusculas(caja(), simbolo);
    *reloj += 100;
    escribe(caja(), QStringLiteral("J"));
    QVERIFY(w->ejercicio()->terminado());
    const auto e = ultimasTeclas(diario->ruta());
    QVERIFY(e);
    const CifrasTecla &izquierda = (*e)[Tecla::MayusIzquierda];
    QCOMPARE(izquierda.debidas, 1);
    QCOMPARE(izquierda.errores, errores);
    QCOMPARE(e->confusion(Tecla::MayusIzquierda, Tecla::MayusDerecha), errores);
    QCOMPARE((*e)[errores ? Tecla::MayusDerecha : Tecla::MayusIzquierda].pulsaciones, 1);
    QCOMPARE((*e)[Tecla::J].errores, 0);
    // the Shift's own moment, where the box told it: 300 ms after the a, then 100 to the J
    const CifrasTecla &pulsada = (*e)[errores ? Tecla::MayusDerecha : Tecla::MayusIzquierda];
    QCOMPARE(pulsada.milisegundos, simbolo ? 300 : 0);
    QCOMPARE((*e)[Tecla::J].milisegundos, simbolo ? 100 : 400);
}

void TstCurso::practicaDirigida()
{
    // The journal: every letter of the home and top rows right 100 times in 100 at 200 ms,
    // but p missed 12 times in 40 and ñ 8 times in 40.
    practica::EstadisticasTeclas e;
    for (Tecla t : {Tecla::A, Tecla::S, Tecla::D, Tecla::F, Tecla::G, Tecla::H, Tecla::J, Tecla::K, Tecla::L,
                    Tecla::Q, Tecla::W, Tecla::E, Tecla::R, Tecla::T, Tecla::Y, Tecla::U, Tecla::I, Tecla::O,
                    Tecla::Espacio}) {
        e[t] = {100, 100, 0, 100, 100 * 200};
    }
    e[Tecla::P] = {40, 40, 12, 40, 40 * 200};
    e.confusiones[std::size_t(Tecla::P)][std::size_t(Tecla::O)] = 12;
    e[Tecla::Enie] = {40, 40, 8, 40, 40 * 200};
    e.confusiones[std::size_t(Tecla::Enie)][std::size_t(Tecla::L)] = 8;
    diario::RegistroLeccion antes;
    antes.inicio = kComienzo.addDays(-3);
    antes.pulsaciones = 1000;
    antes.teclas = e.empaqueta();
    QCOMPARE(diario->guardaLeccion(antes), diario::Diario::Estado::Hecho);

    pulsa(w->ui->BDirigida);
    const practica::PracticaDirigida *d = w->dirigida();
    QVERIFY(d);
    QVERIFY(d->apuntadas().size() >= 2);
    QCOMPARE(d->apuntadas().at(0).tecla, Tecla::P);
    QCOMPARE(d->apuntadas().at(1).tecla, Tecla::Enie);
    QVERIFY(d->rotuloApuntadas().startsWith(QStringLiteral("Teclas en las que trabajas: p ñ")));
    QCOMPARE(w->ui->PTitulo->text(), QStringLiteral("Práctica dirigida. ") + d->rotuloApuntadas());
    QCOMPARE(w->focusWidget(), caja());
    const QList<practica::TeclaDebil> primera = d->apuntadas();

    QString ultima;
    for (int vez = 0; vez < 3; ++vez) {
        const QStringList lineas = w->ejercicio()->texto().split(u'\n');
        QCOMPARE(lineas.size(), TFormCurso::kLineasDirigida);
        // each line holds the keys aimed at; no line is the one before it, across exercises too
        for (const QString &l : lineas) {
            QVERIFY2(l.contains(u'p') || l.contains(u'P'), qPrintable(l));
            QVERIFY2(l.contains(u'ñ') || l.contains(u'Ñ'), qPrintable(l));
            QVERIFY2(l != ultima, qPrintable(l));
            ultima = l;
        }
        // typed right, a key every 200 ms: the drill ends as a lesson does, in the journal as a
        // guided drill
        for (QChar c : w->ejercicio()->texto()) {
            *reloj += 200;
            escribe(caja(), QString(c));
        }
        QVERIFY(w->ejercicio()->terminado());
        QVERIFY(w->ui->PFin->isVisible());
        QVERIFY(w->ui->BSiguiente->isEnabled());
        const QList<diario::Fila> f = filas();
        QCOMPARE(f.size(), 2 + vez);
        QCOMPARE(f.last().titulo, QStringLiteral("Práctica dirigida"));
        QCOMPARE(f.last().leccion, QString());
        // the next, aimed again by figures that now hold this one's right p and ñ
        pulsa(w->ui->BSiguiente);
        QVERIFY(w->dirigida() != nullptr);
        QVERIFY(!w->ui->PFin->isVisible());
    }
    // the aim moved: p, typed right many times since, is less weak than it was
    const QList<practica::TeclaDebil> despues = w->dirigida()->apuntadas();
    const auto p = std::find_if(despues.begin(), despues.end(), [](const auto &d) { return d.tecla == Tecla::P; });
    QVERIFY(p != despues.end());
    QVERIFY2(p->peso < primera.at(0).peso, qPrintable(QStringLiteral("%1 -> %2").arg(primera.at(0).peso).arg(p->peso)));
    // a lesson after it is a lesson again
    QVERIFY(w->empiezaLeccion(0));
    QVERIFY(w->dirigida() == nullptr);
}

QTEST_MAIN(TstCurso)
#include "tst_curso.moc"
