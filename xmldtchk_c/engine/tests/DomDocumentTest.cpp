#include <gtest/gtest.h>

#include "Cp932.h"
#include "Sqlite.h"
#include "basDOMDocument.h"

#include <QFile>
#include <QTemporaryDir>

using namespace ob;
using ob::xml::Document;

namespace {

QByteArray written(const xml::Node& n)
{
    QByteArray out;
    basDOMDocument::WriteNode(n, out);
    return out;
}

} // namespace

TEST(DomDocument, PartExamplesByteForByte)
{
    {
        Document doc;
        auto* a = doc.appendChild(Document::createElement(u"a"_qs));
        a->appendChild(basDOMDocument::CreateTextElement(u"b"_qs, u"x"_qs));
        a->appendChild(Document::createElement(u"c"_qs));
        EXPECT_EQ(written(doc), QByteArray("<a>\r\n <b>x</b>\r\n <c/>\r\n</a>\r\n"));
    }
    {
        Document doc;
        auto* e = doc.appendChild(Document::createElement(u"e"_qs));
        e->setAttribute(u"n"_qs, u"1"_qs);
        EXPECT_EQ(written(doc), QByteArray("<e n=\"1\"/>\r\n"));
    }
    {
        Document doc;
        auto* r = doc.appendChild(Document::createElement(u"r"_qs));
        r->appendChild(basDOMDocument::CreateTextElement(u"f"_qs, u"A.DOC"_qs, u"C:\\P\\A.DOC"_qs, true));
        EXPECT_EQ(written(doc), QByteArray("<r>\r\n <f>\r\n  A.DOC\r\n  <!--C:\\P\\A.DOC-->\r\n </f>\r\n</r>\r\n"));
    }
    {
        // An ampersand in a value is now escaped, so the file stays well formed.
        Document doc;
        auto* r = doc.appendChild(Document::createElement(u"r"_qs));
        r->appendChild(basDOMDocument::CreateTextElement(u"v"_qs, u"A&B"_qs));
        r->appendChild(basDOMDocument::CreateTextElement(u"empty"_qs, QString()));
        EXPECT_EQ(written(doc), QByteArray("<r>\r\n <v>A&amp;B</v>\r\n <empty></empty>\r\n</r>\r\n"));
    }
}

TEST(DomDocument, SaveDocumentWritesHeaderAndReportsFailure)
{
    QTemporaryDir dir;
    Document doc;
    auto* root = doc.appendChild(Document::createElement(u"meetdata"_qs));
    root->setAttribute(u"DTD_version"_qs, u"03"_qs);
    root->appendChild(basDOMDocument::CreateTextElement(u"打合せ簿名称"_qs, u"第1回"_qs));
    const QString path = dir.path() + u"/MEET.XML"_qs;
    const QStringList header{xml::kXmlDeclarationLine, u"<!DOCTYPE meetdata SYSTEM \"MEET03.DTD\" >"_qs};
    ASSERT_TRUE(basDOMDocument::SaveDocument(&doc, path, header));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    QByteArray expected = "<?xml version=\"1.0\" encoding=\"shift_jis\" ?>\r\n"
                          "<!DOCTYPE meetdata SYSTEM \"MEET03.DTD\" >\r\n"
                          "<meetdata DTD_version=\"03\">\r\n <";
    const QByteArray name = Cp932::encode(u"打合せ簿名称"_qs);
    expected += name + ">" + Cp932::encode(u"第1回"_qs) + "</" + name + ">\r\n</meetdata>\r\n";
    EXPECT_EQ(f.readAll(), expected);

    EXPECT_FALSE(basDOMDocument::SaveDocument(nullptr, dir.path() + u"/none.xml"_qs));
    EXPECT_FALSE(QFile::exists(dir.path() + u"/none.xml"_qs));
    QString error;
    EXPECT_FALSE(basDOMDocument::SaveDocument(&doc, dir.path() + u"/no/such/folder/X.XML"_qs, {}, &error));
    EXPECT_FALSE(error.isEmpty());
}

namespace {

class AppendFromTableTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        db.open(dir.path() + u"/index.dt"_qs, sql::Database::Mode::Create);
        db.execScript(u"CREATE TABLE tKEYWORD (meetid INTEGER, vno INTEGER, keyword TEXT);"_qs);
    }
    void add(int meet, int vno, const QVariant& kw)
    {
        db.exec(u"INSERT INTO tKEYWORD VALUES (?, ?, ?)"_qs, {meet, vno, kw});
    }
    int append(const QString& where, const QVariantList& params, bool addEmpty, const QString& field = u"keyword"_qs,
               const QString& table = u"tKEYWORD"_qs)
    {
        return basDOMDocument::AppendElementsFromTable(u"キーワード"_qs, &db, parent, table, field, where,
                                                       u"vno"_qs, addEmpty, params);
    }

    QTemporaryDir dir;
    sql::Database db;
    Document doc;
    xml::Node* parent = doc.appendChild(Document::createElement(u"p"_qs));
};

} // namespace

TEST_F(AppendFromTableTest, SkipsEmptyValuesAndAddsOneEmptyWhenAsked)
{
    add(1, 1, u"X"_qs);
    add(1, 2, u""_qs);
    add(1, 3, u"Y①"_qs);
    add(1, 4, QVariant()); // NULL counts as empty and does not end the list
    add(1, 5, u"Z"_qs);
    add(2, 1, u"other"_qs);
    EXPECT_EQ(append(u"meetid = ?"_qs, {1}, true), 3);
    ASSERT_EQ(parent->childCount(), 3);
    EXPECT_EQ(parent->child(0)->text(), u"X"_qs);
    EXPECT_EQ(parent->child(1)->text(), u"Y(1)"_qs); // passed through the export conversion
    EXPECT_EQ(parent->child(2)->text(), u"Z"_qs);

    EXPECT_EQ(append(u"meetid = ?"_qs, {3}, true), 1);
    EXPECT_EQ(parent->childCount(), 4);
    QByteArray out;
    basDOMDocument::WriteNode(*parent->child(3), out);
    const QByteArray tag = Cp932::encode(u"キーワード"_qs);
    EXPECT_EQ(out, "<" + tag + "></" + tag + ">\r\n");
    EXPECT_EQ(append(u"meetid = ?"_qs, {3}, false), 0);
}

TEST_F(AppendFromTableTest, RefusesNamesThatAreNotNamesAndStopsOnFailedQuery)
{
    add(1, 1, u"X"_qs);
    EXPECT_EQ(append({}, {}, true, u"keyword FROM tKEYWORD; DROP TABLE tKEYWORD; --"_qs), 0);
    EXPECT_EQ(append({}, {}, true, u"keyword"_qs, u"tKEYWORD t"_qs), 0);
    EXPECT_EQ(append({}, {}, true, u"nosuchcolumn"_qs), 0);
    EXPECT_EQ(parent->childCount(), 0); // no empty element after a failure
    EXPECT_TRUE(db.tableExists(u"tKEYWORD"_qs));
    EXPECT_EQ(basDOMDocument::AppendElementsFromTable(u"k"_qs, nullptr, parent, u"tKEYWORD"_qs, u"keyword"_qs, {},
                                                      {}, true),
              0);
}
