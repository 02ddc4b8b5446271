/*
 * Sets a table view up to show a QStandardItemModel through a sort proxy that compares each cell's
 * kRolOrden value rather than its text, builds such cells, and refills the model. prepara must run
 * first, because pon sorts through vista->model(), which is the proxy prepara installs. Sorting is
 * not dynamic, so pon sorts once after the whole fill.
 */
#include "ventanas/Tablas.h"

#include "aspecto/Estilo.h"

#include <QHeaderView>
#include <QSortFilterProxyModel>
#include <QStandardItemModel>
#include <QTableView>

namespace tablas {

QSortFilterProxyModel *prepara(QTableView *vista, QStandardItemModel *modelo, const QStringList &titulos,
                               const QList<int> &anchos, const QFont &fuente, int columna, Qt::SortOrder sentido)
{
    modelo->setColumnCount(int(titulos.size()));
    modelo->setHorizontalHeaderLabels(titulos);
    auto *orden = new QSortFilterProxyModel(vista);
    orden->setSourceModel(modelo);
    orden->setSortRole(kRolOrden);
    // Off, so rows appended one at a time by pon do not re-sort the proxy after each one; pon
    // sorts once at the end.
    orden->setDynamicSortFilter(false);
    vista->setModel(orden);
    QPalette pal = vista->palette();
    pal.setColor(QPalette::Base, estilo::kCaja);
    pal.setColor(QPalette::AlternateBase, estilo::kFondo);
    pal.setColor(QPalette::Highlight, estilo::kMarino);
    pal.setColor(QPalette::HighlightedText, Qt::white);
    vista->setPalette(pal);
    vista->setAlternatingRowColors(true);
    QHeaderView *filas = vista->verticalHeader();
    filas->hide();
    filas->setSectionResizeMode(QHeaderView::Fixed);
    filas->setDefaultSectionSize(17);
    QHeaderView *columnas = vista->horizontalHeader();
    // a desktop theme names a font of its own for headers: the list's is the window's
    columnas->setFont(fuente);
    columnas->setSectionResizeMode(QHeaderView::Fixed);
    columnas->setHighlightSections(false);
    for (int c = 0; c < anchos.size(); ++c)
        vista->setColumnWidth(c, anchos[c]);
    // Set before sorting is enabled, because enabling it sorts by the header's indicator; the
    // initial order is therefore `columna` and `sentido`.
    columnas->setSortIndicator(columna, sentido);
    vista->setSortingEnabled(true);
    return orden;
}

QStandardItem *celda(const QString &texto, const QVariant &orden, bool numero)
{
    auto *i = new QStandardItem(texto);
    i->setData(orden, kRolOrden);
    i->setTextAlignment(Qt::AlignVCenter | (numero ? Qt::AlignRight : Qt::AlignLeft));
    return i;
}

void pon(QTableView *vista, QStandardItemModel *modelo, const QList<QList<QStandardItem *>> &filas)
{
    // Drops the previous rows before appending the new ones, so pon replaces the table's contents
    // rather than adding to them.
    modelo->setRowCount(0);
    for (const QList<QStandardItem *> &f : filas)
        modelo->appendRow(f);
    const QHeaderView *columnas = vista->horizontalHeader();
    // Sorts by whatever column and order the header shows now, which a click on a title may have
    // changed since prepara.
    vista->model()->sort(columnas->sortIndicatorSection(), columnas->sortIndicatorOrder());
}

} // namespace tablas
