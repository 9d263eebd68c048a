// The layer reader on bytes: what it reads, what makes a file unreadable, and
// that neither the block boundaries nor damaged input change or break it.

#include <gtest/gtest.h>

#include <QFile>
#include <QStringList>
#include <QTemporaryDir>

#include <random>

#include "sxf/SxfLayerReader.h"
#include "TreePath.h"

using namespace ob;

namespace {

// What one read gave. The callbacks fill the lists while the read still runs, so layers and texts
// may hold findings even when ok is false; a test that needs a complete read must look at ok as
// well.
struct Read {
    bool ok = false;
    QStringList layers, texts;
};

Read readBytes(const QByteArray& bytes)
{
    Read r;
    // Both callbacks append to r by reference, in the order the reader reports, so comparing the
    // lists checks order and duplicates too.
    r.ok = ReadSxfLayers(
        bytes, [&](const QString& s) { r.layers << s; }, [&](const QString& s) { r.texts << s; });
    return r;
}

// The same input fed in blocks of the given size.
Read readInBlocks(const QByteArray& bytes, qsizetype block)
{
    Read r;
    SxfLayerReader reader([&](const QString& s) { r.layers << s; }, [&](const QString& s) { r.texts << s; });
    bool ok = true;
    // The last block may be shorter than the others: 10 bytes in blocks of 7 are fed as 7 and 3.
    // Feeding ends at the first block the reader refuses, and empty input goes straight to
    // finish().
    for (qsizetype i = 0; i < bytes.size() && ok; i += block)
        ok = reader.feed(QByteArrayView(bytes.constData() + i, std::min(block, bytes.size() - i)));
    // finish() is asked only when all blocks were accepted. Its answer counts, since input that
    // breaks off in the middle can consist of acceptable blocks.
    r.ok = ok && reader.finish();
    return r;
}

// Gives an empty array when the file cannot be opened, so a caller that compares two reads must
// rule that out first, or it would compare nothing with nothing.
QByteArray fixture(const char* name)
{
    QFile f(ob::test::TreePath(OB_SXF_FIXTURES "/") + QLatin1String(name));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Ends with the data section just opened, so records can follow directly. Used without kTail it is
// a file that breaks off.
const QByteArray kHead = "ISO-10303-21;\nHEADER;\nFILE_NAME('a.p21','',(''),(''),'','','');\nENDSEC;\nDATA;\n";
const QByteArray kTail = "ENDSEC;\nEND-ISO-10303-21;\n";

// Adds no line end of its own between the parts; the cases bring theirs in data.
QByteArray wrap(const QByteArray& data) { return kHead + data + kTail; }

} // namespace

TEST(SxfLayerReader, ReadsLayersAndTextsOfBothForms)
{
    // An empty list is an expectation too: the callback for that kind must not have been called.
    struct Case {
        const char* what;
        QByteArray bytes;
        QStringList layers, texts;
    };
    const Case cases[] = {
        {"AP202 layer assignment, first argument only",
         wrap("#1=PRESENTATION_LAYER_ASSIGNMENT('D-STR-LINE','desc',(#2,#3));\n"), {"D-STR-LINE"}, {}},
        {"feature-comment layer record",
         wrap("/*SXF\n#1 = layer_feature('C-TTL-FRAM','1')\nSXF*/\n"), {"C-TTL-FRAM"}, {}},
        {"keywords in any case, blanks before the bracket",
         wrap("#1 = presentation_layer_assignment ( 'A' , '' , ( #2 ) ) ;\n"), {"A"}, {}},
        {"doubled quote", wrap("#1=PRESENTATION_LAYER_ASSIGNMENT('D''X','',(#2));\n"), {"D'X"}, {}},
        {"name split over lines", wrap("#1=PRESENTATION_LAYER_ASSIGNMENT('D-ST\r\nR-LINE','',(#2));\n"),
         {"D-STR-LINE"}, {}},
        {"a record over several lines",
         wrap("#1=PRESENTATION_LAYER_ASSIGNMENT(\n  'D-BMK-TXT1',\n  '',\n  (#2));\n"), {"D-BMK-TXT1"}, {}},
        {"text literal: the literal, not the name",
         wrap("#1=TEXT_LITERAL('name','literal',#2,'baseline',.RIGHT.,#3);\n"), {}, {"literal"}},
        {"text string feature: the fourth argument",
         wrap("/*SXF\n#1 = text_string_feature('2','1','1','TXT','0','0','1','1','0','0','1','1','1')\nSXF*/\n"), {},
         {"TXT"}},
        {"strings of other records and nested lists are not read",
         wrap("#1=DRAUGHTING_MODEL('PRESENTATION_LAYER_ASSIGNMENT',(#2));\n"
              "#2=PRESENTATION_LAYER_ASSIGNMENT('L',('nested'),(#3));\n"),
         {"L"}, {}},
        {"plain comments are skipped, quotes and all",
         wrap("/* PRESENTATION_LAYER_ASSIGNMENT('X'); it's */\n#1=PRESENTATION_LAYER_ASSIGNMENT('Y','',(#2));\n"),
         {"Y"}, {}},
        {"a comment closed by many stars", wrap("/** note **/\n#1=PRESENTATION_LAYER_ASSIGNMENT('Z','',(#2));\n"),
         {"Z"}, {}},
        {"comment markers inside a string",
         wrap("#1=PRESENTATION_LAYER_ASSIGNMENT('a/*b*/c','',(#2));\n"), {"a/*b*/c"}, {}},
        {"encoded characters",
         wrap("#1=TEXT_LITERAL('','\\X2\\5E738DEF\\X0\\ \\X\\E9 a\\\\b \\X4\\0001F600\\X0\\',#2,'',.RIGHT.,#3);\n"),
         {}, {QString::fromUtf8("平路 é a\\b 😀")}},
        {"Shift_JIS bytes", wrap("#1=TEXT_LITERAL('','\x95\xbd\x96\xca\x90\x7d',#2,'',.RIGHT.,#3);\n"), {},
         {QString::fromUtf8("平面図")}},
        {"a broken escape stays as it stands", wrap("#1=TEXT_LITERAL('','\\X2\\12\\X0\\',#2,'',.RIGHT.,#3);\n"),
         {}, {"\\X2\\12\\X0\\"}},
        {"nothing after the end is read",
         wrap("") + "#1=PRESENTATION_LAYER_ASSIGNMENT('late','',(#2));\n", {}, {}},
    };
    for (const Case& c : cases) {
        const Read r = readBytes(c.bytes);
        EXPECT_TRUE(r.ok) << c.what;
        EXPECT_EQ(r.layers, c.layers) << c.what;
        EXPECT_EQ(r.texts, c.texts) << c.what;
    }
}

TEST(SxfLayerReader, UnreadableInputIsNeverReadAsComplete)
{
    // Rows built with wrap have a proper head and end, so only the flaw between them can make the
    // read fail; the "ends inside" rows leave the tail off. Arrays holding a NUL need their length
    // given, since QByteArray would otherwise stop at the NUL: the 13 bytes of "#1=X('a\0b');\n"
    // would shrink to 7. The 300 brackets are balanced, so their depth alone is at fault.
    const std::pair<const char*, QByteArray> cases[] = {
        {"empty", QByteArray()},
        {"blanks only", QByteArray(" \r\n")},
        {"not an exchange structure", QByteArray("HELLO;\nEND-ISO-10303-21;\n")},
        {"binary", QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16)},
        {"header only", kHead},
        {"ends inside a record", kHead + "#1=PRESENTATION_LAYER_ASSIGNMENT('A','',(#2"},
        {"ends inside a string", kHead + "#1=PRESENTATION_LAYER_ASSIGNMENT('A"},
        {"ends inside a comment", kHead + "/* a comment"},
        {"ends inside a feature comment", kHead + "/*SXF\n#1 = layer_feature('A','1')\n"},
        {"a record closed early", wrap("#1=PRESENTATION_LAYER_ASSIGNMENT('A','',(#2);\n")},
        {"a bracket too many", wrap("#1=X());\n")},
        {"a NUL byte in the data", wrap(QByteArray("#1=X('a\0b');\n", 13))},
        {"a NUL byte in a comment", wrap(QByteArray("/* \0 */\n", 8))},
        {"eight-bit bytes outside a string", wrap("#1=X(\x95\xbd);\n")},
        {"a feature comment inside a record", wrap("#1=X('a',/*SXF #2=Y() SXF*/'b');\n")},
        {"nesting past the limit", wrap(QByteArray("#1=X") + QByteArray(300, '(') + QByteArray(300, ')') + ";\n")},
        {"a string past the limit",
         wrap("#1=X('" + QByteArray(SxfLayerReader::kMaxStringBytes + 1, 'a') + "');\n")},
    };
    // Only ok is judged. Layers reported before the flaw was met are no error here.
    for (const auto& [what, bytes] : cases)
        EXPECT_FALSE(readBytes(bytes).ok) << what;
}

