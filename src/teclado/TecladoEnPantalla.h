#pragma once
// The Spanish keyboard on screen, drawn from the keyboard model (practica/Teclado.h): each
// key in the colour of the finger that presses it, with its engravings where a real cap
// has them (Shift above, plain below, AltGr to the right), and the keys of the stroke due
// next lit. Drawn as vectors at any size; a change of the lit keys repaints only the keys
// that changed. Also a map of the keys: each in a colour of its own, with what its figures
// say for the pointer's tip and for a screen reader on the key the arrows move to.
#include "practica/Teclado.h"

#include <QList>
#include <QPainterPath>
#include <QPixmap>
#include <QStringList>
#include <QWidget>

class TecladoEnPantalla : public QWidget {
    Q_OBJECT

public:
    explicit TecladoEnPantalla(QWidget *parent = nullptr);

    // Lights the key of `golpe` and the modifier held with it; an empty stroke lights none.
    void resalta(practica::teclado::Golpe golpe);
    practica::teclado::Golpe resaltado() const { return m_golpe; }
    bool encendida(practica::teclado::Tecla t) const;

    // The key's outline in the widget (for the ISO Enter, the box around both parts).
    QRectF rectTecla(practica::teclado::Tecla t) const;
    // The keys the last change of the lit keys asked to repaint.
    const QList<practica::teclado::Tecla> &repintadas() const { return m_repintadas; }

    static QColor colorDedo(practica::teclado::Dedo d);
    static const QColor kEncendida;

    // Each key (by its place in Tecla) filled with a colour of its own instead of its
    // finger's; an invalid colour is a key without a figure, hatched grey. Empty: the
    // fingers' colours.
    void setColores(const QList<QColor> &colores);
    // The fill a key shows; invalid for a key without a figure.
    QColor colorDe(practica::teclado::Tecla t) const;

    // What each key's figures say (by its place in Tecla): the tip under the pointer and the
    // description a screen reader reads of the key that has the focus. Set, the keyboard
    // takes the focus, and the arrow keys move it from key to key.
    void setDescripciones(const QStringList &textos);
    practica::teclado::Tecla enfocada() const { return m_enfocada; }
    void enfoca(practica::teclado::Tecla t);
    // The key under a point of the widget; Ninguna between keys.
    practica::teclado::Tecla teclaEn(QPointF punto) const;

    QSize sizeHint() const override;

protected:
    bool event(QEvent *evento) override;
    void keyPressEvent(QKeyEvent *evento) override;
    void focusInEvent(QFocusEvent *evento) override;
    void focusOutEvent(QFocusEvent *evento) override;
    void paintEvent(QPaintEvent *evento) override;
    void resizeEvent(QResizeEvent *evento) override;
    void changeEvent(QEvent *evento) override;

private:
    double unidad() const;
    QPainterPath forma(practica::teclado::Tecla t) const;
    void calculaFormas();
    void pintaFondo();
    void pintaTecla(QPainter &p, practica::teclado::Tecla t) const;
    void repintaTecla(practica::teclado::Tecla t);
    void describeEnfocada();

    practica::teclado::Golpe m_golpe;
    // each key's outline at the present size, and the box around it: made once a size
    QList<QPainterPath> m_formas;
    QList<QRectF> m_rects;
    // every key unlit, drawn once a size at the screen's pixel ratio: a key that goes out
    // is copied back from here, only lit keys are drawn afresh
    QPixmap m_fondo;
    QList<practica::teclado::Tecla> m_repintadas;
    QList<QColor> m_colores;
    QStringList m_descripciones;
    practica::teclado::Tecla m_enfocada = practica::teclado::Tecla::Ninguna;
};
