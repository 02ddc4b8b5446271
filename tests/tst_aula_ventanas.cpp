// The classroom's windows against a real PostgreSQL started by the test
// (servidor_prueba.h): "Aula…" and its "Probar conexión", the Aula menu's state as the
// server comes and goes, the teacher's "Clase…" (list, sorting, one student's charts,
// CSV), and an exam assigned by the teacher, done by a student from "Exámenes
// asignados" and read back among the teacher's results. The password never reaches the
// settings file. Skipped when no PostgreSQL is installed.
#include "forms/Asignados.h"
#include "forms/Aula.h"
#include "forms/Clase.h"
#include "forms/Examen.h"
#include "forms/ExamenesClase.h"
#include "forms/Inicio.h"
#include "forms/Principal.h"
#include "ui_Asignados.h"
#include "ui_Aula.h"
#include "ui_Clase.h"
#include "ui_Examen.h"
#include "ui_ExamenesClase.h"

#include "diario/Clase.h"
#include "diario/Csv.h"
#include "diario/Diario.h"
#include "diario/Envio.h"
#include "platform/Llavero.h"
#include "platform/TeclasBloqueo.h"
#include "cronometro_prueba.h"
#include "dialogo_modal.h"
#include "diario_crudo.h"
#include "servidor_prueba.h"

#include <QAbstractSeries>
#include <QChart>
#include <QMenu>
#include <QMenuBar>
#include <QSettings>
#include <QSignalSpy>
#include <QSortFilterProxyModel>
#include <QTemporaryDir>
#include <QtTest>

#include <map>
#include <memory>
#include <optional>

using namespace Qt::StringLiterals;
using diario::AlumnoClase;

namespace {

// Given to the windows so numbers are formatted in Spanish, as in the expected "305,00".
const QLocale kEspanol(QLocale::Spanish, QLocale::Spain);

// Reports Caps Lock and Num Lock as off, so the main window's behaviour doesn't depend on the
// keyboard of the machine running the tests.
struct BloqueosApagados : plataforma::EstadoBloqueos {
    plataforma::Bloqueo mayusculas() override { return plataforma::Bloqueo::Apagado; }
    plataforma::Bloqueo numerico() override { return plataforma::Bloqueo::Apagado; }
};

// The desktop's password store, as a test holds it: in memory, answering a turn later as
// the real one does.
struct LlaveroDePrueba : plataforma::Llavero {
    // The stored passwords, keyed by account; abre puts the student's password here under the
    // settings' account name.
    std::map<QString, QString> claves;
    QString fallo;   // not empty: the store refuses to keep anything
    // A missing account is answered with `std::nullopt`. The answer is queued on `contexto`, so it
    // arrives on a later turn of the event loop, always with an empty error text.
    void lee(const QString &cuenta, QObject *contexto, Leida alTerminar) override
    {
        const auto i = claves.find(cuenta);
        const std::optional<QString> c = i == claves.end() ? std::nullopt : std::optional(i->second);
        QMetaObject::invokeMethod(contexto, [alTerminar, c] { alTerminar(c, QString()); }, Qt::QueuedConnection);
    }
    // The password is kept only when `fallo` is empty, and `alTerminar` receives `fallo`, so an
    // empty text means success.
    void guarda(const QString &cuenta, const QString &contrasena, QObject *contexto, Hecho alTerminar) override
    {
        if (fallo.isEmpty())
            claves[cuenta] = contrasena;
        QMetaObject::invokeMethod(contexto, [alTerminar, f = fallo] { alTerminar(f); }, Qt::QueuedConnection);
    }
    // Erasing an account that isn't stored does nothing; the answer is always an empty error,
    // queued like the others.
    void borra(const QString &cuenta, QObject *contexto, Hecho alTerminar) override
    {
        claves.erase(cuenta);
        QMetaObject::invokeMethod(contexto, [alTerminar] { alTerminar(QString()); }, Qt::QueuedConnection);
    }
};

// Two group roles, a teacher, two students, and a student whose name begins with "=" for the CSV
// check in claseDelProfesor. The database "aula" is owned by the teacher group, closed to PUBLIC,
// and open for connection to both groups. Each password is "clave-" plus the user name, except for
// the "=" student.
const QString kRoles = u"CREATE ROLE zentipo_profesor NOLOGIN;\n"
                       "CREATE ROLE zentipo_alumno NOLOGIN;\n"
                       "CREATE ROLE profe LOGIN PASSWORD 'clave-profe' IN ROLE zentipo_profesor;\n"
                       "CREATE ROLE ana LOGIN PASSWORD 'clave-ana' IN ROLE zentipo_alumno;\n"
                       "CREATE ROLE blas LOGIN PASSWORD 'clave-blas' IN ROLE zentipo_alumno;\n"
                       "CREATE ROLE \"=HIPERVINCULO()\" LOGIN PASSWORD 'x' IN ROLE zentipo_alumno;\n"
                       "CREATE DATABASE aula OWNER zentipo_profesor;\n"
                       "REVOKE ALL ON DATABASE aula FROM PUBLIC;\n"
                       "GRANT CONNECT ON DATABASE aula TO zentipo_profesor, zentipo_alumno;\n"_s;

// Builds a practice from keystrokes per minute: 60 seconds per minute, the total, and the average.
// For example, {200, 220, 240} gives 180 s, 660 keystrokes and an average of 220. An empty list
// gets an average of 0, so there is no division by zero.
diario::RegistroPractica unaPractica(const QList<qint32> &minutos, const QDateTime &inicio)
{
    diario::RegistroPractica p;
    p.inicio = inicio;
    p.minutos = minutos;
    p.segundos = qint32(minutos.size()) * 60;
    for (qint32 m : minutos)
        p.pulsaciones += m;
    p.media = minutos.isEmpty() ? 0 : double(p.pulsaciones) / double(minutos.size());
    return p;
}

} // namespace

