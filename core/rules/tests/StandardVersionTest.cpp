#include <gtest/gtest.h>

#include "rules/StandardVersion.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

using namespace ob;

namespace {

class StandardVersionTest : public ::testing::Test {
protected:
    // A management file with just its declaration and an empty root.
    void put(const QString& relPath, const QString& root, const QString& ids)
    {
        const QString path = dir.path() + QLatin1Char('/') + relPath;
        QDir().mkpath(QFileInfo(path).path());
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QStringLiteral("<?xml version=\"1.0\" encoding=\"shift_jis\" ?>\r\n<!DOCTYPE %1 %2>\r\n<%1/>\r\n")
                    .arg(root, ids)
                    .toLatin1());
    }
    static QString sys(const char* dtd) { return QStringLiteral("SYSTEM \"%1\"").arg(QLatin1String(dtd)); }

    std::array<int, 8> run()
    {
        StandardVersion v;
        v.GetVersion(dir.path() + QLatin1Char('/'));
        return v.GetGuidelineSettings();
    }

    QTemporaryDir dir;
};

using Codes = std::array<int, 8>;

} // namespace

TEST_F(StandardVersionTest, IndexRowsAndPhotoProbe)
{
    put(u"INDEX_C.XML"_qs, u"constdata"_qs, sys("inde_c03.dtd"));
    EXPECT_EQ(run(), (Codes{6, 0, 0, 0, 5, 5, 0, 0})); // no PHOTO.XML: Photo 0
    put(u"PHOTO/PHOTO.XML"_qs, u"photodata"_qs, sys("PHOTO03.DTD"));
    EXPECT_EQ(run(), (Codes{6, 0, 5, 0, 5, 5, 0, 0}));
    put(u"PHOTO/PHOTO.XML"_qs, u"photodata"_qs, sys("PHOTO99.DTD"));
    EXPECT_EQ(run(), (Codes{6, 0, 2, 0, 5, 5, 0, 0})); // unknown DTD keeps the index row's 2
}

TEST_F(StandardVersionTest, IndexRowsTable)
{
    struct Row {
        const char* root;
        const char* dtd;
        Codes codes;
    };
    const Row rows[] = {
        {"constdata", "IND_EC03.DTD", {7, 0, 0, 0, 6, 6, 0, 0}},
        {"constdata", "INDE_C02.DTD", {1, 0, 0, 0, 2, 2, 0, 0}},
        {"CONSTDATA", "INDE_C01.DTD", {2, 0, 0, 0, 2, 2, 0, 0}},
        {"gyomudata", "INDE_D02.DTD", {0, 1, 0, 0, 0, 0, 0, 0}},
        {"gyomudata", "INDE_D03.DTD", {0, 4, 0, 0, 0, 0, 0, 0}},
        {"gyomudata", "IND_ED03.DTD", {0, 5, 0, 0, 0, 0, 0, 0}},
        {"constdata", "INDE_D03.DTD", {0, 0, 0, 0, 0, 0, 0, 0}},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.dtd);
        put(u"INDEX_C.XML"_qs, QLatin1String(r.root), sys(r.dtd));
        EXPECT_EQ(run(), r.codes);
    }
}

TEST_F(StandardVersionTest, IdentifiersMustBeTheBareSystemName)
{
    put(u"INDEX_C.XML"_qs, u"constdata"_qs, sys("KKC/INDE_C03.DTD"));
    EXPECT_EQ(run(), (Codes{}));
    put(u"INDEX_C.XML"_qs, u"constdata"_qs, u"PUBLIC \"-//X//Y\" \"INDE_C03.DTD\""_qs);
    EXPECT_EQ(run(), (Codes{}));
}

