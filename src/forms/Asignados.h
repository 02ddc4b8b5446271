#pragma once
// "Exámenes asignados": the exams the teacher has set to the class, newest first, each
// with its text to read before starting. It gives back the one the student chose to do;
// the exam window then runs it with its text and settings, and its result goes to the
// teacher with the journal's rows. Read on a thread of its own.
#include "diario/Clase.h"
#include "diario/Conexion.h"

#include <QDialog>
#include <QList>
#include <QLocale>

#include <memory>
#include <optional>

class QSortFilterProxyModel;
class QStandardItemModel;
namespace diario {
class HiloAula;
}
namespace Ui {
class TFormAsignados;
}

class TFormAsignados : public QDialog {
    Q_OBJECT

public:
    explicit TFormAsignados(diario::ConexionAula conexion, QWidget *parent = nullptr);
    ~TFormAsignados() override;

    Ui::TFormAsignados *ui;

    // The exam chosen with "Hacer el examen"; none when the window was left.
    const std::optional<diario::ExamenAsignado> &elegido() const { return m_elegido; }

    void BHacerClick();
    void BSalirClick();

signals:
    void leidos();

protected:
    void showEvent(QShowEvent *evento) override;

private:
    void carga();
    int actual() const;
    void examenElegido();

    std::unique_ptr<diario::HiloAula> m_hilo;
    QStandardItemModel *m_modelo;
    QSortFilterProxyModel *m_orden;
    QList<diario::ExamenAsignado> m_examenes;
    std::optional<diario::ExamenAsignado> m_elegido;
    bool m_cargado = false;
};
