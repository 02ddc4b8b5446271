#pragma once
// The class's tables on the PostgreSQL server, by versions, as the journal file has its
// own (Esquema.h). Zentipo makes them, in a schema `zentipo`, the first time a teacher
// connects, and brings them up to date when a teacher connects with a newer Zentipo. They
// belong to the group role zentipo_profesor, so that any teacher can upgrade them, and
// row-level security holds for their owner too: a student reads and writes only their
// own rows, and only teachers read the class. A step only adds, so that a student's older
// Zentipo goes on writing to a server a newer one has upgraded.
//
// The school makes the two group roles and the database (README, "Aula"):
//   zentipo_profesor   teachers; owns the database
//   zentipo_alumno     students
#include <QSqlDatabase>
#include <QString>

namespace diario {
// The connected user's part in the class.
enum class Rol { Ninguno, Alumno, Profesor };
} // namespace diario

namespace diario::esquema::aula {

inline constexpr const char *kGrupoProfesor = "zentipo_profesor";
inline constexpr const char *kGrupoAlumno = "zentipo_alumno";

// The version this Zentipo makes: the number of steps.
int versionActual();
// The oldest version whose tables this Zentipo writes to.
inline constexpr int kVersionMinima = 1;

struct Preparacion {
    Rol rol = Rol::Ninguno;
    int version = 0;    // the server's, after any upgrade
    QString mensaje;    // why the class cannot be used; empty when it can
};

// Finds the connected user's role and makes sure the tables can be used: made or upgraded
// (one transaction, one teacher at a time) for a teacher, there and new enough for a
// student.
Preparacion prepara(QSqlDatabase &db);

} // namespace diario::esquema::aula
