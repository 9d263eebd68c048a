// Wrapped Japanese texts: a text that fits stays on one line, a longer one
// wraps into lines of about even length, and a button name the text
// mentions is never split.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTextLayout>
#include <QTimer>

#include "EvenLines.h"
#include "EvenLinesText.h"
#include "JapaneseWords.h"
#include "QtPromptService.h"

namespace {

// The natural widths of the lines a label's plain text takes at a width.
std::vector<qreal> lineWidths(const QFont& font, const QString& text, int width)
{
    std::vector<qreal> out;
    QTextOption option;
    option.setWrapMode(QTextOption::WordWrap);
    for (const QString& paragraph : text.split(u'\n')) {
        QTextLayout layout(paragraph, font);
        layout.setTextOption(option);
        layout.beginLayout();
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            line.setLineWidth(width);
            out.push_back(line.naturalTextWidth());
        }
        layout.endLayout();
    }
    return out;
}

TEST(EvenLines, ButtonNamesAreJoinedInsideTheirBrackets)
{
    const QChar j(0x2060);
    const struct Case {
        QString text, expected;
    } cases[] = {
        {QStringLiteral("［選択(S)...]をクリック"), QString("［") + j + "選" + j + "択" + j + "(" + j + "S" + j + ")" + j + "." + j
                                                          + "." + j + "." + j + "]をクリック"},
        {QStringLiteral("[次へ] と［開く］"), QString("[") + j + "次" + j + "へ" + j + "] と［" + j + "開" + j + "く" + j + "］"},
        // Joined once, however often given.
        {QString("[") + j + "次" + j + "へ" + j + "]", QString("[") + j + "次" + j + "へ" + j + "]"},
        // No closing bracket, a line break or a long run: no name.
        {QStringLiteral("値[3 以上"), QStringLiteral("値[3 以上")},
        {QStringLiteral("[a\nb]"), QStringLiteral("[a\nb]")},
        {QStringLiteral("[あいうえおかきくけこさしすせそたちつてとなにぬねの]"),
         QStringLiteral("[あいうえおかきくけこさしすせそたちつてとなにぬねの]")},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ob::KeepButtonNamesWhole(c.text), c.expected) << c.text.toStdString();
}

TEST(EvenLines, ATextThatFitsStaysOnOneLineALongerOneWrapsEvenly)
{
    const QFont font = QApplication::font();
    const QString question = QStringLiteral("発注図に出力ファイル名の登録されてないデータがあります。");
    const int fits = ob::EvenLinesWidth(font, question, 2000);
    EXPECT_EQ(lineWidths(font, question, fits).size(), 1u);

    // Twice the text, at room for a little more than one: two lines, the
    // second as long as the first, not its last characters alone.
    const QString twice = question + question;
    const int limit = fits * 5 / 4;
    const int even = ob::EvenLinesWidth(font, twice, limit);
    EXPECT_LE(even, limit);
    const std::vector<qreal> lines = lineWidths(font, twice, even);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_GE(lines[1], lines[0] * 0.8);

    EXPECT_EQ(ob::EvenLinesWidth(font, QString(), 500), 0);
}

// The import's folder question names a long folder: its line runs past the
// screen's limit, and Qt wrapped it leaving "すか？" on a line of its own.
TEST(EvenLines, AMessageLongerThanTheScreenWrapsIntoEvenLines)
{
    ob::QtPromptService service;
    // What the box showed is taken and the box closed before anything is
    // asserted: a failed assertion in here would leave it waiting for a click.
    bool boxShown = false;
    std::vector<qreal> lines;
    int labelWidth = 0;
    QTimer::singleShot(0, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        auto* box = qobject_cast<QMessageBox*>(modal);
        auto* label = box ? box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label")) : nullptr;
        if (label) {
            boxShown = true;
            labelWidth = label->contentsRect().width();
            lines = lineWidths(label->font(), label->text(), labelWidth);
            if (const QByteArray shots = qgetenv("OB_SCREENSHOT_DIR"); !shots.isEmpty())
                box->grab().save(QString::fromLocal8Bit(shots) + "/prompt_long_folder.png");
        }
        if (auto* dialog = qobject_cast<QDialog*>(modal))
            dialog->reject();
    });
    ob::Prompt p;
    p.title = QStringLiteral("提出データ読み込みウィザード");
    p.text = QStringLiteral("'/home/kensetsu/ドキュメント/工事データ/一級河川大淀川水系本庄川河川改修工事護岸整備"
                            "その他舗装補修を含む長い工事' は存在しません。新しくフォルダを作成しますか？");
    p.style = ob::vbYesNo | ob::vbInformation;
    service.Show(p);
    ASSERT_TRUE(boxShown);
    ASSERT_GE(lines.size(), 2u);
    for (qreal width : lines)
        EXPECT_LE(width, labelWidth);
    EXPECT_GE(lines.back(), lines.front() * 0.6) << lines.back() << " of " << lines.front();
}

} // namespace

