#include "diario/Conexion.h"

#include <QDir>
#include <QFileInfo>
#include <QSqlQuery>
#include <QStringList>
#include <QVariant>

#include <atomic>
#include <utility>

namespace diario {

namespace {

// A server that does not answer within this many seconds is taken for unreachable:
// long enough for a loaded school server, short enough for "Probar conexión".
constexpr int kEsperaConexionS = 5;
// A statement, or a connection gone quiet (a cable pulled), gives up after this long,
// so that the sender finds out and the rows wait in the journal instead.
constexpr int kEsperaSentenciaMs = 20000;

QString nombreConexion()
{
    static std::atomic<quint64> siguiente{0};
    return QStringLiteral("zentipo-aula-%1").arg(++siguiente);
}

// The user's certificate authority, where libpq looks for it.
bool hayCertificadoRaiz()
{
    const QString variable = qEnvironmentVariable("PGSSLROOTCERT");
    if (!variable.isEmpty())
        return QFileInfo::exists(variable);
    return QFileInfo::exists(QDir::home().filePath(QStringLiteral(".postgresql/root.crt")));
}

QString enComillas(const QString &texto)
{
    return u'\u00ab' + texto + u'\u00bb';
}

bool contiene(const QString &texto, std::initializer_list<const char *> trozos)
{
    for (const char *t : trozos) {
        if (texto.contains(QString::fromUtf8(t), Qt::CaseInsensitive))
            return true;
    }
    return false;
}

} // namespace

bool ConexionAula::completa() const
{
    return !base.trimmed().isEmpty() && !usuario.trimmed().isEmpty();
}

namespace {

// Empty, or a folder: libpq takes the Unix socket, where TLS has no part.
bool esSocket(const QString &servidor)
{
    const QString s = servidor.trimmed();
    return s.isEmpty() || s.startsWith(u'/');
}

} // namespace

bool ConexionAula::esEstaMaquina(const QString &servidor)
{
    const QString s = servidor.trimmed().toLower();
    if (esSocket(s) || s == QLatin1String("localhost") || s == QLatin1String("::1")
        || s == QLatin1String("[::1]"))
        return true;
    // 127.0.0.0/8, written as four numbers
    const QStringList partes = s.split(u'.');
    if (partes.size() != 4 || partes.first() != QLatin1String("127"))
        return false;
    for (const QString &p : partes) {
        bool ok = false;
        const int n = p.toInt(&ok);
        if (!ok || n < 0 || n > 255)
            return false;
    }
    return true;
}

QString ConexionAula::opciones() const
{
    QStringList o = {
        QStringLiteral("connect_timeout=%1").arg(kEsperaConexionS),
        QStringLiteral("application_name=zentipo"),
        QStringLiteral("keepalives=1"),
        QStringLiteral("keepalives_idle=10"),
        QStringLiteral("keepalives_interval=5"),
        QStringLiteral("keepalives_count=3"),
        QStringLiteral("tcp_user_timeout=%1").arg(kEsperaSentenciaMs),
    };
    if (cifrada && !esSocket(servidor)) {
        if (hayCertificadoRaiz()) {
            o << QStringLiteral("sslmode=verify-full");
        } else {
            // Encryption alone would let a machine in between talk to each side in turn;
            // channel binding ties the password's proof to this very TLS session.
            o << QStringLiteral("sslmode=require") << QStringLiteral("channel_binding=require");
        }
    }
    return o.join(u';');
}

EnlaceAula::EnlaceAula(ConexionAula datos)
    : m_datos(std::move(datos)), m_nombre(nombreConexion())
{
}

EnlaceAula::~EnlaceAula()
{
    cierra();
}

bool EnlaceAula::hayControlador()
{
    return QSqlDatabase::isDriverAvailable(QStringLiteral("QPSQL"));
}

void EnlaceAula::cierra()
{
    if (m_db.isValid())
        m_db.close();
    m_db = QSqlDatabase();
    QSqlDatabase::removeDatabase(m_nombre);
    m_rol = Rol::Ninguno;
}

bool EnlaceAula::abre()
{
    cierra();
    m_mensaje.clear();
    if (!hayControlador()) {
        m_mensaje = QStringLiteral("Falta el controlador de PostgreSQL de Qt "
                                   "(el paquete libqt6sql6-psql).");
        return false;
    }
    if (!m_datos.completa()) {
        m_mensaje = QStringLiteral("Falta la base de datos o el usuario del aula.");
        return false;
    }
    m_db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), m_nombre);
    m_db.setHostName(m_datos.servidor.trimmed());
    m_db.setPort(m_datos.puerto);
    m_db.setDatabaseName(m_datos.base.trimmed());
    m_db.setUserName(m_datos.usuario.trimmed());
    m_db.setPassword(m_datos.contrasena);
    m_db.setConnectOptions(m_datos.opciones());
    if (!m_db.open()) {
        m_mensaje = mensajeDe(m_db.lastError(), m_datos);
        cierra();
        return false;
    }
    QSqlQuery q(m_db);
    // A fixed statement: there is nothing in it to bind.
    if (!q.exec(QStringLiteral("SET statement_timeout = %1").arg(kEsperaSentenciaMs))) {
        m_mensaje = mensajeDe(q.lastError(), m_datos);
        cierra();
        return false;
    }
    q.finish();
    const esquema::aula::Preparacion p = esquema::aula::prepara(m_db);
    if (!p.mensaje.isEmpty()) {
        m_mensaje = p.mensaje;
        cierra();
        return false;
    }
    m_rol = p.rol;
    m_version = p.version;
    return true;
}

