/*
 * Runs the classroom's queries on a connection the caller passes in. Every statement goes through
 * ejecuta, which prepares it, binds the values in order, runs it and turns a server error into a
 * Spanish message. Result rows are copied into the header's structures; journal rows are decoded
 * from their stored JSON text by filaDeDatos. The reads return nullopt on failure and an empty
 * list when there are no rows. mediaSemana works only on rows already read and does no query.
 */
#include "diario/Clase.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

namespace diario {

namespace {

QString mensaje(const QSqlError &e)
{
    // The server's own text is preferred once trimmed; when it is empty, Qt's combined text is
    // used.
    const QString texto = e.databaseText().trimmed().isEmpty() ? e.text() : e.databaseText().trimmed();
    return QStringLiteral("El servidor del aula ha respondido con un error: %1").arg(texto);
}

// Prepared, with its values bound, and run; on failure `error` says why.
bool ejecuta(QSqlQuery &q, const QString &sql, const QVariantList &valores, QString &error)
{
    q.setForwardOnly(true);
    // When prepare fails, the values are still bound, but `bien &&` skips exec, so lastError
    // reports the prepare failure.
    bool bien = q.prepare(sql);
    for (const QVariant &v : valores)
        q.addBindValue(v);
    bien = bien && q.exec();
    if (!bien)
        error = mensaje(q.lastError());
    return bien;
}

std::optional<double> numero(const QVariant &v)
{
    // SQL NULL becomes nullopt rather than 0, so a student with no data shows no figure instead of
    // a zero.
    return v.isNull() ? std::nullopt : std::optional(v.toDouble());
}

QDateTime instante(const QVariant &ms)
{
    // The queries send times as milliseconds since the epoch (extract(epoch) * 1000); NULL gives
    // an invalid QDateTime, read as "none yet".
    return ms.isNull() ? QDateTime() : QDateTime::fromMSecsSinceEpoch(ms.toLongLong());
}

// A row of the server as the journal wrote it (Diario's datosJson).
Fila filaDeDatos(const QString &uid, const QString &tipo, const QString &datos)
{
    // Unparsable text gives an empty object: every number then reads 0, every flag false, and
    // inicio becomes the epoch itself.
    const QJsonObject o = QJsonDocument::fromJson(datos.toUtf8()).object();
    const auto entero = [&o](const char *clave) { return qint32(o.value(QLatin1String(clave)).toInteger()); };
    const auto real = [&o](const char *clave) { return o.value(QLatin1String(clave)).toDouble(); };
    Fila f;
    f.uid = uid;
    // Any type other than "examen" counts as a practice.
    f.tipo = tipo == QLatin1String("examen") ? Tipo::Examen : Tipo::Practica;
    f.inicio = QDateTime::fromMSecsSinceEpoch(o.value(QLatin1String("inicio")).toInteger());
    f.segundos = entero("segundos");
    f.pulsaciones = entero("pulsaciones");
    f.caracteres = entero("caracteres");
    f.intro = entero("intro");
    f.tabulador = entero("tabulador");
    f.retroceso = entero("retroceso");
    const QJsonArray minutos = o.value(QLatin1String("minutos")).toArray();
    for (const auto &m : minutos)
        f.minutos.append(qint32(m.toInteger()));
    // The count of closed minutes is the length of the array, for example [40, 42, 38] gives 3.
    f.minutosCerrados = qint32(f.minutos.size());
    f.mejorMinuto = entero("mejor");
    f.peorMinuto = entero("peor");
    f.media = real("media");
    f.titulo = o.value(QLatin1String("titulo")).toString();
    f.errores = entero("errores");
    f.penalizacion = entero("penalizacion");
    f.netas = entero("netas");
    f.netasMinuto = real("netas_minuto");
    f.porcentajeErrores = real("porcentaje_errores");
    f.apto = o.value(QLatin1String("apto")).toBool();
    f.ajustes.minutos = entero("examen_minutos");
    f.ajustes.penalizacion = entero("examen_penalizacion");
    f.ajustes.minimoNetas = entero("examen_minimo");
    f.ajustes.maximoErrores = real("examen_maximo");
    f.asignado = o.value(QLatin1String("asignado")).toString();
    return f;
}

} // namespace

namespace clase {

std::optional<QList<AlumnoClase>> lista(QSqlDatabase &db, QString &error)
{
    QSqlQuery q(db);
    if (!ejecuta(q, QStringLiteral(
                        "SELECT alumno, (extract(epoch FROM ultima_practica) * 1000)::bigint, media_semana,"
                        " mejor_netas_minuto, examenes, aptos, leccion FROM zentipo.clase ORDER BY alumno"),
                 {}, error))
        return std::nullopt;
    QList<AlumnoClase> alumnos;
    while (q.next()) {
        AlumnoClase &a = alumnos.emplace_back();
        a.alumno = q.value(0).toString();
        a.ultimaPractica = instante(q.value(1));
        a.mediaSemana = numero(q.value(2));
        a.mejorNetasMinuto = numero(q.value(3));
        a.examenes = q.value(4).toInt();
        a.aptos = q.value(5).toInt();
        // A NULL lesson stays empty; otherwise it would read as lesson 0 reached.
        if (!q.value(6).isNull())
            a.leccion = q.value(6).toInt();
    }
    return alumnos;
}

std::optional<QList<Fila>> filasDe(QSqlDatabase &db, const QString &alumno, QString &error)
{
    QSqlQuery q(db);
    if (!ejecuta(q, QStringLiteral("SELECT id::text, tipo, datos::text FROM zentipo.registro"
                                   " WHERE alumno = ? AND tipo IN ('practica', 'examen')"
                                   " ORDER BY inicio DESC, llegada DESC"),
                 {alumno}, error))
        return std::nullopt;
    QList<Fila> filas;
    while (q.next())
        filas.append(filaDeDatos(q.value(0).toString(), q.value(1).toString(), q.value(2).toString()));
    return filas;
}

bool asigna(QSqlDatabase &db, ExamenAsignado &examen, QString &error)
{
    QSqlQuery q(db);
    const practica::AjustesExamen &a = examen.ajustes;
    // The server fills in the id, the creation time and the teacher; they are read back from the
    // single row that RETURNING gives.
    if (!ejecuta(q, QStringLiteral("INSERT INTO zentipo.examen_asignado"
                                   " (titulo, texto, minutos, penalizacion, minimo_netas, maximo_errores)"
                                   " VALUES (?, ?, ?, ?, ?, ?)"
                                   " RETURNING id::text, (extract(epoch FROM creado) * 1000)::bigint, profesor"),
                 {examen.titulo, examen.texto, a.minutos, a.penalizacion, a.minimoNetas, a.maximoErrores}, error)
        || !q.next())
        return false;
    examen.id = q.value(0).toString();
    examen.creado = instante(q.value(1));
    examen.profesor = q.value(2).toString();
    return true;
}

std::optional<QList<ExamenAsignado>> asignados(QSqlDatabase &db, QString &error)
{
    QSqlQuery q(db);
    if (!ejecuta(q, QStringLiteral("SELECT id::text, (extract(epoch FROM creado) * 1000)::bigint, profesor,"
                                   " titulo, texto, minutos, penalizacion, minimo_netas, maximo_errores"
                                   " FROM zentipo.examen_asignado ORDER BY creado DESC, id"),
                 {}, error))
        return std::nullopt;
    QList<ExamenAsignado> examenes;
    while (q.next()) {
        ExamenAsignado &e = examenes.emplace_back();
        e.id = q.value(0).toString();
        e.creado = instante(q.value(1));
        e.profesor = q.value(2).toString();
        e.titulo = q.value(3).toString();
        e.texto = q.value(4).toString();
        e.ajustes.minutos = q.value(5).toInt();
        e.ajustes.penalizacion = q.value(6).toInt();
        e.ajustes.minimoNetas = q.value(7).toInt();
        e.ajustes.maximoErrores = q.value(8).toDouble();
    }
    return examenes;
}

std::optional<QList<ResultadoAsignado>> resultados(QSqlDatabase &db, const QString &idExamen, QString &error)
{
    QSqlQuery q(db);
    if (!ejecuta(q, QStringLiteral("SELECT alumno, id::text, datos::text FROM zentipo.registro"
                                   " WHERE tipo = 'examen' AND asignado = ? ORDER BY alumno, inicio DESC"),
                 {idExamen}, error))
        return std::nullopt;
    QList<ResultadoAsignado> lista;
    while (q.next()) {
        ResultadoAsignado &r = lista.emplace_back();
        r.alumno = q.value(0).toString();
        // The type is fixed to exam because the query selects only exam rows.
        r.examen = filaDeDatos(q.value(1).toString(), QStringLiteral("examen"), q.value(2).toString());
    }
    return lista;
}

} // namespace clase

std::optional<double> mediaSemana(const QList<Fila> &filas, const QDateTime &ahora)
{
    // The window is (ahora − 7 days, ahora]: a row started exactly 7 days earlier is left out, and
    // one started at ahora is kept.
    const qint64 desde = ahora.addDays(-7).toMSecsSinceEpoch();
    const qint64 hasta = ahora.toMSecsSinceEpoch();
    double suma = 0;
    qint64 minutos = 0;
    for (const Fila &f : filas) {
        const qint64 t = f.inicio.toMSecsSinceEpoch();
        // Exams, practices without a closed minute and rows outside the window add nothing.
        if (f.tipo != Tipo::Practica || f.minutosCerrados <= 0 || t <= desde || t > hasta)
            continue;
        // Weighted by minutes: a 3-minute practice averaging 40 and a 1-minute one averaging 60
        // give (120 + 60) / 4 = 45.
        suma += f.media * f.minutosCerrados;
        minutos += f.minutosCerrados;
    }
    // Returning nullopt here also avoids a division by zero.
    if (minutos == 0)
        return std::nullopt;
    return suma / double(minutos);
}

} // namespace diario
