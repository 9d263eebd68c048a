#include <gtest/gtest.h>

#include "Cp932.h"
#include "xml/XmlDtdValidator.h"
#include "xml/XmlPathComment.h"
#include "xml/XmlReader.h"
#include "xml/XmlWriter.h"

#include <QFile>
#include <QTemporaryDir>

#include <iconv.h>
#include <thread>
#include <vector>

using namespace ob;
using namespace ob::xml;

namespace {

QByteArray sjisDoc(const QByteArray& body)
{
    return "<?xml version=\"1.0\" encoding=\"shift_jis\" ?>\r\n" + body;
}

} // namespace

TEST(XmlRead, Cp932ShiftJisWithNecIbmAndWaveDash)
{
    // ① (NEC 0x8740), ～ (0x8160), the IBM character 0xFA40 (ⅰ), and 髙 (IBM 0xFB57).
    const QByteArray body = "<r><v>\x87\x40\x81\x60\xFA\x40\xFB\xFC</v></r>";
    for (const char* enc : {"shift_jis", "Shift_JIS", "SJIS", "MS_Kanji", "x-sjis", "Windows-31J"}) {
        SCOPED_TRACE(enc);
        const QByteArray bytes = QByteArray("<?xml version=\"1.0\" encoding=\"") + enc + "\"?>" + body;
        const ParseResult r = LoadXmlBytes(bytes);
        ASSERT_TRUE(r.ok()) << r.reason.toStdString();
        const QString v = r.document->documentElement()->firstChildElement()->text();
        EXPECT_EQ(v, QStringLiteral("①～ⅰ") + QString(QChar(Cp932::toUnicode(0xFBFC))));
        EXPECT_EQ(Cp932::encode(v), QByteArray("\x87\x40\x81\x60\xFA\x40\xFB\xFC"));
    }
    QTemporaryDir dir;
    QFile f(dir.path() + u"/OTHRS.XML"_qs);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(sjisDoc(body));
    f.close();
    const ParseResult fromFile = LoadXmlFile(f.fileName());
    ASSERT_TRUE(fromFile.ok()) << fromFile.reason.toStdString();
    EXPECT_TRUE(fromFile.document->documentElement()->text().startsWith(u"①～ⅰ"_qs));
}

// Every code glibc's CP932 decodes reads as glibc decodes it, whether the
// text comes from memory or from a file read piece by piece (a pair split
// between two pieces included); a pair glibc does not decode stops the
// document as it did when libxml2 went through iconv.
TEST(XmlRead, Cp932DecodesEveryCodeAsGlibcDoes)
{
    iconv_t dec = iconv_open("UTF-16LE", "CP932");
    ASSERT_NE(dec, iconv_t(-1));
    auto glibc = [&](const QByteArray& in, QString* out) {
        QByteArray buffer(in.size() * 2 + 2, '\0');
        char* ip = const_cast<char*>(in.constData());
        char* op = buffer.data();
        size_t il = size_t(in.size()), ol = size_t(buffer.size());
        iconv(dec, nullptr, nullptr, nullptr, nullptr);
        if (iconv(dec, &ip, &il, &op, &ol) == size_t(-1) || il != 0)
            return false;
        *out = QString::fromUtf16(reinterpret_cast<const char16_t*>(buffer.constData()),
                                  (op - buffer.data()) / 2);
        return true;
    };
    // Every single byte and pair glibc decodes to a character XML text may
    // hold (no markup, controls or blanks, which the reader trims).
    QByteArray body;
    for (unsigned code = 0; code < 0x10000; ++code) {
        const char pair[2] = {char(code >> 8), char(code & 0xFF)};
        const QByteArray bytes = code < 0x100 ? QByteArray(1, char(code)) : QByteArray(pair, 2);
        if (code < 0x100 && Cp932::isLeadByte(static_cast<unsigned char>(code)))
            continue;
        if (code >= 0x100 && !Cp932::isLeadByte(static_cast<unsigned char>(code >> 8)))
            continue;
        QString c;
        if (!glibc(bytes, &c) || c.size() != 1)
            continue;
        const char16_t u = c.at(0).unicode();
        if (u <= 0x20 || u == '<' || u == '&' || u == '>' || (u >= 0xD800 && u <= 0xDFFF) || u >= 0xFFFE)
            continue;
        body += bytes;
    }
    ASSERT_GT(body.size(), 15000); // the JIS levels, NEC and IBM rows, kana and ASCII
    QString expected;
    ASSERT_TRUE(glibc(body, &expected));
    QTemporaryDir dir;
    for (const QByteArray& lead : {QByteArray(), QByteArray("x")}) {
        SCOPED_TRACE(lead.isEmpty() ? "even" : "odd");
        const QByteArray doc = sjisDoc("<r>" + lead + body + "</r>");
        const ParseResult inMemory = LoadXmlBytes(doc);
        ASSERT_TRUE(inMemory.ok()) << inMemory.reason.toStdString();
        EXPECT_TRUE(inMemory.document->documentElement()->text() == QString::fromLatin1(lead) + expected);
        QFile f(dir.path() + u"/PHOTO.XML"_qs);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(doc);
        f.close();
        const ParseResult fromFile = LoadXmlFile(f.fileName());
        ASSERT_TRUE(fromFile.ok()) << fromFile.reason.toStdString();
        EXPECT_TRUE(fromFile.document->documentElement()->text() == QString::fromLatin1(lead) + expected);
    }
    // A first byte without a second glibc takes, a pair glibc leaves
    // undefined, and a first byte at the end of the text are refused.
    for (const QByteArray& bad : {QByteArray("\x81\x20"), QByteArray("\x85\x40"), QByteArray("\xEF\xFC"),
                                  QByteArray("\x82")}) {
        SCOPED_TRACE(bad.toHex().toStdString());
        QString ignored;
        EXPECT_FALSE(glibc(bad + "<", &ignored));
        EXPECT_FALSE(LoadXmlBytes(sjisDoc("<r>a" + bad + "</r>")).ok());
    }
    iconv_close(dec);
}

