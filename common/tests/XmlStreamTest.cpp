// The streaming read: whole documents built from it keep the wording of
// their faults, and the reads of a few values stop where the values are
// known, so a file damaged further on still gives them.
#include <gtest/gtest.h>

#include "Cp932.h"
#include "xml/XmlPeek.h"
#include "xml/XmlReader.h"

#include <QFile>
#include <QTemporaryDir>

using namespace ob;
using namespace ob::xml;

namespace {

QString write(const QTemporaryDir& dir, const QString& name, const QByteArray& bytes)
{
    const QString path = dir.filePath(name);
    QFile f(path);
    if (f.open(QIODevice::WriteOnly))
        f.write(bytes);
    return path;
}

// An index file whose head is whole and whose tail, after many reserve
// lines (far more than one piece the reader parses ahead), is cut inside an
// element.
QByteArray headThenCutTail(const QByteArray& rootAttributes)
{
    QByteArray body = "<?xml version=\"1.0\" encoding=\"shift_jis\"?>\r\n<!DOCTYPE constdata SYSTEM \"INDE_C03.DTD\">\r\n"
                      "<constdata " + rootAttributes + ">\r\n";
    body += Cp932::encode(QStringLiteral(
        "<基礎情報><メディア番号>2</メディア番号><メディア総枚数>3</メディア総枚数></基礎情報>\r\n"
        "<工事件名等><工事番号>12</工事番号><工事名称><!--n-->北工区</工事名称><工事番号>99</工事番号></工事件名等>\r\n"
        "<場所情報><測地系>01</測地系></場所情報>\r\n"
        "<工事件名等><工事名称>二つ目</工事名称></工事件名等>\r\n"));
    for (int i = 0; i < 5000; ++i)
        body += Cp932::encode(QStringLiteral("<予備>行%1</予備>\r\n").arg(i));
    body += Cp932::encode(QStringLiteral("<発注者情報><発注者-大分類>国"));
    return body;
}

} // namespace

// Faults are worded as the whole-document parser words them, read from a
// file or from bytes: the reasons shown in findings and messages stay.
TEST(XmlStream, FaultsKeepTheirWording)
{
    struct Row {
        const char* what;
        QByteArray bytes;
        QString reason;
        int line;
    };
    const Row rows[] = {
        {"cut in a text", "<?xml version=\"1.0\"?>\n<a>\n<b>x</b>\n<b>y", "Premature end of data in tag b line 4", 4},
        {"cut in a tag", "<?xml version=\"1.0\"?>\n<a>\n<b>x</b>\n<b", "Premature end of data in tag a line 2", 4},
        {"empty", "", "Document is empty", 1},
        {"noise", "qwe rty \x01\x02 zzz", "Start tag expected, '<' not found", 1},
        {"mismatched end", "<?xml version=\"1.0\"?>\n<a>\n<b>x</c>\n</a>\n",
         "Opening and ending tag mismatch: b line 3 and c", 3},
        {"undefined entity", "<?xml version=\"1.0\"?>\n<a>&foo;</a>\n", "Entity 'foo' not defined", 2},
        {"two roots", "<a/>\n<b/>\n", "Extra content at the end of the document", 2},
        // A reason that quotes the file quotes it whole.
        {"double hyphen in a comment", "<?xml version=\"1.0\"?>\n<a>\n<!--a--b-->\n</a>\n",
         "Double hyphen within comment: <!--a", 3},
        // Decoding ends at the bad byte with the document whole: the byte is
        // the reason, on its own line, and an earlier prefix without a
        // declaration (no fault for libxml2) is not.
        {"bad shift_jis after the root", "<?xml version=\"1.0\" encoding=\"shift_jis\"?>\n<a>x</a>\n\n\x81\n",
         QStringLiteral("文字コード shift_jis として読めないバイトがあります。"), 4},
        {"bad shift_jis after a root with an undeclared prefix",
         "<?xml version=\"1.0\" encoding=\"shift_jis\"?>\n<x:a>x</x:a>\n\x81\n",
         QStringLiteral("文字コード shift_jis として読めないバイトがあります。"), 3},
        // Inside the document the byte is the reason too, on its own line,
        // not libxml2's guess at a markup fault where the decoding stopped.
        {"bad shift_jis in a text", "<?xml version=\"1.0\" encoding=\"shift_jis\"?>\n<a>\n<b>x\x81</b>\n</a>\n",
         QStringLiteral("文字コード shift_jis として読めないバイトがあります。"), 3},
        {"bad shift_jis in a tag name", "<?xml version=\"1.0\" encoding=\"shift_jis\"?>\n<a>\n\n<b\x81>x</b>\n</a>\n",
         QStringLiteral("文字コード shift_jis として読めないバイトがあります。"), 4},
        {"bad shift_jis in an attribute", "<?xml version=\"1.0\" encoding=\"shift_jis\"?>\n<a v=\"\x81\"/>\n",
         QStringLiteral("文字コード shift_jis として読めないバイトがあります。"), 2},
        {"bad shift_jis in a comment", "<?xml version=\"1.0\" encoding=\"shift_jis\"?>\n<a>\n<!-- \x81 -->\n</a>\n",
         QStringLiteral("文字コード shift_jis として読めないバイトがあります。"), 3},
        // A markup fault before the byte is the document's own.
        {"mismatched end before a bad byte",
         "<?xml version=\"1.0\" encoding=\"shift_jis\"?>\n<a>\n<b>x</c>\n<d>\x81</d>\n</a>\n",
         "Opening and ending tag mismatch: b line 3 and c", 3},
    };
    QTemporaryDir dir;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        const ParseResult fromFile = LoadXmlFile(write(dir, QStringLiteral("X.XML"), row.bytes));
        EXPECT_FALSE(fromFile.ok());
        EXPECT_EQ(fromFile.reason, row.reason);
        EXPECT_EQ(fromFile.line, row.line);
        const ParseResult fromBytes = LoadXmlBytes(row.bytes);
        EXPECT_EQ(fromBytes.reason, row.reason);
        EXPECT_EQ(fromBytes.line, row.line);
    }
}

