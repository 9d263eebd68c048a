// The photo program's add into a project whose photo.dt opens but cannot be
// written (its journal cannot be opened): nothing of the data file lands in
// the project, so the run says it failed, never that it worked.
#include "PhotoImportTestSupport.h"
#include "PhotoProgramImport.h"
#include "PhotoProgramTestSupport.h"
#include "staging/DataIdentity.h"

#include <sqlite3.h>
#include <fcntl.h>

#include <cerrno>

namespace ob::test {
namespace {

sqlite3_syscall_ptr gRealOpen = nullptr;

// The engine's open: refused for a journal of photo.dt, as when no
// descriptor is left.
int OpenRefusingPhotoJournal(const char* path, int flags, int mode)
{
    if (QByteArray(path).endsWith("/photo.dt-journal")) {
        errno = EMFILE;
        return -1;
    }
    return reinterpret_cast<int (*)(const char*, int, int)>(gRealOpen)(path, flags, mode);
}

// Refuses the journal while it stands.
class RefusedPhotoJournal {
public:
    RefusedPhotoJournal()
    {
        vfs_ = sqlite3_vfs_find("unix");
        gRealOpen = vfs_->xGetSystemCall(vfs_, "open");
        vfs_->xSetSystemCall(vfs_, "open", reinterpret_cast<sqlite3_syscall_ptr>(&OpenRefusingPhotoJournal));
    }
    ~RefusedPhotoJournal() { vfs_->xSetSystemCall(vfs_, "open", gRealOpen); }
    RefusedPhotoJournal(const RefusedPhotoJournal&) = delete;
    RefusedPhotoJournal& operator=(const RefusedPhotoJournal&) = delete;

private:
    sqlite3_vfs* vfs_ = nullptr;
};

class PhotoAddUnwritableData : public PhotoProgramTest {};

} // namespace

TEST_F(PhotoAddUnwritableData, AnAddWhosePhotoDataCannotBeWrittenFails)
{
    const QString project = MakeProject(Path(QStringLiteral("project")));
    {
        // The data carries its identity already: the first write of the
        // run is the merge's.
        sql::Database db;
        db.open(project + QStringLiteral("/photo.dt"), sql::Database::Mode::ReadWrite);
        import::EnsureDataIdentity(db, QStringLiteral("main"));
    }
    const QString dataFile = MakeTwoPhotoDataFile(Path(QStringLiteral("gx")), "gx 1", "gx 2");
    QStringList log;
    bool ok = true;
    {
        const RefusedPhotoJournal refused;
        ok = RunProgramInto(project, dataFile, photo::PhotoImportOption::Add, log);
    }
    EXPECT_FALSE(ok) << log.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(log.filter(QStringLiteral("データベースを開けません。")).size(), log.size() - 1)
        << log.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(log.value(log.size() - 1), QStringLiteral("コピー先ファイルに書き込めなかったため、読み込みを中止しました。"));
    EXPECT_EQ(Column(project + QStringLiteral("/photo.dt"), QStringLiteral("SELECT COUNT(*) FROM tPicInfo")),
              QStringList{QStringLiteral("0")});
    EXPECT_EQ(FilesBelow(project + QStringLiteral("/PHOTO")), QStringList());
    EXPECT_EQ(Tree(project).filter(QStringLiteral(".~tm")), QStringList());
}

} // namespace ob::test
