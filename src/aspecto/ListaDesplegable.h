#pragma once
// The drop-down lists of the program's dialogs: flat boxes in the box colour that open
// below themselves, seven items at a time, with fixed-height rows and our own focus mark.
#include <QStringList>

class QComboBox;

namespace estilo {

// Gives `lista` that look and fills it with `items`.
void preparaLista(QComboBox *lista, const QStringList &items);

} // namespace estilo
