#include "EvenLinesText.h"

#include <QPlainTextDocumentLayout>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>

#include <cmath>

#include "EvenLines.h"
#include "JapaneseWords.h"

namespace ob {

namespace {

// The width a block was last evened at, so that a repaint does not search
// it again.
struct EvenedAt : QTextBlockUserData {
    explicit EvenedAt(qreal w) : width(w) {}
    qreal width;
};

// Qt lays a block out at the box's whole width when it needs it; the block
// is laid out again at the narrowest width that keeps its lines, so its
// height, and every scroll position, stay as Qt reckoned them.
// How many characters of text each line takes when laid out at width with
// its Japanese words whole (the joiners counted out); empty when the text
// has no word to keep.
QList<int> wholeWordLines(const QFont& font, const QString& text, qreal width, const QTextOption& option)
{
    const QString joined = KeepJapaneseWordsWhole(text);
    if (joined.size() == text.size())
        return {};
    QList<int> lengths;
    QTextLayout layout(joined, font);
    layout.setTextOption(option);
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        const QString piece = joined.mid(line.textStart(), line.textLength());
        lengths << int(piece.size() - piece.count(QChar(0x2060)));
    }
    layout.endLayout();
    return lengths;
}

class EvenLinesDocumentLayout : public QPlainTextDocumentLayout {
public:
    EvenLinesDocumentLayout(QTextDocument* document, bool wholeWords)
        : QPlainTextDocumentLayout(document), wholeWords_(wholeWords)
    {
    }

    QRectF blockBoundingRect(const QTextBlock& block) const override
    {
        const QRectF whole = QPlainTextDocumentLayout::blockBoundingRect(block);
        QTextLayout* layout = block.isValid() ? block.layout() : nullptr;
        if (!layout || layout->lineCount() < 2)
            return whole;
        const qreal given = layout->lineAt(0).width();
        if (auto* done = dynamic_cast<EvenedAt*>(block.userData()); done && done->width == given)
            return whole;
        const QTextOption option = document()->defaultTextOption();
        const QString measured = wholeWords_ ? KeepJapaneseWordsWhole(block.text()) : block.text();
        const int even = EvenParagraphWidth(document()->defaultFont(), measured, static_cast<int>(std::floor(given)),
                                            option.wrapMode());
        const QList<int> columns = wholeWords_
            ? wholeWordLines(document()->defaultFont(), block.text(), even > 0 && even < given ? even : given, option)
            : QList<int>();
        QTextBlock writable = block;
        if (columns.isEmpty() && (even <= 0 || even >= given)) {
            writable.setUserData(new EvenedAt(given));
            return whole;
        }
        const qreal width = even > 0 && even < given ? even : given;
        const qreal margin = document()->documentMargin();
        const int lines = int(columns.isEmpty() ? layout->lineCount() : columns.size());
        layout->beginLayout();
        qreal height = 0;
        int laid = 0;
        for (QTextLine line = layout->createLine(); line.isValid(); line = layout->createLine()) {
            line.setLeadingIncluded(true);
            // Each line ends where the words kept whole end it.
            if (laid < columns.size())
                line.setNumColumns(columns.at(laid), width);
            else
                line.setLineWidth(width);
            line.setPosition(QPointF(margin, height));
            height += line.height();
            if (line.leading() < 0)
                height += std::ceil(line.leading());
            ++laid;
        }
        layout->endLayout();
        writable.setUserData(new EvenedAt(width));
        if (laid != block.lineCount())
            writable.setLineCount(laid);
        // The narrowest width keeps the count by its making; were the fonts
        // to disagree, Qt's own layout comes back rather than a clipped one.
        if (laid != lines) {
            layout->clearLayout();
            writable.setLineCount(0);
            const QRectF again = QPlainTextDocumentLayout::blockBoundingRect(block);
            writable.setUserData(new EvenedAt(layout->lineCount() ? layout->lineAt(0).width() : 0));
            return again;
        }
        return QPlainTextDocumentLayout::blockBoundingRect(block);
    }

private:
    bool wholeWords_;
};

} // namespace

void KeepLinesEven(QPlainTextEdit* edit, bool wholeWords)
{
    auto* document = new QTextDocument(edit);
    document->setDocumentLayout(new EvenLinesDocumentLayout(document, wholeWords));
    document->setDefaultFont(edit->font());
    document->setDefaultTextOption(edit->document()->defaultTextOption());
    edit->setDocument(document);
}

} // namespace ob
