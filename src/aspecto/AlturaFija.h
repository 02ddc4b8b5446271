#pragma once
#include <QStyledItemDelegate>

// List items of a fixed height in pixels, whatever the font's own line height: the lists
// of the program are laid out for 15-pixel rows.
class AlturaFija : public QStyledItemDelegate {
public:
    explicit AlturaFija(QObject *parent, int alto = 15) : QStyledItemDelegate(parent), m_alto(alto) {}
    QSize sizeHint(const QStyleOptionViewItem &o, const QModelIndex &i) const override
    {
        return {QStyledItemDelegate::sizeHint(o, i).width(), m_alto};
    }

private:
    int m_alto;
};
