#pragma once
// A PostgreSQL server of the test's own, in a folder of the test's own: initdb, then the
// postmaster as a child of the test, listening on a Unix socket in that folder or, for
// TLS, on 127.0.0.1 at a free port, never on any other address. It runs as an
// unprivileged user when the test runs as root (PostgreSQL refuses root), and it is
// told by the kernel to shut down the moment the test dies, however the test dies
// (PR_SET_PDEATHSIG), so no server outlives its test.
#include "diario/Conexion.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>
#include <QThread>
#include <QVersionNumber>

#include <cerrno>
#include <cstring>
#include <csignal>

#include <arpa/inet.h>
#include <grp.h>
#include <netinet/in.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

struct OpcionesServidor {
    bool tcp = false;   // also on 127.0.0.1 at puerto()
    bool tls = false;   // with the certificate made by hazCertificados()
    bool operator==(const OpcionesServidor &) const = default;
};

class ServidorPrueba {
public:
    using Opciones = OpcionesServidor;

    // The newest installed PostgreSQL's programs; empty when there is none.
    static QString binarios()
    {
        QString mejor;
        QVersionNumber version;
        const QDir raiz(QStringLiteral("/usr/lib/postgresql"));
        for (const QString &v : raiz.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
            const QString bin = raiz.filePath(v + QStringLiteral("/bin"));
            const QVersionNumber n = QVersionNumber::fromString(v);
            if (QFileInfo::exists(bin + QStringLiteral("/initdb")) && QFileInfo::exists(bin + QStringLiteral("/postgres"))
                && QFileInfo::exists(bin + QStringLiteral("/psql")) && n > version) {
                mejor = bin;
                version = n;
            }
        }
        return mejor;
    }

    // `carpeta` is the test's own, and is made readable to the server's user.
    explicit ServidorPrueba(QString carpeta) : m_carpeta(std::move(carpeta)), m_bin(binarios())
    {
        m_uid = geteuid() == 0 ? 65534 : -1;   // nobody
        ::chmod(QFile::encodeName(m_carpeta).constData(), 0755);
    }
    ~ServidorPrueba() { para(); }
    ServidorPrueba(const ServidorPrueba &) = delete;
    ServidorPrueba &operator=(const ServidorPrueba &) = delete;

    QString datos() const { return m_carpeta + QStringLiteral("/datos"); }
    QString socket() const { return m_carpeta + QStringLiteral("/sock"); }
    int puerto() const { return m_puerto; }
    const QString &error() const { return m_error; }
    const Opciones &opciones() const { return m_opciones; }

