#pragma once
// "Exámenes" of the class list: the exams assigned to the class, newest first, with the
// results that have come back for the one picked; and a new exam to assign (a model text,
// one of ours or the teacher's own, and its scoring settings), which every student then
// finds under "Exámenes asignados". Read and written on a thread of its own.
#include "diario/Clase.h"
#include "diario/Conexion.h"

#include <QDialog>
#include <QList>
#include <QLocale>

#include <memory>

class QSortFilterProxyModel;
class QStandardItemModel;
namespace diario {
class HiloAula;
}
namespace Ui {
class TFormExamenesClase;
}

class TFormExamenesClase : public QDialog {
    Q_OBJECT

public:
    explicit TFormExamenesClase(diario::ConexionAula conexion, QWidget *parent = nullptr);
    ~TFormExamenesClase() override;

    Ui::TFormExamenesClase *ui;
    QLocale locale;

    const QList<diario::ExamenAsignado> &examenes() const { return m_examenes; }

    void CTextosChange();
    void BAsignarClick();
    void BSalirClick();

signals:
    void examenesLeidos();
    void resultadosLeidos();
    void asignado();

protected:
    void showEvent(QShowEvent *evento) override;

private:
    void carga();
    void examenElegido();

    std::unique_ptr<diario::HiloAula> m_hilo;
    QStandardItemModel *m_modeloExamenes;
    QSortFilterProxyModel *m_ordenExamenes;
    QStandardItemModel *m_modeloResultados;
    QList<diario::ExamenAsignado> m_examenes;
    QString m_pedido;
    QString m_aviso;   // said once the list is read again
    bool m_cargado = false;
};
