#include "BoxRun.h"

#include <QLineEdit>
#include <QPointer>

#include "TextBoxGuard.h"

namespace ob {

namespace {

// Digits and minus signs only: any other character is for the box's own
// rule to refuse, in its own words.
bool digitsAndMinus(const QString& text)
{
    for (QChar c : text)
        if (c != QLatin1Char('-') && (c < QLatin1Char('0') || c > QLatin1Char('9')))
            return false;
    return true;
}

bool isDigitRun(const QString& text)
{
    const qsizetype from = text.startsWith(QLatin1Char('-')) ? 1 : 0;
    if (text.size() <= from)
        return false;
    for (qsizetype i = from; i < text.size(); ++i)
        if (text.at(i) < QLatin1Char('0') || text.at(i) > QLatin1Char('9'))
            return false;
    return true;
}

} // namespace

void TakeRunsAcross(const QList<QLineEdit*>& boxes, std::function<QWidget*()> after,
                    std::function<BoxRun(const QString& run, int first)> type)
{
    QList<QPointer<QLineEdit>> row;
    for (QLineEdit* box : boxes)
        row << box;
    for (int first = 0; first < row.size(); ++first) {
        TakeBroughtTextFirst(boxes.at(first), [row, first, after, type](const QString& text) {
            QLineEdit* box = row.at(first);
            for (const QPointer<QLineEdit>& b : row)
                if (!b)
                    return false;
            if (!digitsAndMinus(text))
                return false;
            // Typing in turn starts from this box's whole text replaced; a run
            // into the middle of a value is no value of its own, and goes in
            // as any paste when the box holds it.
            const bool whole = box->text().isEmpty() || box->selectedText() == box->text();
            const bool fits = box->text().size() - box->selectedText().size() + text.size() <= box->maxLength();
            if (fits && (!whole || !isDigitRun(text)))
                return false;
            // A run that fits the box is still typed: the keys may move on
            // ("1105" is 110 degrees and 5 minutes) or hold one back by the
            // box's own rule, and the paste must not keep what they cannot.
            const BoxRun run = whole && isDigitRun(text) ? type(text, first) : BoxRun{};
            if (run.ok && run.texts.size() == row.size() && run.focus == first && run.texts.at(first) == text)
                return false; // the keys leave just the run in this box: an ordinary paste
            if (!run.ok || run.texts.size() != row.size()) {
                TellRefusedText(box, QStringLiteral("数字が度・分・秒の欄に収まりません。度・分・秒を続けた数字は、"
                                                    "度の欄を全て選んで貼り付けます。"));
                return true;
            }
            // Each box is entered, filled and left as the keys would go:
            // leaving converts it, entering the next selects what it held.
            box->setFocus(Qt::OtherFocusReason);
            for (int i = first; i < row.size() && i <= run.focus; ++i) {
                row.at(i)->setText(run.texts.at(i));
                if (i == run.focus)
                    break;
                QWidget* next = i + 1 < row.size() ? row.at(i + 1).data() : after ? after() : nullptr;
                if (next)
                    next->setFocus(Qt::TabFocusReason);
            }
            return true;
        });
    }
}

} // namespace ob
