#pragma once
// The main window: the typing box, the practice displays and the commands. It owns the
// one practice; every handler hands its event to the engine and shows what comes back.
// The displays and buttons fill its client area, `AreaCliente`; the menu bar above it
// holds every command of the buttons again, for the keyboard.
//
// The window keeps the practice journal: a practice with a key press is written when a
// minute closes and when the practice ends, never while keys are being counted.
#include "diario/Envio.h"
#include "diario/Registros.h"
#include "forms/Aula.h"
#include "forms/Resultado.h"
#include "practica/EstadisticasTeclas.h"
#include "practica/Practica.h"

#include <QColor>
#include <QDateTime>
#include <QFont>
#include <QMainWindow>

#include <functional>
#include <memory>
#include <optional>

class QAction;
class QCloseEvent;
class QDialog;
class QSettings;
class QVariant;
class QTimer;
class QLabel;
class CajaTecleo;
class TFormExamen;
class QMenu;
namespace plataforma {
class EstadoBloqueos;
class Llavero;
}
namespace diario {
class Diario;
struct ExamenAsignado;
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
        // Shows the start screen and waits for it; its answer goes to practica.Arranque.
        // Tests answer it themselves.
        std::function<void(QDialog &)> muestraInicio;
        // Shows the end-of-time notice and returns once it has closed. Tests put their
        // own in place to stand in for the user.
        std::function<void(QDialog &)> muestraAviso;
        // Shows the exam window and returns once it has closed.
        std::function<void(TFormExamen &)> muestraExamen;
        // The journal's file; none: zentipo.sqlite in the user's data folder.
        std::optional<QString> rutaDiario;
        // The settings kept between runs: typing font, box colour, recording on or off.
        std::function<std::unique_ptr<QSettings>()> configuracion;
        // Tells the user what the journal has to say (a damaged file put aside, a file
        // that cannot be written ...).
        std::function<void(const QString &, QWidget *)> avisa;
        // The progress window's save dialog for its export: the file chosen, or empty.
        std::function<QString(QWidget *, const QString &)> eligeArchivo;
        // Where the classroom's password is kept: the desktop's password store.
        std::shared_ptr<plataforma::Llavero> llavero;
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
    void BProgresoClick();
    void TeclasClick();
    // The course; with `repaso`, its exercise is those words (an exam's wrong and missing).
    void abreCurso(const QString &repaso = {});
    // `asignado`: an exam the teacher assigned, run with its text and settings.
    void NuevoExamenClick(const diario::ExamenAsignado *asignado = nullptr);
    // The classroom: "Aula…", "Clase…", "Exámenes asignados".
    void AulaClick();
    void ClaseClick();
    void AsignadosClick();
    void LeccionesClick();
    void Timer02Timer();
    void REntrada_TextoChange();
    void REntrada_TextoKeyPress(char32_t caracter);
    void REntrada_TextoKeyDown();
    void FormActivate();
    void Carga_Historico();

    // Copies what the practice shows into the displays.
    void muestra();

    // An exam that has just ended, written to the journal (when recording is on); its id
    // is the journal's row from then on.
    void registraExamen(diario::RegistroExamen &examen);

    diario::Diario &diario() { return *m_diario; }
    // The sender of the classroom's rows; none while the classroom is off.
    diario::Aula *aula() { return m_aula.get(); }
    const diario::EstadoAula &estadoAula() const { return m_estadoAula; }

protected:
    bool eventFilter(QObject *objeto, QEvent *evento) override;
    void changeEvent(QEvent *evento) override;
    void closeEvent(QCloseEvent *evento) override;

private:
    // What the practice summary shows: the displays' texts as they stand.
    TFormResultado::Datos datosResumen() const;
    void preparaDisplays();
    void creaMenu();
    void finDeTiempo();
    void abreAvisoFin();
    void avisoFinCerrado();
    void muestraTiempoElegido();
    void vuelveAlTecleo();
    void cargaAjustes();
    void guardaAjuste(const QString &clave, const QVariant &valor);
    void abreDiario();
    void guardaPractica();
    // Tells the journal's messages when nothing runs; `alTecleo`: the typing box has the
    // keyboard back after.
    void avisosDiario(bool alTecleo = true);
    void empiezaRegistro();
    void cambiaGrabacion(bool activa);
    // Starts the classroom's sender as the settings say, once the password is at hand.
    void arrancaAula();
    void muestraAula(const diario::EstadoAula &estado);

    Entorno m_entorno;
    std::unique_ptr<diario::Diario> m_diario;
    // the practice as the journal has it: its row (id 0 until written) and its start
    diario::RegistroPractica m_registro;
    // the time ran out within the tick or pause being handled: its end is to be written
    bool m_terminada = false;
    QAction *m_grabar = nullptr;
    CajaTecleo *m_tecleo;
    // The practice's times per key (free typing: nothing is due, so times only), written
    // with its row.
    practica::RecuentoTeclas m_teclas;
    std::vector<std::pair<QString practica::Vista::*, QLabel *>> m_textos;
    std::vector<std::pair<bool practica::Vista::*, QWidget *>> m_visibles;
    // menu items and the button whose command each one runs: usable while it shows
    std::vector<std::pair<QAction *, QWidget *>> m_ordenes;
    // The classroom: its settings (the password only in memory), its sender, its menu.
    AjustesAula m_ajustesAula;
    std::unique_ptr<diario::Aula> m_aula;
    diario::EstadoAula m_estadoAula;
    int m_arranqueAula = 0;   // counts the starts: a password read for an older one is late
    QMenu *m_menuAula = nullptr;
    QAction *m_estadoAulaAccion = nullptr;
    QAction *m_motivoAula = nullptr;
    QAction *m_clase = nullptr;
    QAction *m_asignados = nullptr;
};

// The one main window, reachable from the moment it is allocated, before its start gate
// runs: the dialogs read and write its practice through it.
extern TFormContaPul *FormContaPul;