// Texts of every UTF-8 length, and one far longer than a piece of the
// reader, come back whole and exact.
TEST(XmlStream, TextsComeBackWhole)
{
    const QString mixed = QStringLiteral("A\u00e9\u65e5\u672c") + QString::fromUcs4(U"\U00020BB7") + QStringLiteral("z");
    const QString longText = QStringLiteral("写真").repeated(40000);
    const QByteArray bytes = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><r><a>" + mixed.toUtf8() + "</a><b>"
        + longText.toUtf8() + "</b></r>";
    QTemporaryDir dir;
    const ParseResult r = LoadXmlFile(write(dir, QStringLiteral("R.XML"), bytes));
    ASSERT_TRUE(r.ok()) << r.reason.toStdString();
    const Node* root = r.document->documentElement();
    EXPECT_EQ(root->firstChildElement(QStringLiteral("a"))->text(), mixed);
    EXPECT_EQ(root->firstChildElement(QStringLiteral("a"))->text().size(), 7); // the last but one is a pair
    EXPECT_EQ(root->firstChildElement(QStringLiteral("b"))->text().size(), 80000);
    EXPECT_EQ(root->firstChildElement(QStringLiteral("b"))->text(), longText);
}

// The few values a page shows are read from a file whose tail is cut: the
// read stopped before it. The whole-document read of the same file fails.
TEST(XmlPeek, ValuesBeforeADamagedTail)
{
    QTemporaryDir dir;
    const QString path = write(dir, QStringLiteral("INDEX_C.XML"), headThenCutTail("DTD_version=\"03\""));
    EXPECT_FALSE(LoadXmlFile(path).ok());

    EXPECT_EQ(ReadRootAttribute(path, QStringLiteral("dtd_VERSION")), QStringLiteral("03"));
    EXPECT_EQ(ReadRootAttribute(path, QStringLiteral("other")), QString());

    bool rootHasElements = false;
    const ParseResult r = LoadXmlElements(
        path, {QStringLiteral("工事件名等/工事番号"), QStringLiteral("工事件名等/工事名称"), QStringLiteral("基礎情報")},
        &rootHasElements);
    ASSERT_TRUE(r.ok()) << r.reason.toStdString();
    EXPECT_TRUE(rootHasElements);
    const Node* root = r.document->documentElement();
    EXPECT_EQ(root->nodeName(), QStringLiteral("constdata"));
    EXPECT_EQ(root->attribute(QStringLiteral("DTD_version")), QStringLiteral("03"));
    EXPECT_EQ(root->line(), 3);
    ASSERT_NE(r.document->doctype(), nullptr);
    EXPECT_EQ(r.document->doctype()->systemId(), QStringLiteral("INDE_C03.DTD"));
    // Only the elements on the paths, each the first of its name.
    ASSERT_EQ(root->childCount(), 2);
    EXPECT_EQ(root->child(0)->nodeName(), QStringLiteral("基礎情報"));
    EXPECT_EQ(root->child(0)->childCount(), 2); // a whole element is kept whole
    EXPECT_EQ(root->child(0)->firstChildElement(QStringLiteral("メディア総枚数"))->text(), QStringLiteral("3"));
    const Node* koji = root->child(1);
    ASSERT_EQ(koji->childCount(), 2);
    EXPECT_EQ(koji->child(0)->text(), QStringLiteral("12"));
    EXPECT_EQ(koji->child(1)->nodeName(), QStringLiteral("工事名称"));
    EXPECT_EQ(koji->child(1)->firstChild()->nodeType(), NodeType::Comment);
    EXPECT_EQ(koji->child(1)->text(), QStringLiteral("北工区"));
    EXPECT_EQ(koji->child(1)->line(), 5);
}

