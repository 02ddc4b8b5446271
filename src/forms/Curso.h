#pragma once
// The course window: the lessons in order, each copied a line at a time with the keyboard
// on screen lighting the next key and naming its finger; the figures live, the verdict at
// the end, each finished attempt written to the practice journal. Also an own text copied
// with the same guide. The rules are the engine's (practica/Ejercicio.h); the keys are
// counted by the typing box every window uses.
#include "practica/Dirigida.h"
#include "practica/Ejercicio.h"

#include <QDateTime>
#include <QDialog>
#include <QLocale>

#include <functional>
#include <memory>

class CajaTecleo;
class QTimer;
namespace diario {
class Diario;
}
namespace plataforma {
class EstadoBloqueos;
class TeclasMuertas;
}
namespace Ui {
class TFormCurso;
}

class TFormCurso : public QDialog {
    Q_OBJECT

public:
    // What the window asks of the world outside it; tests replace each part. What is left
    // empty is the real thing.
    struct Entorno {
        practica::Reloj reloj;                                  // monotonic, times the exercise
        std::function<QDateTime()> ahora;                       // when an attempt started
        std::shared_ptr<plataforma::EstadoBloqueos> bloqueos;   // Caps Lock
        // The file dialog of "Texto propio…": the file chosen, or empty when cancelled.
        std::function<QString(QWidget *)> eligeArchivo;
        // Tells the user something, and returns once they have read it.
        std::function<void(QWidget *, const QString &)> avisa;
        // The seed of each guided drill's lines.
        std::function<quint32()> semilla;
    };

    // Lines a guided drill's exercise has.
    static constexpr int kLineasDirigida = 3;

    TFormCurso(diario::Diario &diario, Entorno entorno, const QLocale &locale, QWidget *parent = nullptr);
    ~TFormCurso() override;

    Ui::TFormCurso *ui;

    const practica::Ejercicio *ejercicio() const { return m_ejercicio.get(); }
    const practica::AjustesCurso &ajustes() const { return m_ajustes; }
    int leccionActual() const { return m_leccion; }

    // Command and event handlers.
    void LLeccionesActivada();
    void BEmpezarClick();
    void BTextoPropioClick();
    void BDirigidaClick();
    void BRepetirClick();
    void BSiguienteClick();
    void AjustesChange();

    // Starts lesson `i` of the course, when it is open; an own text, already copyable.
    bool empiezaLeccion(int i);
    void empiezaTexto(const QString &titulo, const QString &texto);
    // "Práctica dirigida": an exercise aimed at the keys the journal's last 30 days, and the
    // guided exercises since, find weakest; each next one aims again.
    void empiezaDirigida();
    // "Repasar palabras falladas": an exam's wrong and missing words, copied with the guide.
    void empiezaRepaso(const QString &texto);
    const practica::PracticaDirigida *dirigida() const { return m_dirigida.get(); }
    // Makes an own text copyable, telling what was left out; false (nothing changed) when
    // nothing of it can be typed.
    bool cargaTextoPropio(const QString &titulo, const QString &texto);

    // Leaving (Escape, the close box, "Cerrar") drops an exercise half done: nothing of it
    // is written.
    void reject() override;

protected:
    bool eventFilter(QObject *objeto, QEvent *evento) override;

private:
    void preparaControles();
    void llenaLista();
    void empieza(const QString &texto);
    void pulsado(char32_t c);
    void teclaMuerta(int tecla);
    void resaltaSiguiente();
    void muestraCifras();
    void fin();
    void cargaArchivo();
    void siguienteDirigida();

    diario::Diario &m_diario;
    Entorno m_entorno;
    QLocale m_locale;
    CajaTecleo *m_tecleo;
    QTimer *m_segundero;            // the live figures' beat, only while an exercise runs
    // The practice the typing box keeps its lock readings in; each exercise counts in its
    // own, with the Caps Lock read here.
    std::unique_ptr<practica::Practica> m_bloqueos;
    std::unique_ptr<practica::Ejercicio> m_ejercicio;
    std::unique_ptr<plataforma::TeclasMuertas> m_muertas;
    practica::AjustesCurso m_ajustes;
    practica::ProgresoCurso m_progreso;
    int m_leccion = -1;             // the lesson being copied; -1 for an own text or a guided drill
    // The guided drill, while one is being copied, and the statistics it aims by.
    std::unique_ptr<practica::PracticaDirigida> m_dirigida;
    std::unique_ptr<practica::ResumenTeclas> m_resumenDirigida;
    QString m_titulo;               // of the exercise
    QDateTime m_inicio;             // wall-clock time of its first key
    bool m_cargando = false;        // the settings' controls are being filled from code
};
