#include "RegisterFileCopy.h"

#include <QFileInfo>

#include <cerrno>

#include "RegisterHost.h"
#include "basFileIO.h"
#include "basPathSafety.h"
#include "mdlRuleCommon.h"
#include "staging/RunMarks.h"
#include "text/TextRules.h"

namespace ob {

namespace {

// Names taken by someone else one after the other are passed over this many
// times; a folder that fills faster than that is told as full of that name.
constexpr int kTries = 8;

QString TooManyNames(const QString& name)
{
    return QStringLiteral("ファイル '%1' は、同じ名前のファイルが多すぎるため追加できませんでした。").arg(name);
}

// The characters IsSingleFileName refuses in a name of one file.
bool Unusable(char32_t ch)
{
    return ch == u'/' || ch == u'\\' || TextRules::isControlCharacter(ch);
}

} // namespace

QString UnusableFileNameRefusal(const QString& name)
{
    if (IsSingleFileName(name))
        return {};
    // The name as the user can read it: whatever would not be seen, or would
    // break the message's line, shows as its name.
    QString shown;
    QStringList named;
    for (const char32_t ch : TextRules::codePoints(name)) {
        const QString which = TextRules::characterName(ch);
        shown += TextRules::isRefusedCharacter(ch) ? QStringLiteral("[") + which + QStringLiteral("]") : TextRules::fromCodePoint(ch);
        if (Unusable(ch) && !named.contains(which))
            named << which;
    }
    return QStringLiteral("ファイル '%1' は使用できない文字 (%2) を含むため追加できませんでした。")
        .arg(shown, named.join(QStringLiteral("、")));
}

RegisterFileCopy CopyIntoRegisterFolder(IRegisterHost& host, const QString& folder, const QString& source)
{
    RegisterFileCopy result;
    const QString name = QFileInfo(source).fileName();
    result.refusal = UnusableFileNameRefusal(name);
    if (!result.refusal.isEmpty())
        return result;
    // An entry of that name that leads out of the folder is someone else's:
    // it is passed over for the next free name as any name taken.
    QString wanted = ChildPath(folder, name);
    if (wanted.isEmpty())
        wanted = (folder.endsWith(u'/') ? folder : folder + u'/') + name;
    QString target = wanted;
    QString whyNot;
    if (!CreateFolderTree(folder, &whyNot)) {
        result.refusal = QStringLiteral("フォルダ '%1' を作成できなかったため、ファイル '%2' を追加できませんでした。")
                             .arg(folder, name)
                         + whyNot;
        return result;
    }
    for (int attempt = 0; attempt < kTries; ++attempt) {
        if (import::EntryStands(target))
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
