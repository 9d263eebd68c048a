#pragma once
// What the tests of a run's folders share: a project, a folder of the
// user's outside it and a folder things are moved away into, below one
// temporary folder whose data folder (and so its trash) is the test's own;
// the seams a test sets are cleared after it.

#include "PhotoProgramTestSupport.h"
#include "PhotoTrashTestSupport.h"
#include "staging/RunFolderHandle.h"

namespace ob::test {

inline QString ForeignEntryText(const QString& path)
{
    return QStringLiteral("'%1' は読み込みが作るフォルダやファイルではないため、そのまま残しました。").arg(path);
}

class RunFolderTest : public PhotoImportWithTrashTest {
protected:
    void SetUp() override
    {
        PhotoImportWithTrashTest::SetUp();
        project = root.path() + QStringLiteral("/project");
        outside = root.path() + QStringLiteral("/outside");
        away = root.path() + QStringLiteral("/away");
    }
    void TearDown() override
    {
        import::SetMarkWrittenSeam({});
        import::SetRunStepSeam({});
        PhotoImportWithTrashTest::TearDown();
    }

    // Removes what a row made below the temporary folder, a link standing
    // in a folder's place included.
    void RemoveRowFolders()
    {
        for (const QString& path : {project, outside, away, root.path() + QStringLiteral("/data"), root.path() + QStringLiteral("/new")}) {
            if (QFileInfo(path).isSymLink())
                QFile::remove(path);
            QDir(path).removeRecursively();
        }
    }

    QString project, outside, away;
};

} // namespace ob::test
