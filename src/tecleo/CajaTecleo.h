#pragma once
// A text box where typing is a practice: every character the keyboard hands the box is
// counted by the practice's rules before the box takes it, with the Caps Lock in force
// when its key went down, and the practice keeps the box's text counted as it changes.
// The main window's box and the exam's are both made so, and count alike; both keep the
// layout of the paragraph being typed between keys (ParrafoEnCurso.h) and skip shaping
// where it changes nothing (LetraSinForma.h).
#include "practica/Teclado.h"

#include <QObject>

#include <functional>
#include <memory>

class QKeyEvent;
class QTextEdit;
namespace plataforma {
class EstadoBloqueos;
}
namespace practica {
class Practica;
}

class CajaTecleo : public QObject {
    Q_OBJECT

public:
    CajaTecleo(QTextEdit *caja, practica::Practica &practica,
               std::shared_ptr<plataforma::EstadoBloqueos> bloqueos);

    QTextEdit *caja() const { return m_caja; }

    // While closed (the time is up and its notice is on the way, or an exam is over),
    // typing in the box neither changes the text nor counts.
    void setCerrada(bool cerrada) { m_cerrada = cerrada; }
    bool cerrada() const { return m_cerrada; }

    // A box that only takes keys: what it counts goes no further, and the box's owner
    // shows what was typed in its own way (the course's guided copy).
    void setSoloTeclas(bool soloTeclas) { m_soloTeclas = soloTeclas; }

    // Where each character is counted: the practice's own rule unless set. An exam counts
    // through its own engine, which starts its clock on the first press.
    using Contador = std::function<void(char32_t)>;
    void setContador(Contador contador) { m_contador = std::move(contador); }

    // Where a Shift (with its side, where the event tells it) or AltGr going down is told,
    // for the statistics per key: a character cannot say which Shift typed it.
    using Modificador = std::function<void(practica::teclado::Tecla)>;
    void setModificador(Modificador modificador) { m_modificador = std::move(modificador); }

    // Asks for both lock keys now and keeps the practice's fields in step. A lock the
    // platform cannot tell leaves its field as it was.
    void leeBloqueos();

signals:
    // A key or an input-method commit is about to reach the box, before anything of it is
    // counted: the last moment to close the box on it (an exam whose time has just run
    // out takes no more text, even before its timer says so).
    void llegaTecla();
    // Characters were counted: time to show the practice.
    void contado();
    // The lock keys were read; the practice's Mayusculas and Numerico hold the answer.
    void bloqueosLeidos(bool mayusculasConocida, bool numericoConocido);

protected:
    bool eventFilter(QObject *objeto, QEvent *evento) override;

private:
    bool teclaPulsada(QKeyEvent *tecla);
    void leeBloqueosDe(const QKeyEvent &tecla);
    void cuenta(const QString &texto);
    void cuentaCodigo(int codigo);

    QTextEdit *m_caja;
    practica::Practica &m_practica;
    std::shared_ptr<plataforma::EstadoBloqueos> m_bloqueos;
    Contador m_contador;
    Modificador m_modificador;
    bool m_cerrada = false;
    bool m_soloTeclas = false;
};
