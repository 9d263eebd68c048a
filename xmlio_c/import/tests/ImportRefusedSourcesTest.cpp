// What a medium holds in place of a document that must not be read: a link
// leading out of the medium, a FIFO (or anything else that is no regular
// file) and a folder. Each is one finding saying why; no question is asked
// and nothing hangs. A FIFO or device is never even opened: the open of a
// device may act on it.
#include <sys/stat.h>
#include <sys/sysmacros.h>

#include "FifoRelease.h"
#include "ImportTestSupport.h"
#include "check/testing/OpenWatch.h"

using namespace ob;
using namespace ob::test;

namespace {

class ImportRefusedSources : public ImportTest {};

} // namespace

TEST_F(ImportRefusedSources, LinksOutOfTheMediumAndFifosAreFindings)
{
    const struct {
        const char* name;
        char kind; // 'l' a link to a file outside the medium, 'f' a FIFO, 'c' a device, 'd' a folder
        const char* finding;
    } cases[] = {
        {"link", 'l', "ファイル '%1/MEET/ORG/a.doc' はメディアの外を指すリンクのため、コピーしませんでした。"},
        {"fifo", 'f', "ファイル '%1/MEET/ORG/a.doc' は通常のファイルではないため、コピーしませんでした。"},
        {"device", 'c', "ファイル '%1/MEET/ORG/a.doc' は通常のファイルではないため、コピーしませんでした。"},
        {"folder", 'd', "ファイル '%1/MEET/ORG/a.doc' はフォルダのため、コピーしませんでした。"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString medium = root.path() + QLatin1Char('/') + QLatin1String(c.name) + QStringLiteral("/cd");
        const QString save = root.path() + QLatin1Char('/') + QLatin1String(c.name) + QStringLiteral("/new");
        Write(medium + QStringLiteral("/INDEX_C.XML"),
              Xml(QStringLiteral("constdata"), QStringLiteral("03"), QStringLiteral("<基礎情報><メディア番号>1</メディア番号></基礎情報>")));
        Write(medium + QStringLiteral("/MEET/MEET.XML"),
              Xml(QStringLiteral("meetdata"), QStringLiteral("03"),
                  QStringLiteral("<打合せ簿情報><打合せ簿名称>m</打合せ簿名称><オリジナルファイル情報>"
                                 "<打合せ簿オリジナルファイル名>a.doc</打合せ簿オリジナルファイル名></オリジナルファイル情報>"
                                 "<オリジナルファイル情報><打合せ簿オリジナルファイル名>b.doc</打合せ簿オリジナルファイル名>"
                                 "</オリジナルファイル情報></打合せ簿情報>")));
        WriteBytes(medium + QStringLiteral("/MEET/ORG/b.doc"), "b");
        const QString a = medium + QStringLiteral("/MEET/ORG/a.doc");
        if (c.kind == 'f') {
            ASSERT_TRUE(MakeFifo(a));
        } else if (c.kind == 'c') {
            // The numbers of /dev/null.
            ASSERT_EQ(::mknod(QFile::encodeName(a).constData(), S_IFCHR | 0666, makedev(1, 3)), 0);
        } else if (c.kind == 'd') {
            ASSERT_TRUE(QDir().mkpath(a));
            WriteBytes(a + QStringLiteral("/inner.doc"), "inner");
        } else {
            WriteBytes(root.path() + QStringLiteral("/secret.doc"), "secret");
            ASSERT_TRUE(QFile::link(root.path() + QStringLiteral("/secret.doc"), a));
        }
        question->answers.clear();
        question->asked.clear();
        for (int i = 0; i < 6; ++i)
            question->answers.push_back({media::DiskChangeAnswer::Ignore, {}});
        auto x = Driver(medium, save);
        OpenWatch watch(a);
        FifoRelease release(a);
        const bool ok = x->ImportXML();
        EXPECT_TRUE(release.Finished()) << "the run waited on the FIFO";
        if (c.kind == 'f' || c.kind == 'c') {
            ASSERT_TRUE(watch.watching());
            EXPECT_EQ(watch.opens(), 0);
        }
        EXPECT_TRUE(ok) << Report(*x).toStdString();
        EXPECT_EQ(Findings(*x).filter(QStringLiteral("a.doc")), QStringList{QString::fromUtf8(c.finding).arg(medium)})
            << Report(*x).toStdString();
        for (const auto& asked : question->asked)
            EXPECT_FALSE(asked.message.contains(QStringLiteral("a.doc"))) << asked.message.toStdString();
        EXPECT_EQ(dialogs->confirmsShown, std::vector<QString>()) << Report(*x).toStdString();
        EXPECT_EQ(Read(save + QStringLiteral("/MEET/ORG/b.doc")), QByteArray("b"));
        EXPECT_EQ(QDir(save + QStringLiteral("/MEET/ORG")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System),
                  QStringList{QStringLiteral("b.doc")});
    }
}

// The same refusals of photos, worded as for documents, once and without a
// question: a folder standing under a picture's name is no picture whatever
// the user does with the disc.
TEST_F(ImportRefusedSources, PhotosLinkedOutFifosAndFoldersAreRefusedAsDocumentsAre)
{
    const QString medium = root.path() + QStringLiteral("/cd");
    const QString save = root.path() + QStringLiteral("/new");
    Write(medium + QStringLiteral("/INDEX_C.XML"),
          Xml(QStringLiteral("constdata"), QStringLiteral("03"), QStringLiteral("<基礎情報><メディア番号>1</メディア番号></基礎情報>")));
    QString photos;
    for (const char* name : {"A.JPG", "L.JPG", "F.JPG", "D.JPG", "S.JPG"})
        photos += QStringLiteral("<写真情報><写真ファイル情報><シリアル番号>%1</シリアル番号><写真ファイル名>%2</写真ファイル名>"
                                 "<メディア番号>1</メディア番号></写真ファイル情報>"
                                 "<撮影工種区分><写真-大分類>工事</写真-大分類><写真タイトル>T</写真タイトル></撮影工種区分></写真情報>")
                      .arg(photos.count(QStringLiteral("<写真情報>")) + 1)
                      .arg(QLatin1String(name));
    Write(medium + QStringLiteral("/PHOTO/PHOTO.XML"), Xml(QStringLiteral("photodata"), QStringLiteral("02"), photos));
    WriteBytes(medium + QStringLiteral("/PHOTO/PIC/A.JPG"), "a");
    WriteBytes(root.path() + QStringLiteral("/secret.jpg"), "secret");
    ASSERT_TRUE(QFile::link(root.path() + QStringLiteral("/secret.jpg"), medium + QStringLiteral("/PHOTO/PIC/L.JPG")));
    WriteBytes(medium + QStringLiteral("/PHOTO/PIC/D.JPG/inner.jpg"), "inner");
    // A link to itself stands there but cannot be looked at: told with why,
    // never asked for on another disc.
    const QString self = medium + QStringLiteral("/PHOTO/PIC/S.JPG");
    ASSERT_TRUE(QFile::link(self, self));
    const QString fifo = medium + QStringLiteral("/PHOTO/PIC/F.JPG");
    ASSERT_TRUE(MakeFifo(fifo));
    for (int i = 0; i < 6; ++i)
        question->answers.push_back({media::DiskChangeAnswer::Ignore, {}});
    auto x = Driver(medium, save);
    FifoRelease release(fifo);
    const bool ok = x->ImportXML();
    EXPECT_TRUE(release.Finished()) << "the run waited on the FIFO";
    ASSERT_TRUE(ok) << Report(*x).toStdString();
    EXPECT_TRUE(dialogs->confirmsShown.empty());
    EXPECT_EQ(Findings(*x).filter(QStringLiteral("D.JPG")).size(), 1) << Report(*x).toStdString();
    const QStringList findings = Findings(*x).filter(QStringLiteral("コピーしませんでした"));
    EXPECT_EQ(findings,
              (QStringList{QStringLiteral("ファイル '%1/PHOTO/PIC/L.JPG' はメディアの外を指すリンクのため、コピーしませんでした。").arg(medium),
                           QStringLiteral("ファイル '%1/PHOTO/PIC/F.JPG' は通常のファイルではないため、コピーしませんでした。").arg(medium),
                           QStringLiteral("ファイル '%1/PHOTO/PIC/D.JPG' はフォルダのため、コピーしませんでした。").arg(medium)}))
        << Report(*x).toStdString();
    EXPECT_EQ(Findings(*x).filter(QStringLiteral("S.JPG")),
              QStringList{QStringLiteral("ファイル '%1/PHOTO/PIC/S.JPG' を調べられませんでした。"
                                         "フォルダやファイルがあるべき所にリンクがあります。")
                              .arg(medium)})
        << Report(*x).toStdString();
    EXPECT_EQ(QDir(save + QStringLiteral("/PHOTO/PIC")).entryList(QDir::Files), QStringList{QStringLiteral("P0000001.JPG")});
}