TEST(SxfLayerReader, BlockBoundariesDoNotChangeWhatIsRead)
{
    for (const char* name : {"mixed.p21", "mixed.sfc", "standard.p21", "standard.sfc"}) {
        const QByteArray bytes = fixture(name);
        ASSERT_FALSE(bytes.isEmpty()) << name;
        const Read whole = readBytes(bytes);
        EXPECT_TRUE(whole.ok) << name;
        // Without this, two reads that both found nothing would count as agreeing.
        EXPECT_FALSE(whole.layers.isEmpty()) << name;
        // Block size 1 puts a boundary between all neighbouring bytes, so comment markers, doubled
        // quotes, escapes and two-byte characters are cut as well.
        for (const qsizetype block : {1, 2, 3, 5, 7, 64}) {
            const Read r = readInBlocks(bytes, block);
            EXPECT_TRUE(r.ok) << name << " " << block;
            EXPECT_EQ(r.layers, whole.layers) << name << " " << block;
            EXPECT_EQ(r.texts, whole.texts) << name << " " << block;
        }
    }
    EXPECT_FALSE(readBytes(fixture("truncated.p21")).ok);
}

// Damaged drawings and noise: every answer comes back, nothing grows past the
// string limit, and a damaged file is either read to its end or refused.
TEST(SxfLayerReader, DamagedInputEndsInAnAnswer)
{
    // The fixed seed gives the same numbers on each run, so a failing round can be repeated.
    std::mt19937 rng(20040601);
    const QByteArray base = fixture("mixed.p21") + fixture("mixed.sfc");
    for (int round = 0; round < 3000; ++round) {
        QByteArray bytes = base;
        const int edits = 1 + int(rng() % 8);
        for (int e = 0; e < edits; ++e) {
            // Drawn anew for each edit, because the edits before it may have changed the length.
            const qsizetype at = qsizetype(rng() % bytes.size());
            switch (rng() % 3) {
            case 0: bytes[at] = char(rng() % 256); break;
            case 1: bytes.remove(at, qsizetype(rng() % 16)); break;
            // Inserts one to four copies of a character that has a meaning in the format, which
            // upsets strings, brackets and comments far more often than random bytes do.
            default: bytes.insert(at, QByteArray(1 + int(rng() % 4), "'()/*;\n\\"[rng() % 8])); break;
            }
            // A removal can take the last bytes, and the next edit divides by the size.
            if (bytes.isEmpty())
                bytes = "x";
        }
        // ok is not checked, since an edit inside a name or a number can leave a readable file.
        const Read r = readBytes(bytes);
        for (const QString& s : r.layers + r.texts)
            ASSERT_LE(s.size(), SxfLayerReader::kMaxStringBytes);
    }
    // Noise follows a proper head so that it reaches the reading of the data section instead of
    // being refused at the first bytes. A length of 0 is possible and leaves the head alone, which
    // is refused too.
    for (int round = 0; round < 200; ++round) {
        QByteArray noise(qsizetype(rng() % 4096), Qt::Uninitialized);
        for (char& c : noise)
            c = char(rng() % 256);
        EXPECT_FALSE(readBytes(kHead + noise).ok);
    }
}

