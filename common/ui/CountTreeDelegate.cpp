/*
 * Paints the standard tree item first and then a count after its caption, with the size hint
 * widened by the same gap and text so the view leaves room for both.
 */
#include "CountTreeDelegate.h"

#include <QApplication>
#include <QPainter>

namespace ob {

QRect CountTreeDelegate::CountRect(const QStyleOptionViewItem& option, const QModelIndex& index, int viewRight)
{
    QStyleOptionViewItem opt = option;
    const QStyle* style = opt.widget ? opt.widget->style() : QApplication::style();
    const QRect textRect = style->subElementRect(QStyle::SE_ItemViewItemText, &opt, opt.widget);
    const int textWidth = opt.fontMetrics.horizontalAdvance(index.data(Qt::DisplayRole).toString());
    // The text sits inside its rectangle after the style's margin.
    const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, opt.widget) + 1;
    // With a text rectangle starting at 20, a margin of 3 and a caption 50 wide, the count starts
    // at 76.
    const int left = textRect.left() + margin + textWidth + kGapPixels;
    return QRect(QPoint(left, option.rect.top()), QPoint(std::max(left, viewRight), option.rect.bottom()));
}

QSize CountTreeDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    QSize size = QStyledItemDelegate::sizeHint(option, index);
    // With the default extra of 2, a style height of 15 becomes 20 while 16 becomes 18.
    size.setHeight(size.height() < 16 ? 20 : size.height() + extraHeight_);
    // The count after the caption belongs to the item's width.
    const QString count = source_ ? source_(index) : index.data(kCountTextRole).toString();
    if (!count.isEmpty())
        size.rwidth() += kGapPixels + option.fontMetrics.horizontalAdvance(count);
    return size;
}

void CountTreeDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    QStyledItemDelegate::paint(painter, option, index);
    const QString count = source_ ? source_(index) : index.data(kCountTextRole).toString();
    if (count.isEmpty())
        return;
    // The base class fills in its own copy, so this one needs the item's font, icon and text
    // before CountRect can find the caption.
    QStyleOptionViewItem opt = option;
    initStyleOption(&opt, index);
    const int right = opt.widget ? opt.widget->rect().right() : option.rect.right();
    // The view paints further items with this painter, so the blue pen and font must not outlast
    // this one.
    painter->save();
    painter->setPen(QColor(0, 0, 255));
    painter->setFont(opt.font);
    painter->drawText(CountRect(opt, index, right), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, count);
    painter->restore();
}

} // namespace ob