TEST(XmlRead, TextIsTrimmedAndBlankNodesAreNotChildren)
{
    const QByteArray bytes = sjisDoc("<!DOCTYPE othrsdata SYSTEM \"OTHRS03.DTD\">\r\n<othrsdata>\r\n"
                                     " <f>\r\n  A.PDF\r\n  <!--/p/A.PDF-->\r\n </f>\r\n"
                                     " <g>\x81\x40</g>\r\n</othrsdata>");
    const ParseResult r = LoadXmlBytes(bytes);
    ASSERT_TRUE(r.ok()) << r.reason.toStdString();
    const Node* root = r.document->documentElement();
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->childCount(), 2);
    const Node* f = root->firstChild();
    EXPECT_EQ(f->nodeName(), u"f"_qs);
    EXPECT_EQ(f->text(), u"A.PDF"_qs);
    EXPECT_EQ(f->firstChild()->nodeType(), NodeType::Text);
    EXPECT_EQ(f->child(1)->nodeType(), NodeType::Comment);
    EXPECT_EQ(f->child(1)->nodeValue(), u"/p/A.PDF"_qs);
    EXPECT_EQ(f->line(), 4);
    EXPECT_EQ(root->child(1)->text(), u"\u3000"_qs); // a full-width blank is a value
    const Node* dt = r.document->doctype();
    ASSERT_NE(dt, nullptr);
    EXPECT_EQ(dt->nodeName(), u"othrsdata"_qs);
    EXPECT_EQ(dt->systemId(), u"OTHRS03.DTD"_qs);
    EXPECT_TRUE(dt->publicId().isNull());
}

// A value element's own text is every text and CDATA child joined, over the
// comments and instructions among them, blanks between two of them included;
// blanks beside a comment between elements, or with no text beside them,
// are no value's.
TEST(XmlRead, OwnTextJoinsTextsOverCommentsAndInstructions)
{
    const struct {
        QByteArray body;
        QString own;
        int children;
    } rows[] = {
        {"\x95\xdc\x91\x95\x82\xcc<!-- c -->\x91\xc5\x8a\xb7\x82\xa6", u"舗装の打換え"_qs, 3},
        {"<?pi x?>\x8b\xa6\x8b\x63", u"協議"_qs, 2},
        {"A<![CDATA[<B>]]><!-- c -->C", u"A<B>C"_qs, 3},
        {"A<!-- x --> <?pi y?>B", u"A B"_qs, 5},
        {"A<!-- x --><![CDATA[ ]]><!-- y -->B", u"A B"_qs, 5},
        {" <!-- x -->B", u" B"_qs, 3},
        {"A<!-- x -->\r\n", u"A\n"_qs, 3},
        {" <!-- x --> ", QString(), 1},
        {"<!-- x -->", QString(), 1},
        {"<!-- x -->\r\n  <e>A</e>\r\n  <!-- y -->\r\n ", QString(), 3},
    };
    for (const auto& row : rows) {
        const ParseResult r = LoadXmlBytes(sjisDoc("<r>\r\n<v>" + row.body + "</v>\r\n</r>"));
        ASSERT_TRUE(r.ok()) << row.body.toStdString() << ": " << r.reason.toStdString();
        const Node* v = r.document->documentElement()->firstChild();
        EXPECT_EQ(v->ownText(), row.own) << row.body.toStdString();
        EXPECT_EQ(v->childCount(), row.children) << row.body.toStdString();
        const Node* markup = v->firstMarkupChild();
        ASSERT_NE(markup, nullptr) << row.body.toStdString();
        EXPECT_EQ(markup->line(), 3) << row.body.toStdString();
    }
}

