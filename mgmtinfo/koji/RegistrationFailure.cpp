#include "koji/RegistrationFailure.h"

#include <QDir>

namespace ob::mgmtinfo {

namespace {

RegistrationFailure unread(RegistrationRead read)
{
    switch (read) {
    case RegistrationRead::NotOfItsKind: return RegistrationFailure::NotOfItsKind;
    case RegistrationRead::NotRead: return RegistrationFailure::NotRead;
    case RegistrationRead::Read:
    case RegistrationRead::Unreadable: break;
    }
    return RegistrationFailure::Unreadable;
}

} // namespace

RegistrationFailure CorinsFailure(const CorinsFile& file, bool read)
{
    if (!read)
        return unread(file.LastRead());
    if (file.Kartes().Count() > 0)
        return RegistrationFailure::None;
    // A first line read as the header names the file's system: a CORINS
    // file, only without records. Without one the file holds nothing.
    return file.SystemVersion().isEmpty() ? RegistrationFailure::NotOfItsKind : RegistrationFailure::NoRecord;
}

RegistrationFailure TecrisFailure(const TecrisFile& file, bool read)
{
    if (!read)
        return unread(file.LastRead());
    return file.Kartes().Count() == 0 || file.HoldsNothing() ? RegistrationFailure::NotOfItsKind
                                                             : RegistrationFailure::None;
}

QString RegistrationFailureText(bool corins, RegistrationFailure failure, const QString& path,
                                const QString& notRead)
{
    // What the file is, or why it could not be read, is all there is to say:
    // nothing of its kind is known.
    if (failure == RegistrationFailure::NotRead)
        return notRead;
    const QString kind = corins ? QStringLiteral("CORINS") : QStringLiteral("TECRIS");
    QString text = kind + QStringLiteral(" ファイルからデータの読み込みに失敗しました。");
    const QString file = QDir::toNativeSeparators(path);
    if (failure == RegistrationFailure::NotOfItsKind)
        text += QStringLiteral("\r\nファイル '%1' は %2 のファイルではありません。").arg(file, kind);
    else if (failure == RegistrationFailure::NoRecord)
        text += QStringLiteral("\r\nファイル '%1' には読み込む工事のデータがありません。").arg(file);
    if (!corins)
        text += QStringLiteral("\r\n(読み込みができるファイル名はKEIYAKU,HENKO,KANRYOの3種類です。\r\n"
                               "TECRIS.FDファイルは読込めません。)");
    return text;
}

QString RegistrationFailureTitle(bool corins)
{
    return corins ? QStringLiteral("CORINS データ読み込み") : QStringLiteral("TECRIS データ読み込み");
}

} // namespace ob::mgmtinfo
