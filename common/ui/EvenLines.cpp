#include "EvenLines.h"

#include <QFont>
#include <QFontMetricsF>
#include <QMargins>
#include <QGuiApplication>
#include <QPainter>
#include <QResizeEvent>
#include <QStyle>
#include <QScreen>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <QWidget>

#include "JapaneseWords.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace ob {

namespace {

constexpr QChar kWordJoiner(0x2060);

struct Wrap {
    int lines = 0;
    qreal widest = 0;
};

// The lines a label's plain text takes at a width, as the label breaks them.
Wrap wrapAt(const QFont& font, const QStringList& paragraphs, qreal width,
            QTextOption::WrapMode mode = QTextOption::WordWrap)
{
    Wrap w;
    QTextOption option;
    option.setWrapMode(mode);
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

// The narrowest width, at most limit, at which the paragraphs take no more
// lines than at limit.
int narrowestWidth(const QFont& font, const QStringList& paragraphs, int limit,
                   QTextOption::WrapMode mode = QTextOption::WordWrap)
{
    const int lines = wrapAt(font, paragraphs, limit, mode).lines;
    // The fewest lines never need more than the limit; the narrowest width
    // that keeps them evens them out.
    int low = 1;
    int high = limit;
    while (low < high) {
        const int middle = low + (high - low) / 2;
        if (wrapAt(font, paragraphs, middle, mode).lines <= lines)
            high = middle;
        else
            low = middle + 1;
    }
    return high;
}

// The narrowest width, at most width, at which a selectable label's own
// document (which Qt lays out and paints itself) takes no more lines than
// at width: the document, not a layout of the text made here, is what the
// user sees, and the two may break a line a character apart.
int paintedEvenWidth(const QLabel& label, int width)
{
    const QTextDocument* own = label.findChild<const QTextDocument*>();
    if (!own)
        return EvenLinesWidth(label.font(), label.text(), width);
    const std::unique_ptr<QTextDocument> document(own->clone());
    document->setDefaultFont(label.font());
    auto lines = [&document](int w) {
        document->setTextWidth(w);
        document->size(); // lays it out
        int n = 0;
        for (QTextBlock block = document->begin(); block.isValid(); block = block.next())
            n += block.layout() ? block.layout()->lineCount() : 0;
        return n;
    };
    const int target = lines(width);
    int low = 1;
    int high = width;
    while (low < high) {
        const int middle = low + (high - low) / 2;
        if (lines(middle) <= target)
            high = middle;
        else
            low = middle + 1;
    }
    // A line that cannot break (a value of one character) is as wide as it
    // is, whatever width it was laid out at.
    lines(high);
    qreal widest = 0;
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next())
        for (int i = 0; block.layout() && i < block.layout()->lineCount(); ++i)
            widest = std::max(widest, block.layout()->lineAt(i).naturalTextWidth());
    return std::min(width, std::max(high, static_cast<int>(std::ceil(widest)) + 1));
}

} // namespace

int EvenLinesWidth(const QFont& font, const QString& text, int limit)
{
    if (text.isEmpty() || limit <= 0)
        return 0;
    const QStringList paragraphs = text.split(u'\n');
    const int high = narrowestWidth(font, paragraphs, limit);
    // A pixel to spare for the rounding of the label's own layout.
    return std::min(limit, static_cast<int>(std::ceil(wrapAt(font, paragraphs, high).widest)) + 1);
}

int EvenParagraphWidth(const QFont& font, const QString& paragraph, int width, QTextOption::WrapMode mode)
{
    if (paragraph.isEmpty() || width <= 0)
        return std::max(0, width);
    return narrowestWidth(font, {paragraph}, width, mode);
}

