#include "RegisterFileCopy.h"

#include <QFileInfo>

#include <cerrno>

#include "RegisterHost.h"
#include "basFileIO.h"
#include "basPathSafety.h"
#include "mdlRuleCommon.h"

namespace ob {

namespace {

// Names taken by someone else one after the other are passed over this many
// times; a folder that fills faster than that is told as full of that name.
constexpr int kTries = 8;

QString TooManyNames(const QString& name)
{
    return QStringLiteral("ファイル '%1' は、同じ名前のファイルが多すぎるため追加できませんでした。").arg(name);
}

} // namespace

RegisterFileCopy CopyIntoRegisterFolder(IRegisterHost& host, const QString& folder, const QString& source)
{
    RegisterFileCopy result;
    const QString name = QFileInfo(source).fileName();
    const QString wanted = ChildPath(folder, name);
    QString target = wanted;
    if (target.isEmpty())
        return result; // a name that is no plain file name is never copied
    QString whyNot;
    if (!CreateFolderTree(folder, &whyNot)) {
        result.refusal = QStringLiteral("フォルダ '%1' を作成できなかったため、ファイル '%2' を追加できませんでした。")
                             .arg(folder, name)
                         + whyNot;
        return result;
    }
    for (int attempt = 0; attempt < kTries; ++attempt) {
        const QFileInfo existing(target);
        if (existing.exists() || existing.isSymLink())
            target = MakeUniqueFileName(wanted);
        if (target.isEmpty()) {
            result.refusal = TooManyNames(name);
            return result;
        }
        int error = 0;
        if (host.CopyNewFile(source, target, &error)) {
            result.target = target;
            return result;
        }
        if (error != EEXIST) {
            result.refusal = QStringLiteral("ファイル '%1' をコピーできなかったため、追加できませんでした。").arg(source)
                             + FileErrorReason(error);
            return result;
        }
    }
    result.refusal = TooManyNames(name);
    return result;
}

} // namespace ob
