// Wrapped texts keep even lines in whatever width a window's layout gives
// them: a label a little narrower than its text does not leave "す。" alone,
// and neither does a read-only text box of findings.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <QVBoxLayout>
#include <QWidget>

#include "EvenLines.h"
#include "EvenLinesText.h"
#include "TextCuts.h"

namespace {

const QString kSentence = QStringLiteral("発注図面データがないため、発注図面の図面管理ファイル (DRAWINGS.XML) は作成されませんでした。");

// The width at which the sentence's last two characters ("た。") no longer
// fit the first line: Qt leaves them on a second line of their own.
int justTooNarrow(const QFont& font)
{
    return static_cast<int>(QFontMetricsF(font).horizontalAdvance(kSentence.chopped(2))) + 2;
}

TEST(EvenLinesLayout, TheLinesOfEveryParagraphAreEvenInTheWidthGiven)
{
    const QFont font = QApplication::font();
    const int width = justTooNarrow(font);
    const struct Case {
        QString text;
        QStringList lines; // as many as Qt's own wrap, none of them a stub
        int count;
    } cases[] = {
        {kSentence, {}, 2},
        // A short paragraph keeps its one line beside a long one.
        {QStringLiteral("注意\n") + kSentence, {}, 3},
        {QStringLiteral("完了"), {QStringLiteral("完了")}, 1},
        {QString(), {QString()}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        const QStringList lines = ob::EvenLines(font, c.text, width);
        ASSERT_EQ(lines.size(), c.count);
        if (!c.lines.isEmpty()) {
            EXPECT_EQ(lines, c.lines);
        }
        EXPECT_EQ(lines.join(QString()).remove(u' '), QString(c.text).remove(u'\n').remove(u' '));
        const QFontMetricsF metrics(font);
        for (const QString& line : lines)
            EXPECT_LE(metrics.horizontalAdvance(line), width);
        if (c.count >= 2) {
            EXPECT_GE(metrics.horizontalAdvance(lines.back()), metrics.horizontalAdvance(lines[lines.size() - 2]) * 0.6);
        }
    }
    // The short paragraph stays whole.
    EXPECT_EQ(ob::EvenLines(font, QStringLiteral("注意\n") + kSentence, width).front(), QStringLiteral("注意"));
}

// A page of the width that leaves Qt's wrap a stub: the measure the window
// tests use finds it on a plain wrapped label and a plain text box, and not
// on the even ones.
TEST(EvenLinesLayout, ThePageMeasureFindsTheStubOnlyWherePlainQtWrapped)
{
    QWidget page;
    auto* v = new QVBoxLayout(&page);
    v->setContentsMargins(0, 0, 0, 0);
    auto* plain = new QLabel(kSentence, &page);
    plain->setObjectName(QStringLiteral("plain"));
    plain->setWordWrap(true);
    auto* even = ob::ExplanationLabel(kSentence, &page);
    even->setObjectName(QStringLiteral("even"));
    auto* selectable = ob::WrappedValueLabel(&page);
    selectable->setObjectName(QStringLiteral("selectable"));
    selectable->setText(kSentence);
    auto* plainBox = new QPlainTextEdit(&page);
    plainBox->setObjectName(QStringLiteral("plainBox"));
    auto* evenBox = new QPlainTextEdit(&page);
    evenBox->setObjectName(QStringLiteral("evenBox"));
    ob::KeepLinesEven(evenBox);
    for (QPlainTextEdit* box : {plainBox, evenBox}) {
        box->setReadOnly(true);
        box->setFrameShape(QFrame::NoFrame);
        box->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        box->setPlainText(kSentence + QStringLiteral("\n完了しました。\n") + kSentence);
    }
    for (QWidget* w : std::initializer_list<QWidget*>{plain, even, selectable, plainBox, evenBox})
        v->addWidget(w);
    const int width = justTooNarrow(plain->font());
    const int boxMargin = 2 * static_cast<int>(evenBox->document()->documentMargin());
    for (QWidget* label : std::initializer_list<QWidget*>{plain, even, selectable})
        label->setFixedWidth(width);
    for (QPlainTextEdit* box : {plainBox, evenBox})
        box->setFixedWidth(width + boxMargin);
    page.show();
    v->activate();
    QApplication::processEvents();

    QStringList found;
    for (const QString& cut : ob::testing::CutTexts(&page))
        found << cut.section(QRegularExpression(QStringLiteral("[ :]")), 0, 0);
    found.removeDuplicates();
    EXPECT_EQ(found.join(u','), QStringLiteral("plain,plainBox"))
        << ob::testing::CutTexts(&page).join(u'\n').toStdString();

    // The even box keeps Qt's count of lines, so its scrolling is Qt's.
    EXPECT_EQ(evenBox->document()->lineCount(), plainBox->document()->lineCount());
    EXPECT_EQ(evenBox->document()->findBlockByNumber(0).layout()->lineCount(), 2);
    EXPECT_EQ(evenBox->document()->findBlockByNumber(1).layout()->lineCount(), 1);
    // The label's height is that of its two lines.
    EXPECT_EQ(even->heightForWidth(width), plain->heightForWidth(width));
}

// The lines of a selectable label's painted document, as the user sees them.
QStringList paintedLines(QLabel* label)
{
    label->grab();
    QStringList out;
    const QTextDocument* document = label->findChild<const QTextDocument*>();
    for (QTextBlock block = document ? document->begin() : QTextBlock(); block.isValid(); block = block.next())
        for (int i = 0; i < block.layout()->lineCount(); ++i)
            out << block.text().mid(block.layout()->lineAt(i).textStart(), block.layout()->lineAt(i).textLength());
    return out;
}

// A selectable label is painted by Qt from its own document, narrowed to
// the even width: a value label given a longer value that still has its
// line (the next file chosen, the next project's row) had no resize, kept
// the narrow width evened for the value before, and painted the new one in
// lines the label had no room for, while its own line model read one line.
// The label paints each value at its own even width; the page measure
// reads what is painted: a selectable label whose painted lines (narrowed
// by its indent) are more than its room holds is found, where Qt's wrap at
// the label's whole width saw one line.
TEST(EvenLinesLayout, ASelectableLabelIsMeasuredAsItIsPainted)
{
    const QString before = QStringLiteral("北工区");
    const QString after = QStringLiteral("一級河川大淀川水系本庄川河川改修工事");
    const struct Case {
        const char* what;
        bool indented;       // a plain selectable label with an indent of half its width
        QStringList painted; // empty: not checked
        const char* found;   // what the page measure finds
    } cases[] = {
        {"a value label", false, {after}, ""},
        {"an indented selectable label", true, {}, "indented"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QWidget page;
        auto* v = new QVBoxLayout(&page);
        QLabel* label = c.indented ? new QLabel(&page) : ob::WrappedValueLabel(&page);
        label->setObjectName(QString::fromLatin1(c.indented ? "indented" : "value"));
        const int width = label->fontMetrics().horizontalAdvance(after) * 3 / 2;
        if (c.indented) {
            label->setWordWrap(true);
            label->setTextInteractionFlags(Qt::TextSelectableByMouse);
            label->setIndent(width / 2);
            label->setFixedHeight(label->fontMetrics().height() + 2);
        }
        v->addWidget(label);
        label->setText(before);
        page.setFixedWidth(width);
        page.show();
        QApplication::processEvents();
        label->grab();
        label->setText(after);
        QApplication::processEvents();
        if (!c.painted.isEmpty()) {
            EXPECT_EQ(paintedLines(label).join(u'|').toStdString(), c.painted.join(u'|').toStdString());
        }
        QStringList found;
        for (const QString& cut : ob::testing::CutTexts(&page))
            found << cut.section(u' ', 0, 0);
        found.removeDuplicates();
        EXPECT_EQ(found.join(u',').toStdString(), c.found) << ob::testing::CutTexts(&page).join(u'\n').toStdString();
    }
}

} // namespace