class TstAulaVentanas : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();

    void cifradaSegunServidor_data();
    void cifradaSegunServidor();
    void probarConexion_data();
    void probarConexion();
    void menuDelAula();
    void claseDelProfesor();
    void examenAsignado();

private:
    // The server's folder is created only after the skip check in initTestCase and lasts the whole
    // class; `m_casa` is replaced for each test.
    std::optional<QTemporaryDir> m_carpeta;
    std::unique_ptr<ServidorPrueba> m_srv;
    std::unique_ptr<QTemporaryDir> m_casa;
    std::shared_ptr<LlaveroDePrueba> m_llavero;
    // Destroyed in cleanup, so each test that calls abre gets a new main window.
    std::unique_ptr<TFormContaPul> w;
    CronometroDePrueba m_cronometro;
    // Collects the texts passed to `avisa` instead of showing them; several tests require it to
    // stay empty.
    QStringList m_avisos;
    // Run by the `muestraExamen` hook when the main window shows an exam; init clears it.
    std::function<void(TFormExamen &)> m_examen;

    // The password follows the "clave-" plus user name pattern that kRoles sets up.
    diario::ConexionAula como(const QString &usuario) const
    {
        return m_srv->conexion(usuario, u"clave-"_s + usuario);
    }
    QString rutaConf() const { return m_casa->filePath(u"zentipo.conf"_s); }
    QString rutaDiario() const { return m_casa->filePath(u"datos/zentipo.sqlite"_s); }

    // init drops the zentipo schema before each test. The teacher's connection here sets the
    // classroom up on the server again, and tests that connect as a student need that first.
    void preparaAula()
    {
        diario::EnlaceAula profe(como(u"profe"_s));
        QVERIFY2(profe.abre(), qPrintable(profe.mensaje()));
    }

    // A student's practices and exams on the server, as their Zentipo would send them.
    void practica(const QString &alumno, const QList<diario::RegistroPractica> &practicas,
                  QList<diario::RegistroExamen> examenes = {})
    {
        // Each student gets their own local diary inside `m_casa`, with sending turned on. The
        // records are saved and then sent, and no record may be left waiting.
        const QString ruta = m_casa->filePath(alumno + u".sqlite"_s);
        diario::Diario d(ruta);
        d.setEnvio(true);
        for (diario::RegistroPractica p : practicas)
            QCOMPARE(d.guardaPractica(p), diario::Diario::Estado::Hecho);
        for (diario::RegistroExamen &e : examenes)
            QCOMPARE(d.guardaExamen(e), diario::Diario::Estado::Hecho);
        QCOMPARE(diario::Envio(ruta, como(alumno)).envia().pendientes, 0);
    }

    // The main window as a user meets it, with the classroom set up for `usuario`.
    void abre(const QString &usuario)
    {
        {
            // The settings are written with the password cleared, and the password goes only into
            // the store under the same account. The window must therefore read it from there, and
            // menuDelAula later confirms the file never holds it.
            QSettings s(rutaConf(), QSettings::IniFormat);
            AjustesAula a;
            a.activa = true;
            a.conexion = como(usuario);
            a.conexion.contrasena.clear();
            a.guarda(s);
            m_llavero->claves[a.cuentaLlavero()] = u"clave-"_s + usuario;
        }
        // The clock is real and the locks report off. The start dialog is accepted at once,
        // notices are swallowed, exams go to `m_examen`, and the settings and diary live in the
        // temporary home.
        TFormContaPul::Entorno e;
        e.ahora = [] { return QDateTime::currentDateTime(); };
        e.cronometro = m_cronometro.fuente();
        e.bloqueos = std::make_shared<BloqueosApagados>();
        e.muestraInicio = [](QDialog &inicio) { static_cast<TFormInicio &>(inicio).BAceptarClick(); };
        e.muestraAviso = [](QDialog &) {};
        e.muestraExamen = [this](TFormExamen &examen) {
            if (m_examen)
                m_examen(examen);
        };
        e.rutaDiario = rutaDiario();
        e.configuracion = [this] { return std::make_unique<QSettings>(rutaConf(), QSettings::IniFormat); };
        e.avisa = [this](const QString &texto, QWidget *) { m_avisos << texto; };
        e.llavero = m_llavero;
        w = std::make_unique<TFormContaPul>(e);
        w->practica.locale = kEspanol;
        QVERIFY(w->FormCreate());
        w->Timer02->stop();
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w.get()));
    }

    // Finds the main window's action by object name; it returns null if there is none.
    QAction *accion(const char *nombre) const { return w->findChild<QAction *>(QLatin1String(nombre)); }
};

