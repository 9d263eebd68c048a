#include <gtest/gtest.h>

#include "Cp932.h"
#include "rules/basDOMDocument.h"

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

TEST(DomDocument, ElementsWrittenByteForByte)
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
