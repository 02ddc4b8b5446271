#include "accesibilidad/Interfaces.h"

#include "controls/ALed.h"
#include "lector/Anuncios.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QCoreApplication>
#include <QLabel>

namespace accesible {

namespace {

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
            if (hablaPorGrupo(widget()))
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
    if (clase == QLatin1String("Panel") || (clase == QLatin1String("QLabel") && hablaPorGrupo(w)))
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

} // namespace accesible
