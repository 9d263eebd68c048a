#pragma once
// The content check of one original or drawing file: forbidden characters in
// text files and in the text of documents (taken out by the installed text
// tools), and SXF drawings through the drawing-standard checker component.
// One object checks one file; each offending character is reported once per
// object.

#include <QSet>
#include <QString>

#include <memory>
#include <optional>

#include "check/records/DrawingRecords.h"

namespace ob {

class CheckPoint;

class CCheckFile {
public:
    // Results of CheckFile. Stopped: the user stopped the run while a
    // drawing was read, or a document was copied for its text tool or the
    // tool ran, before its end; nothing of it was examined, and the checker's
    // own interruption finding says so.
    enum Result { NotExamined = 0, Examined = 1, Failed = 2, ToolMissing = 3, Stopped = 4 };

    static const QString kNotExaminedText; // "のファイル内容のチェックは行いませんでした。"
    static const QString kToolMissingText; // "一部のプログラムが起動しなかったため"
    static const QString kMissingText;     // "が見つかりません。" (no file, or a folder, under the name)

    QString FilePath;
    // Separator of the character list outside a file; empty means "#".
    QString SepChar;
    qint32 StandardType = 0;
    qint32 StandardTypeDrawing = 0;
    // The edition of the management file that names the file: unless "03" the
    // full-width symbols of the older editions are offending. Empty: they are.
    QString DTDVersion;
    // Set: the medium's edition flag chooses the SXF checker instead of
    // StandardTypeDrawing.
    std::optional<bool> IsELCxml;
    std::shared_ptr<CLayers> AddLayers;
    // The run's check points, passed between the lines of a text, while a
    // drawing is read, and while a document is copied for its text tool and
    // the tool runs; when the user stops the run the text is left unread from
    // there, and the drawing or document is not examined (the copy or the
    // tool is ended). None: never.
    CheckPoint* Points = nullptr;

    QString ReturnMsg() const { return returnMsg_; }
    QString TypeMsg() const { return typeMsg_; }
    QString ErrLayer() const { return errLayer_; }
    QString DisscussLayer() const { return disscussLayer_; }
    // Why the file could not be read when CheckFile answered Failed (a
    // sentence, "ファイルを開けません。"); empty otherwise.
    QString FailureMsg() const { return failureMsg_; }

    int CheckFile();
    int CheckDocumentText(const QString& path);
    int CheckTextFile(const QString& path);
    bool FileExists(const QString& path) const;
    // The offending characters of one line that this object has not reported yet.
    QString CheckCharacter(const QString& line);
    // The character rule CheckCharacter applies: half-width katakana, full-width
    // digits, letters and symbols that must be half-width, machine-dependent
    // characters. The drawing checkers apply it to layer names and texts.
    static bool IsForbiddenCharacter(char32_t ch);

private:
    int checkDrawing(const QString& path);
    int checkHtml(const QString& path);
    // Checks a text held in memory, line by line, as a text file is checked.
    void checkText(const QString& text);
    bool passPoint();

    // Failed with its reason.
    int fail(const QString& reason);

    QString returnMsg_, typeMsg_, errLayer_, disscussLayer_, failureMsg_;
    QSet<char32_t> reported_;
    bool inFile_ = false;
};

} // namespace ob
