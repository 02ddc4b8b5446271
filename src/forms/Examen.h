#pragma once
// The exam window: a model text copied against the clock and scored as Spanish typing
// exams score it. The user sets it up, types into its own typing box (counted by the same
// key handling as the main window's), and reads the results and the typed text marked
// against the model. The rules are the exam engine's; this window only shows them.
#include "diario/Registros.h"
#include "practica/Examen.h"

#include <QDateTime>
#include <QDialog>
#include <QLocale>

#include <functional>
#include <memory>

class CajaTecleo;
class QTimer;
class TBTBeeper;
namespace plataforma {
class EstadoBloqueos;
}
namespace Ui {
class TFormExamen;
}

class TFormExamen : public QDialog {
    Q_OBJECT

public:
    // What the window asks of the world outside it; tests replace each part. What is left
    // empty is the real thing.
    struct Entorno {
        practica::Reloj reloj;                                  // monotonic, times the exam
        std::function<QDateTime()> ahora;                       // the date and time it started
        std::shared_ptr<plataforma::EstadoBloqueos> bloqueos;   // Caps Lock, Num Lock
        // The file dialog of "Abrir texto…": the file chosen, or empty when cancelled.
        std::function<QString(QWidget *)> eligeArchivo;
        // Tells the user why a file was not loaded, and returns once they have read it.
        std::function<void(QWidget *, const QString &)> avisa;
    };

    TFormExamen(Entorno entorno, const QLocale &locale, QWidget *parent = nullptr);
    ~TFormExamen() override;

    Ui::TFormExamen *ui;
    QTimer *TimerExamen;    // the countdown's beat, only while an exam runs
    TBTBeeper *TipoSonido;

    const practica::Examen &examen() const { return m_examen; }
    // The model text's title as the journal keeps it: the built-in text's, the file's
    // name, or "Texto propio".
    QString tituloModelo() const;

    // An exam the teacher assigned to the class: its model text and scoring settings,
    // which the user cannot change, and its result answering it (RegistroExamen::asignado).
    void ponAsignado(const QString &id, const QString &titulo, const QString &texto,
                     const practica::AjustesExamen &ajustes);

    // Command and event handlers.
    void CTextosChange();
    void RModeloChange();
    void BAbrirClick();
    void AjustesChange();
    void CSonidosChange();
    void BTerminarClick();
    void BNuevoClick();
    void BCerrarClick();
    void BRepasarClick();
    void TimerExamenTimer();

    // Leaving (Escape, the close box, "Cerrar") abandons an exam that is running: it is
    // neither scored nor kept.
    void reject() override;

signals:
    // An exam that counted at least one key has ended and been scored: what the practice
    // journal keeps of it.
    void examenTerminado(const diario::RegistroExamen &registro);
    // "Repasar palabras falladas": the finished exam's wrong and missing words as an
    // exercise's text, for the course to copy; the window closes after it.
    void repasoPedido(const QString &texto);

protected:
    void keyPressEvent(QKeyEvent *evento) override;

private:
    void preparaControles();
    void cargaAjustes();
    void ponModelo(const QString &texto, int indice);
    void contado();
    void teclaEntrante();
    void empieza();
    void habilitaAjustes(bool habilitados);
    void fin();
    void muestraCorreccion(const practica::Correccion &c, const QString &modelo, const QString &escrito);
    void borraResultados();
    void muestraEstado();
    void programaTic();
    void tocaAlarma();

    Entorno m_entorno;
    practica::Examen m_examen;
    CajaTecleo *m_tecleo;
    QDateTime m_inicio;          // wall-clock time of the first key
    QString m_textoPropio;       // the last model text the user typed or pasted
    QString m_textoArchivo;      // the last file's text, and its name
    QString m_nombreArchivo;
    bool m_cambiandoModelo = false;   // the model box is being filled from code
    QString m_asignado;          // the assigned exam's id and title; empty for the user's own
    QString m_tituloAsignado;
    bool m_puntuado = false;          // the results of the present exam are showing
    QString m_repaso;                 // its wrong and missing words as an exercise; empty for none
};