    // initdb, and who may connect: the superuser `postgres` without a password on the
    // socket only; everyone else with a SCRAM password.
    bool crea()
    {
        for (const QString &c : {datos(), socket()}) {
            if (!QDir().mkpath(c) || !deServidor(c))
                return fallo(QStringLiteral("no se puede preparar ") + c);
        }
        ::chmod(QFile::encodeName(datos()).constData(), 0700);
        QProcess initdb;
        preparaHijo(initdb);
        initdb.start(m_bin + QStringLiteral("/initdb"),
                     {QStringLiteral("-D"), datos(), QStringLiteral("-U"), QStringLiteral("postgres"),
                      QStringLiteral("-A"), QStringLiteral("trust"), QStringLiteral("-E"), QStringLiteral("UTF8"),
                      QStringLiteral("--locale=C"), QStringLiteral("-N"), QStringLiteral("--no-instructions")});
        if (!initdb.waitForFinished(120000) || initdb.exitCode() != 0)
            return fallo(QString::fromLocal8Bit(initdb.readAll()));
        QFile hba(datos() + QStringLiteral("/pg_hba.conf"));
        if (!hba.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return fallo(QStringLiteral("pg_hba.conf"));
        hba.write("local all postgres trust\n"
                  "local all all scram-sha-256\n"
                  "host all all 127.0.0.1/32 scram-sha-256\n");
        return true;
    }

    // A certificate authority, the server's certificate for 127.0.0.1 signed by it, and
    // another authority that did not sign it. Files ca.crt and otra-ca.crt in the folder.
    bool hazCertificados()
    {
        const QString c = m_carpeta;
        QFile ext(c + QStringLiteral("/ext.cnf"));
        if (!ext.open(QIODevice::WriteOnly))
            return fallo(QStringLiteral("ext.cnf"));
        ext.write("subjectAltName=IP:127.0.0.1\n");
        ext.close();
        const QStringList ec = {QStringLiteral("-newkey"), QStringLiteral("ec"), QStringLiteral("-pkeyopt"),
                                QStringLiteral("ec_paramgen_curve:prime256v1"), QStringLiteral("-nodes")};
        const QList<QStringList> pasos = {
            QStringList{QStringLiteral("req"), QStringLiteral("-x509")} + ec
                + QStringList{QStringLiteral("-keyout"), c + QStringLiteral("/ca.key"), QStringLiteral("-out"),
                              c + QStringLiteral("/ca.crt"), QStringLiteral("-days"), QStringLiteral("2"),
                              QStringLiteral("-subj"), QStringLiteral("/CN=Autoridad del aula de prueba")},
            QStringList{QStringLiteral("req"), QStringLiteral("-x509")} + ec
                + QStringList{QStringLiteral("-keyout"), c + QStringLiteral("/otra-ca.key"), QStringLiteral("-out"),
                              c + QStringLiteral("/otra-ca.crt"), QStringLiteral("-days"), QStringLiteral("2"),
                              QStringLiteral("-subj"), QStringLiteral("/CN=Otra autoridad")},
            QStringList{QStringLiteral("req")} + ec
                + QStringList{QStringLiteral("-keyout"), datos() + QStringLiteral("/server.key"), QStringLiteral("-out"),
                              c + QStringLiteral("/server.csr"), QStringLiteral("-subj"), QStringLiteral("/CN=127.0.0.1")},
            {QStringLiteral("x509"), QStringLiteral("-req"), QStringLiteral("-in"), c + QStringLiteral("/server.csr"),
             QStringLiteral("-CA"), c + QStringLiteral("/ca.crt"), QStringLiteral("-CAkey"), c + QStringLiteral("/ca.key"),
             QStringLiteral("-CAcreateserial"), QStringLiteral("-days"), QStringLiteral("2"), QStringLiteral("-extfile"),
             c + QStringLiteral("/ext.cnf"), QStringLiteral("-out"), datos() + QStringLiteral("/server.crt")},
        };
        for (const QStringList &argumentos : pasos) {
            QProcess openssl;
            openssl.setProcessChannelMode(QProcess::MergedChannels);
            openssl.start(QStringLiteral("openssl"), argumentos);
            if (!openssl.waitForFinished(60000) || openssl.exitCode() != 0)
                return fallo(QStringLiteral("openssl: ") + QString::fromLocal8Bit(openssl.readAll()));
        }
        const QString clave = datos() + QStringLiteral("/server.key");
        ::chmod(QFile::encodeName(clave).constData(), 0600);
        return deServidor(clave) && deServidor(datos() + QStringLiteral("/server.crt"));
    }

    bool arranca(Opciones opciones = {})
    {
        para();
        m_opciones = opciones;
        if (opciones.tcp && m_puerto == kPuertoSocket)
            m_puerto = puertoLibre();
        m_postmaster = std::make_unique<QProcess>();
        preparaHijo(*m_postmaster);
        m_postmaster->setStandardOutputFile(m_carpeta + QStringLiteral("/servidor.log"), QIODevice::Append);
        m_postmaster->setStandardErrorFile(m_carpeta + QStringLiteral("/servidor.log"), QIODevice::Append);
        QStringList a = {QStringLiteral("-D"), datos(), QStringLiteral("-k"), socket(), QStringLiteral("-p"),
                         QString::number(m_puerto)};
        const auto ajuste = [&a](const QString &valor) { a << QStringLiteral("-c") << valor; };
        ajuste(QStringLiteral("listen_addresses=") + (opciones.tcp ? QStringLiteral("127.0.0.1") : QString()));
        // Durable as a school's server is, but for the disk's own cache: a killed server
        // keeps every commit it answered; a power cut is not what these tests make.
        ajuste(QStringLiteral("fsync=off"));
        ajuste(QStringLiteral("max_connections=80"));
        ajuste(QStringLiteral("shared_buffers=16MB"));
        ajuste(QStringLiteral("lc_messages=C"));
        ajuste(QStringLiteral("log_min_messages=warning"));
        if (opciones.tls) {
            ajuste(QStringLiteral("ssl=on"));
            ajuste(QStringLiteral("ssl_cert_file=") + datos() + QStringLiteral("/server.crt"));
            ajuste(QStringLiteral("ssl_key_file=") + datos() + QStringLiteral("/server.key"));
        }
        m_postmaster->start(m_bin + QStringLiteral("/postgres"), a);
        if (!m_postmaster->waitForStarted(30000))
            return fallo(QStringLiteral("postgres no arranca"));
        // The postmaster writes "ready" in its lock file once it takes connections; a
        // killed one's file says so too, under its own number.
        const QByteArray numero = QByteArray::number(m_postmaster->processId());
        const QDeadlineTimer plazo(60000);
        while (!plazo.hasExpired() && m_postmaster->state() == QProcess::Running) {
            QFile pid(datos() + QStringLiteral("/postmaster.pid"));
            if (pid.open(QIODevice::ReadOnly)) {
                const QList<QByteArray> lineas = pid.readAll().split('\n');
                if (lineas.size() > 7 && lineas.at(0).trimmed() == numero && lineas.at(7).trimmed() == "ready")
                    return true;
            }
            QThread::msleep(20);
        }
        return fallo(QStringLiteral("postgres no está listo: ") + registro());
    }

    // A fast shutdown: the server ends its sessions and writes everything out.
    void para()
    {
        if (!m_postmaster)
            return;
        if (m_postmaster->state() == QProcess::Running) {
            ::kill(pid_t(m_postmaster->processId()), SIGINT);
            if (!m_postmaster->waitForFinished(60000)) {
                ::kill(pid_t(m_postmaster->processId()), SIGQUIT);
                m_postmaster->waitForFinished(30000);
            }
        }
        m_postmaster.reset();
    }

    // SIGKILL to the postmaster and to every process of it at once: the server as a power
    // cut leaves it, but for the disk's cache. The next start recovers from its log.
    void mata()
    {
        if (!m_postmaster)
            return;
        const pid_t pm = pid_t(m_postmaster->processId());
        const QList<pid_t> hijos = hijosDe(pm);
        ::kill(pm, SIGKILL);
        for (pid_t h : hijos)
            ::kill(h, SIGKILL);
        m_postmaster->waitForFinished(30000);
        m_postmaster.reset();
        const QDeadlineTimer plazo(30000);
        for (pid_t h : hijos) {
            while (!plazo.hasExpired() && vivo(h))
                QThread::msleep(10);
        }
    }

    struct Salida {
        bool ok = false;
        QString texto;   // what psql printed, unaligned, tuples only
        QString error;
    };
    // psql as `usuario`, on the socket: the superuser needs no password. Statements one by
    // one, stopping at the first error.
    Salida psql(const QString &sql, const QString &usuario = QStringLiteral("postgres"),
                const QString &contrasena = {}, const QString &base = QStringLiteral("aula")) const
    {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("PGPASSWORD"), contrasena);
        env.insert(QStringLiteral("LC_ALL"), QStringLiteral("C"));
        env.remove(QStringLiteral("PGPASSFILE"));
        p.setProcessEnvironment(env);
        p.start(m_bin + QStringLiteral("/psql"),
                {QStringLiteral("-X"), QStringLiteral("-q"), QStringLiteral("-A"), QStringLiteral("-t"),
                 QStringLiteral("-v"), QStringLiteral("ON_ERROR_STOP=1"), QStringLiteral("-h"), socket(),
                 QStringLiteral("-p"), QString::number(m_puerto), QStringLiteral("-U"), usuario,
                 QStringLiteral("-d"), base, QStringLiteral("-f"), QStringLiteral("-")});
        p.write(sql.toUtf8());
        p.closeWriteChannel();
        Salida s;
        if (!p.waitForFinished(60000)) {
            p.kill();
            p.waitForFinished();
            s.error = QStringLiteral("psql no acaba");
            return s;
        }
        s.ok = p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
        s.texto = QString::fromUtf8(p.readAllStandardOutput()).trimmed();
        s.error = QString::fromUtf8(p.readAllStandardError()).trimmed();
        return s;
    }

