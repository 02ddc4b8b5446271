#pragma once
// "Teclas…": the statistics per key of a period from the journal: the keyboard as a heat
// map (by error rate or by mean time), the list of every key's figures, and the error rate
// of each finger. It reads the journal when it opens and when the period changes; it
// writes nothing.
#include "practica/EstadisticasTeclas.h"

#include <QDateTime>
#include <QDialog>
#include <QLocale>

#include <functional>

class QChart;
class QSortFilterProxyModel;
class QStandardItemModel;
namespace diario {
class Diario;
}
namespace Ui {
class TFormTeclas;
}

class TFormTeclas : public QDialog {
    Q_OBJECT

public:
    enum class Periodo { Semana, Mes, Todo };
    enum class Mapa { Errores, Tiempo };
    // The list's columns.
    enum Columna { kTecla, kDedo, kPulsaciones, kErrores, kPorcentaje, kTiempo, kEnSuLugar, kColumnas };

    // What the window asks of the world outside it; tests replace each part.
    struct Entorno {
        std::function<QDateTime()> ahora;   // the periods end now
        // Tells the user of a failure (the journal off).
        std::function<void(const QString &, QWidget *)> avisa;
    };

    TFormTeclas(diario::Diario &diario, Entorno entorno, const QLocale &locale, QWidget *parent = nullptr);
    ~TFormTeclas() override;

    Ui::TFormTeclas *ui;

    void setPeriodo(Periodo periodo);
    Periodo periodo() const;
    void setMapa(Mapa mapa);
    Mapa mapa() const;
    const practica::ResumenTeclas &resumen() const { return m_resumen; }
    QChart *graficoDedos() const;

protected:
    void showEvent(QShowEvent *evento) override;

private:
    void carga();
    void pintaMapa();
    void llenaLista();
    void dibujaDedos();
    QString descripcion(practica::teclado::Tecla t) const;

    diario::Diario &m_diario;
    Entorno m_entorno;
    QLocale m_locale;
    QStandardItemModel *m_modelo;
    practica::ResumenTeclas m_resumen;
    bool m_cargado = false;
};