void TstAulaVentanas::initTestCase()
{
    // The whole class is skipped when no PostgreSQL programs are found; `m_srv` then stays null.
    if (ServidorPrueba::binarios().isEmpty())
        QSKIP("PostgreSQL is not installed (scripts/deps.sh test installs it)");
    m_carpeta.emplace();
    m_srv = std::make_unique<ServidorPrueba>(m_carpeta->path());
    QVERIFY2(m_srv->crea(), qPrintable(m_srv->error()));
    QVERIFY2(m_srv->arranca(), qPrintable(m_srv->error()));
    // Roles and the database are created once for the whole class; every test's schema is reset in
    // init instead.
    const ServidorPrueba::Salida s = m_srv->psql(kRoles, u"postgres"_s, {}, u"postgres"_s);
    QVERIFY2(s.ok, qPrintable(s.error));
}

void TstAulaVentanas::init()
{
    m_casa = std::make_unique<QTemporaryDir>();
    m_llavero = std::make_shared<LlaveroDePrueba>();
    m_avisos.clear();
    m_examen = nullptr;
    // A test may have left the server stopped, as menuDelAula does, so it is restarted when a
    // plain query fails. Dropping the schema then leaves each test without a classroom.
    if (!m_srv->psql(u"SELECT 1"_s).ok)
        QVERIFY2(m_srv->arranca(), qPrintable(m_srv->error()));
    const ServidorPrueba::Salida s = m_srv->psql(u"DROP SCHEMA IF EXISTS zentipo CASCADE"_s);
    QVERIFY2(s.ok, qPrintable(s.error));
}

