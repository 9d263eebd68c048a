// The status lines of a long run show the latest text at their pace: a run
// naming thousands of files a second lays the page out a few times a tenth
// of a second, what it named last is shown when it ends, and nothing of an
// earlier run comes after.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDeadlineTimer>
#include <QLabel>
#include <QStackedWidget>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>

#include "EvenLines.h"
#include "PacedStatusLines.h"
#include "ProgressPace.h"

using namespace ob;

namespace {

// The clock of every pace while it lives; step is added at each read.
struct StepClock {
    explicit StepClock(qint64 step) : step(step)
    {
        ProgressPace::SetClock([this] { return now += this->step; });
    }
    ~StepClock() { ProgressPace::SetClock({}); }
    qint64 step;
    qint64 now = 0;
};

QString named(int n) { return QStringLiteral("P%1.JPGをチェックしています...").arg(n, 7, 10, QLatin1Char('0')); }

// A progress page as the wizards lay it out: pages in a stack (which asks
// every page's height, not its layout's cache), an explanation kept in whole
// words, two status lines.
struct Page {
    Page()
    {
        auto* outer = new QVBoxLayout(&window);
        auto* stack = new QStackedWidget(&window);
        outer->addWidget(stack);
        stack->addWidget(PageExplanationLabel(QStringLiteral("続行するには、[次へ] をクリックしてください。"), stack));
        auto* progress = new QWidget(stack);
        auto* v = new QVBoxLayout(progress);
        explanation = PageExplanationLabel(
            QStringLiteral("データチェックを行なっています。中断する場合は、[キャンセル] をクリックしてください。"), progress);
        v->addWidget(explanation);
        line1 = new QLabel(progress);
        line2 = new QLabel(progress);
        v->addWidget(line1);
        v->addWidget(line2);
        stack->addWidget(progress);
        stack->setCurrentWidget(progress);
        lines = new PacedStatusLines(line1, line2, &window);
        window.resize(320, 200);
        window.show();
        QApplication::processEvents();
    }
    QWidget window;
    EvenLinesLabel* explanation;
    QLabel* line1;
    QLabel* line2;
    PacedStatusLines* lines;
};

} // namespace

TEST(PacedStatusLines, ShowTheLatestTextAtTheirPaceAndTheLastWhenTheRunEnds)
{
    struct Row {
        const char* what;
        qint64 stepMs;   // of the clock at each look
        int textsShown;  // of 10,000 given to the second line
    };
    // A run faster than the pace shows its first text and then only what a
    // flush or the timer brings; one slower than the pace shows every text.
    const Row rows[] = {{"a clock that stands still", 0, 1}, {"a look per interval", PacedStatusLines::kIntervalMs, 10000}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        StepClock clock(row.stepMs);
        Page page;
        int shown = 0;
        QString previous = page.line2->text();
        for (int n = 1; n <= 10000; ++n) {
            page.lines->SetLine(1, named(n));
            if (page.line2->text() != previous) {
                ++shown;
                previous = page.line2->text();
            }
        }
        EXPECT_EQ(shown, row.textsShown);
        EXPECT_EQ(page.line2->text(), row.stepMs ? named(10000) : named(1));
        // The run ends: its last text is what the page shows, and it stays.
        page.lines->SetLine(0, QStringLiteral("終了処理中です..."));
        page.lines->Flush();
        EXPECT_EQ(page.line1->text(), QStringLiteral("終了処理中です..."));
        EXPECT_EQ(page.line2->text(), named(10000));
        QTest::qWait(3 * PacedStatusLines::kIntervalMs);
        EXPECT_EQ(page.line1->text(), QStringLiteral("終了処理中です..."));
        EXPECT_EQ(page.line2->text(), named(10000));
    }
}

TEST(PacedStatusLines, ATextTheRunStaysOnIsShownWhenItsTimeHasCome)
{
    StepClock clock(0);
    Page page;
    page.lines->SetLine(1, named(1));
    page.lines->SetLine(1, named(2)); // the run then opens a large picture
    ASSERT_EQ(page.line2->text(), named(1));
    // Shown by the window's events alone, with no other text after it.
    QDeadlineTimer deadline(5000);
    while (page.line2->text() != named(2) && !deadline.hasExpired())
        QTest::qWait(10);
    EXPECT_EQ(page.line2->text(), named(2));
}

TEST(PacedStatusLines, ANewRunShowsNothingOfTheLast)
{
    StepClock clock(0);
    Page page;
    page.lines->SetLine(0, QStringLiteral("ファイルをコピーしています..."));
    page.lines->SetLine(1, named(1));
    page.lines->SetLine(1, named(2)); // waiting when the run ended half way
    page.lines->Clear();
    EXPECT_TRUE(page.line1->text().isEmpty());
    EXPECT_TRUE(page.line2->text().isEmpty());
    QTest::qWait(3 * PacedStatusLines::kIntervalMs);
    page.lines->Flush();
    EXPECT_TRUE(page.line1->text().isEmpty());
    EXPECT_TRUE(page.line2->text().isEmpty());
}

// The page's other labels keep their lines while a status line changes: a
// label is laid out once per text and width, however often the layout asks.
TEST(PacedStatusLines, AStatusLineThatChangesReflowsNoOtherLabel)
{
    StepClock clock(PacedStatusLines::kIntervalMs); // every text shown
    Page page;
    const int before = page.explanation->Reflows();
    ASSERT_GT(before, 0);
    for (int n = 1; n <= 10000; ++n) {
        page.lines->SetLine(1, named(n));
        QApplication::processEvents(); // the layout the new text asks for
    }
    EXPECT_EQ(page.line2->text(), named(10000));
    EXPECT_LE(page.explanation->Reflows() - before, 1);
    // A width it has not had lays it out once more, and a new text too.
    const int atWidth = page.explanation->Reflows();
    page.window.resize(260, 200);
    QApplication::processEvents();
    page.window.resize(260, 200);
    for (int n = 1; n <= 100; ++n) {
        page.lines->SetLine(1, named(n));
        QApplication::processEvents();
    }
    EXPECT_GE(page.explanation->Reflows(), atWidth + 1);
    EXPECT_LE(page.explanation->Reflows(), atWidth + 4);
}

// What a label keeps of its lines belongs to its text and font: a new one
// is measured afresh at a width already asked.
TEST(PacedStatusLines, ALabelMeasuresANewTextOrFontAgain)
{
    EvenLinesLabel label;
    label.SetKeepsWordsWhole(true);
    label.SetAsksForWidth(false);
    const int width = 200;
    const QString shortText = QStringLiteral("完了");
    const QString longText = QString(40, QChar(0x6f22));
    // A line's height as Qt's own wrapped label has it.
    auto oneLine = [&shortText, width](const QFont& font) {
        QLabel plain(shortText);
        plain.setWordWrap(true);
        plain.setFont(font);
        return plain.heightForWidth(width);
    };
    label.setText(shortText);
    EXPECT_EQ(label.heightForWidth(width), oneLine(label.font()));
    label.setText(longText);
    EXPECT_GT(label.heightForWidth(width), 2 * oneLine(label.font()));
    label.setText(shortText);
    EXPECT_EQ(label.heightForWidth(width), oneLine(label.font()));
    QFont big = label.font();
    big.setPointSizeF(big.pointSizeF() * 2);
    label.setFont(big);
    EXPECT_EQ(label.heightForWidth(width), oneLine(big));
    // Asked again and again at one width, the text is wrapped once.
    const int reflows = label.Reflows();
    for (int i = 0; i < 1000; ++i)
        label.heightForWidth(width);
    EXPECT_EQ(label.Reflows(), reflows);
}
