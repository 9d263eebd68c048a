/*
 * Writes small XML files to a temporary directory and checks what ReadDoctype reports of each:
 * whether the whole file is well-formed, and the name and identifiers of its document type. A
 * fault anywhere, even after the root element, leaves the declaration unreported. Each file is
 * then loaded in full with LoadXmlFile, so that the quick reading and the full load cannot drift
 * apart in their verdicts.
 */
#include <gtest/gtest.h>

#include "xml/XmlDoctype.h"
#include "xml/XmlReader.h"

#include <QFile>
#include <QTemporaryDir>

using namespace ob::xml;

namespace {

struct Case {
    const char* what;
    // Held with its length, so the row padded with NUL bytes reaches the file whole.
    QByteArray bytes;
    // Separate flags, because a well-formed file may have no document type; the rows that are not
    // well-formed expect both false.
    bool wellFormed, declared;
    const char* name;
    const char* publicId; // nullptr: none
    const char* systemId; // nullptr: none
};

} // namespace

// The declaration and the verdict are those of a whole load, without its tree.
TEST(XmlDoctype, DeclarationOfAWholeWellFormedFile)
{
    const QByteArray head = "<?xml version=\"1.0\" encoding=\"shift_jis\" ?>\r\n";
    const Case cases[] = {
        {"system", head + "<!DOCTYPE photodata SYSTEM \"PHOTO03.DTD\">\r\n<photodata DTD_version=\"03\"/>\r\n", true,
         true, "photodata", nullptr, "PHOTO03.DTD"},
        {"public and system", head + "<!DOCTYPE constdata PUBLIC \"-//X//Y\" \"INDE_C03.DTD\"><constdata/>", true, true,
         "constdata", "-//X//Y", "INDE_C03.DTD"},
        {"no declaration", head + "<meetdata/>", true, false, "", nullptr, nullptr},
        {"shift_jis text and a comment",
         head + "<!DOCTYPE meetdata SYSTEM \"MEET03.DTD\"><meetdata><v>\x8E\xCA\x90\x5E</v><!-- c --></meetdata>", true,
         true, "meetdata", nullptr, "MEET03.DTD"},
        {"character references and predefined entities", head + "<!DOCTYPE r><r a=\"&#x41;\">&#65;&amp;</r>", true,
         true, "r", nullptr, nullptr},
        {"an entity of the internal subset", head + "<!DOCTYPE r [<!ENTITY e \"x\">]><r>&e;&amp;</r>", false, false,
         "", nullptr, nullptr},
        // Faults after the root, where a whole read of the bytes alone found none.
        {"NUL padding after the root",
         head + "<!DOCTYPE photodata SYSTEM \"PHOTO03.DTD\"><photodata/>\r\n" + QByteArray(4096, '\0'), false, false,
         "", nullptr, nullptr},
        {"an undecodable byte after the root",
         head + "<!DOCTYPE photodata SYSTEM \"PHOTO03.DTD\"><photodata/>\r\n\x81\r\n", false, false, "", nullptr,
         nullptr},
        {"broken after its root starts", head + "<!DOCTYPE constdata SYSTEM \"INDE_C03.DTD\"><constdata><broken",
         false, false, "", nullptr, nullptr},
        {"two roots", head + "<!DOCTYPE a SYSTEM \"A.DTD\"><a/><b/>", false, false, "", nullptr, nullptr},
        {"an undeclared entity without an external subset", head + "<!DOCTYPE r [<!ELEMENT r ANY>]><r>&nope;</r>",
         false, false, "", nullptr, nullptr},
        {"empty", QByteArray(), false, false, "", nullptr, nullptr},
    };
    QTemporaryDir dir;
    int n = 0;
    for (const Case& c : cases) {
        // The counter gives every row its own file: f1.XML, f2.XML and so on.
        const QString path = dir.filePath(QStringLiteral("f%1.XML").arg(++n));
        QFile f(path);
        // A failed open ends the whole test, while the EXPECT checks below let the remaining rows
        // run.
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(c.bytes);
        // Closing flushes QFile's buffer; without it the readers, which open the path themselves,
        // could find the file short or empty.
        f.close();
        const DoctypeRead read = ReadDoctype(path);
        EXPECT_EQ(read.wellFormed, c.wellFormed) << c.what;
        EXPECT_EQ(read.declared, c.declared) << c.what;
        EXPECT_EQ(read.name, QString::fromLatin1(c.name)) << c.what;
        // Checked apart from the text because QString compares a null string equal to an empty
        // one, so the next line alone would not tell a missing identifier from an empty one.
        // fromLatin1 turns nullptr into a null string.
        EXPECT_EQ(read.publicId.isNull(), c.publicId == nullptr) << c.what;
        EXPECT_EQ(read.publicId, QString::fromLatin1(c.publicId)) << c.what;
        EXPECT_EQ(read.systemId.isNull(), c.systemId == nullptr) << c.what;
        EXPECT_EQ(read.systemId, QString::fromLatin1(c.systemId)) << c.what;
        // The whole load agrees.
        EXPECT_EQ(LoadXmlFile(path).ok(), c.wellFormed) << c.what;
    }
    // A file that cannot be opened gives the same verdict as a malformed one.
    EXPECT_FALSE(ReadDoctype(dir.filePath(QStringLiteral("missing.XML"))).wellFormed);
}
