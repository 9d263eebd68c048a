// What the pass over a medium's original files says of a listed name that is
// no file to read: missing only when nothing stands there to be looked at.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include "checkers/MediaOriginalPass.h"

using namespace ob;
using namespace ob::verify;

namespace {

QStringList messagesOf(const CErrorLogs& logs)
{
    QStringList m;
    for (const auto& log : logs)
        m << QStringLiteral("%1/%2 ").arg(log->ErrTagID).arg(log->ErrSubTagID) + log->DisplayMessage();
    return m;
}

} // namespace

TEST(MediaOriginalPass, ALinkThatCannotBeLookedAtIsToldWithWhyNotAsMissing)
{
    QTemporaryDir dir;
    const QString medium = dir.filePath(QStringLiteral("medium"));
    const QString folder = medium + QStringLiteral("/DRAWINGS");
    ASSERT_TRUE(QDir().mkpath(folder));
    QFile outside(dir.filePath(QStringLiteral("outside.p21")));
    ASSERT_TRUE(outside.open(QIODevice::WriteOnly));
    outside.close();
    struct Row {
        const char* what;
        QString name;
        QString linkTo; // empty: a link to itself
        const char* expected;
    };
    const Row rows[] = {
        {"a link to itself", QStringLiteral("D0PL001Z.P21"), {},
         "9/0 図面ファイル[DRAWINGS/D0PL001Z.P21]を調べられませんでした。"
         "フォルダやファイルがあるべき所にリンクがあります。"},
        {"a link out of the medium to a file", QStringLiteral("D0PL002Z.P21"), outside.fileName(),
         "9/0 図面ファイル[DRAWINGS/D0PL002Z.P21]が見つかりません。"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        const QString path = folder + u'/' + row.name;
        ASSERT_TRUE(QFile::link(row.linkTo.isEmpty() ? path : row.linkTo, path));
        MediaPassSpec spec{QStringLiteral("図面ファイル"), 9, 8, 2, OriginalWording::Forbidden,
                           OriginalWording::Forbidden};
        MediaOriginalPass pass(spec, folder, medium, 0, 99999999);
        bool ignoreAll = false;
        CErrorLogs logs;
        const MediaPassResult result = pass.Run({MediaPassFile{row.name, folder}}, ignoreAll, logs);
        EXPECT_FALSE(result.cancelled);
        EXPECT_EQ(messagesOf(logs), QStringList{QString::fromUtf8(row.expected)});
    }
}