void TstAulaVentanas::cleanup()
{
    w.reset();
}

void TstAulaVentanas::cleanupTestCase()
{
    // `m_srv` is null when the class was skipped.
    if (m_srv)
        m_srv->para();
}

void TstAulaVentanas::cifradaSegunServidor_data()
{
    QTest::addColumn<QString>("servidor");
    QTest::addColumn<bool>("cifrada");
    QTest::newRow("nombre de la red") << u"aula.academia.lan"_s << true;
    QTest::newRow("dirección de la red") << u"192.168.1.20"_s << true;
    QTest::newRow("este equipo") << u"localhost"_s << false;
    QTest::newRow("127.0.0.1") << u"127.0.0.1"_s << false;
    QTest::newRow("IPv6 de este equipo") << u"::1"_s << false;
    QTest::newRow("un socket") << u"/var/run/postgresql"_s << false;
    QTest::newRow("parece de este equipo") << u"127.0.0.1.academia.lan"_s << true;
}

void TstAulaVentanas::cifradaSegunServidor()
{
    QFETCH(QString, servidor);
    QFETCH(bool, cifrada);
    // A new classroom: the box follows the server typed, until the user sets it.
    TFormAula d(AjustesAula{}, nullptr);
    d.show();
    QVERIFY(QTest::qWaitForWindowExposed(&d));
    d.ui->CActiva->setChecked(true);
    d.ui->EServidor->setFocus();
    QTest::keyClicks(d.ui->EServidor, servidor);
    QCOMPARE(d.ui->CCifrada->isChecked(), cifrada);
    d.ui->CCifrada->setFocus();
    QTest::keyClick(d.ui->CCifrada, Qt::Key_Space);
    QCOMPARE(d.ui->CCifrada->isChecked(), !cifrada);
    d.ui->EServidor->setFocus();
    d.ui->EServidor->clear();
    QTest::keyClicks(d.ui->EServidor, u"otro.academia.lan"_s);
    QCOMPARE(d.ui->CCifrada->isChecked(), !cifrada);
    QCOMPARE(d.ajustes().conexion.cifrada, !cifrada);
}

void TstAulaVentanas::probarConexion_data()
{
    QTest::addColumn<QString>("usuario");
    QTest::addColumn<QString>("contrasena");
    QTest::addColumn<QString>("base");
    QTest::addColumn<QString>("dice");
    QTest::newRow("profesor") << u"profe"_s << u"clave-profe"_s << u"aula"_s
                              << u"Conexión correcta, como profesor: el aula está preparada en el servidor."_s;
    QTest::newRow("alumno") << u"ana"_s << u"clave-ana"_s << u"aula"_s << u"Conexión correcta, como alumno."_s;
    QTest::newRow("contraseña mal") << u"ana"_s << u"clave-blas"_s << u"aula"_s
                                    << u"El usuario o la contraseña no son correctos."_s;
    QTest::newRow("base que no hay") << u"ana"_s << u"clave-ana"_s << u"otra"_s
                                     << u"El servidor no tiene la base de datos «otra»."_s;
}

void TstAulaVentanas::probarConexion()
{
    QFETCH(QString, usuario);
    QFETCH(QString, contrasena);
    QFETCH(QString, base);
    QFETCH(QString, dice);
    // The teacher's own row sets the classroom up by connecting; the other rows need it prepared
    // first.
    if (usuario != u"profe"_s)
        preparaAula();
    AjustesAula a;
    a.activa = true;
    a.conexion = m_srv->conexion(usuario, contrasena, false, base);
    TFormAula d(a, nullptr);
    d.show();
    QSignalSpy probada(&d, &TFormAula::probada);
    // Right after the click, before `probada` arrives, the label must already show that a test is
    // running and the button must be disabled. The test then waits up to 20 s for the answer.
    QTest::mouseClick(d.ui->BProbar, Qt::LeftButton);
    // the window answers while it tries
    QCOMPARE(d.ui->LEstado->text(), u"Probando la conexión con el servidor…"_s);
    QVERIFY(!d.ui->BProbar->isEnabled());
    QVERIFY(probada.wait(20000));
    QCOMPARE(d.ui->LEstado->text(), dice);
    QVERIFY(d.ui->BProbar->isEnabled());
}

