#pragma once
// The export wizard's rules that need no window: page buttons, texts, the
// medium labels and the save folder's text (the export's own test of the
// folder and its proposal are in the export's mdlSaveFolderCheck).

#include <QString>

#include <array>
#include <optional>

namespace ob {

// Caption of the wizard, also the title of its messages.
QString ExportWizardCaption();

// Check boxes of the files page: 0 index (always), 1 MEET, 2 PLAN, 3 OTHRS,
// 4 FACILITY, 5 DRAWINGS, 6 DRAWINGF, 7 PHOTO. A box counts when it is
// checked and enabled.
enum IncludeBox : int {
    kIncludeIndex = 0,
    kIncludeMeet = 1,
    kIncludePlan = 2,
    kIncludeOthrs = 3,
    kIncludeFacility = 4,
    kIncludeDrawingS = 5,
    kIncludeDrawingF = 6,
    kIncludePhoto = 7,
};
using IncludeChoice = std::array<bool, 8>;

constexpr int kWizardPages = 8;

// Back and Next as a page shows them when it becomes active (pages 1 to 8).
struct PageButtons {
    bool backVisible = true;
    bool nextVisible = true;
    bool nextEnabled = true; // page 1 enables Next; other pages leave it as it is
    bool forceNextEnabled = false;
};
PageButtons ButtonsOfPage(int page);
// The heading of a page.
QString PageHeading(int page);

// A stored date of eight digits as "yyyy/mm/dd", digits as they stand (no
// calendar arithmetic); another eight-character text as stored; any other
// length empty.
QString FormatDate8(const QString& text);

// The progress bar's value: the whole number nearest to
// (max - min) * percentage / 100 (halves to the even number), within min..max.
int ProgressBarValue(float percentage, int min, int max);

// "提出データの作成は正常に終了しました。", or the error line, two line breaks
// and the collected text.
QString FinishText(const QString& resultText);
// Appends a line to the collected text (after a line break when it is not
// empty).
void AppendResultLine(QString& resultText, const QString& line);

// The run's cancel question and the question before closing the wizard.
QString CancelQuestionText();
QString CloseQuestionText();
QString UserCancelledText();

// Page 6: one line per item, each ended by a line break.
QString ConfirmationSummary(const QString& kojiName, const QString& kojiPlace, const QString& saveFolder,
                            bool divide, const QString& method);

// The labels of the medium frame for a path; nullopt when the path has no
// root (the labels stay as they are).
struct MediaLabels {
    QString kind;
    QString free;
};
std::optional<MediaLabels> MediaInfoOf(const QString& path);
QString DriveKindText(int driveType);
// "1,234 バイト", followed by " (1.20 KB)" style text in brackets when the size
// text differs: written as "<size text> (<bytes> バイト)".
QString FreeSpaceText(qint64 bytes);
// "約 " + the size text, or "(不明)".
QString NeededSpaceText(const std::optional<qint64>& bytes);

// The refusal of a typed save folder by its text alone (empty, a refused
// character, no root); empty when the text passes. Shared by both wizards.
QString SaveFolderSyntaxRefusal(const QString& typed);
// The text the save folder is taken from: trimmed, one trailing '/' dropped.
QString NormalizedSaveFolder(const QString& path);

} // namespace ob
