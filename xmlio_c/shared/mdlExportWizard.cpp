/*
 * Supplies the wizard's page rules, its texts and the small conversions behind them, as free
 * functions that keep no state of their own. SaveFolderSyntaxRefusal and MediaInfoOf both pass the
 * typed folder through NormalizedSaveFolder, so they judge the same path. MediaInfoOf then asks
 * the installed ExportDisk for the drive type and free space and turns the answers into labels. An
 * empty text means success both from SaveFolderSyntaxRefusal and to FinishText.
 */
#include "mdlExportWizard.h"

#include <QLocale>

#include <algorithm>
#include <cmath>

#include "ExportDisk.h"
#include "basFileIO.h"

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
    // Once the run has its page there is no way back to the settings, and the page after it is the
    // last.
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
    // Pages count from 1 and the table from 0; the range check keeps any other number from reading
    // outside the table.
    return page >= 1 && page <= kWizardPages ? QString::fromUtf8(kHeadings[page - 1]) : QString();
}

QString FormatDate8(const QString& text)
{
    // 20240401 becomes 2024/04/01. 2024-4-1 also has 8 characters but comes back unchanged for its
    // hyphens, and 202404 gives an empty text. Whether the month and day exist is not checked.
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
    // Positive infinity fills the bar; negative infinity and NaN, which fails the comparison, give
    // min.
    if (!std::isfinite(raw))
        return raw > 0 ? max : min;
    // Banker's rounding, as the progress bar's own conversion does.
    const double value = std::nearbyint(std::clamp(raw, -1e9, 1e9));
    // The earlier clamp to 1e9 keeps the cast within int, where a larger double would be
    // undefined. On a bar from 0 to 100, 12.5 gives 12, 13.5 gives 14 and 120 ends at 100.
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
    // The break goes before a line, not after it, so the text neither starts nor ends with an
    // added one.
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
    // When FormatFileSize already words the size as this byte count, the parenthesis would only
    // repeat it.
    if (sizeText == byteText)
        return byteText;
    return sizeText + QStringLiteral(" (") + byteText + QLatin1Char(')');
}

std::optional<MediaLabels> MediaInfoOf(const QString& path)
{
    const QString folder = NormalizedSaveFolder(path);
    // An empty or relative path gets no labels, and the disk is not asked about it.
    if (!folder.startsWith(QLatin1Char('/')))
        return std::nullopt;
    // Holding the pointer sends all the questions below to one disk object, even if another is
    // installed meanwhile.
    const auto disk = ExportDisk();
    MediaLabels labels;
    labels.kind = DriveKindText(disk->DriveType(folder));
    // A drive that is not ready is not asked for its free space and shows 0.
    labels.free = FreeSpaceText(disk->IsReady(folder) ? disk->FreeBytes(folder) : 0);
    return labels;
}

QString NeededSpaceText(const std::optional<qint64>& bytes)
{
    // A known 0 is still shown as a size; only a missing value reads as unknown.
    return bytes ? QStringLiteral("約 ") + FormatFileSize(*bytes) : QStringLiteral("(不明)");
}

QString NormalizedSaveFolder(const QString& path)
{
    QString p = path.trimmed();
    // Takes off a single trailing slash but leaves the root "/" whole: "/data/out/" becomes
    // "/data/out".
    if (p.size() > 1 && p.endsWith(QLatin1Char('/')))
        p.chop(1);
    // Trimmed again because a blank may have stood before the slash, as in "/data/out /".
    return p.trimmed();
}

QString SaveFolderSyntaxRefusal(const QString& typed)
{
    if (typed.trimmed().isEmpty())
        return QStringLiteral("フォルダ名が入力されていません。");
    // Searched in the text as typed, so a refused character is found before the path is
    // normalized.
    static const QString kRefused = QStringLiteral("\\:,;*\"<>|");
    for (const QChar ch : typed) {
        if (kRefused.contains(ch))
            return QStringLiteral("フォルダ名には次の文字は使えません。\r\n \\ : , ; * \" < > |");
    }
    const QString path = NormalizedSaveFolder(typed);
    // A relative path such as data/out is refused, and the message shows it in its normalized
    // form.
    if (!path.startsWith(QLatin1Char('/')))
        return path + QStringLiteral(" は有効なフォルダではありません。");
    return {};
}

} // namespace ob
