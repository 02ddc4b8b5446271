#pragma once
// Práctica dirigida: endless lines of real Spanish words made for one user, so that the
// keys they miss most and reach slowest come up far more often than in ordinary text. A key
// is aimed at through what types it: words that hold it (a letter, ñ, the accent of the
// accented words), capitals (the Shift of the hand opposite the initial), numbers (a
// digit), and the signs of its Shift and AltGr levels set as a text would have them:
// "¿casa?", "(mesa)", "25%", "uno@otro". Every line holds each aimed key, and more
// pieces for them (each key as often as the others) make up kApunta of the rest; what is
// left is plain words, in an order drawn too. The
// lines come from a seeded generator: the same seed, statistics and word list give the
// same lines.
#include "practica/EstadisticasTeclas.h"
#include "practica/Teclado.h"

#include <QList>
#include <QRandomGenerator>
#include <QString>
#include <QStringList>

#include <utility>
#include <vector>

namespace practica {

struct TeclaDebil {
    teclado::Tecla tecla = teclado::Tecla::Ninguna;
    double peso = 0;   // how far the key is behind the user's own norm; 0 is at it
    friend bool operator==(const TeclaDebil &, const TeclaDebil &) = default;
};

// The weakest keys of a period, the weakest first, at most `maximo`. A key's weakness adds
// how far its error rate passes the user's overall rate and how far its mean time passes
// the median of the user's keys (a key twice as slow weighs as three times the errors).
// Error rates are pulled towards the overall rate by kPrudencia steps, so that one miss in
// two tries does not outweigh ten in forty; a mean time counts from kMinimoTiempos timed
// presses. Only keys a line can hold are aimed at: no space bar, Enter, Tab, Backspace or
// the keys around the space bar but AltGr.
QList<TeclaDebil> teclasDebiles(const ResumenTeclas &resumen, int maximo);

class PracticaDirigida {
public:
    static constexpr int kAncho = 48;          // characters a line, as the course's lines
    static constexpr int kApuntadas = 3;       // keys aimed at
    static constexpr int kPrudencia = 30;
    static constexpr int kMinimoTiempos = 5;
    static constexpr double kUmbral = 0.2;     // weakness a key needs to be aimed at
    static constexpr double kApunta = 0.5;     // share of the further pieces made for an aimed key

    // `palabras`: the words to draw from (Curso::palabras); one with a blank or a character
    // no key types is left out.
    PracticaDirigida(const QStringList &palabras, QList<TeclaDebil> apuntadas, quint32 semilla,
                     int ancho = kAncho);
    PracticaDirigida(const QStringList &palabras, const ResumenTeclas &estadisticas, quint32 semilla,
                     int ancho = kAncho);

    const QList<TeclaDebil> &apuntadas() const { return m_apuntadas; }
    // "´ ñ p"; empty when nothing is aimed at.
    QString nombresApuntadas() const;
    // "Teclas en las que trabajas: ´ ñ p"; empty when nothing is aimed at.
    QString rotuloApuntadas() const;

    // The line typed last, from another generator (the exercise before this one's aim
    // moved): the next line is not that one either.
    void sigueA(QString linea) { m_anterior = std::move(linea); }

    // The next line: never the same as the one before it. Empty only with no word to draw
    // from and no key aimed at.
    QString siguienteLinea();
    // `lineas` lines as an exercise's text, apart by line breaks.
    QString texto(int lineas);

private:
    // What types an aimed key.
    struct Fuente {
        teclado::Tecla tecla;
        std::vector<int> palabras;        // words that hold it
        std::vector<int> capitales;       // words whose capital initial takes it (a Shift)
        QString signos;                   // signs that take it: no digit, no letter a word has
        char16_t cifra = 0;               // the digit of its plain level
    };

    int azar(int n);
    QString palabra();
    QString palabraCorta();
    QString numero(char16_t cifra);
    QString pieza(const Fuente &f);
    QString linea();

    QStringList m_palabras;
    QList<TeclaDebil> m_apuntadas;
    std::vector<Fuente> m_fuentes;        // one per aimed key
    QRandomGenerator m_azar;
    int m_ancho;
    QString m_anterior;
};

} // namespace practica
