#include "Accesible.h"

#include "ALed.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QCoreApplication>
#include <QHash>
#include <QLabel>
#include <QPointer>

namespace accesible {

namespace {

// A joined value: its parts, the label (or container) that speaks for them, and what was
// last announced of it.
struct Grupo {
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

QString unido(const Grupo &g, qsizetype cuantas)
{
    QStringList textos;
    for (qsizetype i = 0; i < cuantas && i < g.partes.size(); ++i) {
        if (g.partes[i])
            textos << g.partes[i]->text();
    }
    return textos.join(g.separador);
}

// The children a screen reader meets under a widget: not the parts a joined value speaks
// for, nor the windows it owns.
QList<QWidget *> hijosVisibles(const QWidget *w)
{
    QList<QWidget *> hijos;
    for (QObject *o : w->children()) {
        auto *h = qobject_cast<QWidget *>(o);
        if (h && !h->isWindow() && !oculto(h))
            hijos << h;
    }
    return hijos;
}

// A label or panel: its value is its caption, its accessible name, or the joined value it
// speaks for.
class EtiquetaAccesible : public QAccessibleWidget {
public:
    explicit EtiquetaAccesible(QWidget *w) : QAccessibleWidget(w, QAccessible::StaticText) {}

    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Name) {
            if (grupos().contains(widget()))
                return valorUnido(widget());
            if (!widget()->accessibleName().isEmpty())
                return widget()->accessibleName();
            return static_cast<const QLabel *>(widget())->text();
        }
        return QAccessibleWidget::text(t);
    }
    int childCount() const override { return int(hijosVisibles(widget()).size()); }
    QAccessibleInterface *child(int i) const override
    {
        const QList<QWidget *> hijos = hijosVisibles(widget());
        return i >= 0 && i < hijos.size() ? QAccessible::queryAccessibleInterface(hijos[i]) : nullptr;
    }
    int indexOfChild(const QAccessibleInterface *hijo) const override
    {
        return hijo ? int(hijosVisibles(widget()).indexOf(hijo->object())) : -1;
    }
    // A caption labels the control it was made the buddy of (a list's column title).
    QList<QPair<QAccessibleInterface *, QAccessible::Relation>>
    relations(QAccessible::Relation match = QAccessible::AllRelations) const override
    {
        auto r = QAccessibleWidget::relations(match);
        const auto *etiqueta = static_cast<const QLabel *>(widget());
        if (etiqueta->buddy() && (match & QAccessible::Label))
            r.append({QAccessible::queryAccessibleInterface(etiqueta->buddy()), QAccessible::Label});
        return r;
    }
};

// A lamp reads as a check box that cannot be changed: checked while lit.
class LamparaAccesible : public QAccessibleWidget {
public:
    explicit LamparaAccesible(QWidget *w) : QAccessibleWidget(w, QAccessible::CheckBox) {}

    QAccessible::State state() const override
    {
        QAccessible::State s = QAccessibleWidget::state();
        s.checkable = true;
        s.checked = static_cast<const ThhALed *>(widget())->value();
        s.readOnly = true;
        return s;
    }
};

QAccessibleInterface *fabrica(const QString &clase, QObject *objeto)
{
    if (!objeto || !objeto->isWidgetType())
        return nullptr;
    auto *w = static_cast<QWidget *>(objeto);
    if (clase == QLatin1String("ThhALed"))
        return new LamparaAccesible(w);
    // our panels, and any label that speaks for a joined value
    if (clase == QLatin1String("Panel") || (clase == QLatin1String("QLabel") && grupos().contains(w)))
        return new EtiquetaAccesible(w);
    return nullptr;
}

} // namespace

void instala()
{
    static const bool hecho = [] {
        QAccessible::installFactory(fabrica);
        return true;
    }();
    Q_UNUSED(hecho);
}

// In place before the first widget exists: with a screen reader listening, Qt makes (and
// keeps) a control's interface as soon as the control is built.
Q_COREAPP_STARTUP_FUNCTION(instala)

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
        portavoces().insert(p, voz);
        QObject::connect(p, &QObject::destroyed, [p] { portavoces().remove(p); });
    }
    g.anunciado = unido(g, g.partes.size() - 1);
    grupos().insert(voz, g);
    QObject::connect(voz, &QObject::destroyed, [voz] { grupos().remove(voz); });
    if (!descripcion.isEmpty())
        voz->setAccessibleDescription(descripcion);
}

QString valorUnido(const QWidget *portavoz)
{
    const auto g = grupos().constFind(portavoz);
    return g == grupos().cend() ? QString() : unido(*g, g->partes.size());
}

bool oculto(const QWidget *w)
{
    const auto v = portavoces().constFind(w);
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
    if (display->text() == texto)
        return;
    display->setText(texto);
    anunciaCambio(display);
}

} // namespace accesible