TEST(XmlRead, ParseErrorsGiveReasonLineAndColumn)
{
    const ParseResult r = LoadXmlBytes(sjisDoc("<r>\r\n<a>x</b>\r\n</r>"));
    EXPECT_FALSE(r.ok());
    EXPECT_FALSE(r.reason.isEmpty());
    EXPECT_EQ(r.line, 3);
    EXPECT_GT(r.column, 0);
    const ParseResult missing = LoadXmlFile(u"/nonexistent/INDEX_C.XML"_qs);
    EXPECT_FALSE(missing.ok());
    EXPECT_FALSE(missing.reason.isEmpty());
}

TEST(XmlRead, NoExternalEntitiesOrDtdLoading)
{
    QTemporaryDir dir;
    const QString secret = dir.path() + u"/secret.txt"_qs;
    {
        QFile f(secret);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("SECRET");
        QFile d(dir.path() + u"/X.DTD"_qs);
        ASSERT_TRUE(d.open(QIODevice::WriteOnly));
        d.write("<!ENTITY leak SYSTEM \"secret.txt\"><!ATTLIST r a CDATA \"dflt\">");
    }
    const QByteArray external = "<?xml version=\"1.0\"?><!DOCTYPE r [<!ENTITY e SYSTEM \"file://" +
                                secret.toUtf8() + "\">]><r>&e;</r>";
    // Refused at its declaration, as any entity is (XmlEntityTest).
    const ParseResult r = LoadXmlBytes(external);
    EXPECT_FALSE(r.ok());
    const QByteArray withDtd = "<?xml version=\"1.0\"?><!DOCTYPE r SYSTEM \"X.DTD\"><r/>";
    QFile f(dir.path() + u"/doc.xml"_qs);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(withDtd);
    f.close();
    const ParseResult d = LoadXmlFile(f.fileName());
    ASSERT_TRUE(d.ok()) << d.reason.toStdString();
    EXPECT_FALSE(d.document->documentElement()->hasAttribute(u"a"_qs)); // the DTD was not read
}

TEST(XmlWrite, EscapesDropsControlsAndWritesGeta)
{
    Document doc;
    auto* r = doc.appendChild(Document::createElement(u"r"_qs));
    r->setAttribute(u"a"_qs, u"1&2<3\"4>'"_qs);
    r->appendChild(Document::createElement(u"t"_qs))->setText(u"a&b<c>d\"e'\u0001\u001F\tx\u00E9"_qs);
    const QByteArray out = SerializeDocument(doc);
    EXPECT_EQ(out, QByteArray("<r a=\"1&amp;2&lt;3&quot;4>'\">\r\n <t>a&amp;b&lt;c&gt;d\"e'\tx\x81\xAC</t>\r\n</r>\r\n"));
    const ParseResult back = LoadXmlBytes(sjisDoc(out));
    ASSERT_TRUE(back.ok()) << back.reason.toStdString();
    EXPECT_EQ(back.document->documentElement()->attribute(u"a"_qs), u"1&2<3\"4>'"_qs);
    EXPECT_EQ(back.document->documentElement()->text(), u"a&b<c>d\"e'\tx〓"_qs);
}

// DEL, which XML lets through, is dropped like the other control
// characters, in text and attributes; the data check's own copy keeps it.
TEST(XmlWrite, DeleteIsDroppedUnlessKept)
{
    Document doc;
    auto* r = doc.appendChild(Document::createElement(u"r"_qs));
    r->setAttribute(u"a"_qs, u"1\u007F2"_qs);
    r->appendChild(Document::createElement(u"t"_qs))->setText(u"x\u007Fy"_qs);
    EXPECT_EQ(SerializeDocument(doc), QByteArray("<r a=\"12\">\r\n <t>xy</t>\r\n</r>\r\n"));
    EXPECT_EQ(SerializeDocument(doc, {}, DeleteCharacter::Keep),
              QByteArray("<r a=\"1\x7F" "2\">\r\n <t>x\x7Fy</t>\r\n</r>\r\n"));
}

