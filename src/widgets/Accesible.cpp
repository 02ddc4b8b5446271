#include "Accesible.h"

#include <QAccessible>
#include <QLabel>

namespace accesible {

void ponTexto(QLabel *etiqueta, const QString &texto)
{
    if (etiqueta->text() == texto)
        return;
    etiqueta->setText(texto);
    if (QAccessible::isActive()) {
        QAccessibleEvent cambio(etiqueta, QAccessible::NameChanged);
        QAccessible::updateAccessibility(&cambio);
    }
}

} // namespace accesible
