#pragma once
// The progress window: the journal's practices and exams over the calendar, the minutes of
// one practice, and the list of them all, to sort, delete from and export. It reads the
// journal when it opens and after each deletion; it writes nothing but deletions.
#include <QDateTime>
#include <QDialog>
#include <QList>
#include <QLocale>

#include <functional>

class QChart;
namespace diario {
class Diario;
struct Fila;
}
namespace Ui {
class TFormProgreso;
}

class ModeloHistorial;

class TFormProgreso : public QDialog {
    Q_OBJECT

public:
    // What the window asks of the world outside it; tests replace each part.
    struct Entorno {
        std::function<QDateTime()> ahora;   // clock: the last week ends now
        // The save dialog of the export: the file chosen, empty when cancelled.
        std::function<QString(QWidget *, const QString &sugerido)> eligeArchivo;
        // Tells the user of a failure (the journal off, an export not written).
        std::function<void(const QString &, QWidget *)> avisa;
    };

    TFormProgreso(diario::Diario &diario, Entorno entorno, QWidget *parent = nullptr);
    ~TFormProgreso() override;

    // Numbers and dates of the list; set before the window shows.
    QLocale locale;

    // The practice of the main window: its row in the journal (0 while it has none) and
    // its closed minutes, which the bars show until another row is picked.
    void setPracticaActual(qint64 id, const QList<qint32> &minutos);

    Ui::TFormProgreso *ui;

    QChart *graficoCalendario() const;
    QChart *graficoMinutos() const;
    // The list's rows in the order it shows them.
    QList<diario::Fila> filasMostradas() const;

    void BBorrarClick();
    void BBorrarTodoClick();
    void BExportarClick();
    void BSalirClick();

protected:
    void showEvent(QShowEvent *evento) override;

private:
    void carga();
    void dibujaCalendario(const QList<diario::Fila> &filas);
    void dibujaMinutos(const QString &titulo, const QList<qint32> &minutos);
    void filaElegida();
    bool pregunta(const QString &texto);
    void avisa(const QString &texto);
    void vuelve();

    diario::Diario &m_diario;
    Entorno m_entorno;
    ModeloHistorial *m_modelo;
    qint64 m_idActual = 0;
    QList<qint32> m_minutosActuales;
    bool m_cargado = false;
};