void TstAulaVentanas::menuDelAula()
{
    preparaAula();
    abre(u"ana"_s);
    QMenu *menu = w->findChild<QMenu *>(u"MenuAula"_s);
    QVERIFY(menu && menu->menuAction()->isVisible());
    // The connection is made asynchronously, so the state is polled for up to 20 s.
    QTRY_COMPARE_WITH_TIMEOUT(accion("AccionEstadoAula")->text(), u"conectado"_s, 20000);
    // The class list is a teacher's action and stays hidden from a student.
    QVERIFY(!accion("AccionClase")->isVisible());   // a student's
    QVERIFY(accion("AccionAsignados")->isVisible() && accion("AccionAsignados")->isEnabled());

    // The server goes away: an exam waits, and the menu says so.
    m_srv->para();
    diario::RegistroExamen e;
    static_cast<diario::RegistroPractica &>(e) = unaPractica({240, 250}, QDateTime::currentDateTime());
    e.titulo = u"Oficio"_s;
    w->registraExamen(e);
    QTRY_COMPARE_WITH_TIMEOUT(accion("AccionEstadoAula")->text(), u"sin conexión: 1 pendiente"_s, 20000);
    QVERIFY2(accion("AccionMotivoAula")->text().startsWith(u"No se puede llegar al servidor"_s),
             qPrintable(accion("AccionMotivoAula")->text()));
    QVERIFY(!accion("AccionAsignados")->isEnabled());
    QVERIFY(m_avisos.isEmpty());   // nothing pops up for it

    // back: what waited goes with the next row
    QVERIFY2(m_srv->arranca(), qPrintable(m_srv->error()));
    // The copy's id, uid and revision are cleared so it is recorded as a second exam; the count of
    // 2 below depends on that.
    diario::RegistroExamen otro = e;
    otro.id = 0;
    otro.uid.clear();
    otro.revision = 0;
    w->registraExamen(otro);
    QTRY_COMPARE_WITH_TIMEOUT(accion("AccionEstadoAula")->text(), u"conectado"_s, 20000);
    // Both exams reach the server: the one that waited and the new one.
    QCOMPARE(m_srv->psql(u"SELECT count(*) FROM zentipo.registro WHERE alumno = 'ana'"_s).texto, u"2"_s);

    // The password is in the store, never in the settings file.
    w.reset();
    QFile conf(rutaConf());
    QVERIFY(conf.open(QIODevice::ReadOnly));
    const QByteArray texto = conf.readAll();
    QVERIFY(texto.contains("usuario=ana"));
    QVERIFY(!texto.contains("clave-ana"));
}

