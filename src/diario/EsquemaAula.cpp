#include "diario/EsquemaAula.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

#include <initializer_list>
#include <iterator>
#include <optional>

namespace diario::esquema::aula {

namespace {

using Paso = std::initializer_list<const char *>;

// kPasos[i] takes the server from version i to i + 1. Statements that make tables cannot
// be prepared in PostgreSQL; these carry no value from anyone, and run as they are.
const Paso kPasos[] = {
    // 1: every practice and exam of every student, the exams a teacher assigns, and the
    // class list.
    {
        "CREATE SCHEMA zentipo",
        "CREATE TABLE zentipo.version (version integer NOT NULL)",
        "INSERT INTO zentipo.version VALUES (0)",
        // A row is its values as the journal wrote them (`datos`, JSON), under the uid the
        // journal gave it: a kind of row the class list does not know yet is kept all the
        // same. `revision` counts its writings: an older one never overwrites a newer.
        // The figures the class list adds up are taken out of `datos` once, as it comes,
        // and are empty when the value is not a number.
        "CREATE TABLE zentipo.registro ("
        " alumno text NOT NULL DEFAULT session_user,"
        " id uuid NOT NULL,"
        " tipo text NOT NULL,"
        " revision integer NOT NULL,"
        " inicio timestamptz NOT NULL,"
        " datos jsonb NOT NULL,"
        " llegada bigint GENERATED ALWAYS AS IDENTITY,"
        " recibido timestamptz NOT NULL DEFAULT now(),"
        " media double precision GENERATED ALWAYS AS (CASE WHEN jsonb_typeof(datos -> 'media')"
        "  = 'number' THEN (datos ->> 'media')::double precision END) STORED,"
        " n_minutos double precision GENERATED ALWAYS AS (CASE WHEN jsonb_typeof(datos -> 'n_minutos')"
        "  = 'number' THEN (datos ->> 'n_minutos')::double precision END) STORED,"
        " netas_minuto double precision GENERATED ALWAYS AS (CASE WHEN jsonb_typeof(datos -> 'netas_minuto')"
        "  = 'number' THEN (datos ->> 'netas_minuto')::double precision END) STORED,"
        " apto boolean GENERATED ALWAYS AS (CASE WHEN jsonb_typeof(datos -> 'apto')"
        "  = 'boolean' THEN (datos ->> 'apto')::boolean END) STORED,"
        " asignado text GENERATED ALWAYS AS (datos ->> 'asignado') STORED,"
        " leccion numeric GENERATED ALWAYS AS (CASE WHEN jsonb_typeof(datos -> 'leccion')"
        "  = 'number' THEN (datos ->> 'leccion')::numeric END) STORED,"
        " PRIMARY KEY (alumno, id))",
        "CREATE INDEX registro_alumno_inicio ON zentipo.registro (alumno, inicio)",
        // The class list adds up every row of every student: from this index alone, a
        // tenth of the table, without reading the rows' values.
        "CREATE INDEX registro_clase ON zentipo.registro (alumno)"
        " INCLUDE (tipo, inicio, media, n_minutos, netas_minuto, apto, leccion)",
        "CREATE INDEX registro_asignado ON zentipo.registro (asignado) WHERE asignado IS NOT NULL",
        "ALTER TABLE zentipo.registro ENABLE ROW LEVEL SECURITY",
        "ALTER TABLE zentipo.registro FORCE ROW LEVEL SECURITY",
        // session_user, not current_user: a SET ROLE to a group does not make a student
        // anyone else.
        "CREATE POLICY propias ON zentipo.registro TO zentipo_alumno, zentipo_profesor"
        " USING (alumno = session_user) WITH CHECK (alumno = session_user)",
        "CREATE POLICY clase ON zentipo.registro FOR SELECT TO zentipo_profesor USING (true)",
        // An exam the teacher sets to the class: the model text and the scoring settings.
        "CREATE TABLE zentipo.examen_asignado ("
        " id uuid PRIMARY KEY DEFAULT gen_random_uuid(),"
        " creado timestamptz NOT NULL DEFAULT now(),"
        " profesor text NOT NULL DEFAULT session_user,"
        " titulo text NOT NULL,"
        " texto text NOT NULL,"
        " minutos integer NOT NULL CHECK (minutos BETWEEN 1 AND 59),"
        " penalizacion integer NOT NULL CHECK (penalizacion >= 0),"
        " minimo_netas integer NOT NULL CHECK (minimo_netas >= 0),"
        " maximo_errores double precision NOT NULL CHECK (maximo_errores >= 0))",
        // One line a student (every member of zentipo_alumno, with rows or not): the last
        // practice, the week's presses per minute weighed by closed minutes, the best exam,
        // the exams passed of those taken, the highest course lesson. It reads the table
        // with the rights of whoever reads it, and only teachers may.
        "CREATE VIEW zentipo.clase WITH (security_invoker = true) AS"
        " SELECT a.rolname::text AS alumno, r.ultima_practica, r.media_semana,"
        "  r.mejor_netas_minuto, coalesce(r.examenes, 0) AS examenes,"
        "  coalesce(r.aptos, 0) AS aptos, r.leccion"
        " FROM pg_roles a"
        " JOIN pg_auth_members m ON m.member = a.oid"
        " JOIN pg_roles g ON g.oid = m.roleid AND g.rolname = 'zentipo_alumno'"
        " LEFT JOIN ("
        "  SELECT alumno,"
        "   max(inicio) FILTER (WHERE tipo = 'practica') AS ultima_practica,"
        "   sum(media * n_minutos) FILTER (WHERE tipo = 'practica' AND n_minutos > 0"
        "    AND inicio > now() - interval '7 days')"
        "   / nullif(sum(n_minutos) FILTER (WHERE tipo = 'practica' AND n_minutos > 0"
        "    AND inicio > now() - interval '7 days'), 0) AS media_semana,"
        "   max(netas_minuto) FILTER (WHERE tipo = 'examen') AS mejor_netas_minuto,"
        "   count(*) FILTER (WHERE tipo = 'examen') AS examenes,"
        "   count(*) FILTER (WHERE tipo = 'examen' AND apto) AS aptos,"
        "   max(leccion) FILTER (WHERE tipo = 'leccion') AS leccion"
        "  FROM zentipo.registro GROUP BY alumno) r ON r.alumno = a.rolname",
        "GRANT USAGE ON SCHEMA zentipo TO zentipo_alumno",
        "GRANT SELECT ON zentipo.version TO zentipo_alumno",
        "GRANT SELECT, INSERT, UPDATE ON zentipo.registro TO zentipo_alumno",
        "GRANT SELECT ON zentipo.examen_asignado TO zentipo_alumno",
    },
};

// Any two Zentipos preparing one database wait for each other on this lock.
constexpr qint64 kCerrojo = 0x7a656e7469706f;   // "zentipo"

QString falloAlPreparar(const QSqlError &error)
{
    return QStringLiteral("No se ha podido preparar el aula en el servidor: %1")
        .arg(error.databaseText().trimmed().isEmpty() ? error.text() : error.databaseText().trimmed());
}

bool ejecuta(QSqlQuery &q, const QString &sql, const QVariantList &valores = {})
{
    if (!q.prepare(sql))
        return false;
    for (const QVariant &v : valores)
        q.addBindValue(v);
    return q.exec();
}

// The tables' version; 0 when there are none yet, nullopt on failure.
std::optional<int> version(QSqlQuery &q)
{
    if (!ejecuta(q, QStringLiteral("SELECT to_regclass('zentipo.version') IS NOT NULL")) || !q.next())
        return std::nullopt;
    if (!q.value(0).toBool())
        return 0;
    if (!ejecuta(q, QStringLiteral("SELECT max(version) FROM zentipo.version")) || !q.next())
        return std::nullopt;
    return q.value(0).toInt();
}

Preparacion migra(QSqlDatabase &db, Preparacion p)
{
    QSqlQuery q(db);
    const auto falla = [&](const QSqlError &error) {
        p.mensaje = falloAlPreparar(error);
        q.finish();
        db.rollback();
        return p;
    };
    if (!db.transaction())
        return falla(db.lastError());
    if (!ejecuta(q, QStringLiteral("SELECT pg_advisory_xact_lock(?)"), {kCerrojo}))
        return falla(q.lastError());
    // Made by the group, so that every teacher owns them.
    if (!q.exec(QStringLiteral("SET LOCAL ROLE zentipo_profesor")))
        return falla(q.lastError());
    const std::optional<int> v = version(q);
    if (!v)
        return falla(q.lastError());
    p.version = *v;
    if (p.version < versionActual()) {
        for (int i = p.version; i < versionActual(); ++i) {
            for (const char *sql : kPasos[i]) {
                if (!q.exec(QString::fromLatin1(sql)))
                    return falla(q.lastError());
            }
        }
        if (!ejecuta(q, QStringLiteral("UPDATE zentipo.version SET version = ?"), {versionActual()}))
            return falla(q.lastError());
        p.version = versionActual();
    }
    q.finish();
    if (!db.commit())
        return falla(db.lastError());
    return p;
}

} // namespace

int versionActual()
{
    return int(std::size(kPasos));
}

Preparacion prepara(QSqlDatabase &db)
{
    Preparacion p;
    QSqlQuery q(db);
    const QString rol = QStringLiteral(
        "SELECT EXISTS (SELECT 1 FROM pg_roles WHERE rolname = CAST(? AS name)),"
        " CASE WHEN EXISTS (SELECT 1 FROM pg_roles WHERE rolname = CAST(? AS name))"
        "  THEN pg_has_role(CAST(? AS name), 'MEMBER') ELSE false END");
    const auto miembro = [&](const char *grupo, bool &existe) -> std::optional<bool> {
        const QString g = QString::fromLatin1(grupo);
        if (!ejecuta(q, rol, {g, g, g}) || !q.next())
            return std::nullopt;
        existe = q.value(0).toBool();
        return q.value(1).toBool();
    };
    bool hayProfesores = false, hayAlumnos = false;
    const std::optional<bool> profesor = miembro(kGrupoProfesor, hayProfesores);
    const std::optional<bool> alumno = profesor ? miembro(kGrupoAlumno, hayAlumnos) : std::nullopt;
    if (!profesor || !alumno) {
        p.mensaje = falloAlPreparar(q.lastError());
        return p;
    }
    if (!hayProfesores || !hayAlumnos) {
        p.mensaje = QStringLiteral("El servidor no tiene los grupos del aula (zentipo_profesor y "
                                   "zentipo_alumno): véase la sección «Aula» del manual.");
        return p;
    }
    p.rol = *profesor ? Rol::Profesor : *alumno ? Rol::Alumno : Rol::Ninguno;
    if (p.rol == Rol::Ninguno) {
        p.mensaje = QStringLiteral("El usuario %1 no es alumno ni profesor del aula.")
                        .arg(u'\u00ab' + db.userName() + u'\u00bb');
        return p;
    }
    if (p.rol == Rol::Profesor)
        return migra(db, p);
    const std::optional<int> v = version(q);
    if (!v) {
        p.mensaje = falloAlPreparar(q.lastError());
        return p;
    }
    p.version = *v;
    if (p.version == 0)
        p.mensaje = QStringLiteral("El aula aún no está preparada en el servidor: el profesor "
                                   "tiene que conectarse antes con Zentipo.");
    else if (p.version < kVersionMinima)
        p.mensaje = QStringLiteral("El aula del servidor es de una versión anterior de Zentipo: "
                                   "el profesor tiene que conectarse antes con esta versión.");
    return p;
}

} // namespace diario::esquema::aula