// Line breaks inside a value come out as CR LF whatever they were stored as,
// like every line of the file.
TEST(XmlWrite, LineBreaksInsideValuesAreCrLf)
{
    Document doc;
    auto* r = doc.appendChild(Document::createElement(u"r"_qs));
    r->appendChild(Document::createElement(u"t"_qs))->setText(u"a\nb\r\nc\rd\n\ne"_qs);
    EXPECT_EQ(SerializeDocument(doc), QByteArray("<r>\r\n <t>a\r\nb\r\nc\r\nd\r\n\r\ne</t>\r\n</r>\r\n"));
}

TEST(XmlWrite, ShapesOfTheSerialiser)
{
    Document doc;
    doc.appendChild(Document::createProcessingInstruction(u"xml-stylesheet"_qs, u"type=\"text/xsl\""_qs));
    doc.appendChild(Document::createDocumentType(u"constdata"_qs, {}, u"INDE_C03.DTD"_qs));
    auto* root = doc.appendChild(Document::createElement(u"constdata"_qs));
    auto* group = root->appendChild(Document::createElement(u"基礎情報"_qs));
    group->appendChild(Document::createElement(u"メディア番号"_qs))->setText(u"1"_qs);
    auto* deep = group->appendChild(Document::createElement(u"g"_qs));
    deep->appendChild(Document::createElement(u"h"_qs));
    QByteArray expected = "<?xml-stylesheet ?>\r\n<!DOCTYPE constdata>\r\n<constdata>\r\n <";
    expected += Cp932::encode(u"基礎情報"_qs) + ">\r\n  <" + Cp932::encode(u"メディア番号"_qs) + ">1</" +
                Cp932::encode(u"メディア番号"_qs) + ">\r\n  <g>\r\n   <h/>\r\n  </g>\r\n </" +
                Cp932::encode(u"基礎情報"_qs) + ">\r\n</constdata>\r\n";
    EXPECT_EQ(SerializeDocument(doc), expected);
    EXPECT_EQ(SerializeDocument(doc, {kXmlDeclarationLine}).left(45),
              QByteArray("<?xml version=\"1.0\" encoding=\"shift_jis\" ?>\r\n"));
}

TEST(XmlPathComments, RoundTripThroughFileAndDecoder)
{
    const QString paths[] = {
        u"/home/user/工事--1/MEET/ORG/M0001_01.PDF"_qs,
        u"/data/caf\u00E9/100%/a-b.doc"_qs,
        u"/data/\u301C/x"_qs,                                   // folds to ～ in CP932: must not
        u"/data/"_qs + QString::fromUcs4(U"\U00020BB7") + u"/x"_qs, // outside the BMP
        u"/data/line\nbreak/-->"_qs,
        u"/plain/path/A.DOC"_qs,
        u"\uFEFFbom.pdf"_qs,               // a name that begins with U+FEFF keeps it
        u"/data/\uFEFFbom.pdf"_qs,
    };
    for (const QString& path : paths) {
        SCOPED_TRACE(path.toStdString());
        Document doc;
        auto* f = doc.appendChild(Document::createElement(u"f"_qs));
        f->appendChild(Document::createTextNode(u"A.DOC"_qs));
        f->appendChild(Document::createComment(path));
        const QByteArray bytes = SerializeDocument(doc, {kXmlDeclarationLine});
        const ParseResult r = LoadXmlBytes(bytes);
        ASSERT_TRUE(r.ok()) << r.reason.toStdString();
        const Node* comment = r.document->documentElement()->child(1);
        ASSERT_NE(comment, nullptr);
        EXPECT_FALSE(comment->nodeValue().contains(u"--"_qs));
        EXPECT_EQ(DecodePathComment(comment->nodeValue()), path);
    }
    EXPECT_EQ(EncodePathComment(u"/plain/path/A.DOC"_qs), u"/plain/path/A.DOC"_qs);
    EXPECT_EQ(EncodePathComment(u"a--b%é"_qs), u"a%2D%2Db%25%C3%A9"_qs);
    EXPECT_EQ(DecodePathComment(u"100%zz%4"_qs), u"100%zz%4"_qs);
}