// A path the file does not hold, or one whose element lies beyond the damage,
// leaves the read to the damage, which is reported as a whole read reports it.
TEST(XmlPeek, DamageBeforeTheValuesIsReported)
{
    QTemporaryDir dir;
    const QString path = write(dir, QStringLiteral("INDEX_C.XML"), headThenCutTail("DTD_version=\"03\""));
    const ParseResult whole = LoadXmlFile(path);
    for (const QString& wanted : {QStringLiteral("発注者情報/発注者-大分類"), QStringLiteral("請負者情報/請負者名")}) {
        SCOPED_TRACE(wanted.toStdString());
        const ParseResult r = LoadXmlElements(path, {wanted});
        EXPECT_FALSE(r.ok());
        EXPECT_EQ(r.reason, QStringLiteral("Premature end of data in tag 発注者-大分類 line 5008"));
        EXPECT_EQ(r.line, 5008);
        EXPECT_EQ(r.reason, whole.reason);
    }
    // Cut inside the root's start tag: nothing can be read.
    const QString cut = write(dir, QStringLiteral("PHOTO.XML"), "<?xml version=\"1.0\"?>\r\n<photodata DTD_version=\"0");
    EXPECT_EQ(ReadRootAttribute(cut, QStringLiteral("DTD_version")), QString());
    EXPECT_FALSE(LoadXmlElements(cut, {}).ok());
    EXPECT_EQ(ReadRootAttribute(dir.filePath(QStringLiteral("none.xml")), QStringLiteral("DTD_version")), QString());
}

// An empty root settles every path; the flag tells an empty root from one
// whose children are all left out.
TEST(XmlPeek, EmptyRootAndRootWithoutWantedChildren)
{
    QTemporaryDir dir;
    struct Row {
        QByteArray xml;
        bool rootHasElements;
        int children;
    };
    const Row rows[] = {
        {"<photodata DTD_version=\"03\"/>", false, 0},
        {"<photodata DTD_version=\"03\">\r\n</photodata>", false, 0},
        {"<photodata DTD_version=\"03\"><写真情報/></photodata>", true, 0},
        {"<photodata DTD_version=\"03\"><基礎情報><a>1</a></基礎情報></photodata>", true, 1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.xml.constData());
        const QString path = write(dir, QStringLiteral("PHOTO.XML"),
                                   "<?xml version=\"1.0\" encoding=\"shift_jis\"?>\r\n" + Cp932::encode(QString::fromUtf8(row.xml)));
        bool has = !row.rootHasElements;
        const ParseResult r = LoadXmlElements(path, {QStringLiteral("基礎情報")}, &has);
        ASSERT_TRUE(r.ok()) << r.reason.toStdString();
        EXPECT_EQ(has, row.rootHasElements);
        EXPECT_EQ(r.document->documentElement()->childCount(), row.children);
    }
}

