/*
 * Builds the sentences that report a file left uncopied, each naming its path. The CopyFailedText
 * that takes a CopyResult picks out the causes an errno alone cannot tell and leaves the rest to
 * the errno overload. TargetNotReadyText goes through it when an errno is known.
 */
#include "NotCopiedTexts.h"

#include "basFileIO.h"

#include <cerrno>

namespace ob {

QString LinkOutText(const QString& path, LinkBound bound)
{
    // Both texts go into one arg call, so a path that itself contains %2 is not filled in again.
    const QString where = bound == LinkBound::Medium ? QStringLiteral("メディア") : QStringLiteral(" PHOTO フォルダ");
    return QStringLiteral("ファイル '%1' は%2の外を指すリンクのため、コピーしませんでした。").arg(path, where);
}

QString NotCopiedText(const QString& path, FileOpenFault fault)
{
    switch (fault) {
    case FileOpenFault::Folder:
        return QStringLiteral("ファイル '%1' はフォルダのため、コピーしませんでした。").arg(path);
    case FileOpenFault::NotRegular:
        return QStringLiteral("ファイル '%1' は通常のファイルではないため、コピーしませんでした。").arg(path);
    case FileOpenFault::Missing:
        return QStringLiteral("ファイル '%1' は見つからないため、コピーしませんでした。").arg(path);
    // These two share the sentence after the switch, which also serves as the answer for a value
    // outside the enum.
    case FileOpenFault::None:
    case FileOpenFault::Unreadable:
        break;
    }
    return QStringLiteral("ファイル '%1' は開けないため、コピーしませんでした。").arg(path);
}

QString CopyFailedText(const QString& path, int errnum)
{
    return QStringLiteral("ファイル '%1' のコピーに失敗しました。").arg(path) + FileErrorReason(errnum);
}

QString CopyFailedText(const QString& path, const CopyResult& result)
{
    // Tested before errnum, so a source that changed is reported as such whatever errnum holds.
    if (result.changed)
        return QStringLiteral("ファイル '%1' のコピーに失敗しました。読み込み中にファイルが変更されました。").arg(path);
    // A copy opens its source before it writes: a name missing while the
    // source stands is the target's folder, not the file copied.
    if (result.errnum == ENOENT && RegularFileFault(path) == FileOpenFault::None)
        return QStringLiteral("ファイル '%1' のコピーに失敗しました。コピー先のフォルダが見つかりません。").arg(path);
    return CopyFailedText(path, result.errnum);
}

QString TargetNotReadyText(const QString& path, int errnum)
{
    // Wrapped in a CopyResult so that ENOENT with the source still in place blames the target's
    // folder and not the source.
    if (errnum != 0)
        return CopyFailedText(path, CopyResult{.errnum = errnum});
    return CopyFailedText(path, 0) + QStringLiteral("保存先のファイル名を用意できませんでした。");
}

} // namespace ob
