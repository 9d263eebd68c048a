#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cerrno>

#include "media/DiskChangeQuestion.h"
#include "media/LocateMediaFile.h"

using namespace ob::media;

namespace {

void touch(const QString& path)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("x");
}

class Owner : public ILocateOwner {
public:
    void PressCancel() override { ++presses; }
    bool QuestionCancel() override
    {
        ++questions;
        return answers.isEmpty() ? true : answers.takeFirst();
    }
    QList<bool> answers;
    int presses = 0;
    int questions = 0;
};

class LocateMediaFileTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        question = std::make_shared<ScriptedDiskChangeQuestion>();
        SetDiskChangeQuestion(question);
        disc1 = dir.filePath("disc1");
        disc2 = dir.filePath("disc2");
        QDir().mkpath(disc1);
        QDir().mkpath(disc2);
    }
    void TearDown() override { SetDiskChangeQuestion(nullptr); }

    void answer(DiskChangeAnswer a, const QString& path = {}) { question->answers.push_back({a, path}); }

    QTemporaryDir dir;
    QString disc1, disc2;
    std::shared_ptr<ScriptedDiskChangeQuestion> question;
};

} // namespace

TEST_F(LocateMediaFileTest, AnExistingPathIsFoundWithoutAQuestion)
{
    touch(disc1 + "/MEET/MEET.XML");
    QString path = disc1 + "/MEET/MEET.XML";
    EXPECT_EQ(LocateMediaFile(path, nullptr, false, disc1), kLocateFound);
    EXPECT_EQ(path, disc1 + "/MEET/MEET.XML");
    EXPECT_TRUE(question->asked.empty());
}

TEST_F(LocateMediaFileTest, ALowerCaseDiscIsReadIgnoringCase)
{
    touch(disc1 + "/drawings/drawings.xml");
    QString path = disc1 + "/DRAWINGS/DRAWINGS.XML";
    EXPECT_EQ(LocateMediaFile(path, nullptr, false, disc1), kLocateFound);
    EXPECT_EQ(path, disc1 + "/drawings/drawings.xml");
    EXPECT_TRUE(question->asked.empty());
}

