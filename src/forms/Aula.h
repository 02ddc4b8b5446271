#pragma once
// "Aula…": where the class's server is and who the user is there. It gets the settings in
// force and gives back the ones accepted; "Probar conexión" connects on a thread of its
// own and says in Spanish how it went, the window answering meanwhile. The password is
// handed back to the opener, which keeps it in the desktop's password store, never in the
// settings file.
#include "diario/Conexion.h"

#include <QDialog>

#include <memory>

class QSettings;
namespace diario {
class HiloAula;
}
namespace Ui {
class TFormAula;
}

struct AjustesAula {
    bool activa = false;            // off by default: without a server nothing changes
    diario::ConexionAula conexion;  // its password is not read from nor written to the settings
    bool recordar = true;           // the password kept in the desktop's password store

    static AjustesAula carga(QSettings &ajustes);
    void guarda(QSettings &ajustes) const;
    // The password's name in the store: the same user on another server is someone else.
    QString cuentaLlavero() const;
};

class TFormAula : public QDialog {
    Q_OBJECT

public:
    TFormAula(const AjustesAula &actuales, QWidget *parent = nullptr);
    ~TFormAula() override;

    Ui::TFormAula *ui;

    // As the user left them, the password as typed.
    AjustesAula ajustes() const;

    void BProbarClick();
    void BAceptaClick();
    void BCancelaClick();

signals:
    // "Probar conexión" has its answer in LEstado.
    void probada();

private:
    void servidorCambiado();
    void habilita();

    std::unique_ptr<diario::HiloAula> m_prueba;
    bool m_cifradaTocada = false;   // the user set the box: a new server name leaves it be
};
