#pragma once
// What a screen reader needs told that the widgets do not tell it by themselves.
#include <QString>

class QLabel;

namespace accesible {

// A display's value is its accessible name: sets the text and tells a screen reader when
// it changed, which the label does not do by itself.
void ponTexto(QLabel *etiqueta, const QString &texto);

} // namespace accesible