TEST_F(LocateMediaFileTest, TheUsersAnswersDecide)
{
    touch(disc2 + "/MEET.XML");
    touch(disc2 + "/sub/meet.xml");
    struct Row {
        const char* name;
        std::vector<DiskChangeReply> replies;
        bool useIgnoreAll;
        int result;
        const char* pathAfter; // below the temporary folder
        int questions;
    };
    const Row rows[] = {
        {"a typed folder is searched for the noted name", {{DiskChangeAnswer::Resume, "disc2"}}, false, kLocateFound,
         "disc2/MEET.XML", 1},
        {"a typed full path with the same name is taken as typed", {{DiskChangeAnswer::Resume, "disc2/MEET.XML"}}, false,
         kLocateFound, "disc2/MEET.XML", 1},
        {"a name differing in case is a folder: the noted name is appended",
         {{DiskChangeAnswer::Resume, "disc2/sub/meet.xml"}, {DiskChangeAnswer::Ignore, {}}}, false, kLocateIgnored,
         "disc2/sub/meet.xml/MEET.XML", 2},
        {"continue with the disc still missing asks again",
         {{DiskChangeAnswer::Resume, "disc1/MEET"}, {DiskChangeAnswer::Ignore, {}}}, false, kLocateIgnored,
         "disc1/MEET/MEET.XML", 2},
        {"ignore", {{DiskChangeAnswer::Ignore, {}}}, true, kLocateIgnored, "disc1/MEET/MEET.XML", 1},
        {"ignore all, offered", {{DiskChangeAnswer::IgnoreAll, {}}}, true, kLocateIgnoredAll, "disc1/MEET/MEET.XML", 1},
        {"ignore all never answers 3 when not offered", {{DiskChangeAnswer::IgnoreAll, {}}}, false, kLocateIgnored,
         "disc1/MEET/MEET.XML", 1},
        {"cancel without an owner ends at once", {{DiskChangeAnswer::Cancel, {}}}, false, kLocateCancelled,
         "disc1/MEET/MEET.XML", 1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        question->answers.clear();
        question->asked.clear();
        for (DiskChangeReply r : row.replies) {
            if (!r.path.isEmpty())
                r.path = dir.filePath(r.path);
            question->answers.push_back(r);
        }
        const QString start = disc1 + "/MEET/MEET.XML";
        QString path = start;
        EXPECT_EQ(LocateMediaFile(path, nullptr, row.useIgnoreAll, disc1), row.result);
        EXPECT_EQ(path, dir.filePath(row.pathAfter));
        ASSERT_EQ(int(question->asked.size()), row.questions);
        EXPECT_EQ(question->asked[0].useIgnoreAll, row.useIgnoreAll);
        EXPECT_EQ(question->asked[0].path, start);
        EXPECT_EQ(question->asked[0].message, MissingMediaMessage(start));
    }
}

TEST_F(LocateMediaFileTest, ASecondQuestionShowsWhereTheUserPointed)
{
    touch(disc2 + "/sub/meet.xml");
    answer(DiskChangeAnswer::Resume, disc2 + "/sub/meet.xml");
    answer(DiskChangeAnswer::Ignore);
    QString path = disc1 + "/MEET/MEET.XML";
    EXPECT_EQ(LocateMediaFile(path, nullptr, false, disc1), kLocateIgnored);
    ASSERT_EQ(question->asked.size(), 2u);
    EXPECT_EQ(question->asked[1].path, disc2 + "/sub/meet.xml/MEET.XML");
}

TEST_F(LocateMediaFileTest, CancelGoesThroughTheOwnersQuestion)
{
    Owner owner;
    owner.answers = {false, true};
    answer(DiskChangeAnswer::Cancel);
    answer(DiskChangeAnswer::Cancel);
    QString path = disc1 + "/INDEX_C.XML";
    EXPECT_EQ(LocateMediaFile(path, &owner, false, disc1), kLocateCancelled);
    EXPECT_EQ(owner.presses, 2);
    EXPECT_EQ(owner.questions, 2);
    EXPECT_EQ(question->asked.size(), 2u); // No brought the question back
}

// With nobody to answer the disc question (no window, a script run dry), a No to
// the cancel question cannot bring an answer back: the search ends.
TEST_F(LocateMediaFileTest, NobodyToAnswerEndsTheSearch)
{
    Owner owner;
    owner.answers = {false, false, false};
    QString path = disc1 + "/INDEX_C.XML";
    EXPECT_EQ(LocateMediaFile(path, &owner, false, disc1), kLocateCancelled);
    EXPECT_EQ(owner.questions, 1);
    EXPECT_EQ(question->asked.size(), 1u);
}

TEST_F(LocateMediaFileTest, ALinkLeadingOffTheDiscIsMissing)
{
    touch(disc2 + "/PLAN.XML");
    QDir().mkpath(disc1 + "/PLAN");
    ASSERT_TRUE(QFile::link(disc2 + "/PLAN.XML", disc1 + "/PLAN/PLAN.XML"));
    QString path = disc1 + "/PLAN/PLAN.XML";
    EXPECT_EQ(LocateMediaFile(path, nullptr, false, disc1), kLocateCancelled);
    EXPECT_EQ(question->asked.size(), 1u);
    EXPECT_TRUE(ResolveMediaPath(disc1 + "/PLAN/PLAN.XML", disc1).isEmpty());
    EXPECT_EQ(ResolveMediaPath(disc1 + "/plan", disc1), disc1 + "/PLAN");
}

// A name that stands but cannot be looked at is no file on another disc: a
// caller that takes the reason gets it at once, without a question; a link
// out of the disc is still asked for as missing.
TEST_F(LocateMediaFileTest, ANameThatCannotBeLookedAtEndsTheSearchWithWhy)
{
    touch(disc2 + "/PLAN.XML");
    QDir().mkpath(disc1 + "/PLAN");
    ASSERT_TRUE(QFile::link(disc1 + "/PLAN/SELF.XML", disc1 + "/PLAN/SELF.XML"));
    ASSERT_TRUE(QFile::link(disc2 + "/PLAN.XML", disc1 + "/PLAN/OUT.XML"));
    struct Row {
        const char* name;
        int result;
        int errnum;
        size_t asked;
    };
    const Row rows[] = {
        {"/PLAN/SELF.XML", kLocateUnreadable, ELOOP, 0},
        {"/PLAN/OUT.XML", kLocateCancelled, 0, 1},
        {"/PLAN/NONE.XML", kLocateCancelled, 0, 1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        question->asked.clear();
        QString path = disc1 + row.name;
        int errnum = 0;
        EXPECT_EQ(LocateMediaFile(path, nullptr, false, disc1, &errnum), row.result);
        EXPECT_EQ(errnum, row.errnum);
        EXPECT_EQ(question->asked.size(), row.asked);
        EXPECT_EQ(path, disc1 + row.name);
    }
}

// What stands under a name comes with it, so that a file is opened without
// another look at its type: a file, through a link inside the disc too, and
// not a folder.
TEST_F(LocateMediaFileTest, TheEntryTellsAFileFromAFolder)
{
    touch(disc1 + "/photo/pic/p0000001.jpg");
    ASSERT_TRUE(QFile::link(disc1 + "/photo/pic/p0000001.jpg", disc1 + "/photo/pic/P0000002.JPG"));
    QDir().mkpath(disc1 + "/photo/pic/P0000003.JPG");
    struct Case {
        const char* asked;
        QString path;
        bool isFile;
    };
    const Case cases[] = {
        {"/PHOTO/PIC/P0000001.JPG", disc1 + "/photo/pic/p0000001.jpg", true},
        {"/PHOTO/PIC/P0000002.JPG", disc1 + "/photo/pic/P0000002.JPG", true},
        {"/PHOTO/PIC/P0000003.JPG", disc1 + "/photo/pic/P0000003.JPG", false},
        {"/PHOTO/PIC", disc1 + "/photo/pic", false},
        {"/PHOTO/PIC/P0000004.JPG", QString(), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.asked);
        const MediaEntry e = ResolveMediaEntry(disc1 + c.asked, disc1);
        EXPECT_EQ(e.path, c.path);
        EXPECT_EQ(e.isFile, c.isFile);
        EXPECT_EQ(ResolveMediaPath(disc1 + c.asked, disc1), c.path);
    }
}

TEST_F(LocateMediaFileTest, FoldersOnTheWayAreLookedAtAgainAfterAQuestion)
{
    touch(disc1 + "/PHOTO/PIC/P0000001.JPG");
    touch(disc1 + "/PHOTO/PIC/P0000002.JPG");
    QString first = disc1 + "/PHOTO/PIC/P0000001.JPG";
    ASSERT_EQ(LocateMediaFile(first, nullptr, false, disc1), kLocateFound);
    // Another disc in the same drive: its folders are spelt in lower case.
    ASSERT_TRUE(QDir(disc1).rename("PHOTO", "OLD"));
    touch(disc1 + "/photo/pic/P0000002.JPG");
    answer(DiskChangeAnswer::Resume);
    QString second = disc1 + "/PHOTO/PIC/P0000002.JPG";
    EXPECT_EQ(LocateMediaFile(second, nullptr, false, disc1), kLocateFound);
    EXPECT_EQ(second, disc1 + "/photo/pic/P0000002.JPG");
    EXPECT_LE(question->asked.size(), 1u);
}
