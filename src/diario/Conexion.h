#pragma once
// The class's server: where it is, how Zentipo reaches it (Qt's PostgreSQL driver), and
// what went wrong, in words for the user, when it cannot. A connection is used from the
// thread that opened it, like every Qt SQL connection.
#include "diario/EsquemaAula.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QString>

namespace diario {

struct ConexionAula {
    QString servidor;      // a host name or address; empty, or a folder: this machine's socket
    int puerto = 5432;
    QString base;          // the database
    QString usuario;
    // Never written by Zentipo to its settings: it comes from the desktop's password store
    // or, left empty, libpq reads it from ~/.pgpass.
    QString contrasena;
    // "Exigir conexión cifrada": TLS or no connection. With the school's certificate
    // authority in ~/.postgresql/root.crt (or $PGSSLROOTCERT) the server's certificate must
    // be signed by it and name the server; without it, the server must prove it knows the
    // password (SCRAM channel binding), so that no machine in between can stand in for it.
    bool cifrada = true;

    // Server, database and user are given.
    bool completa() const;
    // The server is this machine: the socket, or a loopback name or address. Encryption
    // is then off by default: nothing goes through a network.
    static bool esEstaMaquina(const QString &servidor);
    // The driver's options: time limits, and the encryption asked for.
    QString opciones() const;
};

// One connection to the server, named for this object, closed and removed with it.
class EnlaceAula {
public:
    explicit EnlaceAula(ConexionAula datos);
    ~EnlaceAula();
    EnlaceAula(const EnlaceAula &) = delete;
    EnlaceAula &operator=(const EnlaceAula &) = delete;

    // Connects, finds the user's role in the class and makes sure the server's tables are
    // there (made or brought up to date when the user is a teacher). False with mensaje()
    // set when any of it fails; the connection is then closed.
    bool abre();
    bool abierto() const { return m_db.isOpen(); }
    void cierra();

    QSqlDatabase &db() { return m_db; }
    Rol rol() const { return m_rol; }
    int versionServidor() const { return m_version; }
    const ConexionAula &datos() const { return m_datos; }
    // The last failure, as the user reads it.
    const QString &mensaje() const { return m_mensaje; }
    // Closes the connection after a statement failed, leaving its message; true when the
    // failure was the connection's own (the server went away), false for a refusal.
    bool falla(const QSqlError &error);

    // A failure of the driver, in Spanish, for a connection to `datos`.
    static QString mensajeDe(const QSqlError &error, const ConexionAula &datos, bool caida = false);
    static bool hayControlador();

private:
    ConexionAula m_datos;
    QString m_nombre;
    QSqlDatabase m_db;
    Rol m_rol = Rol::Ninguno;
    int m_version = 0;
    QString m_mensaje;
};

} // namespace diario
