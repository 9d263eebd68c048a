/*
 * Checks how AppendElementsFromTable turns the rows of a query into child elements, using a real
 * SQLite file in a temporary folder. Each test starts with an empty tKEYWORD table, adds rows,
 * appends to one parent node, and compares the returned count with the children found there.
 * Children pile up over the calls of a test, so later expectations build on earlier ones.
 */
#include <gtest/gtest.h>

#include "Cp932.h"
#include "TableElements.h"
#include "sql/Sqlite.h"

#include <QTemporaryDir>

using namespace ob;
using ob::xml::Document;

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

    // Declared before db, so that the database object is destroyed before the folder holding its
    // file is removed.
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

    // No row has meetid 3, so only the requested empty element is added, as the fourth child.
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
    // An alias would be valid SQL, but the table argument must be a bare name.
    EXPECT_EQ(append({}, {}, true, u"keyword"_qs, u"tKEYWORD t"_qs), 0);
    // A well-formed name that the table lacks: addEmpty is true, yet the failed query adds
    // nothing.
    EXPECT_EQ(append({}, {}, true, u"nosuchcolumn"_qs), 0);
    EXPECT_EQ(parent->childCount(), 0); // no empty element after a failure
    EXPECT_TRUE(db.tableExists(u"tKEYWORD"_qs));
    EXPECT_EQ(basDOMDocument::AppendElementsFromTable(u"k"_qs, nullptr, parent, u"tKEYWORD"_qs, u"keyword"_qs, {},
                                                      {}, true),
              0);
}
