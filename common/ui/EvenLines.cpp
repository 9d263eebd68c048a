#include "EvenLines.h"

#include <QFont>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QScreen>
#include <QTextLayout>
#include <QWidget>

#include <algorithm>
#include <cmath>

namespace ob {

namespace {

constexpr QChar kWordJoiner(0x2060);

struct Wrap {
    int lines = 0;
    qreal widest = 0;
};

// The lines a label's plain text takes at a width, as the label breaks them.
Wrap wrapAt(const QFont& font, const QStringList& paragraphs, qreal width)
{
    Wrap w;
    QTextOption option;
    option.setWrapMode(QTextOption::WordWrap);
    for (const QString& paragraph : paragraphs) {
        QTextLayout layout(paragraph, font);
        layout.setTextOption(option);
        layout.beginLayout();
        int lines = 0;
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            line.setLineWidth(width);
            ++lines;
            w.widest = std::max(w.widest, line.naturalTextWidth());
        }
        layout.endLayout();
        // A line's advance may exceed its drawn width by a pixel or two
        // (closing brackets): a whole line gets both.
        if (lines == 1)
            w.widest = std::max(w.widest, QFontMetricsF(font).horizontalAdvance(paragraph));
        w.lines += lines;
    }
    return w;
}

} // namespace

int EvenLinesWidth(const QFont& font, const QString& text, int limit)
{
    if (text.isEmpty() || limit <= 0)
        return 0;
    const QStringList paragraphs = text.split(u'\n');
    const int lines = wrapAt(font, paragraphs, limit).lines;
    // The fewest lines never need more than the limit; the narrowest width
    // that keeps them evens them out.
    int low = 1;
    int high = limit;
    while (low < high) {
        const int middle = low + (high - low) / 2;
        if (wrapAt(font, paragraphs, middle).lines <= lines)
            high = middle;
        else
            low = middle + 1;
    }
    // A pixel to spare for the rounding of the label's own layout.
    return std::min(limit, static_cast<int>(std::ceil(wrapAt(font, paragraphs, high).widest)) + 1);
}

int ScreenTextLimit(const QWidget* widget)
{
    const QScreen* screen = widget && widget->screen() ? widget->screen() : QGuiApplication::primaryScreen();
    const int available = screen ? screen->availableGeometry().width() : 1024;
    const int hard = available <= 1024 ? available : std::min(available - 480, 1000);
    return std::max(0, hard - 120);
}

QString KeepButtonNamesWhole(const QString& text)
{
    constexpr qsizetype kLongestName = 24;
    auto opens = [](QChar c) { return c == u'[' || c == u'［'; };
    auto closes = [](QChar c) { return c == u']' || c == u'］'; };
    QString plain = text;
    plain.remove(kWordJoiner);
    QString out;
    out.reserve(plain.size() * 2);
    for (qsizetype i = 0; i < plain.size(); ++i) {
        qsizetype end = -1;
        if (opens(plain[i])) {
            for (qsizetype j = i + 1; j < plain.size() && j - i <= kLongestName; ++j) {
                if (opens(plain[j]) || plain[j] == u'\n')
                    break;
                if (closes(plain[j])) {
                    end = j;
                    break;
                }
            }
        }
        if (end < 0) {
            out += plain[i];
            continue;
        }
        for (qsizetype j = i; j <= end; ++j) {
            if (j > i)
                out += kWordJoiner;
            out += plain[j];
        }
        i = end;
    }
    return out;
}

EvenLinesLabel::EvenLinesLabel(QWidget* parent) : EvenLinesLabel(QString(), parent) {}

EvenLinesLabel::EvenLinesLabel(const QString& text, QWidget* parent) : QLabel(text, parent)
{
    setTextFormat(Qt::PlainText);
    setWordWrap(true);
}

void EvenLinesLabel::SetLineLimit(int pixels)
{
    limit_ = std::max(0, pixels);
    updateGeometry();
}

int EvenLinesLabel::wantedWidth() const
{
    const QMargins m = contentsMargins();
    const int frame = m.left() + m.right() + 2 * margin() + std::max(0, indent());
    const int limit = (limit_ > 0 ? limit_ : ScreenTextLimit(this)) - frame;
    // Layouts ask often; the text, font and limit seldom change.
    if (text() != cachedText_ || limit != cachedLimit_ || font() != cachedFont_) {
        cachedText_ = text();
        cachedLimit_ = limit;
        cachedFont_ = font();
        cachedWidth_ = EvenLinesWidth(font(), text(), limit);
    }
    return cachedWidth_ > 0 ? cachedWidth_ + frame : 0;
}

QSize EvenLinesLabel::minimumSizeHint() const
{
    QSize size = QLabel::minimumSizeHint();
    const int width = std::max(size.width(), wantedWidth());
    if (width > size.width())
        size = QSize(width, heightForWidth(width));
    return size;
}

QSize EvenLinesLabel::sizeHint() const
{
    const int width = wantedWidth();
    if (width <= 0)
        return QLabel::sizeHint();
    return {width, heightForWidth(width)};
}

} // namespace ob
