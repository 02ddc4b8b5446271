#pragma once
// A text box where typing is a practice: every character the keyboard hands the box is
// counted by the practice's rules before the box takes it, with the Caps Lock in force
// when its key went down, and the practice keeps the box's text counted as it changes.
// The main window's box and the exam's are both made so, and count alike; both keep the
// layout of the paragraph being typed between keys (ParrafoEnCurso.h).
#include <QObject>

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

    // Asks for both lock keys now and keeps the practice's fields in step. A lock the
    // platform cannot tell leaves its field as it was.
    void leeBloqueos();

signals:
    // Characters were counted: time to show the practice.
    void contado();
    // The lock keys were read; the practice's Mayusculas and Numerico hold the answer.
    void bloqueosLeidos(bool mayusculasConocida, bool numericoConocido);

protected:
    bool eventFilter(QObject *objeto, QEvent *evento) override;

private:
    bool teclaPulsada(QKeyEvent *tecla);
    void cuenta(const QString &texto);
    void cuentaCodigo(int codigo);

    QTextEdit *m_caja;
    practica::Practica &m_practica;
    std::shared_ptr<plataforma::EstadoBloqueos> m_bloqueos;
    bool m_cerrada = false;
};
