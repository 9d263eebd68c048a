#include "GXAppChoice.h"

#include "PromptService.h"
#include "VbSemantics.h"
#include "basFileVersion.h"
#include "basRegCtrl2.h"
#include "basRegularFile.h"
#include "basShell.h"
#include "mdlAppCommon.h"
#include "mdlGXStart.h"

namespace ob {

namespace {

const QString kCommon = QStringLiteral("Common");

SelectEditorDialog& dialog()
{
    static SelectEditorDialog d;
    return d;
}

SelectEditorAnswer askUser()
{
    return dialog() ? dialog()() : SelectEditorAnswer{};
}

// A remembered file is taken only while it is one of the installations found,
// so a value edited into the settings can never start anything else.
bool isCandidate(const newer::CString& list, const QString& path)
{
    const QString key = GXAppKey(path);
    for (const QString& candidate : list.NewEnum())
        if (GXAppKey(candidate) == key)
            return true;
    return false;
}

// "" when the user cancelled or the chosen file is gone.
QString chooseAmong(const newer::CString& list)
{
    const QString kept = ReadSetting(kCommon, kGXAppExe, QString()).toString();
    const int select = int(Val(ReadSetting(kCommon, kGXSelectAppExe, 1).toString()));
    if (select == 0 && IsRegularFile(kept) && isCandidate(list, kept))
        return kept;
    const SelectEditorAnswer answer = askUser();
    if (!answer.Edit)
        return QString();
    if (answer.DefaultValue) {
        WriteSetting(kCommon, kGXAppExe, answer.AppExe);
        WriteSetting(kCommon, kGXSelectAppExe, 0);
    } else {
        WriteSetting(kCommon, kGXAppExe, QString());
    }
    return IsRegularFile(answer.AppExe) && isCandidate(list, answer.AppExe) ? answer.AppExe : QString();
}

// False when the user chose the download page instead of the old program.
bool acceptVersion(const QString& path)
{
    FileVersion version;
    if (!GetFileVersion(path, version) || !IsTooOldGXVersion(version))
        return true;
    const bool unlinked = version < kFirstLinkedGXVersion;
    const QString text = (unlinked ? QStringLiteral("現在使用されている Lumetra ではdarovozaとデータ連動しません。")
                                   : QStringLiteral("現在使用されている Lumetra ではdarovozaと十分な連携が取れません。"))
                         + QStringLiteral("\r\n[OK] ボタンを選択すると最新の Lumetra のダウンロードページを表示します。");
    const int answer = MsgBox(text, vbOKCancel | (unlinked ? vbExclamation : vbInformation),
                              QStringLiteral("Lumetra のバージョン確認"));
    if (answer != vbOK)
        return true;
    OpenURL(ReadSetting(kCommon, kGXDownloadURL, QString::fromUtf16(kMakerAddress)).toString(), false);
    return false;
}

} // namespace

void SetSelectEditorDialog(SelectEditorDialog d)
{
    dialog() = std::move(d);
}

QString ChooseGXApp()
{
    const newer::CString list = GetGXAppList();
    QString path;
    if (list.Count() == 1) {
        path = list.Item(1);
        WriteSetting(kCommon, kGXAppExe, QString());
    } else if (list.Count() > 1) {
        path = chooseAmong(list);
        if (path.isEmpty())
            return QString();
    }
    if (!IsRegularFile(path)) {
        MsgBox(QStringLiteral("Lumetra が見つかりませんでした。最新の Lumetra をインストールして下さい。"),
               vbOKOnly | vbInformation, QStringLiteral("Lumetra インストールの確認"));
        return QString();
    }
    return acceptVersion(path) ? path : QString();
}

} // namespace ob