void TstAulaVentanas::claseDelProfesor()
{
    preparaAula();
    const QDateTime ahora = QDateTime::currentDateTime();
    // Ana's week average is 220 from a single practice. Blas practised 305 on average two days ago
    // and 100 twenty days ago, and only the first falls in the week shown as "305,00".
    practica(u"ana"_s, {unaPractica({200, 220, 240}, ahora.addDays(-1))});
    practica(u"blas"_s, {unaPractica({300, 310}, ahora.addDays(-2)), unaPractica({100}, ahora.addDays(-20))});

    TFormClase::Entorno entorno;
    // The clock is pinned to the same instant the practices were dated from, so which practices
    // fall in the week doesn't shift during the test.
    entorno.ahora = [ahora] { return ahora; };
    const QString csv = m_casa->filePath(u"clase.csv"_s);
    // The file chooser is replaced so the export always writes to `csv` inside the temporary home.
    entorno.eligeArchivo = [csv](QWidget *, const QString &) { return csv; };
    entorno.avisa = [this](const QString &t, QWidget *) { m_avisos << t; };
    TFormClase clase(como(u"profe"_s), entorno);
    clase.locale = kEspanol;
    QSignalSpy leida(&clase, &TFormClase::claseLeida);
    clase.show();
    QVERIFY(leida.wait(20000));
    const auto nombres = [&clase] {
        QStringList n;
        for (const AlumnoClase &a : clase.alumnosMostrados())
            n << a.alumno;
        return n;
    };
    // The "=" student has no practice but is still listed, and sorts ahead of the letters.
    QCOMPARE(nombres(), (QStringList{u"=HIPERVINCULO()"_s, u"ana"_s, u"blas"_s}));
    QCOMPARE(clase.ui->LEstado->text(), u"3 alumnos."_s);

    // sorted by the week's average, highest first, with a click on its title
    QHeaderView *titulos = clase.ui->LClase->horizontalHeader();
    // Column 2 is the week's average.
    const int media = 2;
    QTest::mouseClick(titulos->viewport(), Qt::LeftButton, {},
                      QPoint(titulos->sectionViewportPosition(media) + 10, titulos->height() / 2));
    // If the first click sorted ascending, a second click flips it to highest first.
    if (titulos->sortIndicatorOrder() == Qt::AscendingOrder)
        QTest::mouseClick(titulos->viewport(), Qt::LeftButton, {},
                          QPoint(titulos->sectionViewportPosition(media) + 10, titulos->height() / 2));
    QCOMPARE(nombres(), (QStringList{u"blas"_s, u"ana"_s, u"=HIPERVINCULO()"_s}));
    const QModelIndex primera = clase.ui->LClase->model()->index(0, media);
    // Blas's average, (300 + 310) / 2, shown with a Spanish decimal comma.
    QCOMPARE(primera.data().toString(), u"305,00"_s);

    // one student's charts: the same as "Progreso…" draws
    QSignalSpy alumno(&clase, &TFormClase::alumnoLeido);
    // After sorting, row 1 is ana; selecting it loads her charts.
    clase.ui->LClase->setCurrentIndex(clase.ui->LClase->model()->index(1, 0));
    QVERIFY(alumno.wait(20000));
    QCOMPARE(clase.graficoCalendario()->title(), u"ana"_s);
    QVERIFY2(clase.ui->VistaCalendario->accessibleDescription().startsWith(u"1 prácticas con algún minuto y 0 exámenes"_s),
             qPrintable(clase.ui->VistaCalendario->accessibleDescription()));
    QVERIFY2(clase.ui->VistaMinutos->accessibleDescription().startsWith(u"3 minutos. Mejor minuto: 3"_s),
             qPrintable(clase.ui->VistaMinutos->accessibleDescription()));

    // exported in the order shown, a name a spreadsheet would run made text
    QTest::mouseClick(clase.ui->BExportar, Qt::LeftButton);
    QFile f(csv);
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    // The file must match textoCsvClase for the order on screen. The "=" name gets a leading
    // apostrophe, rows end in CRLF, and fields are separated by semicolons.
    QCOMPARE(bytes, diario::textoCsvClase(clase.alumnosMostrados()));
    QVERIFY(bytes.contains("\r\n'=HIPERVINCULO()"));
    QVERIFY(bytes.contains("\r\nblas;"));
    QVERIFY(m_avisos.isEmpty());
}