// The root's children come one at a time, each whole, with what lies between
// them (texts, comments) left out; the root brings its name and attributes.
TEST(RootChildReader, ChildrenOneAtATime)
{
    QTemporaryDir dir;
    const QString path = write(dir, QStringLiteral("PHOTO.XML"),
                               "<?xml version=\"1.0\" encoding=\"shift_jis\"?>\r\n<!DOCTYPE photodata SYSTEM \"PHOTO03.DTD\">\r\n"
                                   + Cp932::encode(QStringLiteral(
                                       "<photodata DTD_version=\"03\">\r\n"
                                       " <基礎情報><写真フォルダ名>PHOTO/PIC</写真フォルダ名></基礎情報>\r\n"
                                       " <!-- 一枚目 -->stray\r\n"
                                       " <写真情報>\r\n  <写真ファイル情報><シリアル番号>1</シリアル番号></写真ファイル情報>\r\n"
                                       "  <代表写真>0</代表写真>\r\n </写真情報>\r\n"
                                       " <写真情報/>\r\n"
                                       "</photodata>\r\n")));
    RootChildReader reader(path);
    ASSERT_TRUE(reader.open()) << reader.reason().toStdString();
    EXPECT_EQ(reader.root().nodeName(), QStringLiteral("photodata"));
    EXPECT_EQ(reader.root().attribute(QStringLiteral("DTD_version")), QStringLiteral("03"));
    EXPECT_EQ(reader.root().line(), 3);
    EXPECT_EQ(reader.root().childCount(), 0);

    const Node* kiso = reader.next();
    ASSERT_NE(kiso, nullptr);
    EXPECT_EQ(kiso->nodeName(), QStringLiteral("基礎情報"));
    EXPECT_EQ(kiso->line(), 4);
    ASSERT_EQ(kiso->childCount(), 1);
    EXPECT_EQ(kiso->child(0)->text(), QStringLiteral("PHOTO/PIC"));

    const Node* photo = reader.next();
    ASSERT_NE(photo, nullptr);
    EXPECT_EQ(photo->nodeName(), QStringLiteral("写真情報"));
    EXPECT_EQ(photo->line(), 6);
    ASSERT_EQ(photo->childCount(), 2); // no line breaks kept
    EXPECT_EQ(photo->child(0)->firstChildElement()->text(), QStringLiteral("1"));
    EXPECT_EQ(photo->child(1)->nodeName(), QStringLiteral("代表写真"));

    const Node* empty = reader.next();
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(empty->nodeName(), QStringLiteral("写真情報"));
    EXPECT_EQ(empty->childCount(), 0);
    EXPECT_EQ(empty->line(), 10);

    EXPECT_EQ(reader.next(), nullptr);
    EXPECT_EQ(reader.next(), nullptr);
    EXPECT_FALSE(reader.failed());
}