TEST_F(StandardVersionTest, ProbeOrder)
{
    put(u"INDEX_EC.XML"_qs, u"constdata"_qs, sys("IND_EC03.DTD"));
    put(u"INDEX_C.XML"_qs, u"constdata"_qs, sys("INDE_C02.DTD"));
    EXPECT_EQ(run()[0], 1); // INDEX_C.XML wins

    QTemporaryDir other;
    dir.swap(other);
    put(u"boring/boring.xml"_qs, u"BORING"_qs, sys("BRG0140.DTD"));
    EXPECT_EQ(run(), (Codes{0, 0, 0, 0, 0, 0, 0, 2}));
    put(u"SURVEY.XML"_qs, u"SURVEY"_qs, sys("SURVEY02.DTD"));
    EXPECT_EQ(run(), (Codes{0, 0, 0, 0, 0, 0, 0, 2})); // boring comes before survey
    put(u"PHOTO.XML"_qs, u"photodata"_qs, sys("PHOTO.DTD"));
    EXPECT_EQ(run(), (Codes{0, 0, 1, 0, 0, 0, 0, 0}));
}

TEST_F(StandardVersionTest, DesignServicesProbes)
{
    put(u"INDEX_D.XML"_qs, u"gyomudata"_qs, sys("INDE_D03.DTD"));
    EXPECT_EQ(run(), (Codes{0, 4, 0, 0, 0, 0, 0, 0}));
    put(u"DRAWING/DRAWING.XML"_qs, u"drawingdata"_qs, sys("DRAW02.DTD"));
    put(u"SURVEY/SURVEY.XML"_qs, u"SURVEY"_qs, sys("SURVEY01.DTD"));
    EXPECT_EQ(run(), (Codes{0, 4, 0, 2, 0, 0, 1, 0}));
    put(u"INDEX_D.XML"_qs, u"gyomudata"_qs, sys("IND_ED03.DTD"));
    EXPECT_EQ(run(), (Codes{0, 5, 0, 3, 0, 0, 1, 0}));
}

TEST_F(StandardVersionTest, NothingToReadKeepsPreviousCodes)
{
    StandardVersion v;
    v.SetIndexC(6);
    v.SetDrawingS(9);
    v.GetVersion(dir.path() + u"/missing"_qs);
    v.GetVersion(dir.path());
    put(u"INDEX_C.XML"_qs, u"constdata"_qs, u"SYSTEM \"INDE_C03.DTD\"><broken"_qs);
    v.GetVersion(dir.path());
    EXPECT_EQ(v.IndexC(), 6);
    EXPECT_EQ(v.DrawingS(), 9);
}

TEST_F(StandardVersionTest, TwoStepsGiveWhatGetVersionGives)
{
    put(u"INDEX_C.XML"_qs, u"constdata"_qs, sys("INDE_C03.DTD"));
    put(u"PHOTO/PHOTO.XML"_qs, u"photodata"_qs, sys("PHOTO03.DTD"));
    StandardVersion v;
    v.ReadIndexVersion(dir.path());
    EXPECT_EQ(v.GetGuidelineSettings(), (Codes{6, 0, 2, 0, 5, 5, 0, 0})); // the index row alone
    StandardVersion copy = v;
    copy.ProbeOtherFiles();
    EXPECT_EQ(copy.GetGuidelineSettings(), (Codes{6, 0, 5, 0, 5, 5, 0, 0}));
    copy.ProbeOtherFiles(); // once only
    EXPECT_EQ(copy.GetGuidelineSettings(), (Codes{6, 0, 5, 0, 5, 5, 0, 0}));

    // A deliverable of photos only is read in the first step; nothing else is due.
    QFile::remove(dir.path() + u"/INDEX_C.XML"_qs);
    StandardVersion photos;
    photos.ReadIndexVersion(dir.path());
    EXPECT_EQ(photos.Photo(), 5);
    put(u"PHOTO/PHOTO.XML"_qs, u"photodata"_qs, sys("PHOTO02.DTD"));
    photos.ProbeOtherFiles();
    EXPECT_EQ(photos.Photo(), 5);
}