QStringList EvenLines(const QFont& font, const QString& text, int width, bool wholeWords)
{
    QStringList out;
    QTextOption option;
    option.setWrapMode(QTextOption::WordWrap);
    for (const QString& shown : text.split(u'\n')) {
        if (shown.isEmpty() || width <= 0) {
            out << shown;
            continue;
        }
        const QString paragraph =
            wholeWords ? KeepJapaneseWordsWhole(KeepButtonNamesWhole(shown)) : KeepButtonNamesWhole(shown);
        // Each paragraph evens its own lines: a short one beside a long one
        // keeps its single line.
        const int even = narrowestWidth(font, {paragraph}, width);
        QTextLayout layout(paragraph, font);
        layout.setTextOption(option);
        layout.beginLayout();
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            line.setLineWidth(even);
            QString piece = paragraph.mid(line.textStart(), line.textLength()).remove(kWordJoiner);
            // The space a line broke at is not part of what it shows.
            while (piece.size() > 1 && piece.back().isSpace())
                piece.chop(1);
            out << piece;
        }
        layout.endLayout();
    }
    return out;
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

void EvenLinesLabel::SetAsksForWidth(bool asks)
{
    asks_ = asks;
    updateGeometry();
}

void EvenLinesLabel::SetKeepsWordsWhole(bool whole)
{
    wholeWords_ = whole;
    cachedLimit_ = -1;
    updateGeometry();
    update();
}

