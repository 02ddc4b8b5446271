#pragma once
// "Clase…": the teacher's view of the class on the server. The list of every student (last
// practice, the week's average, best exam, exams passed, course lesson), sorted by any
// column with a click on its title; the picked student's progress charts, the same as
// "Progreso…" draws; the list exported as CSV; the class's exams ("Exámenes"). Everything
// is read on a thread of its own: the window answers while the server does.
#include "diario/Clase.h"
#include "diario/Conexion.h"

#include <QDateTime>
#include <QDialog>
#include <QList>
#include <QLocale>

#include <functional>
#include <memory>

class QChart;
class QStandardItemModel;
class QSortFilterProxyModel;
namespace diario {
class HiloAula;
}
namespace Ui {
class TFormClase;
}

class TFormClase : public QDialog {
    Q_OBJECT

public:
    // What the window asks of the world outside it; tests replace each part.
    struct Entorno {
        std::function<QDateTime()> ahora;   // the last week ends now
        // The save dialog of the export: the file chosen, empty when cancelled.
        std::function<QString(QWidget *, const QString &sugerido)> eligeArchivo;
        // Tells the user of a failure (an export not written).
        std::function<void(const QString &, QWidget *)> avisa;
        // Shows the class's exams window and returns once it has closed.
        std::function<void(QDialog &)> muestraExamenes;
    };

    TFormClase(diario::ConexionAula conexion, Entorno entorno, QWidget *parent = nullptr);
    ~TFormClase() override;

    Ui::TFormClase *ui;
    QLocale locale;

    QChart *graficoCalendario() const;
    QChart *graficoMinutos() const;
    // The list's students in the order it shows them.
    QList<diario::AlumnoClase> alumnosMostrados() const;

    void BExportarClick();
    void BExamenesClick();
    void BSalirClick();

signals:
    // The class list has been read (or could not be: LEstado says why).
    void claseLeida();
    // The picked student's charts are drawn.
    void alumnoLeido();

protected:
    void showEvent(QShowEvent *evento) override;

private:
    void carga();
    void pon(const QList<diario::AlumnoClase> &alumnos);
    void alumnoElegido();
    void dibuja(const QString &alumno, const QList<diario::Fila> &filas);

    diario::ConexionAula m_conexion;
    Entorno m_entorno;
    std::unique_ptr<diario::HiloAula> m_hilo;
    QStandardItemModel *m_modelo;
    QSortFilterProxyModel *m_orden;
    QList<diario::AlumnoClase> m_alumnos;
    QString m_pedido;   // the student whose rows were asked for last
    bool m_cargado = false;
};