// The stop is asked before each block of a file: asked yes before the second
// block, the read ends without the layer that block holds, and a read that
// was stopped is never a complete one.
TEST(SxfLayerReader, AStopEndsTheFileReadBeforeTheNextBlock)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("two-blocks.p21"));
    {
        // f lives in a scope of its own: it is closed, and its data written out, before the path
        // is read below.
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // The first layer, then more than a block of records, then the second.
        QByteArray data = "#1=PRESENTATION_LAYER_ASSIGNMENT('D-TTL-FRAM','',(#9));\n";
        // Fills up to at least 1,572,864 bytes (1.5 MiB), so the two layers lie in different
        // blocks. The case that stops at the second ask depends on this; a larger read block would
        // need more filling.
        while (data.size() < (qsizetype(3) << 20) / 2)
            data += "#9=CARTESIAN_POINT('',(0.0,0.0));\n";
        data += "#2=PRESENTATION_LAYER_ASSIGNMENT('D-STR-LINE','',(#9));\n";
        ASSERT_EQ(f.write(wrap(data)), wrap(data).size());
    }
    struct Case {
        int stopAtAsk; // 0: never
        bool ok;
        QStringList layers;
        int asks;
    };
    // With stopAtAsk 2 the first ask counts 1 and goes on, the first layer is reported, and the
    // second ask counts 2 and stops: one layer, two asks, not ok. With 1 the read stops before any
    // layer. The count starts at 1, so 0 never matches.
    const Case cases[] = {
        {0, true, {QStringLiteral("D-TTL-FRAM"), QStringLiteral("D-STR-LINE")}, 3},
        {1, false, {}, 1},
        {2, false, {QStringLiteral("D-TTL-FRAM")}, 2},
    };
    for (const Case& c : cases) {
        QStringList layers;
        int asks = 0;
        const bool ok = ReadSxfLayerFile(
            path, qint64(1) << 30, [&](const QString& s) { layers << s; }, {},
            [&] { return ++asks == c.stopAtAsk; });
        EXPECT_EQ(ok, c.ok) << c.stopAtAsk;
        EXPECT_EQ(layers, c.layers) << c.stopAtAsk;
        // Also shows that the stop is not asked again once it has said yes.
        EXPECT_EQ(asks, c.asks) << c.stopAtAsk;
    }
}
