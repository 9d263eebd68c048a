#pragma once
// Folder tree items with their document count painted after the caption:
// blue, 3 pixels to the right of the text, on one line, vertically centred.

#include <QStyledItemDelegate>

#include <functional>

namespace ob {

inline constexpr int kCountTextRole = Qt::UserRole + 3;

class CountTreeDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    static constexpr int kGapPixels = 3;

    // Where the count of an item goes within its row rectangle.
    static QRect CountRect(const QStyleOptionViewItem& option, const QModelIndex& index, int viewRight);

    // Where the count of an item comes from; without a source, the item's
    // kCountTextRole data.
    void SetCountSource(std::function<QString(const QModelIndex&)> source) { source_ = std::move(source); }

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    // Rows are 20 pixels when the style's own height is under 16, else 2 more.
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    std::function<QString(const QModelIndex&)> source_;
};

} // namespace ob
