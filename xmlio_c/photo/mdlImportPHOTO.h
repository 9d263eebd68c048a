#pragma once
// The photo import wizard's rules that need no window: the texts of both
// kinds of source, the check of a chosen PHOTO.XML with the values it shows,
// the space a run needs, and the texts of the summary and the last page.

#include <QString>

#include <array>
#include <optional>

namespace ob {

// ReadType 0 reads a deliverable's PHOTO.XML; any other the photo program's
// data file.
inline bool IsManagementFileKind(int readType) { return readType == 0; }

// The kind word: "写真提出データ" or "Lumetra データ".
QString PhotoKindWord(int readType);
// The kind word of the cancel texts: "写真提出データ" or "Lumetraデータ".
QString PhotoKindWord2(int readType);
QString PhotoWizardCaption(int readType);

// Every text of the pages that depends on the kind.
struct PhotoWizardTexts {
    QString caption;
    QString welcomeTitle;
    QString welcomeText;
    QString sourceHeading;
    QString sourceSubHeading;
    QString sourceText;
    QString fileLabel;
    QString infoFrame;
    std::array<QString, 4> infoLabels;
    QString importKoji;
    QString saveHeading;
    QString saveSubHeading;
    QString saveText;
    QString confirmTitle;
    QString confirmText;
    QString progressTitle;
    QString progressWait;
    QString progressCancel;
    QString finishTitle;
    // The file dialog: its title, filter and the one name it looks for.
    QString fileName;
    QString dialogTitle;
    QString dialogFilter;
};
PhotoWizardTexts PhotoWizardTextsOf(int readType);

// The four values of the information frame (0 to 3).
using PhotoInfoValues = std::array<QString, 4>;

// What CheckManagementFile tells the construction-information box.
enum class KojiBoxChange {
    None,    // the file has no content: the box stays as it is
    Enable,  // enabled, its tick unchanged
    Disable, // cleared and disabled (edition 03 holds no construction data)
};

// Tests a chosen PHOTO.XML and reads its values by its DTD_version. Refusals
// are shown in a warning box titled caption.
bool CheckManagementFile(const QString& path, const QString& caption, PhotoInfoValues* values,
                         KojiBoxChange* kojiBox);

// The space a run needs, an estimate that leaves room for each file's
// directory entry: for a PHOTO.XML each file directly in PIC and DRA beside it
// with 4096 bytes on top; for the data file its own size and the files of the
// photos marked for the deliverable with their reference drawings. nullopt
// when the data file, or the PIC or DRA beside the PHOTO.XML, cannot be read.
std::optional<qint64> ManagementFileNeededSpace(const QString& photoXml);
std::optional<qint64> PhotoProgramNeededSpace(const QString& dataFile);

// The medium frame of page 3 for a destination: the kind of the medium, the
// needed space, and whether the free space looks too small. nullopt when the
// destination has no root (the labels stay as they are).
struct PhotoMediaLabels {
    QString kind;
    QString needed;
    bool shortOfSpace = false;
};
// needed: nullopt when the data's size could not be found (a folder that
// could not be listed); shown as unknown, and the room as maybe short.
std::optional<PhotoMediaLabels> PhotoMediaInfoOf(const QString& destination, std::optional<qint64> needed);
QString ShortOfSpaceText();

// Page 4's summary, every line ended by CR LF.
QString PhotoConfirmationText(int readType, const PhotoInfoValues& values, const QString& source,
                              const QString& destination);

// The cancel question of a run, the log line of a confirmed cancel, and the
// question before the wizard closes unfinished.
QString PhotoCancelQuestionText();
QString PhotoUserCancelledText(int readType);
QString PhotoCloseQuestionText(int readType);

// The last page's text after a run.
QString PhotoFinishText(bool error, bool cutString, const QString& log);

} // namespace ob
