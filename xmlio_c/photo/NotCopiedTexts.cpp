// How the photo program's data import names a file of the data folder it does
// not copy: the same sentence for the same cause, whether the run replaces,
// makes a new project or adds.
#include "PhotoProgramImport.h"

namespace ob::photo {

QString LinkOutText(const QString& path)
{
    return QStringLiteral("ファイル '%1' は PHOTO フォルダの外を指すリンクのため、コピーしませんでした。").arg(path);
}

QString NotCopiedText(const QString& path, FileOpenFault fault)
{
    return QStringLiteral("ファイル '%1' をコピーしませんでした。%2").arg(path, FileOpenFaultText(fault));
}

} // namespace ob::photo