bool EvenLinesLabel::selectable() const
{
    return textInteractionFlags() & (Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
}

QMargins EvenLinesLabel::ownMargins() const
{
    QMargins m = contentsMargins();
    m.setRight(m.right() - evenMargin_);
    return m;
}

int EvenLinesLabel::textWidth(int width) const
{
    const QMargins m = ownMargins();
    return width - m.left() - m.right() - 2 * margin() - std::max(0, indent());
}

EvenLinesLabel::FlowKey EvenLinesLabel::flowKey() const
{
    return {text(),  font(),   int(textFormat()), int(alignment()), wholeWords_, selectable(),
            wordWrap(), contentsMargins(), margin(), indent(), evenMargin_};
}

void EvenLinesLabel::checkFlowKey() const
{
    FlowKey now = flowKey();
    if (flowKeySet_ && now == flowKey_)
        return;
    flowKey_ = std::move(now);
    flowKeySet_ = true;
    flows_.clear();
    heights_.clear();
}

namespace {

// A layout asks at the label's own width, its hint's and its minimum's, and
// a page being sized at a few more: more than this are seldom alive at once.
constexpr std::size_t kWidthsKept = 8;

template <class Entry>
void keepLatest(std::vector<Entry>& entries, Entry entry)
{
    if (entries.size() >= kWidthsKept)
        entries.erase(entries.begin());
    entries.push_back(std::move(entry));
}

} // namespace

const QStringList& EvenLinesLabel::flowAt(int textWidth, bool counted) const
{
    checkFlowKey();
    for (const Flow& flow : flows_)
        if (flow.width == textWidth)
            return flow.lines;
    if (counted)
        ++reflows_;
    keepLatest(flows_, Flow{textWidth, EvenLines(font(), text(), textWidth, wholeWords_)});
    return flows_.back().lines;
}

QStringList EvenLinesLabel::Lines() const { return flowAt(textWidth(this->width()), true); }

int EvenLinesLabel::wantedWidth() const
{
    const int frame = textWidth(0) * -1;
    const int limit = (limit_ > 0 ? limit_ : ScreenTextLimit(this)) - frame;
    // Layouts ask often; the text, font and limit seldom change.
    if (text() != cachedText_ || limit != cachedLimit_ || font() != cachedFont_) {
        ++reflows_;
        cachedText_ = text();
        cachedLimit_ = limit;
        cachedFont_ = font();
        const QString whole = KeepButtonNamesWhole(text());
        cachedWidth_ = EvenLinesWidth(font(), wholeWords_ ? KeepJapaneseWordsWhole(whole) : whole, limit);
    }
    return cachedWidth_ > 0 ? cachedWidth_ + frame : 0;
}

int EvenLinesLabel::heightForWidth(int width) const
{
    checkFlowKey();
    for (const Height& known : heights_)
        if (known.width == width)
            return known.height;
    ++reflows_;
    // The lines at the whole width are as many as at the narrower even one.
    int height = QLabel::heightForWidth(width + evenMargin_);
    if (wholeWords_ && !selectable() && wordWrap() && !text().isEmpty()) {
        // Words kept whole may take a line more than Qt's own wrap reckons.
        const int lines = int(flowAt(textWidth(width), false).size());
        const QMargins m = contentsMargins();
        height = std::max(height, lines * fontMetrics().lineSpacing() + m.top() + m.bottom() + 2 * margin());
    }
    keepLatest(heights_, Height{width, height});
    return height;
}

QSize EvenLinesLabel::minimumSizeHint() const
{
    QSize size = QLabel::minimumSizeHint();
    size.rwidth() -= evenMargin_;
    if (!asks_)
        return size;
    const int width = std::max(size.width(), wantedWidth());
    if (width > size.width())
        size = QSize(width, heightForWidth(width));
    return size;
}

QSize EvenLinesLabel::sizeHint() const
{
    const int width = asks_ ? wantedWidth() : 0;
    if (width <= 0) {
        QSize size = QLabel::sizeHint();
        size.rwidth() -= evenMargin_;
        return size;
    }
    return {width, heightForWidth(width)};
}

int EvenLinesLabel::evenWidthAt(int width) const
{
    // Asked at every paint: a new text, font or width lays the document out again.
    if (width != evenAt_ || text() != evenText_ || font() != evenFont_) {
        ++reflows_;
        evenAt_ = width;
        evenText_ = text();
        evenFont_ = font();
        evenWidth_ = paintedEvenWidth(*this, width);
    }
    return evenWidth_;
}

void EvenLinesLabel::resizeEvent(QResizeEvent* event)
{
    int wanted = 0;
    if (selectable() && wordWrap()) {
        const int width = textWidth(this->width());
        if (width > 0 && !text().isEmpty())
            wanted = width - std::min(width, evenWidthAt(width));
    }
    if (wanted != evenMargin_) {
        QMargins m = ownMargins();
        evenMargin_ = wanted;
        m.setRight(m.right() + wanted);
        setContentsMargins(m);
    }
    QLabel::resizeEvent(event);
}

void EvenLinesLabel::paintEvent(QPaintEvent* event)
{
    if (selectable() || !wordWrap() || text().isEmpty()) {
        // A new text at the same size (a longer value that still has its
        // line) has no resize of its own: the margin evened for the text
        // before would squeeze it into lines the label has no room for.
        if (selectable() && wordWrap()) {
            const int width = textWidth(this->width());
            const int wanted = width > 0 && !text().isEmpty()
                ? width - std::min(width, evenWidthAt(width))
                : 0;
            if (wanted != evenMargin_) {
                QResizeEvent same(size(), size());
                resizeEvent(&same);
            }
        }
        QLabel::paintEvent(event);
        return;
    }
    QPainter painter(this);
    drawFrame(&painter);
    const QRect area = contentsRect().adjusted(margin(), margin(), -margin(), -margin());
    int flags = int(QStyle::visualAlignment(layoutDirection(), alignment())) | Qt::TextWordWrap;
    if (buddy())
        flags |= Qt::TextShowMnemonic;
    style()->drawItemText(&painter, area, flags, palette(), isEnabled(), Lines().join(u'\n'), foregroundRole());
}

EvenLinesLabel* WrappedValueLabel(QWidget* parent)
{
    auto* label = new EvenLinesLabel(parent);
    // A file's text is shown as written, never read as markup; its lines are
    // evened as plain text too.
    label->setTextFormat(Qt::PlainText);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    // An empty value keeps the height of a line of text.
    label->setMinimumHeight(label->fontMetrics().lineSpacing() + 2);
    label->SetLineLimit(label->fontMetrics().horizontalAdvance(QString(40, QChar(0x6f22))));
    return label;
}

EvenLinesLabel* ExplanationLabel(const QString& text, QWidget* parent)
{
    auto* label = new EvenLinesLabel(KeepButtonNamesWhole(text), parent);
    label->SetAsksForWidth(false);
    return label;
}

EvenLinesLabel* PageExplanationLabel(const QString& text, QWidget* parent)
{
    EvenLinesLabel* label = ExplanationLabel(text, parent);
    label->SetKeepsWordsWhole(true);
    return label;
}

} // namespace ob
