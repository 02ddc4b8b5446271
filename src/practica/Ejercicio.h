#pragma once
// One exercise of the course: a text copied character by character, each typed character
// compared with the one due. Key presses are counted by the same practice engine as the
// main window's (Shift, AltGr and dead keys included); the comparison gives the marking,
// the precision and the key to press next, which follows a dead key to the letter it
// accents. Also the course's goals and the progress through its lessons, kept in the
// program's settings.
#include "practica/Curso.h"
#include "practica/EstadisticasTeclas.h"
#include "practica/Examen.h"
#include "practica/Practica.h"
#include "practica/Teclado.h"

#include <QHash>
#include <QList>
#include <QString>

class QSettings;

namespace practica {

// What a wrong key does: stay at its place until the right key comes (the error counts
// once for that place), or go on, leaving the place wrong until it is put right with
// Backspace.
enum class ModoErrores : quint8 { Detiene, Sigue };

// The goals a lesson is passed with, and how the course is taken: kept in group "curso".
struct AjustesCurso {
    static constexpr int kPrecisionMax = 100;
    static constexpr int kPulsacionesMax = 999;

    int precision = 95;            // least % of characters right at the first try
    int pulsacionesMinuto = 100;   // least key presses per minute
    ModoErrores modo = ModoErrores::Detiene;
    bool todasAbiertas = false;    // "Todas las lecciones abiertas"

    void limita();
    friend bool operator==(const AjustesCurso &, const AjustesCurso &) = default;
};
AjustesCurso cargaAjustesCurso(QSettings &settings);
void guardaAjustesCurso(QSettings &settings, const AjustesCurso &ajustes);

// The figures of an exercise, finished or not.
struct ResultadoEjercicio {
    qint64 pulsaciones = 0;
    qint64 errores = 0;          // places typed wrong at the first try
    qint64 letras = 0;           // places reached
    qint64 milisegundos = 0;
    double pulsacionesMinuto = 0;
    double precision = 100;      // % of the places reached right at the first try
    bool superado = false;       // both goals reached, on the exact counts
};

enum class EstadoLetra : quint8 {
    Pendiente,   // not reached
    Bien,        // right at the first try
    Corregida,   // right, after a wrong key
    Mal,         // wrong: the wrong key is at the place (Sigue), or the place waits for the right one
};

// The text to copy from an own text: every character a key of the layout types, blanks
// made single spaces, paragraphs apart by one line break, ends trimmed. `fuera` gets the
// characters left out, each once.
QString textoParaCopiar(QStringView texto, QString *fuera = nullptr);

class Ejercicio {
public:
    enum class Respuesta : quint8 { Nada, Acierto, Fallo, Retroceso, Fin };

    // `texto` has no character the layout cannot type (textoParaCopiar); a line break in
    // it is typed with Enter.
    Ejercicio(QString texto, ModoErrores modo, Reloj reloj = relojMonotonico());

    const QString &texto() const { return m_texto; }
    ModoErrores modo() const { return m_modo; }

    // The practice that counts the presses, for the typing box to keep its locks in.
    // Characters must still come in through pulsacion().
    Practica &practica() { return m_practica; }

    // A character that reached the box: counted, then compared with the one due. The
    // first one starts the time; the last right one stops it.
    Respuesta pulsacion(char32_t c);
    // A dead key went down (it types nothing yet): with the one due, the next key is the
    // letter it accents.
    void teclaMuerta(teclado::Golpe golpe);
    // A Shift or AltGr went down (which one, as the key event tells): for the statistics
    // per key, which cannot tell the side from the character.
    void modificador(teclado::Tecla tecla);

    bool empezado() const { return m_inicio >= 0; }
    bool terminado() const { return m_fin >= 0; }
    // The place of the character due: the first not right (Detiene), after the last
    // typed (Sigue). At the end, the text's length.
    qsizetype posicion() const;
    EstadoLetra estado(qsizetype i) const;
    // What was typed at a place in Sigue mode (a wrong character shows itself).
    QChar tecleada(qsizetype i) const { return i < m_escrito.size() ? m_escrito.at(i) : QChar(); }

    // The stroke to make now: the due character's (its dead key, and once that is down
    // its letter), Backspace while a wrong character is left to put right, none at the end.
    teclado::Golpe golpeActual() const;

    ResultadoEjercicio resultado(const AjustesCurso &metas) const;
    // Every press against the press due at its step, for the journal at the end.
    const EstadisticasTeclas &estadisticasTeclas() const { return m_teclas.estadisticas(); }

private:
    void marcaFallo(qsizetype i);

    Reloj m_reloj;
    QString m_texto;
    ModoErrores m_modo;
    Practica m_practica;
    RecuentoTeclas m_teclas;
    QString m_escrito;            // Sigue: what stands typed, place by place
    QList<bool> m_fallada;        // the place's first try was wrong
    qsizetype m_posicion = 0;     // Detiene: the place due
    qsizetype m_alcanzadas = 0;   // places tried at least once
    qsizetype m_errores = 0;
    qsizetype m_malas = 0;        // Sigue: wrong characters standing
    bool m_muerta = false;        // the due dead key is down
    qint64 m_inicio = -1;
    qint64 m_fin = -1;
};

// Where a lesson of the course stands for this user.
enum class EstadoLeccion : quint8 { Cerrada, Abierta, Superada };

// The best attempt at each lesson (a passed one before any other, then the faster),
// kept in group "curso/lecciones" by lesson id.
struct MarcaLeccion {
    bool superada = false;
    int pulsacionesMinuto = 0;
    int precision = 0;
};

class ProgresoCurso {
public:
    static ProgresoCurso carga(QSettings &settings);
    void guarda(QSettings &settings) const;

    // A lesson is open up to one past the furthest lesson passed; all with the option.
    EstadoLeccion estado(const QList<Leccion> &lecciones, qsizetype i, bool todasAbiertas) const;
    const MarcaLeccion *marca(const QString &id) const;
    // Keeps an attempt when it is the best; true when it passed a lesson not passed before.
    bool anota(const QString &id, const ResultadoEjercicio &r);

private:
    QHash<QString, MarcaLeccion> m_marcas;
};

} // namespace practica
