#include "diario/Esquema.h"

#include <QSqlQuery>
#include <QVariant>

#include <algorithm>
#include <initializer_list>
#include <iterator>

namespace diario::esquema {

namespace {

using Paso = std::initializer_list<const char *>;

// The steps, oldest first: kPasos[i] takes a file from version i to version i + 1.
const Paso kPasos[] = {
    // 1: practices of the main window. Times are milliseconds since 1970 (UTC), so that
    // a change of time zone or of summer time neither reorders nor merges practices; ids
    // are never reused, so that a running practice never updates a row that another
    // Zentipo wrote after a deletion.
    {
        "CREATE TABLE registro ("
        " id INTEGER PRIMARY KEY AUTOINCREMENT,"
        " inicio INTEGER NOT NULL,"
        " segundos INTEGER NOT NULL DEFAULT 0,"
        " pulsaciones INTEGER NOT NULL DEFAULT 0,"
        " caracteres INTEGER NOT NULL DEFAULT 0,"
        " intro INTEGER NOT NULL DEFAULT 0,"
        " tabulador INTEGER NOT NULL DEFAULT 0,"
        " retroceso INTEGER NOT NULL DEFAULT 0,"
        " n_minutos INTEGER NOT NULL DEFAULT 0,"
        " minutos TEXT NOT NULL DEFAULT '',"
        " mejor INTEGER NOT NULL DEFAULT 0,"
        " peor INTEGER NOT NULL DEFAULT 0,"
        " media REAL NOT NULL DEFAULT 0)",
        "CREATE INDEX registro_inicio ON registro (inicio)",
    },
    // 2: exams, in the same table so that one ordered read lists both.
    {
        "ALTER TABLE registro ADD COLUMN tipo INTEGER NOT NULL DEFAULT 0",
        "ALTER TABLE registro ADD COLUMN titulo TEXT NOT NULL DEFAULT ''",
        "ALTER TABLE registro ADD COLUMN errores INTEGER NOT NULL DEFAULT 0",
        "ALTER TABLE registro ADD COLUMN penalizacion INTEGER NOT NULL DEFAULT 0",
        "ALTER TABLE registro ADD COLUMN netas INTEGER NOT NULL DEFAULT 0",
        "ALTER TABLE registro ADD COLUMN netas_minuto REAL NOT NULL DEFAULT 0",
        "ALTER TABLE registro ADD COLUMN porcentaje_errores REAL NOT NULL DEFAULT 0",
        "ALTER TABLE registro ADD COLUMN apto INTEGER NOT NULL DEFAULT 0",
        "ALTER TABLE registro ADD COLUMN examen_minutos INTEGER NOT NULL DEFAULT 0",
        "ALTER TABLE registro ADD COLUMN examen_penalizacion INTEGER NOT NULL DEFAULT 0",
        "ALTER TABLE registro ADD COLUMN examen_minimo REAL NOT NULL DEFAULT 0",
        "ALTER TABLE registro ADD COLUMN examen_maximo REAL NOT NULL DEFAULT 0",
    },
    // 3: attempts at the course's lessons (tipo 2), their verdict in apto, the title in
    // titulo, the errors in errores.
    {
        "ALTER TABLE registro ADD COLUMN leccion TEXT NOT NULL DEFAULT ''",
        "ALTER TABLE registro ADD COLUMN precision REAL NOT NULL DEFAULT 0",
        "ALTER TABLE registro ADD COLUMN meta_precision INTEGER NOT NULL DEFAULT 0",
        "ALTER TABLE registro ADD COLUMN meta_pulsaciones INTEGER NOT NULL DEFAULT 0",
    },
    // 4: the class's server. Each row gets a name that never changes and that the server
    // keeps too (a random UUID: rows of many computers meet there), and the count of its
    // writes, by which the server tells a newer writing of a row from an older one; an exam
    // names the assigned exam it answers. `salida` holds, in the order they were written,
    // the rows the server has not taken yet: the last writing of each, whole, so that
    // whatever happens to the row here afterwards, what was written is what goes. A row
    // the server refused keeps its place with the server's reason (`rechazo`), and the
    // rows after it go on.
    {
        "ALTER TABLE registro ADD COLUMN uid TEXT",
        "ALTER TABLE registro ADD COLUMN revision INTEGER NOT NULL DEFAULT 1",
        "ALTER TABLE registro ADD COLUMN asignado TEXT NOT NULL DEFAULT ''",
        "UPDATE registro SET uid = lower(hex(randomblob(4))) || '-' || lower(hex(randomblob(2)))"
        " || '-4' || substr(lower(hex(randomblob(2))), 2) || '-'"
        " || substr('89ab', 1 + (abs(random()) % 4), 1) || substr(lower(hex(randomblob(2))), 2)"
        " || '-' || lower(hex(randomblob(6)))",
        "CREATE UNIQUE INDEX registro_uid ON registro (uid)",
        "CREATE TABLE salida ("
        " n INTEGER PRIMARY KEY AUTOINCREMENT,"
        " uid TEXT NOT NULL UNIQUE,"
        " tipo TEXT NOT NULL,"
        " revision INTEGER NOT NULL,"
        " inicio INTEGER NOT NULL,"
        " datos TEXT NOT NULL,"
        " rechazo TEXT)",
    },
    // 5: the statistics per key of a practice, lesson or exam (EstadisticasTeclas, packed);
    // NULL where none were gathered, as in every row written before. They stay on this
    // computer: the outbox's copy of a row does not carry them.
    {
        "ALTER TABLE registro ADD COLUMN teclas BLOB",
    },
};

bool ejecuta(QSqlQuery &q, const QString &sql, QSqlError &error)
{
    if (q.exec(sql))
        return true;
    error = q.lastError();
    return false;
}

} // namespace

int versionActual()
{
    return int(std::size(kPasos));
}

Migracion migra(QSqlDatabase &db, int hasta)
{
    Migracion m;
    hasta = std::min(hasta, versionActual());
    QSqlQuery q(db);
    // IMMEDIATE: two Zentipos opening a new file at once must not both run the steps; the
    // second waits for the lock and then reads the version the first one wrote.
    if (!ejecuta(q, QStringLiteral("BEGIN IMMEDIATE"), m.error))
        return m;
    bool bien = ejecuta(q, QStringLiteral("PRAGMA user_version"), m.error) && q.next();
    if (bien) {
        m.encontrada = q.value(0).toInt();
        for (int v = m.encontrada; bien && v < hasta; ++v) {
            for (const char *sql : kPasos[v]) {
                if (!ejecuta(q, QString::fromLatin1(sql), m.error)) {
                    bien = false;
                    break;
                }
            }
        }
        if (bien && m.encontrada < hasta)
            bien = ejecuta(q, QStringLiteral("PRAGMA user_version = %1").arg(hasta), m.error);
    }
    q.finish();
    if (bien) {
        if (ejecuta(q, QStringLiteral("COMMIT"), m.error))
            return m;
    }
    QSqlError ignorado;
    ejecuta(q, QStringLiteral("ROLLBACK"), ignorado);
    return m;
}

} // namespace diario::esquema
