// The drawing file name's parts and the drawing-standard database.

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "DrawFileNameRules.h"
#include "DrawingDatFixture.h"
#include "text/mdlStringConv.h"

using namespace ob;

TEST(DrawFileNameRules, ComposeAndParse)
{
    const FileNameParts p = ParseFileName("D1PL0011.P21");
    EXPECT_EQ(p.lifeCycle, QStringLiteral("D"));
    EXPECT_EQ(p.reference, QStringLiteral("1"));
    EXPECT_EQ(p.type, QStringLiteral("PL"));
    EXPECT_EQ(p.revision, QStringLiteral("1"));
    EXPECT_EQ(ComposeFileName(p, "1", "P21"), QStringLiteral("D1PL0011.P21"));
    for (const char* other : {"D1PL001", "D1PL0011P", ""}) {
        const FileNameParts d = ParseFileName(QString::fromLatin1(other));
        EXPECT_EQ(d.lifeCycle + d.reference + "|" + d.type + "|" + d.revision, QStringLiteral("C1||0")) << other;
    }
    EXPECT_EQ(ComposeFileName(ParseFileName("short"), "12", "P21"), QStringLiteral("C1  0120.P21"));
    EXPECT_EQ(ThreeDigitNumber("1234"), QStringLiteral("234"));
    EXPECT_EQ(ThreeDigitNumber(""), QStringLiteral("000"));
    EXPECT_EQ(ComposeFileName({"C", "1", "P", "Z"}, "5", ""), QStringLiteral("C1 P005Z"));
}

TEST(DrawFileNameRules, KeysAndNormalising)
{
    EXPECT_EQ(FileNameKey(FileNamePart::LifeCycle, 'x'), std::nullopt);
    EXPECT_EQ(FileNameKey(FileNamePart::LifeCycle, 'm'), std::optional<QChar>('M'));
    EXPECT_EQ(FileNameKey(FileNamePart::Type, '1'), std::nullopt);
    EXPECT_EQ(FileNameKey(FileNamePart::Type, 'p'), std::optional<QChar>('P'));
    EXPECT_EQ(FileNameKey(FileNamePart::Revision, '7'), std::optional<QChar>('7'));
    EXPECT_EQ(FileNameKey(FileNamePart::Reference, '-'), std::nullopt);
    EXPECT_TRUE(FileNameRoomFor(FileNamePart::Type, 1, 0));
    EXPECT_FALSE(FileNameRoomFor(FileNamePart::Type, 2, 0));
    EXPECT_TRUE(FileNameRoomFor(FileNamePart::LifeCycle, 1, 1)); // replaces the selection
    mdlStringConv::CreateStringConverter();
    EXPECT_EQ(NormalizeFileNamePart(FileNamePart::LifeCycle, QStringLiteral("Ｄ")), QStringLiteral("D"));
    EXPECT_EQ(NormalizeFileNamePart(FileNamePart::LifeCycle, "K"), QString());
    EXPECT_EQ(NormalizeFileNamePart(FileNamePart::LifeCycle, ""), QString());
    mdlStringConv::ReleaseStringConverter();
    EXPECT_EQ(FileNameDrawingTypes().size(), 68);
    EXPECT_EQ(FileNameCharacters().size(), 36);
}

TEST(DrawFileNameRules, DrawingStandardDatabase)
{
    EXPECT_EQ(DrawingEditionFor(5), 6);
    EXPECT_EQ(DrawingEditionFor(3), 5);
    EXPECT_EQ(DrawingEditionFor(4), 0);
    EXPECT_EQ(SelectNameOf("PL\t平面図"), QStringLiteral("PL"));
    EXPECT_EQ(SelectNameOf("PL 平面図"), QString());

    QTemporaryDir dir;
    const QString path = dir.filePath("Drawing.dat");
    test::MakeDrawingDat(path);
    DrawingStandardDb db(path);
    ASSERT_TRUE(db.IsOpen());
    ASSERT_EQ(db.Editions().size(), 3u);
    EXPECT_EQ(db.Editions()[1], std::make_pair(QStringLiteral("新要領"), 6));
    EXPECT_EQ(db.Groups(6).size(), 2u);
    EXPECT_EQ(db.GroupNote(6, 1), QStringLiteral("道路の図面"));
    const auto names = db.Names(6, 2);
    ASSERT_EQ(names.size(), 1u); // the row without a type code is left out
    EXPECT_EQ(names[0].first, QStringLiteral("GS\t一般図"));
    EXPECT_EQ(db.NameNote(6, 1, 1), QStringLiteral("平面の注記"));

    DrawingStandardDb missing(dir.filePath("none.dat"));
    EXPECT_FALSE(missing.IsOpen());
    EXPECT_TRUE(missing.Editions().empty());
}