// The file is read once: a break anywhere, even after the root's end, is
// known by the time the read has reached it (a small file's at once), with
// the reason and line a whole read gives, whether the children are taken one
// by one or the rest is passed over.
TEST(RootChildReader, ABrokenFileFailsWhereTheReadMeetsTheBreak)
{
    struct Row {
        const char* what;
        QByteArray bytes;
        QString reason;
        int line;
    };
    const Row rows[] = {
        {"cut after many children", headThenCutTail("DTD_version=\"03\""),
         QStringLiteral("Premature end of data in tag 発注者-大分類 line 5008"), 5008},
        {"a second root", "<?xml version=\"1.0\"?>\n<r>\n<a>1</a>\n</r>\n<b/>\n", QStringLiteral("Extra content at the end of the document"), 5},
        {"a second root after an empty one", "<?xml version=\"1.0\"?>\n<r/>\n<b/>\n",
         QStringLiteral("Extra content at the end of the document"), 3},
        {"mismatch in the second child", "<?xml version=\"1.0\"?>\n<r>\n<a>1</a>\n<a>2</b>\n</r>\n",
         QStringLiteral("Opening and ending tag mismatch: a line 4 and b"), 4},
        {"NULs after the first child", QByteArray("<?xml version=\"1.0\"?>\n<r>\n<a>1</a>\n") + QByteArray(64, '\0'),
         QStringLiteral("Premature end of data in tag r line 2"), 4},
        {"empty", "", QStringLiteral("Document is empty"), 1},
    };
    QTemporaryDir dir;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        const QString path = write(dir, QStringLiteral("X.XML"), row.bytes);
        RootChildReader reader(path);
        if (reader.open()) {
            while (reader.next()) {
            }
        }
        EXPECT_TRUE(reader.failed());
        EXPECT_EQ(reader.reason(), row.reason);
        EXPECT_EQ(reader.line(), row.line);
        EXPECT_EQ(reader.next(), nullptr);
        EXPECT_FALSE(reader.finish());

        RootChildReader passed(path);
        if (passed.open()) {
            EXPECT_FALSE(passed.finish());
        }
        EXPECT_TRUE(passed.failed());
        EXPECT_EQ(passed.reason(), row.reason);
        EXPECT_EQ(passed.line(), row.line);
    }
    RootChildReader missing(dir.filePath(QStringLiteral("none.xml")));
    EXPECT_FALSE(missing.open());
    EXPECT_TRUE(missing.failed());
}

// Line ends in CDATA are read as line ends anywhere else: CR LF and a lone CR
// become LF, also where a long section reaches the reader in pieces; a CR
// written as a character reference stays.
TEST(XmlStream, LineEndsInCdataBecomeLf)
{
    struct Row {
        const char* what;
        QByteArray content;
        QString text;
    };
    const Row rows[] = {
        {"CR LF and a lone CR", "<![CDATA[a\r\nb\rc]]>", QStringLiteral("a\nb\nc")},
        {"text, CDATA and a character reference",
         "x\r\n<![CDATA[a\r\n]]>&#13;<![CDATA[\rb]]>", QStringLiteral("x\na\n\r\nb")},
        {"long, CR LF at every length", "<![CDATA[" + QByteArray("ab\r\n").repeated(5000) + "z\r]]>",
         QStringLiteral("ab\n").repeated(5000) + QStringLiteral("z\n")},
    };
    QTemporaryDir dir;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        const QByteArray bytes = "<?xml version=\"1.0\" encoding=\"shift_jis\"?>\r\n<r>\r\n<v>" + row.content + "</v>\r\n</r>\r\n";
        for (const ParseResult& r : {LoadXmlFile(write(dir, QStringLiteral("R.XML"), bytes)), LoadXmlBytes(bytes)}) {
            ASSERT_TRUE(r.ok()) << r.reason.toStdString();
            const Node* v = r.document->documentElement()->firstChildElement(QStringLiteral("v"));
            ASSERT_EQ(v->childCount(), 1); // one text, CDATA merged in
            EXPECT_EQ(v->child(0)->nodeValue(), row.text);
        }
    }
}

// The root's attributes come from its start tag alone: a small file broken
// right after it gives them as a large one broken far on does.
TEST(XmlPeek, RootAttributeOfAFileBrokenRightAfterTheRootStarts)
{
    struct Row {
        const char* what;
        QByteArray bytes;
        QString value;
    };
    const Row rows[] = {
        {"a mismatched end on the next line", "<?xml version=\"1.0\"?>\r\n<photodata DTD_version=\"03\">\r\n<a>1</b>\r\n",
         QStringLiteral("03")},
        {"cut right after the tag", "<photodata x=\"1\" dtd_version=\"&#48;&#x33;&amp;\">", QStringLiteral("03&")},
        {"a second attribute of the name", "<photodata DTD_version=\"03\" DTD_VERSION=\"04\"><", QStringLiteral("03")},
        {"cut inside the tag", "<photodata DTD_version=\"03\"", QString()},
        {"broken before the root", "<?xml version=\"1.0\"?>\r\n<!-- a -- b -->\r\n<photodata DTD_version=\"03\"/>",
         QString()},
    };
    QTemporaryDir dir;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        EXPECT_EQ(ReadRootAttribute(write(dir, QStringLiteral("PHOTO.XML"), row.bytes), QStringLiteral("DTD_version")),
                  row.value);
    }
}