TEST(JapaneseWords, AWordJoinerStandsBetweenTheCharactersOfEachWord)
{
    const QString j(QChar(0x2060));
    const struct Case {
        QString text, expected;
    } cases[] = {
        {QStringLiteral("ファイル"), "フ" + j + "ァ" + j + "イ" + j + "ル"},
        // A phrase ends with its kana; punctuation and spaces break as ever.
        {QStringLiteral("発注図のファイル"), "発" + j + "注" + j + "図" + j + "のフ" + j + "ァ" + j + "イ" + j + "ル"},
        {QStringLiteral("してください。"), "し" + j + "て" + j + "く" + j + "だ" + j + "さ" + j + "い。"},
        // Kanji and katakana of a compound may part; a middle dot parts words.
        {QStringLiteral("写真ファイル"), "写" + j + "真フ" + j + "ァ" + j + "イ" + j + "ル"},
        {QStringLiteral("データ・ファイル"), "デ" + j + "ー" + j + "タ・フ" + j + "ァ" + j + "イ" + j + "ル"},
        {QStringLiteral("INDEX_C.XML を"), QStringLiteral("INDEX_C.XML を")},
        // A number keeps its counter ("1 / 枚目" broke the photo import's page).
        {QStringLiteral("場合は1枚目を"), "場" + j + "合" + j + "は1" + j + "枚" + j + "目" + j + "を"},
        {QStringLiteral("平成１６年"), "平" + j + "成１" + j + "６" + j + "年"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ob::KeepJapaneseWordsWhole(c.text), c.expected) << c.text.toStdString();
}

namespace {

// The first character of every line but the first that a text box shows.
QString lineStarts(const QPlainTextEdit& box)
{
    QString starts;
    for (QTextBlock b = box.document()->begin(); b.isValid(); b = b.next())
        for (int i = 1; b.layout() && i < b.layout()->lineCount(); ++i)
            starts += b.text().at(b.layout()->lineAt(i).textStart());
    return starts;
}

} // namespace

// Kept whole, no word is split at any width: each line starts where a
// phrase, a bracketed button name or a word after a space starts.
TEST(JapaneseWords, NoWrapSplitsAWordInALabelOrATextBox)
{
    const QFont font = QApplication::font();
    const QString sentence = QStringLiteral("ウィザードを閉じるには、[完了] をクリックしてください。");
    const QString labelStarts = QStringLiteral("閉[をク");
    for (int width = 60; width <= 460; width += 3) {
        const QStringList lines = ob::EvenLines(font, sentence, width, true);
        for (qsizetype i = 1; i < lines.size(); ++i)
            EXPECT_TRUE(labelStarts.contains(lines[i].at(0))) << width << " " << lines.join(u'|').toStdString();
    }

    QPlainTextEdit box;
    box.setReadOnly(true);
    ob::KeepLinesEven(&box, true);
    const QString finding =
        QStringLiteral("発注図のファイル 'D0001.P21' が見つかりません。ファイルを確認してからもう一度作成してください。");
    box.setPlainText(finding);
    box.show();
    const QString boxStarts = QStringLiteral("フ'が見確一");
    for (int width = 240; width <= 600; width += 7) {
        box.resize(width, 200);
        QApplication::processEvents();
        const QString starts = lineStarts(box);
        for (QChar c : starts)
            EXPECT_TRUE(boxStarts.contains(c)) << width << " " << starts.toStdString();
    }
    EXPECT_EQ(box.toPlainText(), finding);
}
