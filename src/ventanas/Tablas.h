#pragma once
// The lists of the classroom's windows: a table of text cells that sorts by any column
// with a click on its title, each cell sorting by a value of its own (a number, a time)
// rather than by the text it shows, in the look of the progress window's list.
#include <QList>
#include <QString>
#include <QVariant>

class QFont;
class QSortFilterProxyModel;
class QStandardItem;
class QStandardItemModel;
class QTableView;

namespace tablas {

// The role a cell's sorting value is kept under.
inline constexpr int kRolOrden = Qt::UserRole + 1;

// `vista` shows `modelo`, sorted by the proxy it returns (owned by the view), with these
// column titles and widths; `columna` is the one sorted by at first.
QSortFilterProxyModel *prepara(QTableView *vista, QStandardItemModel *modelo, const QStringList &titulos,
                               const QList<int> &anchos, const QFont &fuente, int columna = 0,
                               Qt::SortOrder sentido = Qt::AscendingOrder);

// A cell showing `texto` and sorting by `orden`; a number is set to the right.
QStandardItem *celda(const QString &texto, const QVariant &orden, bool numero = false);

// Fills the model with `filas` in one go, and sorts it again as its view shows.
void pon(QTableView *vista, QStandardItemModel *modelo, const QList<QList<QStandardItem *>> &filas);

} // namespace tablas
