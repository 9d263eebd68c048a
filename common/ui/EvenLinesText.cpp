#include "EvenLinesText.h"

#include <QPlainTextDocumentLayout>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>

#include <cmath>

#include "EvenLines.h"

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
class EvenLinesDocumentLayout : public QPlainTextDocumentLayout {
public:
    using QPlainTextDocumentLayout::QPlainTextDocumentLayout;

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
        const int even = EvenParagraphWidth(document()->defaultFont(), block.text(),
                                            static_cast<int>(std::floor(given)), option.wrapMode());
        QTextBlock writable = block;
        if (even <= 0 || even >= given) {
            writable.setUserData(new EvenedAt(given));
            return whole;
        }
        const qreal margin = document()->documentMargin();
        const int lines = layout->lineCount();
        layout->beginLayout();
        qreal height = 0;
        int laid = 0;
        for (QTextLine line = layout->createLine(); line.isValid(); line = layout->createLine()) {
            line.setLeadingIncluded(true);
            line.setLineWidth(even);
            line.setPosition(QPointF(margin, height));
            height += line.height();
            if (line.leading() < 0)
                height += std::ceil(line.leading());
            ++laid;
        }
        layout->endLayout();
        writable.setUserData(new EvenedAt(even));
        // The narrowest width keeps the count by its making; were the fonts
        // to disagree, Qt's own layout comes back rather than a clipped one.
        if (laid != lines) {
            layout->clearLayout();
            const QRectF again = QPlainTextDocumentLayout::blockBoundingRect(block);
            writable.setUserData(new EvenedAt(layout->lineCount() ? layout->lineAt(0).width() : 0));
            return again;
        }
        return QPlainTextDocumentLayout::blockBoundingRect(block);
    }
};

} // namespace

void KeepLinesEven(QPlainTextEdit* edit)
{
    auto* document = new QTextDocument(edit);
    document->setDocumentLayout(new EvenLinesDocumentLayout(document));
    document->setDefaultFont(edit->font());
    document->setDefaultTextOption(edit->document()->defaultTextOption());
    edit->setDocument(document);
}

} // namespace ob
