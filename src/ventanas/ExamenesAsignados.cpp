/*
 * Reads the assigned exams and turns them into table rows: lee hands hilo a job that reads through
 * its link and returns a Lectura, and filas builds one row per exam, whose cells carry sort keys
 * apart from their shown text.
 */
#include "ventanas/ExamenesAsignados.h"

#include "diario/HiloAula.h"
#include "ventanas/Tablas.h"

#include <QStandardItem>

#include <utility>

namespace asignados {

void lee(diario::HiloAula &hilo, std::function<void(const Lectura &)> listo)
{
    hilo.pide<Lectura>(
        [](diario::EnlaceAula &enlace) {
            Lectura l;
            // A closed link gives no list, only its message as the error.
            if (!enlace.abierto())
                l.error = enlace.mensaje();
            else
                l.examenes = diario::clase::asignados(enlace.db(), l.error);
            return l;
        },
        std::move(listo));
}

QList<QList<QStandardItem *>> filas(const QList<diario::ExamenAsignado> &examenes, bool conProfesor)
{
    QList<QList<QStandardItem *>> lista;
    lista.reserve(examenes.size());
    for (qsizetype i = 0; i < examenes.size(); ++i) {
        const diario::ExamenAsignado &x = examenes.at(i);
        // Sorts by milliseconds since the epoch, not by the day-first text, which would order by
        // day.
        QStandardItem *fecha = tablas::celda(x.creado.toString(QStringLiteral("dd/MM/yyyy HH:mm")),
                                             double(x.creado.toMSecsSinceEpoch()));
        fecha->setData(int(i), Qt::UserRole);
        // Lower-cased keys make titles and names sort regardless of case.
        QList<QStandardItem *> fila{fecha, tablas::celda(x.titulo, x.titulo.toLower())};
        if (conProfesor)
            fila.append(tablas::celda(x.profesor, x.profesor.toLower()));
        fila.append({tablas::celda(QString::number(x.ajustes.minutos), x.ajustes.minutos, true),
                     tablas::celda(QString::number(x.ajustes.minimoNetas), x.ajustes.minimoNetas, true)});
        lista.append(fila);
    }
    return lista;
}

} // namespace asignados
