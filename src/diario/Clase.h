#pragma once
// What the class's server holds, read and written by the windows of the classroom: the
// teacher's class list and one student's rows, the exams a teacher assigns and the results
// that come back. Every call takes an open connection (EnlaceAula) of the calling thread,
// every value goes as a bound value, and a failure leaves its message in `error`.
#include "diario/Registros.h"
#include "practica/Examen.h"

#include <QDateTime>
#include <QList>
#include <QSqlDatabase>
#include <QString>

#include <optional>

namespace diario {

// One line of the teacher's class list.
struct AlumnoClase {
    QString alumno;
    QDateTime ultimaPractica;                  // invalid: none yet
    std::optional<double> mediaSemana;         // presses per minute over the last 7 days
    std::optional<double> mejorNetasMinuto;    // best exam
    qint32 examenes = 0;
    qint32 aptos = 0;
    std::optional<qint32> leccion;             // the highest course lesson reached
};

// An exam a teacher sets to the class: the model text and its scoring settings.
struct ExamenAsignado {
    QString id;            // the server's; empty until assigned
    QDateTime creado;
    QString profesor;
    QString titulo;
    QString texto;
    practica::AjustesExamen ajustes;
};

// A student's answer to an assigned exam.
struct ResultadoAsignado {
    QString alumno;
    RegistroExamen examen;
};

namespace clase {

// Every student of the class, with rows or without, by name. Teachers only.
std::optional<QList<AlumnoClase>> lista(QSqlDatabase &db, QString &error);

// One student's practices and exams as the progress window lists them, newest first, each
// with its closed minutes (Fila::minutos). A student reads only their own.
std::optional<QList<Fila>> filasDe(QSqlDatabase &db, const QString &alumno, QString &error);

// Sets the exam to the class; `examen.id` and `creado` then hold the server's.
bool asigna(QSqlDatabase &db, ExamenAsignado &examen, QString &error);

// The exams assigned, newest first.
std::optional<QList<ExamenAsignado>> asignados(QSqlDatabase &db, QString &error);

// The answers to one assigned exam, by student, the latest of each first. A student reads
// only their own.
std::optional<QList<ResultadoAsignado>> resultados(QSqlDatabase &db, const QString &idExamen, QString &error);

} // namespace clase

// The practices' presses per minute over the 7 days up to `ahora`, each weighed by its
// closed minutes, as Diario::mediaSemana reckons it; nullopt when none closed a minute.
std::optional<double> mediaSemana(const QList<Fila> &filas, const QDateTime &ahora);

} // namespace diario