TEST(XmlDtd, ValidatesAgainstOurOwnDtdInProcess)
{
    QTemporaryDir dir;
    const QString dtd = dir.path() + u"/MEET03.DTD"_qs;
    {
        QFile f(dtd);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("<?xml version=\"1.0\" encoding=\"Shift_JIS\"?>\r\n");
        f.write("<!ELEMENT meetdata (" + Cp932::encode(u"打合せ簿名称"_qs) + ")+>\r\n");
        f.write("<!ATTLIST meetdata DTD_version CDATA #FIXED \"03\">\r\n");
        f.write("<!ELEMENT " + Cp932::encode(u"打合せ簿名称"_qs) + " (#PCDATA)>\r\n");
    }
    Document doc;
    auto* root = doc.appendChild(Document::createElement(u"meetdata"_qs));
    root->setAttribute(u"DTD_version"_qs, u"03"_qs);
    root->appendChild(Document::createElement(u"打合せ簿名称"_qs))->setText(u"①"_qs);
    const QStringList header{kXmlDeclarationLine, u"<!DOCTYPE meetdata SYSTEM \"MEET03.DTD\" >"_qs};
    const DtdValidation ok = ValidateAgainstDtd(SerializeDocument(doc, header), dtd);
    EXPECT_TRUE(ok.valid) << ok.errors.join(u"\n"_qs).toStdString();

    root->appendChild(Document::createElement(u"余計"_qs));
    const DtdValidation bad = ValidateAgainstDtd(SerializeDocument(doc, header), dtd);
    EXPECT_FALSE(bad.valid);
    EXPECT_FALSE(bad.errors.isEmpty());
}

// An element of very many attributes (a hostile file) is read in linear
// time, and names stay unique and found once an index takes over.
TEST(XmlDom, ManyAttributesStayUniqueAndCheap)
{
    Node e(NodeType::Element, u"e"_qs);
    // A scan per attribute would take minutes here.
    constexpr int kCount = 100000;
    for (int i = 0; i < kCount; ++i)
        e.setAttribute(u"a"_qs + QString::number(i), QString::number(i));
    e.setAttribute(u"a5"_qs, u"five"_qs);
    e.setAttribute(u"a99999"_qs, u"last"_qs);
    EXPECT_EQ(e.attributes().size(), size_t(kCount));
    EXPECT_EQ(e.attribute(u"a5"_qs), u"five"_qs);
    EXPECT_EQ(e.attribute(u"a99999"_qs), u"last"_qs);
    EXPECT_EQ(e.attribute(u"a77"_qs), u"77"_qs);
    EXPECT_TRUE(e.hasAttribute(u"a0"_qs));
    EXPECT_FALSE(e.hasAttribute(u"b"_qs));
    EXPECT_EQ(e.attributes()[5].second, u"five"_qs);
}

// Nodes may be freed by any thread, long after the thread that made them has
// ended, and may outlive their document; child lists of every length work.
TEST(XmlDom, NodesOutliveTheirThreadAndTheirDocument)
{
    std::unique_ptr<Document> doc;
    Node::Ptr kept;
    std::thread([&] {
        doc = std::make_unique<Document>();
        Node* root = doc->appendChild(Document::createElement(u"photodata"_qs));
        for (int i = 0; i < 20000; ++i) {
            Node* photo = root->appendChild(Document::createElement(u"写真情報"_qs));
            photo->appendChild(Document::createElement(u"シリアル番号"_qs))->setText(QString::number(i));
        }
    }).join();
    Node* root = doc->documentElement();
    ASSERT_EQ(root->childCount(), 20000);
    EXPECT_EQ(root->child(19999)->firstChildElement()->text(), u"19999"_qs);
    kept = root->removeChild(root->child(123));
    std::thread([&] { doc.reset(); }).join();
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept->firstChildElement(u"シリアル番号"_qs)->text(), u"123"_qs);
    kept->firstChildElement()->setText(u"x"_qs);
    EXPECT_EQ(kept->text(), u"x"_qs);
}

// Element names written from the serialiser's cache are those of each
// element, also when many names made at run time share its slots.
TEST(XmlWrite, ManyElementNamesEachWrittenAsItself)
{
    Document doc;
    Node* root = doc.appendChild(Document::createElement(u"r"_qs));
    QByteArray expected = "<r>\r\n";
    for (int i = 0; i < 500; ++i) {
        // A new text each time: freed names must not be taken for later ones.
        const QString name = u"名"_qs + QString::number(i % 170) + u"ア"_qs.repeated(i % 3);
        root->appendChild(Document::createElement(name))->setText(u"v"_qs);
        const QByteArray bytes = Cp932::encode(name);
        expected += " <" + bytes + ">v</" + bytes + ">\r\n";
    }
    expected += "</r>\r\n";
    EXPECT_EQ(SerializeDocument(doc), expected);
}
