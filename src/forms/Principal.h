#pragma once
// The main window: the typing box, the practice displays and the commands. It owns the
// one practice; every handler hands its event to the engine and shows what comes back.
// The displays and buttons fill its client area, `AreaCliente`; the menu bar above it
// holds every command of the buttons again, for the keyboard.
#include "practica/Practica.h"

#include <QColor>
#include <QDateTime>
#include <QFont>
#include <QMainWindow>

#include <functional>
#include <memory>
#include <optional>

class QAction;
class QDialog;
class QTimer;
class QLabel;
class CajaTecleo;
class TFormExamen;
namespace plataforma {
class EstadoBloqueos;
}
namespace Ui {
class TFormContaPul;
}

class TFormInicio;

class TFormContaPul : public QMainWindow {
    Q_OBJECT

public:
    // What the window asks of the world outside it; tests replace each part.
    struct Entorno {
        std::function<QDateTime()> ahora;                                            // clock
        std::function<practica::Instante()> cronometro;                              // monotonic, times the practice
        std::function<std::optional<QFont>(const QFont &, QWidget *)> eligeFuente;   // font dialog
        std::function<std::optional<QColor>(const QColor &, QWidget *)> eligeColor; // colour dialog
        std::shared_ptr<plataforma::EstadoBloqueos> bloqueos;                       // Caps Lock, Num Lock
        // Shows the start screen and waits for it; the screen leaves its answer in
        // practica.Arranque. Tests answer it themselves.
        std::function<void(QDialog &)> muestraInicio;
        // Shows the end-of-time notice and returns once it has closed. Tests put their
        // own in place to stand in for the user.
        std::function<void(QDialog &)> muestraAviso;
        // Shows the exam window and returns once it has closed.
        std::function<void(TFormExamen &)> muestraExamen;
    };

    explicit TFormContaPul(QWidget *parent = nullptr);
    TFormContaPul(Entorno entorno, QWidget *parent = nullptr);
    ~TFormContaPul() override;

    // Runs the start gate and gives the practice its initial values. False when the
    // start screen was refused: the program then ends without showing this window.
    // `inicio`: a start screen the caller put on screen before building this window,
    // which it still owns; without one, a start screen of its own.
    bool FormCreate(TFormInicio *inicio = nullptr);

    practica::Practica practica;
    Ui::TFormContaPul *ui;
    QTimer *Timer02;

    // Command and event handlers.
    void BRelojClick();
    void CHistoricoClick();
    void BBorraTodoClick();
    void BFuenteClick();
    void BColorClick();
    void BTiempoClick();
    void BAcercaClick();
    void BResumenClick();
    void BSalirClick();
    void NuevoExamenClick();
    void Timer02Timer();
    void REntrada_TextoChange();
    void REntrada_TextoKeyPress(char32_t caracter);
    void REntrada_TextoKeyDown();
    void FormActivate();
    void Carga_Historico();

    // Copies what the practice shows into the displays.
    void muestra();

protected:
    bool eventFilter(QObject *objeto, QEvent *evento) override;
    void changeEvent(QEvent *evento) override;

private:
    void preparaDisplays();
    void creaMenu();
    void finDeTiempo();
    void abreAvisoFin();
    void avisoFinCerrado();
    void muestraTiempoElegido();
    void vuelveAlTecleo();

    Entorno m_entorno;
    CajaTecleo *m_tecleo;
    std::vector<std::pair<QString practica::Vista::*, QLabel *>> m_textos;
    std::vector<std::pair<bool practica::Vista::*, QWidget *>> m_visibles;
    // menu items and the button whose command each one runs: usable while it shows
    std::vector<std::pair<QAction *, QWidget *>> m_ordenes;
};

// The one main window, reachable from the moment it is allocated, before its start gate
// runs: the dialogs read and write its practice through it.
extern TFormContaPul *FormContaPul;
