/*
 * Announces display changes to a screen reader and joins several labels into one spoken value. Two
 * static registries hold the joins: one maps each speaker to its group, the other maps each part
 * to its speaker. uneComoValor fills both, and each entry is removed when its widget is destroyed.
 * anunciaCambio finds a display's speaker and sends an event only when the text of every part but
 * the last has changed. envia sends events to a test's listener or to Qt's accessibility.
 */
#include "lector/Anuncios.h"

#include <QAccessible>
#include <QHash>
#include <QLabel>
#include <QPointer>

namespace accesible {

namespace {

// A joined value: its parts, the label (or container) that speaks for them, and what was
// last announced of it.
struct Grupo {
    // QPointer turns to null when a part is destroyed, and unido then skips that part.
    QList<QPointer<QLabel>> partes;
    QString separador;
    QString anunciado;
};

Oyente &oyente()
{
    static Oyente o;
    return o;
}

QHash<const QWidget *, Grupo> &grupos()
{
    static QHash<const QWidget *, Grupo> g;
    return g;
}

// part -> the widget that speaks for its group
QHash<const QWidget *, QWidget *> &portavoces()
{
    static QHash<const QWidget *, QWidget *> p;
    return p;
}

// Joins at most the first `cuantas` live parts. For example, parts "10", "42", "07" with separator
// ":" and cuantas 2 give "10:42".
QString unido(const Grupo &g, qsizetype cuantas)
{
    QStringList textos;
    for (qsizetype i = 0; i < cuantas && i < g.partes.size(); ++i) {
        if (g.partes[i])
            textos << g.partes[i]->text();
    }
    return textos.join(g.separador);
}

} // namespace

void uneComoValor(const QList<QLabel *> &partes, const QString &separador, const QString &descripcion,
                  QWidget *portavoz)
{
    if (partes.isEmpty())
        return;
    QWidget *voz = portavoz ? portavoz : partes.constFirst();
    Grupo g;
    g.separador = separador;
    for (QLabel *p : partes) {
        g.partes << p;
        // When no container is given, the first part maps to itself, so oculto leaves it visible.
        portavoces().insert(p, voz);
        QObject::connect(p, &QObject::destroyed, [p] { portavoces().remove(p); });
    }
    // Starts from the current text, so the setup itself is never announced as a change.
    g.anunciado = unido(g, g.partes.size() - 1);
    grupos().insert(voz, g);
    QObject::connect(voz, &QObject::destroyed, [voz] { grupos().remove(voz); });
    if (!descripcion.isEmpty())
        voz->setAccessibleDescription(descripcion);
}

bool hablaPorGrupo(const QWidget *w)
{
    return grupos().contains(w);
}

QString valorUnido(const QWidget *portavoz)
{
    const auto g = grupos().constFind(portavoz);
    return g == grupos().cend() ? QString() : unido(*g, g->partes.size());
}

bool oculto(const QWidget *w)
{
    const auto v = portavoces().constFind(w);
    // True only for a registered part whose speaker is another widget.
    return v != portavoces().cend() && *v != w;
}

void escuchaAnuncios(Oyente o)
{
    oyente() = std::move(o);
}

void envia(const std::function<void(const std::function<void(QAccessibleEvent &)> &)> &cuando)
{
    if (oyente())
        cuando(oyente());
    else if (QAccessible::isActive())
        cuando([](QAccessibleEvent &e) { QAccessible::updateAccessibility(&e); });
}

void anunciaCambio(QWidget *display)
{
    envia([display](const auto &manda) {
        // A display that is in no group speaks for itself.
        QWidget *voz = portavoces().value(display, display);
        const auto g = grupos().find(voz);
        if (g != grupos().end()) {
            // every part but the last one, which ticks by
            const QString ahora = unido(*g, g->partes.size() - 1);
            if (ahora == g->anunciado)
                return;
            g->anunciado = ahora;
        }
        QAccessibleEvent cambio(voz, QAccessible::NameChanged);
        manda(cambio);
    });
}

void ponTexto(QLabel *display, const QString &texto)
{
    // The same text again leaves the label untouched and announces nothing.
    if (display->text() == texto)
        return;
    display->setText(texto);
    anunciaCambio(display);
}

} // namespace accesible
