#pragma once
// The text an exercise of the course copies, a line at a time in a large fixed-pitch font:
// what was typed right in green (in brown where it took a second try), a wrong character
// on red, the character due on the colour of the lit keys, and the next line below in
// grey. It is the box the keys are typed into as well: its typing box (tecleo/CajaTecleo.h)
// uses every key up, so the box itself never holds text, and this draws the exercise.
#include "practica/Ejercicio.h"
#include "tecleo/CajaSinPegar.h"

#include <QList>

class LineaGuia : public CajaSinPegar {
    Q_OBJECT

public:
    explicit LineaGuia(QWidget *parent = nullptr);

    // The exercise drawn; none draws nothing. It must outlive its showing here.
    void setEjercicio(const practica::Ejercicio *ejercicio);

    // The places from `desde` to `hasta` may have changed, and the place due moved
    // among them: repaints those cells, or the whole when the line changed.
    void cambio(qsizetype desde, qsizetype hasta);

    // Where each line starts in the text, and the line of the place due.
    const QList<qsizetype> &inicios() const { return m_inicios; }
    qsizetype lineaDe(qsizetype posicion) const;
    // The characters a line holds at most.
    int columnas() const { return m_columnas; }

    static const QColor kBien, kCorregida, kMal;

protected:
    void paintEvent(QPaintEvent *evento) override;
    void resizeEvent(QResizeEvent *evento) override;

private:
    void parte();
    QRectF celda(qsizetype posicion) const;
    void pintaLinea(QPainter &p, qsizetype linea, double y, bool actual, const QRectF &zona) const;

    const practica::Ejercicio *m_ejercicio = nullptr;
    QList<qsizetype> m_inicios;
    qsizetype m_lineaVista = -1;
    int m_columnas = 40;
    double m_ancho = 16;   // of a character
    double m_alto = 32;    // of a line
};