void TstAulaVentanas::examenAsignado()
{
    preparaAula();
    // The teacher assigns one of our texts with settings of their own.
    {
        TFormExamenesClase examenes(como(u"profe"_s));
        examenes.locale = kEspanol;
        QSignalSpy leidos(&examenes, &TFormExamenesClase::examenesLeidos);
        examenes.show();
        QVERIFY(leidos.wait(20000));
        QCOMPARE(examenes.ui->LEstado->text(), u"Aún no se ha asignado ningún examen."_s);
        // Picks the second text, then sets 3 minutes and a minimum of 20 net keystrokes.
        examenes.ui->CTextos->setCurrentIndex(1);
        examenes.CTextosChange();
        examenes.ui->ETitulo->setText(u"Dictado del lunes"_s);
        examenes.ui->SMinutos->setValue(3);
        examenes.ui->SMinimo->setValue(20);
        QTest::mouseClick(examenes.ui->BAsignar, Qt::LeftButton);
        // The list is read again after assigning; it must now hold the one exam.
        QVERIFY(leidos.wait(20000));
        QCOMPARE(examenes.ui->LEstado->text(), u"Examen «Dictado del lunes» asignado a la clase."_s);
        QCOMPARE(examenes.examenes().size(), 1);
    }

    // The student finds it under "Examen", does it, and the result goes to the server.
    abre(u"ana"_s);
    QTRY_COMPARE_WITH_TIMEOUT(accion("AccionEstadoAula")->text(), u"conectado"_s, 20000);
    bool visto = false;
    // Runs when the main window shows the exam. The assigned title and settings must be locked in
    // place, then a short text is typed and the exam is finished.
    m_examen = [&visto](TFormExamen &examen) {
        visto = true;
        QCOMPARE(examen.ui->CTextos->currentText(), u"Dictado del lunes"_s);
        QVERIFY(examen.ui->RModelo->isReadOnly());
        QVERIFY(!examen.ui->SMinutos->isEnabled() && !examen.ui->CTextos->isEnabled());
        QCOMPARE(examen.examen().ajustes.minutos, 3);
        QCOMPARE(examen.examen().ajustes.minimoNetas, 20);
        examen.show();
        examen.ui->REscrito->setFocus();
        QTest::keyClicks(examen.ui->REscrito, u"Muy senores"_s);
        examen.BTerminarClick();
    };
    // The handler checks that the assigned exams dialog lists the one exam and shows its text,
    // then presses the button to take it.
    alAbrirse<TFormAsignados>([](TFormAsignados *d) {
        QSignalSpy leidos(d, &TFormAsignados::leidos);
        QVERIFY(leidos.count() > 0 || leidos.wait(20000));
        QCOMPARE(d->ui->LAsignados->model()->rowCount(), 1);
        QVERIFY(!d->ui->RTexto->toPlainText().isEmpty());
        QTest::mouseClick(d->ui->BHacer, Qt::LeftButton);
    });
    accion("AccionAsignados")->trigger();
    // `visto` proves the exam window was actually shown.
    QVERIFY(visto);
    // Nothing pending means the result reached the server.
    QTRY_COMPARE_WITH_TIMEOUT(w->estadoAula().pendientes, 0, 20000);
    QTRY_COMPARE_WITH_TIMEOUT(w->estadoAula().texto(), u"conectado"_s, 20000);

    // ... where the teacher reads it among the exam's results.
    TFormExamenesClase examenes(como(u"profe"_s));
    examenes.locale = kEspanol;
    QSignalSpy leidos(&examenes, &TFormExamenesClase::examenesLeidos);
    QSignalSpy resultados(&examenes, &TFormExamenesClase::resultadosLeidos);
    examenes.show();
    QVERIFY(leidos.wait(20000));
    examenes.ui->LExamenes->setCurrentIndex(examenes.ui->LExamenes->model()->index(0, 0));
    QVERIFY(resultados.wait(20000));
    QCOMPARE(examenes.ui->LResultados->model()->rowCount(), 1);
    QCOMPARE(examenes.ui->LResultados->model()->index(0, 0).data().toString(), u"ana"_s);
    // Column 0 is the student and column 4 the verdict. Two words in three minutes fall far short
    // of the 20 net keystrokes required, so the verdict is "NO APTO".
    QCOMPARE(examenes.ui->LResultados->model()->index(0, 4).data().toString(), u"NO APTO"_s);
}

QTEST_MAIN(TstAulaVentanas)
#include "tst_aula_ventanas.moc"
