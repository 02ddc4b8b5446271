#pragma once
// The journal file's table layout, by versions. The file keeps its version in
// PRAGMA user_version; each step takes a file from one version to the next, so a file
// written by any earlier Zentipo is brought up to date in place. A step is never edited
// once a Zentipo has shipped with it: a change is a new step.
#include <QSqlDatabase>
#include <QSqlError>

namespace diario::esquema {

// The version this Zentipo writes: the number of steps.
int versionActual();

struct Migracion {
    int encontrada = 0;   // the file's version before the steps
    QSqlError error;      // valid when a step failed: the file is then as it was
    bool masNueva() const { return encontrada > versionActual(); }
};

// Brings the file open in `db` up to version `hasta` (not past the newest), all steps in
// one write transaction that a failure rolls back whole. A file newer than `hasta` is
// left as it is. The write lock is taken even when there is nothing to do, so that an
// unwritable file shows here rather than at the first practice.
Migracion migra(QSqlDatabase &db, int hasta = versionActual());

} // namespace diario::esquema
