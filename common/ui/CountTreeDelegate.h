#pragma once
// Tree items with a count painted after the caption (the folder tree's
// documents, the check report's findings): blue, 3 pixels to the right of the
// text, on one line, vertically centred.

#include <QStyledItemDelegate>

#include <functional>

#include "obcommon_ui_export.h"

namespace ob {

inline constexpr int kCountTextRole = Qt::UserRole + 3;

class OBCOMMON_UI_EXPORT CountTreeDelegate : public QStyledItemDelegate {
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
    // Rows are 20 pixels when the style's own height is under 16, else
    // ExtraHeight more (2 unless set).
    void SetExtraHeight(int pixels) { extraHeight_ = pixels; }
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    int extraHeight_ = 2;
    std::function<QString(const QModelIndex&)> source_;
};

} // namespace ob
