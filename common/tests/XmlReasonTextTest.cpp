// The user reads why a management file is not well formed in Japanese, with
// the line named once: the parser's own reasons for files broken in the ways
// met in practice, as the parser words them today.
#include <gtest/gtest.h>

#include "xml/XmlReasonText.h"
#include "xml/XmlReader.h"

using namespace ob;
using namespace ob::xml;

TEST(XmlReasonText, TheParsersReasonsInJapanese)
{
    const QByteArray head = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
    const struct {
        const char* what;
        QByteArray bytes;
        const char* reason;
    } rows[] = {
        {"cut inside a record", head + "<photodata>\n<写真情報>\n<a>1</a>", "タグ <写真情報> が閉じられないまま、ファイルが終わっています。"},
        {"end tag of another name", head + "<r>\n<a>1</b>\n</r>\n", "開始タグ <a> と終了タグ </b> が対応していません。"},
        {"a second root", head + "<r/>\n<s/>\n", "ルート要素の後に余分な内容があります。"},
        {"empty", "", "ファイルが空です。"},
        {"no markup", "text only", "XML の要素がありません。"},
        {"attribute twice", head + "<r a=\"1\" a=\"2\"/>", "属性 a が重複しています。"},
        {"undefined entity", head + "<r>&x;</r>", "実体参照 '&x;' は定義されていません。"},
        {"bare ampersand", head + "<r>a & b</r>", "'&' の使い方が正しくありません。"},
        {"control character", head + "<r>\x01</r>", "XML で使えない文字があります。"},
        // The refusal is the system's own sentence, though it begins with a
        // Latin word.
        {"entity declared", head + "<!DOCTYPE r [<!ENTITY x \"y\">]>\n<r>&x;</r>",
         "DOCTYPE に実体の宣言（<!ENTITY>）があります。実体を宣言したファイルは読み込みません。"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        const ParseResult parsed = LoadXmlBytes(row.bytes);
        ASSERT_FALSE(parsed.ok());
        EXPECT_EQ(XmlReasonText(parsed.reason), QString::fromUtf8(row.reason)) << parsed.reason.toStdString();
    }
}

TEST(XmlReasonText, OwnReasonsStayAndUnknownOnesReadAsForm)
{
    EXPECT_EQ(XmlReasonText(QStringLiteral("文字コード shift_jis として読めないバイトがあります。")),
              QStringLiteral("文字コード shift_jis として読めないバイトがあります。"));
    EXPECT_EQ(XmlReasonText(QStringLiteral("Some fault no file has shown yet")), QStringLiteral("XML の書き方が正しくありません。"));
    EXPECT_EQ(XmlReasonText(QString()), QStringLiteral("XML の書き方が正しくありません。"));
    // Own sentences that begin with a Latin word stay as they are, also when
    // a reason is worded twice on its way to the user.
    for (const char* own : {"DOCTYPE に実体の宣言（<!ENTITY>）があります。実体を宣言したファイルは読み込みません。",
                            "XML の要素がありません。", "XML 宣言が正しくありません。", "CDATA セクションが閉じられていません。",
                            "'&' の使い方が正しくありません。"})
        EXPECT_EQ(XmlReasonText(QString::fromUtf8(own)), QString::fromUtf8(own));
}

// One sentence for every program: the line once, the file named on a line of
// its own where the reader does not name it already.
TEST(XmlReasonText, UnreadableFileSentence)
{
    EXPECT_EQ(UnreadableXmlText(3, QStringLiteral("理由。")), QStringLiteral("XML ファイルを読み込めませんでした。(3 行目) 理由。"));
    EXPECT_EQ(UnreadableXmlText(0, QStringLiteral("理由。")), QStringLiteral("XML ファイルを読み込めませんでした。理由。"));
    EXPECT_EQ(UnreadableXmlText(3, QStringLiteral("理由。"), QStringLiteral("/m/PHOTO.XML")),
              QStringLiteral("ファイル '/m/PHOTO.XML' を読み込めませんでした。\r\n(3 行目) 理由。"));
    // The parser's English never reaches the user, whichever program words
    // the file, and a reason already worded is not worded again.
    EXPECT_EQ(UnreadableXmlText(3006, QStringLiteral("Extra content at the end of the document")),
              QStringLiteral("XML ファイルを読み込めませんでした。(3006 行目) ルート要素の後に余分な内容があります。"));
    EXPECT_EQ(UnreadableXmlText(45, QStringLiteral("Premature end of data in tag photodata line 3"), QStringLiteral("/m/PHOTO.XML")),
              QStringLiteral("ファイル '/m/PHOTO.XML' を読み込めませんでした。\r\n(45 行目) タグ <photodata> が閉じられないまま、ファイルが終わっています。"));
    EXPECT_EQ(UnreadableXmlText(1, QStringLiteral("XML の要素がありません。")),
              QStringLiteral("XML ファイルを読み込めませんでした。(1 行目) XML の要素がありません。"));
}
