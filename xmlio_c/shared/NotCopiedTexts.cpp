#include "NotCopiedTexts.h"

#include <cerrno>

namespace ob {

QString LinkOutText(const QString& path, LinkBound bound)
{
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
    case FileOpenFault::None:
    case FileOpenFault::Unreadable:
        break;
    }
    return QStringLiteral("ファイル '%1' は開けないため、コピーしませんでした。").arg(path);
}

QString CopyFailedText(const QString& path, int errnum)
{
    return QStringLiteral("ファイル '%1' のコピーに失敗しました。").arg(path) + CopyFailureReason(errnum);
}

QString CopyFailedText(const QString& path, const CopyResult& result)
{
    if (result.changed)
        return QStringLiteral("ファイル '%1' のコピーに失敗しました。読み込み中にファイルが変更されました。").arg(path);
    return CopyFailedText(path, result.errnum);
}

QString TargetNotReadyText(const QString& path)
{
    return CopyFailedText(path, 0) + QStringLiteral("保存先のファイル名を用意できませんでした。");
}

QString CopyFailureReason(int errnum)
{
    switch (errnum) {
    case EACCES:
    case EPERM:
        return QStringLiteral("アクセスが拒否されました。");
    case ENOENT:
        return QStringLiteral("ファイルが見つかりません。");
    case ENOSPC:
    case EDQUOT:
        return QStringLiteral("ディスクの空き容量が足りません。");
    case EFBIG:
        return QStringLiteral("ファイルが大きすぎて書き込めません。");
    case EROFS:
        return QStringLiteral("保存先が読み取り専用です。");
    case EIO:
        return QStringLiteral("読み書き中に入出力エラーが発生しました。");
    case ENOMEDIUM:
    case ENXIO:
    case ENODEV:
        return QStringLiteral("ディスクが準備されていません。");
    case ENAMETOOLONG:
        return QStringLiteral("ファイル名が長すぎます。");
    case EEXIST:
        return QStringLiteral("保存先に同じ名前のファイルがあります。");
    case 0:
        return {};
    default:
        break;
    }
    return QStringLiteral("システム エラー %1 が発生しました。").arg(errnum);
}

} // namespace ob
