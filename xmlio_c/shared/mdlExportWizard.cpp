#include "mdlExportWizard.h"

#include <QDir>
#include <QFileInfo>
#include <QLocale>

#include <algorithm>
#include <cmath>

#include "ExportDisk.h"
#include "PromptService.h"
#include "basFileIO.h"
#include "basGetSpecialFolder.h"

namespace ob {

QString ExportWizardCaption()
{
    return QStringLiteral("提出データ作成ウィザード");
}

PageButtons ButtonsOfPage(int page)
{
    PageButtons b;
    switch (page) {
    case 1:
        b.backVisible = false;
        b.forceNextEnabled = true;
        break;
    case 7:
    case 8:
        b.backVisible = false;
        b.nextVisible = false;
        break;
    default:
        break;
    }
    return b;
}

QString PageHeading(int page)
{
    static const char* const kHeadings[kWizardPages] = {
        "提出データ作成ウィザードを開始します", "提出する工事データの選択",
        "提出データに含める管理項目の種類を選択", "提出データの保存先の選択",
        "提出するデータの分割保存", "提出データの作成開始",
        "提出データの作成", "提出データ作成ウィザードを終了しました",
    };
    return page >= 1 && page <= kWizardPages ? QString::fromUtf8(kHeadings[page - 1]) : QString();
}

QString FormatDate8(const QString& text)
{
    if (text.size() != 8)
        return {};
    for (const QChar ch : text)
        if (ch < QLatin1Char('0') || ch > QLatin1Char('9'))
            return text;
    return text.left(4) + QLatin1Char('/') + text.mid(4, 2) + QLatin1Char('/') + text.mid(6, 2);
}

int ProgressBarValue(float percentage, int min, int max)
{
    const double raw = double(max - min) * double(percentage) / 100.0;
    if (!std::isfinite(raw))
        return raw > 0 ? max : min;
    // Banker's rounding, as the progress bar's own conversion does.
    const double value = std::nearbyint(std::clamp(raw, -1e9, 1e9));
    return std::clamp(int(value), min, max);
}

QString FinishText(const QString& resultText)
{
    if (resultText.isEmpty())
        return QStringLiteral("提出データの作成は正常に終了しました。");
    return QStringLiteral("提出データの作成中にエラーが発生しました。\n\n") + resultText;
}

void AppendResultLine(QString& resultText, const QString& line)
{
    if (!resultText.isEmpty())
        resultText += QLatin1Char('\n');
    resultText += line;
}

QString CancelQuestionText()
{
    return ExportWizardCaption() + QStringLiteral("は完了していません。中断した場合は作成をやり直す必要があります。\r\n\r\n"
                                                  "提出データのコピーを中断しますか?");
}

QString CloseQuestionText()
{
    return ExportWizardCaption() + QStringLiteral("は完了していません。\r\n作成を中止しますか？");
}

QString UserCancelledText()
{
    return QStringLiteral("ユーザーにより提出データの作成が中断されました。");
}

QString ConfirmationSummary(const QString& kojiName, const QString& kojiPlace, const QString& saveFolder,
                            bool divide, const QString& method)
{
    QString text = QStringLiteral("工事名称 : ") + kojiName + QLatin1Char('\n') + QStringLiteral("工事箇所 : ")
        + kojiPlace + QLatin1Char('\n') + QStringLiteral("保存先 : ") + saveFolder + QLatin1Char('\n');
    if (divide)
        text += QStringLiteral("データ分割: する\nデータ分割方式: ") + method + QLatin1Char('\n');
    else
        text += QStringLiteral("データ分割: しない\n");
    return text;
}

QString ProposeSaveFolder(const QString& typed)
{
    const auto isDir = [](const QString& p) { return !p.isEmpty() && QFileInfo(p).isDir(); };
    QString base;
    const QString candidates[] = {NormalizedSaveFolder(typed), GetSpecialFolder(CSIDL_PERSONAL), QDir::homePath(),
                                  QDir::tempPath()};
    for (const QString& c : candidates) {
        if (QDir::isAbsolutePath(c) && isDir(c)) {
            base = StripTrailingBackslash(QDir::cleanPath(c));
            break;
        }
    }
    if (base.isEmpty())
        base = QDir::tempPath();
    if (ExportDisk()->DriveType(base) == kDriveRemovable)
        return base;
    const QString stem = (base == QLatin1String("/") ? QString() : base) + QStringLiteral("/提出データ");
    if (!QFileInfo::exists(stem))
        return stem;
    for (int n = 1; n <= 100; ++n) {
        const QString candidate = stem + QString::number(n);
        if (!QFileInfo::exists(candidate))
            return candidate;
    }
    return stem + QStringLiteral("100");
}

QString DriveKindText(int driveType)
{
    switch (driveType) {
    case kDriveRemovable:
        return QStringLiteral("リムーバブル ディスク");
    case kDriveFixed:
        return QStringLiteral("ハード ディスク");
    case kDriveNetwork:
        return QStringLiteral("ネットワーク ドライブ");
    case kDriveCdRom:
        return QStringLiteral("CD-ROM");
    case kDriveRamDisk:
        return QStringLiteral("RAM ディスク");
    default:
        return QStringLiteral("不明");
    }
}

QString FreeSpaceText(qint64 bytes)
{
    const QString byteText = QLocale(QLocale::English).toString(bytes) + QStringLiteral(" バイト");
    const QString sizeText = FormatFileSize(bytes);
    if (sizeText == byteText)
        return byteText;
    return sizeText + QStringLiteral(" (") + byteText + QLatin1Char(')');
}

std::optional<MediaLabels> MediaInfoOf(const QString& path)
{
    const QString folder = NormalizedSaveFolder(path);
    if (!folder.startsWith(QLatin1Char('/')))
        return std::nullopt;
    const auto disk = ExportDisk();
    MediaLabels labels;
    labels.kind = DriveKindText(disk->DriveType(folder));
    labels.free = FreeSpaceText(disk->IsReady(folder) ? disk->FreeBytes(folder) : 0);
    return labels;
}

QString NeededSpaceText(const std::optional<qint64>& bytes)
{
    return bytes ? QStringLiteral("約 ") + FormatFileSize(*bytes) : QStringLiteral("(不明)");
}

QString NormalizedSaveFolder(const QString& path)
{
    QString p = path.trimmed();
    if (p.size() > 1 && p.endsWith(QLatin1Char('/')))
        p.chop(1);
    return p.trimmed();
}

namespace {

void refuse(bool quiet, const QString& text)
{
    if (!quiet)
        MsgBox(text, vbOKOnly | vbExclamation, ExportWizardCaption());
}

// The path with every existing part resolved, so that a link or "..", cannot
// hide that one folder lies inside another.
QString resolved(const QString& path)
{
    QString existing = QDir::cleanPath(path);
    QString rest;
    while (!existing.isEmpty() && !QFileInfo::exists(existing)) {
        const int slash = existing.lastIndexOf(QLatin1Char('/'));
        if (slash < 0)
            return QDir::cleanPath(path);
        rest = existing.mid(slash) + rest;
        existing = slash == 0 ? QStringLiteral("/") : existing.left(slash);
    }
    const QString real = QFileInfo(existing).canonicalFilePath();
    return QDir::cleanPath((real.isEmpty() ? existing : real) + rest);
}

bool isSameOrInside(const QString& path, const QString& folder)
{
    const QString p = resolved(path);
    const QString f = resolved(folder);
    if (p == f)
        return true;
    return p.startsWith(f == QLatin1String("/") ? f : f + QLatin1Char('/'));
}

} // namespace

QString SaveFolderSyntaxRefusal(const QString& typed)
{
    if (typed.trimmed().isEmpty())
        return QStringLiteral("フォルダ名が入力されていません。");
    static const QString kRefused = QStringLiteral("\\:,;*\"<>|");
    for (const QChar ch : typed) {
        if (kRefused.contains(ch))
            return QStringLiteral("フォルダ名には次の文字は使えません。\r\n \\ : , ; * \" < > |");
    }
    const QString path = NormalizedSaveFolder(typed);
    if (!path.startsWith(QLatin1Char('/')))
        return path + QStringLiteral(" は有効なフォルダではありません。");
    return {};
}

bool CheckSaveFolder(const QString& typed, bool quiet, bool userDivide, const QString& projectFolder)
{
    const QString refusal = SaveFolderSyntaxRefusal(typed);
    if (!refusal.isEmpty()) {
        refuse(quiet, refusal);
        return false;
    }
    QString path = NormalizedSaveFolder(typed);
    if (!userDivide) {
        const int slash = path.lastIndexOf(QLatin1Char('/'));
        if (slash >= 0 && path.mid(slash + 1).compare(QLatin1String("PHOTO"), Qt::CaseInsensitive) == 0)
            path = slash == 0 ? QStringLiteral("/") : path.left(slash);
    }
    // Deliverable names such as MEET/ORG/M0001_01.DOC would land on the
    // project's own registered files.
    if (!projectFolder.trimmed().isEmpty() && isSameOrInside(path, projectFolder)) {
        refuse(quiet, QStringLiteral("工事データのフォルダの中には提出データを作成できません。別の保存先を選択してください。"));
        return false;
    }
    const QString photo = (path == QLatin1String("/") ? QString() : path) + QStringLiteral("/PHOTO");
    const QFileInfo photoInfo(photo);
    if (photoInfo.isDir()) {
        QDir dir(photo);
        if (!photoInfo.isReadable() || !photoInfo.isExecutable() || !dir.exists()) {
            refuse(quiet, QStringLiteral("ドライブの準備ができていません。"));
            return false;
        }
        if (!dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot).isEmpty()) {
            refuse(quiet, path + QStringLiteral("/PHOTO にはファイル/フォルダが存在しています。\r\nフォルダの中は空でないといけません。"));
            return false;
        }
    }
    if (QFileInfo::exists(path) || IsRootPath(path))
        return true;
    if (quiet)
        return true;
    const int answer = MsgBox(QStringLiteral("'") + path + QStringLiteral("' は存在しません。\r\n\r\n新しくフォルダを作成しますか?"),
                              vbYesNo | vbInformation, ExportWizardCaption());
    if (answer != vbYes)
        return false;
    QString whyNot;
    if (CreateFolderTree(path, &whyNot))
        return true;
    refuse(false, QStringLiteral("フォルダを作成できませんでした。\r\n") + whyNot);
    return false;
}

} // namespace ob
