// The root of a mounted medium as a save folder: the folders its file system
// keeps there refuse nothing and stay as they are; anything else refuses
// the folder, named. Each row mounts a memory file system of its own in a
// child, so the mount ends with the child.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "BoundedChild.h"
#include "ChildMounts.h"
#include "mdlSaveFolderCheck.h"

using namespace ob;
using namespace ob::test;

namespace {

// Makes each entry below folder: a folder when it ends in '/'.
void makeEntries(const QString& folder, const QStringList& entries)
{
    for (const QString& entry : entries) {
        const QString path = folder + QLatin1Char('/') + entry;
        if (entry.endsWith(QLatin1Char('/'))) {
            QDir().mkpath(path);
            continue;
        }
        QDir().mkpath(path.section(QLatin1Char('/'), 0, -2));
        QFile file(path);
        if (file.open(QIODevice::WriteOnly))
            file.write("x");
    }
}

// The entries below folder, sorted, a folder's ending in '/'.
QStringList entriesBelow(const QString& folder, const QString& prefix = QString())
{
    QStringList out;
    const QDir dir(folder);
    for (const QFileInfo& info : dir.entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                                                   QDir::Name)) {
        if (info.isDir() && !info.isSymLink()) {
            out << prefix + info.fileName() + QLatin1Char('/');
            out += entriesBelow(info.filePath(), prefix + info.fileName() + QLatin1Char('/'));
        } else {
            out << prefix + info.fileName();
        }
    }
    return out;
}

const QString kHolds = QStringLiteral(" にはファイル/フォルダが存在しています。\r\nフォルダの中は空でないといけません。");

} // namespace

TEST(MediumRoot, AFileSystemsOwnFoldersRefuseNothingAtItsRoot)
{
    struct Row {
        const char* name;
        bool mounted;       // the folder is the root of a file system of its own
        QStringList made;   // what stands in it
        QString refusal;    // %1 the folder; empty: accepted
    };
    const Row rows[] = {
        {"ext medium", true, {"lost+found/", "lost+found/#12345"}, {}},
        {"stick Windows has seen", true, {"System Volume Information/IndexerVolumeGuid", "$RECYCLE.BIN/"}, {}},
        {"stick a Mac has seen", true, {".Trashes/", ".fseventsd/fseventsd-uuid", ".Spotlight-V100/"}, {}},
        {"names in another case", true, {"LOST+FOUND/", "system volume information/"}, {}},
        {"a file of the user's beside them", true, {"lost+found/", "メモ.txt"},
         QStringLiteral("%1") + kHolds + QStringLiteral("\r\nファイル/フォルダ %1/メモ.txt があります。")},
        {"a hidden file beside them", true, {".Trashes/", ".directory"},
         QStringLiteral("%1") + kHolds + QStringLiteral("\r\n隠しファイル/フォルダ %1/.directory があります。")},
        {"a file under the name of one", true, {"lost+found"},
         QStringLiteral("%1") + kHolds + QStringLiteral("\r\nファイル/フォルダ %1/lost+found があります。")},
        {"a plain folder holding one", false, {"lost+found/"},
         QStringLiteral("%1") + kHolds + QStringLiteral("\r\nファイル/フォルダ %1/lost+found があります。")},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        QTemporaryDir tmp;
        const QString folder = tmp.path() + QStringLiteral("/medium");
        QDir().mkpath(folder);
        const std::optional<QByteArray> said = RunInBoundedChild([&]() -> QByteArray {
            if (row.mounted && !MountMemoryFolder(folder, "1m"))
                return "skip: no memory file system";
            makeEntries(folder, row.made);
            const QStringList before = entriesBelow(folder);
            const QString refusal = OccupiedSaveFolderRefusal(folder);
            QStringList stayed;
            const QString claimed = ClaimSaveFolder(folder, &stayed);
            const bool untouched = entriesBelow(folder) == before && stayed.isEmpty();
            return (refusal + QLatin1Char('\n') + claimed + QLatin1Char('\n')
                    + (untouched ? QStringLiteral("untouched") : QStringLiteral("changed")))
                .toUtf8();
        });
        ASSERT_TRUE(said.has_value());
        if (said->startsWith("skip: "))
            GTEST_SKIP() << said->toStdString();
        const QString refusal = row.refusal.isEmpty() ? QString() : row.refusal.arg(folder);
        EXPECT_EQ(QString::fromUtf8(*said), refusal + QLatin1Char('\n') + refusal + QStringLiteral("\nuntouched"));
    }
}
