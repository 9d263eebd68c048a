/*
 * Runs the complete export over small projects built in code and checks what lands in the save
 * folder. Each test fills the index and photo databases, puts picture files on disk, sets the
 * owner, project folder and save folder on the run, and only then starts it through AuditedExport.
 * One test goes through pairs of index and photo codes, the other feeds in one bad picture name
 * and reads the run's error logs.
 */
#include <gtest/gtest.h>

#include <QDir>

#include "CExportXML.h"
#include "DeliverableAudit.h"
#include "ExportTestSupport.h"
#include "WriterFixture.h"

using namespace ob;
using ob::test::ProjectFixture;

// Whole export runs with the real index and photo writers, for every
// guideline code they serve: each run writes the index file and PHOTO.XML,
// which validate against the shipped DTDs, and copies the photo files.
TEST(ExportRunWithWriters, EveryIndexAndPhotoCode)
{
    // One run: the two codes set on the project, then the index file name and the two DTDs its
    // output must satisfy.
    struct Case {
        int indexC;
        int photo;
        const char* indexFile;
        const char* indexDtd;
        const char* photoDtd;
    };
    // Index code 6 appears twice so that it runs with photo codes 3 and 5, and code 5 is the one
    // that needs PHOTO03.DTD. Only index code 7 changes the index file name.
    const Case cases[] = {
        {1, 1, "INDEX_C.XML", "INDE_C02.DTD", "PHOTO02.DTD"},
        {2, 2, "INDEX_C.XML", "INDE_C01.DTD", "PHOTO02.DTD"},
        {6, 3, "INDEX_C.XML", "INDE_C03.DTD", "PHOTO02.DTD"},
        {7, 4, "INDEX_EC.XML", "IND_EC03.DTD", "PHOTO02.DTD"},
        {6, 5, "INDEX_C.XML", "INDE_C03.DTD", "PHOTO03.DTD"},
    };
    for (const Case& c : cases) {
        // Folds both codes into one number for failure messages: index 6 with photo 5 shows as 65.
        // This stays unambiguous while photo codes have one digit.
        SCOPED_TRACE(c.indexC * 10 + c.photo);
        ProjectFixture p;
        test::FixtureProject(p.folder).SetCodes(c.indexC, 5, 5, c.photo);
        ProjectFixture::Insert(p.index, "tKOJI", "ID, KojiNendo, KojiName, KojiBegin", {1, "2004", "舗装工事", "20040401"});
        ProjectFixture::Insert(p.photo, "tPicInfoFolder", "FolderID, ParentID, Level, ViewNo", {1, 0, 1, 1});
        // FolderID 1 ties the picture to the folder row inserted just before.
        ProjectFixture::Insert(p.photo, "tPicInfo", "PicInfoID, SerialNo, FolderID, ViewNo, PicFileName, Folder1, PicFileTitle",
                               {1, "1", 1, 1, "P0000001.JPG", "工事", "全景"});
        // The size is arbitrary but must match the size check on the copied file at the end of the
        // loop.
        p.MakeFile("PHOTO/PIC/P0000001.JPG", 1234);

        test::ScriptedOwner owner;
        CExportXML run;
        run.Owner = &owner;
        run.KojiFolder = p.folder;
        run.SaveFolder = p.Out("out");
        QDir().mkpath(run.SaveFolder);
        ob::test::AuditedExport(run);

        const QString index = run.SaveFolder + QLatin1Char('/') + QString::fromLatin1(c.indexFile);
        // A failed ASSERT leaves the whole test, so the remaining cases are not run.
        ASSERT_TRUE(QFile::exists(index));
        const auto vi = ob::test::ValidateWithShippedDtd(index, c.indexDtd);
        EXPECT_TRUE(vi.valid) << vi.errors.join('\n').toStdString();

        const QString photo = run.SaveFolder + QStringLiteral("/PHOTO/PHOTO.XML");
        ASSERT_TRUE(QFile::exists(photo));
        const auto vp = ob::test::ValidateWithShippedDtd(photo, c.photoDtd);
        EXPECT_TRUE(vp.valid) << vp.errors.join('\n').toStdString();
        EXPECT_EQ(QFileInfo(run.SaveFolder + QStringLiteral("/PHOTO/PIC/P0000001.JPG")).size(), 1234);
    }
}

// A photo row naming a file outside its folder reaches the user as a finding
// of the run; the deliverable is still written without that file.
TEST(ExportRunWithWriters, BadPhotoFileNameIsReportedAndNotCopied)
{
    ProjectFixture p;
    test::FixtureProject(p.folder).SetCodes(6, 5, 5, 5);
    ProjectFixture::Insert(p.index, "tKOJI", "ID, KojiNendo", {1, "2004"});
    ProjectFixture::Insert(p.photo, "tPicInfoFolder", "FolderID, ParentID, Level, ViewNo", {1, 0, 1, 1});
    ProjectFixture::Insert(p.photo, "tPicInfo", "PicInfoID, SerialNo, FolderID, ViewNo, PicFileName",
                           {1, "1", 1, 1, "../index.dt"});
    // A second, ordinary picture shows that the bad row does not stop its neighbours from being
    // copied.
    ProjectFixture::Insert(p.photo, "tPicInfo", "PicInfoID, SerialNo, FolderID, ViewNo, PicFileName",
                           {2, "2", 1, 2, "P0000002.JPG"});
    p.MakeFile("PHOTO/PIC/P0000002.JPG", 10);

    test::ScriptedOwner owner;
    CExportXML run;
    run.Owner = &owner;
    run.KojiFolder = p.folder;
    run.SaveFolder = p.Out("out");
    QDir().mkpath(run.SaveFolder);
    ob::test::AuditedExport(run);

    QStringList messages;
    for (const auto& log : run.ErrorLogs())
        messages << log->ErrCustomMessage;
    // The filter matches the name with its quotes, and exactly one hit is wanted: a missing
    // finding and a repeated one both fail.
    EXPECT_TRUE(messages.filter(QStringLiteral("'../index.dt'")).size() == 1) << messages.join('\n').toStdString();
    EXPECT_TRUE(QFile::exists(run.SaveFolder + QStringLiteral("/PHOTO/PHOTO.XML")));
    EXPECT_TRUE(QFile::exists(run.SaveFolder + QStringLiteral("/PHOTO/PIC/P0000002.JPG")));
    EXPECT_FALSE(QFile::exists(run.SaveFolder + QStringLiteral("/index.dt")));
}
