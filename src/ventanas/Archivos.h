#pragma once
// The file dialogs of every window: they open in the user's Documents folder, or at home
// where there is none.
#include <QString>

class QWidget;

namespace archivos {

// The file chosen to read, or empty.
QString eligeParaAbrir(QWidget *padre, const QString &titulo, const QString &filtro);

// Where to write: `sugerido` in Documents to begin with; the file chosen, or empty.
QString eligeParaGuardar(QWidget *padre, const QString &titulo, const QString &sugerido, const QString &filtro);

} // namespace archivos
