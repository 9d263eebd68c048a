#pragma once
// The one chooser service for folders and files: a folder, a file to open
// (with filters) or a file to save. Logic asks it; window code installs the
// file-dialog implementation, tests install a scripted one. It lives in
// libobcommon so that every component loaded into the process asks the same one.

#include <QString>
#include <QStringList>

#include <deque>
#include <memory>
#include <vector>

#include "obcommon_export.h"

class QObject;

namespace ob {

// OpenFiles answers several chosen paths separated by NUL characters (no
// path holds one); a single path comes alone.
enum class ChooserKind { Folder, OpenFile, SaveFile, OpenFiles };

struct OBCOMMON_EXPORT ChooserRequest {
    ChooserKind kind = ChooserKind::Folder;
    QString prompt;        // the text the user reads (caption or prompt line)
    QString startPath;     // the folder or file to start at; empty for the default
    // "説明|*.a;*.b|説明|*.*" pairs, or name filters "説明 (*.a *.b)" joined by
    // ";;"; empty lists every file.
    QString filter;
    QString defaultSuffix; // without the dot; saving only
    QObject* owner = nullptr; // the window the chooser shows over
};

// Where a chooser keeps the folder last chosen in it: a value of the
// product's settings. A chooser that keeps one starts, when its caller gives
// no place of its own (no path, or a bare file name to pick), in that folder,
// else in the documents folder, else in the home folder, also after the
// program was restarted.
struct OBCOMMON_EXPORT ChooserFolderMemory {
    QString section;
    QString name;
    bool kept() const { return !name.isEmpty(); }
};

class OBCOMMON_EXPORT IChooserService {
public:
    virtual ~IChooserService();
    // The chosen path, or empty text when the user cancelled.
    virtual QString Choose(const ChooserRequest& request) = 0;
};

// Answers from a queue and records every request; with the queue empty it
// answers empty text (cancelled). Also the service in force before window code
// installs one, so logic never blocks when nobody can answer.
class OBCOMMON_EXPORT ScriptedChooserService : public IChooserService {
public:
    QString Choose(const ChooserRequest& request) override;
    void Answer(const QString& path) { answers.push_back(path); }

    std::deque<QString> answers;
    std::vector<ChooserRequest> requests;
};

// Installs the process-wide service; nullptr goes back to the headless default.
OBCOMMON_EXPORT void SetChooserService(std::shared_ptr<IChooserService> service);
// The service in force (never null).
OBCOMMON_EXPORT std::shared_ptr<IChooserService> ChooserService();

OBCOMMON_EXPORT QString ChooseFolder(const QString& prompt, const QString& startPath, QObject* owner = nullptr);
OBCOMMON_EXPORT QString ChooseOpenFile(const QString& prompt, const QString& startPath, const QString& filter,
                                       QObject* owner = nullptr, const ChooserFolderMemory& memory = {});
// Several existing files; each full path, or an empty list when cancelled.
OBCOMMON_EXPORT QStringList ChooseOpenFiles(const QString& prompt, const QString& startPath, const QString& filter,
                                            QObject* owner = nullptr, const ChooserFolderMemory& memory = {});
OBCOMMON_EXPORT QString ChooseSaveFile(const QString& prompt, const QString& startPath, const QString& filter,
                                       const QString& defaultSuffix, QObject* owner = nullptr);

} // namespace ob
