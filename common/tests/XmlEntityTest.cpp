// A file whose document type declares an entity is refused by every reader
// of management files, with one reason and line, before anything is expanded.
#include <gtest/gtest.h>

#include "Cp932.h"
#include "xml/XmlDoctype.h"
#include "xml/XmlDtdValidator.h"
#include "xml/XmlPeek.h"
#include "xml/XmlReader.h"

#include <QFile>
#include <QTemporaryDir>

using namespace ob::xml;

namespace {

const QString kRefusal = QStringLiteral("DOCTYPE に実体の宣言（<!ENTITY>）があります。実体を宣言したファイルは読み込みません。");

QString write(const QTemporaryDir& dir, const QString& name, const QByteArray& bytes)
{
    const QString path = dir.filePath(name);
    QFile f(path);
    if (f.open(QIODevice::WriteOnly))
        f.write(bytes);
    return path;
}

// Every reader of a management file, each given the same file.
void expectEveryReaderRefuses(const QString& path, int line)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();

    const ParseResult whole = LoadXmlFile(path);
    EXPECT_FALSE(whole.ok());
    EXPECT_EQ(whole.reason, kRefusal);
    EXPECT_EQ(whole.line, line);

    const ParseResult fromBytes = LoadXmlBytes(bytes);
    EXPECT_FALSE(fromBytes.ok());
    EXPECT_EQ(fromBytes.reason, kRefusal);
    EXPECT_EQ(fromBytes.line, line);

    const ParseResult elements = LoadXmlElements(path, {QStringLiteral("基礎情報")});
    EXPECT_FALSE(elements.ok());
    EXPECT_EQ(elements.reason, kRefusal);
    EXPECT_EQ(elements.line, line);

    RootChildReader children(path);
    EXPECT_FALSE(children.open());
    EXPECT_EQ(children.reason(), kRefusal);
    EXPECT_EQ(children.line(), line);
    EXPECT_EQ(children.next(), nullptr);

    EXPECT_EQ(ReadRootAttribute(path, QStringLiteral("DTD_version")), QString());

    const DoctypeRead doctype = ReadDoctype(path);
    EXPECT_FALSE(doctype.wellFormed);
    EXPECT_FALSE(doctype.declared);

    // The validator's own parse: nothing to validate.
    const DtdValidation validation = ValidateAgainstDtd(bytes, path);
    EXPECT_FALSE(validation.valid);
    EXPECT_EQ(validation.errors, QStringList{QStringLiteral("line %1: ").arg(line) + kRefusal});
}

} // namespace

TEST(XmlEntities, AnyDeclaredEntityIsRefusedByEveryReader)
{
    const QByteArray head = "<?xml version=\"1.0\" encoding=\"shift_jis\"?>\r\n";
    struct Row {
        const char* what;
        QByteArray bytes;
        int line;
    };
    const Row rows[] = {
        {"one internal entity, used", head + "<!DOCTYPE r [<!ENTITY e \"x\">]>\r\n<r DTD_version=\"03\">&e;</r>\r\n", 2},
        {"declared, never used", head + "<!DOCTYPE r SYSTEM \"R.DTD\" [\r\n<!ELEMENT r ANY>\r\n<!ENTITY e \"x\">\r\n]>\r\n<r/>\r\n",
         4},
        {"a parameter entity", head + "<!DOCTYPE r [<!ENTITY % p \"<!ELEMENT r ANY>\">]><r/>", 2},
        {"an external entity", head + "<!DOCTYPE r [<!ENTITY e SYSTEM \"file:///etc/hostname\">]><r>&e;</r>", 2},
        {"a predefined one declared again", head + "<!DOCTYPE r [<!ENTITY amp \"&#38;#38;\">]><r>&amp;</r>", 2},
    };
    QTemporaryDir dir;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        expectEveryReaderRefuses(write(dir, QStringLiteral("R.XML"), row.bytes), row.line);
    }
}

// Two levels of entities, each a thousand times the one below, used in an
// attribute of the root and in a record: expanded, a few kilobytes of file
// take gigabytes and minutes. Refused at the declaration, nothing of it is
// expanded.
TEST(XmlEntities, ANestedEntityBombIsRefusedAtItsDeclaration)
{
    QByteArray bytes = "<?xml version=\"1.0\" encoding=\"shift_jis\"?>\r\n<!DOCTYPE photodata SYSTEM \"PHOTO03.DTD\" [\r\n"
                       "<!ENTITY a \"" + QByteArray(1000, 'A') + "\">\r\n"
                       "<!ENTITY b \"" + QByteArray("&a;").repeated(1000) + "\">\r\n]>\r\n"
                       "<photodata DTD_version=\"&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;\">\r\n"
        + ob::Cp932::encode(QStringLiteral("<写真情報><写真タイトル>")) + QByteArray("&b;").repeated(2000)
        + ob::Cp932::encode(QStringLiteral("</写真タイトル></写真情報>")) + "\r\n</photodata>\r\n";
    ASSERT_GT(bytes.size(), 10000);
    ASSERT_LT(bytes.size(), 11000);
    QTemporaryDir dir;
    expectEveryReaderRefuses(write(dir, QStringLiteral("PHOTO.XML"), bytes), 3);
}
