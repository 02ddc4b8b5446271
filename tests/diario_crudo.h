#pragma once
// A plain connection to a journal file, as another program would open it: to look at the
// file as it is on disk, to make an old one, or to do to it what the program would not.
#include <QDebug>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QString>
#include <QVariant>

class Crudo {
public:
    explicit Crudo(const QString &ruta)
    {
        static int n = 0;
        m_nombre = QStringLiteral("crudo-%1").arg(++n);
        m_db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_nombre);
        m_db.setDatabaseName(ruta);
        m_db.open();
    }
    ~Crudo()
    {
        m_db.close();
        m_db = QSqlDatabase();
        QSqlDatabase::removeDatabase(m_nombre);
    }
    Crudo(const Crudo &) = delete;
    Crudo &operator=(const Crudo &) = delete;

    QSqlDatabase &db() { return m_db; }
    bool ejecuta(const QString &sql)
    {
        QSqlQuery q(m_db);
        const bool ok = q.exec(sql);
        if (!ok)
            qWarning() << sql << q.lastError().text();
        return ok;
    }
    // The first value of the first row; invalid when the statement fails.
    QVariant valor(const QString &sql)
    {
        QSqlQuery q(m_db);
        return q.exec(sql) && q.next() ? q.value(0) : QVariant();
    }

private:
    QString m_nombre;
    QSqlDatabase m_db;
};
