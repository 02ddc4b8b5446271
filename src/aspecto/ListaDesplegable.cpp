#include "aspecto/ListaDesplegable.h"

#include "aspecto/AlturaFija.h"
#include "aspecto/Estilo.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QPainter>
#include <QProxyStyle>
#include <QStyleOptionComplex>

namespace {

// Some styles open a list as a menu over the whole screen; these lists drop down below
// the box, seven items at a time. Closed, a list is a flat box in the box colour, as its
// open list is, with a sunken edge and the arrow of the style, where a style would shade
// it as a button.
class ListaDesplegable : public QProxyStyle {
public:
    using QProxyStyle::QProxyStyle;
    int styleHint(StyleHint hint, const QStyleOption *o, const QWidget *w, QStyleHintReturn *r) const override
    {
        if (hint == SH_ComboBox_Popup)
            return 0;
        return QProxyStyle::styleHint(hint, o, w, r);
    }
    void drawComplexControl(ComplexControl cc, const QStyleOptionComplex *o, QPainter *p,
                            const QWidget *w) const override
    {
        if (cc != CC_ComboBox) {
            QProxyStyle::drawComplexControl(cc, o, p, w);
            return;
        }
        const QRect r = o->rect;
        p->save();
        p->fillRect(r, o->palette.color(QPalette::Base));
        p->setPen(QColor(0x80, 0x80, 0x80));
        p->drawLine(r.topLeft(), r.topRight());
        p->drawLine(r.topLeft(), r.bottomLeft());
        p->setPen(Qt::white);
        p->drawLine(r.bottomLeft(), r.bottomRight());
        p->drawLine(r.topRight(), r.bottomRight());
        QStyleOption flecha(*o);
        flecha.rect = subControlRect(CC_ComboBox, o, SC_ComboBoxArrow, w);
        drawPrimitive(PE_IndicatorArrowDown, &flecha, p, w);
        if (o->state & State_HasFocus) {
            // the same dotted mark as the buttons', around the chosen item
            QPen puntos(Qt::black, 0, Qt::DotLine);
            puntos.setCosmetic(true);
            p->setPen(puntos);
            p->setBrush(Qt::NoBrush);
            p->drawRect(subControlRect(CC_ComboBox, o, SC_ComboBoxEditField, w).adjusted(0, 1, -1, -2));
        }
        p->restore();
    }
};

} // namespace

namespace estilo {

void preparaLista(QComboBox *lista, const QStringList &items)
{
    auto *estilo = new ListaDesplegable;
    estilo->setParent(lista);
    lista->setStyle(estilo);
    QPalette pal = lista->palette();
    pal.setColor(QPalette::Base, kCaja);
    pal.setColor(QPalette::Button, kCaja);
    lista->setPalette(pal);
    lista->setItemDelegate(new AlturaFija(lista));
    lista->view()->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    lista->addItems(items);
}

} // namespace estilo
