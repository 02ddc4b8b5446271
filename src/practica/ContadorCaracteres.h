#pragma once
// The character count of Caracteres.h, kept in step with a text that changes a little at a
// time: an edit looks again only at the pieces of text it touches, whatever the length of
// the rest, so a key press costs the same in an empty box and in a box of a million
// characters.
#include <QString>
#include <QStringView>

#include <array>
#include <cstdint>
#include <vector>

namespace practica {

class ContadorCaracteres {
public:
    // `trozo`: the length the text is cut into pieces of (see kTrozo); the tests use
    // tiny pieces so that every kind of border between two pieces turns up.
    explicit ContadorCaracteres(qsizetype trozo = kTrozo);

    // The whole text anew.
    void asigna(QStringView texto);

    // `quitados` code units from `posicion` on give way to `anadidos`. Positions and
    // lengths outside the text are clipped to it.
    void cambia(qsizetype posicion, qsizetype quitados, QStringView anadidos);

    // What cuentaCaracteres() gives for the text as it stands now.
    qsizetype cuenta() const;

    // Length of the text in code units, and the text itself (for checks; it is rebuilt).
    qsizetype largo() const;
    QString texto() const;

    // Where the count stands after a run of text, left to right, from the state the text
    // before it leaves. The leading trim is a state of its own; so are a CR waiting for
    // the character it swallows, a swallowed high surrogate waiting for its low half, and
    // a counted high surrogate whose low half adds nothing.
    enum Estado : std::uint8_t { kInicio, kNormal, kTrasCR, kTragaAlta, kTrasAlta, kEstados };
    struct Tramo {
        Estado salida = kInicio;
        qsizetype cuenta = 0;     // characters kept up to the last one above 32
        qsizetype pendientes = 0; // characters of 32 or less kept after it
    };
    // One run of text from each state it may be entered in.
    struct Resumen {
        std::array<Tramo, kEstados> desde;
        qsizetype largo = 0;
    };

    static Tramo recorre(QStringView texto, Estado entrada);
    static Resumen resume(QStringView texto);
    static Resumen une(const Resumen &a, const Resumen &b);

    // Pieces of the text are kept between kTrozo / 4 and 2 * kTrozo code units long (a
    // shorter one only when it is the whole text): a key press looks again at some
    // hundreds of code units, and a million of them make a tree of a thousand leaves.
    static constexpr qsizetype kTrozo = 1024;

private:
    struct Trozo {
        QString texto;
        Resumen resumen;
    };

    // A tree over the pieces: each node sums the run of pieces below it. Leaves start
    // at m_hojas; the tree is rebuilt when pieces are added or dropped.
    void reconstruye();
    void actualiza(qsizetype trozo);
    // The piece holding `posicion` (the last one for the end of the text) and where that
    // piece starts.
    qsizetype busca(qsizetype posicion, qsizetype &inicio) const;
    // Replaces pieces [primero, ultimo] by `texto`, cut into pieces of a fitting length.
    void sustituye(qsizetype primero, qsizetype ultimo, QString texto);

    qsizetype m_trozo;
    qsizetype m_minimo;
    std::vector<Trozo> m_trozos;
    std::vector<Resumen> m_arbol;
    qsizetype m_hojas = 1;
};

} // namespace practica