    // How Zentipo reaches it: the socket, or 127.0.0.1 when `tcp`.
    diario::ConexionAula conexion(const QString &usuario, const QString &contrasena,
                                  bool tcp = false, const QString &base = QStringLiteral("aula")) const
    {
        diario::ConexionAula c;
        c.servidor = tcp ? QStringLiteral("127.0.0.1") : socket();
        c.puerto = m_puerto;
        c.base = base;
        c.usuario = usuario;
        c.contrasena = contrasena;
        c.cifrada = false;
        return c;
    }

    QString registro() const
    {
        QFile f(m_carpeta + QStringLiteral("/servidor.log"));
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll().right(4000)) : QString();
    }

    // A port nobody listens on, on the loopback address.
    static int puertoLibre()
    {
        const int s = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in d{};
        d.sin_family = AF_INET;
        d.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t largo = sizeof d;
        int puerto = 0;
        if (s >= 0 && ::bind(s, reinterpret_cast<sockaddr *>(&d), sizeof d) == 0
            && ::getsockname(s, reinterpret_cast<sockaddr *>(&d), &largo) == 0)
            puerto = ntohs(d.sin_port);
        if (s >= 0)
            ::close(s);
        return puerto;
    }

private:
    static constexpr int kPuertoSocket = 5432;
    QString m_carpeta;
    QString m_bin;
    int m_uid = -1;
    int m_puerto = kPuertoSocket;
    Opciones m_opciones;
    std::unique_ptr<QProcess> m_postmaster;
    QString m_error;

    bool fallo(const QString &texto)
    {
        m_error = texto;
        return false;
    }

    bool deServidor(const QString &ruta) const
    {
        return m_uid < 0 || ::chown(QFile::encodeName(ruta).constData(), uid_t(m_uid), gid_t(m_uid)) == 0;
    }

    // In the child, between fork and exec: the server's user, and the signal that ends
    // it when the test ends.
    void preparaHijo(QProcess &p) const
    {
        p.setWorkingDirectory(m_carpeta);
        const int uid = m_uid;
        const pid_t padre = getpid();
        p.setChildProcessModifier([uid, padre] {
            if (uid >= 0) {
                const gid_t g = gid_t(uid);
                if (::setgroups(1, &g) != 0 || ::setgid(g) != 0 || ::setuid(uid_t(uid)) != 0)
                    ::_exit(126);
            }
            // after the change of user, which would clear it
            ::prctl(PR_SET_PDEATHSIG, SIGQUIT);
            if (::getppid() != padre)
                ::_exit(125);
        });
    }

    static QList<pid_t> hijosDe(pid_t padre)
    {
        QList<pid_t> hijos;
        const QDir proc(QStringLiteral("/proc"));
        for (const QString &e : proc.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
            bool ok = false;
            const pid_t pid = pid_t(e.toInt(&ok));
            if (!ok)
                continue;
            QFile stat(proc.filePath(e + QStringLiteral("/stat")));
            if (!stat.open(QIODevice::ReadOnly))
                continue;
            const QByteArray s = stat.readAll();
            // pid (comm) state ppid ...: the name may hold spaces and brackets
            const QList<QByteArray> resto = s.mid(s.lastIndexOf(')') + 2).split(' ');
            if (resto.size() > 1 && resto.at(1).toInt() == padre)
                hijos << pid;
        }
        return hijos;
    }

    static bool vivo(pid_t pid)
    {
        QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
        if (!stat.open(QIODevice::ReadOnly))
            return false;
        const QByteArray s = stat.readAll();
        return s.mid(s.lastIndexOf(')') + 2, 1) != "Z";
    }
};

// A server that takes connections and never answers, as a hung one does: a Unix socket
// where PostgreSQL's would be, listening, never accepting. libpq's connection waits for
// it until its own time limit.
class ServidorMudo {
public:
    explicit ServidorMudo(const QString &carpeta, int puerto = 5432)
    {
        const QByteArray ruta = QFile::encodeName(carpeta + QStringLiteral("/.s.PGSQL.%1").arg(puerto));
        sockaddr_un d{};
        d.sun_family = AF_UNIX;
        if (size_t(ruta.size()) >= sizeof d.sun_path)
            return;
        std::memcpy(d.sun_path, ruta.constData(), size_t(ruta.size()));
        m_fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        if (m_fd >= 0 && (::bind(m_fd, reinterpret_cast<sockaddr *>(&d), sizeof d) != 0 || ::listen(m_fd, 8) != 0)) {
            ::close(m_fd);
            m_fd = -1;
        }
    }
    ~ServidorMudo()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    ServidorMudo(const ServidorMudo &) = delete;
    ServidorMudo &operator=(const ServidorMudo &) = delete;
    bool escucha() const { return m_fd >= 0; }

private:
    int m_fd = -1;
};