bool EnlaceAula::falla(const QSqlError &error)
{
    bool caida = !m_db.isOpen() || error.type() == QSqlError::ConnectionError;
    if (!caida) {
        // A refused statement leaves the connection working; a server gone away does not.
        QSqlQuery q(m_db);
        caida = !q.exec(QStringLiteral("SELECT 1"));
    }
    m_mensaje = mensajeDe(error, m_datos, caida);
    if (caida)
        cierra();
    return caida;
}

QString EnlaceAula::mensajeDe(const QSqlError &error, const ConexionAula &datos, bool caida)
{
    // libpq's own messages come in the language of the user's desktop, the server's in
    // that of the server: both are read in English and in Spanish. The server's that
    // come after the connection carry their SQLSTATE.
    const QString texto = (error.driverText() + u' ' + error.databaseText()).trimmed();
    const QString codigo = error.nativeErrorCode();
    const QString servidor = datos.servidor.trimmed().isEmpty() ? QStringLiteral("este equipo")
                                                                 : datos.servidor.trimmed();
    if (contiene(texto, {"password authentication failed", "autentificación password falló",
                         "no password supplied", "authentication failed", "autentificación falló",
                         "is not permitted to log in", "no se le permite conectarse"})
        || codigo == QLatin1String("28P01") || codigo == QLatin1String("28000"))
        return QStringLiteral("El usuario o la contraseña no son correctos.");
    if (contiene(texto, {"does not exist", "no existe la base de datos"}) && contiene(texto, {"database", "base de datos"}))
        return QStringLiteral("El servidor no tiene la base de datos %1.").arg(enComillas(datos.base.trimmed()));
    if (contiene(texto, {"does not support SSL", "no soporta SSL"}))
        return QStringLiteral("El servidor no admite conexiones cifradas, y está marcado "
                              "«Exigir conexión cifrada».");
    if (contiene(texto, {"certificate", "certificado"}))
        return QStringLiteral("Se ha rechazado el certificado del servidor: no es el de la "
                              "autoridad del aula o no corresponde a %1.").arg(enComillas(servidor));
    if (contiene(texto, {"channel binding", "enlazado de canal"}))
        return QStringLiteral("El servidor no ha demostrado conocer la contraseña (enlace de "
                              "canal SCRAM); no se envía nada a un servidor que no la demuestra.");
    if (contiene(texto, {"permission denied for database", "permiso denegado a la base de datos"}))
        return QStringLiteral("El usuario %1 no es alumno ni profesor del aula.")
            .arg(enComillas(datos.usuario.trimmed()));
    if (contiene(texto, {"pg_hba.conf"}))
        return QStringLiteral("El servidor no admite conexiones de este equipo o de este usuario "
                              "(pg_hba.conf).");
    // libpq adds its question to every failed connect(): refused, no route, no socket. A
    // server killed in the middle of a statement may leave the driver nothing to say at all;
    // the connection found down afterwards tells what happened.
    if (caida || contiene(texto, {"is the server running", "está el servidor en ejecución",
                            "could not translate host name", "no se pudo traducir",
                            "timeout expired", "tiempo de espera agotado", "server closed the connection",
                            "terminating connection", "terminando la conexión", "no connection to the server",
                            "the database system is", "el sistema de base de datos está"}))
        return QStringLiteral("No se puede llegar al servidor %1: compruebe el nombre, el puerto "
                              "y que el servidor esté en marcha.").arg(enComillas(servidor));
    const QString detalle = texto.isEmpty() ? QStringLiteral("error desconocido") : texto;
    if (error.type() == QSqlError::ConnectionError)
        return QStringLiteral("No se ha podido conectar con el servidor del aula: %1").arg(detalle);
    return QStringLiteral("El servidor del aula ha respondido con un error: %1").arg(detalle);
}

} // namespace diario
