#pragma once
// A project folder whose index.dt is built from the project schema, and a host that
// answers prompts from a script and records what the registers asked for.

#include "RegisterHost.h"
#include "sql/Sqlite.h"

#include <QDir>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>

#include <deque>
#include <functional>
#include <vector>

namespace ob::testing {

struct ShownPrompt {
    QString text;
    int style = 0;
    QString title;
};

// The original places, sorted, the user's home trash holds for files from
// below folder.
QStringList TrashedPlacesUnder(const QString& folder);

class TestHost : public IRegisterHost {
public:
    TestHost();

    sql::Database* ProjectDatabase() override { return open ? &db : nullptr; }
    QString ProjectFolder() override { return open ? folder : QString(); }
    int StandardTypeIndexC() override { return indexC; }
    int StandardTypeDrawingS() override { return drawingS; }
    int StandardTypeDrawingF() override { return drawingF; }

    int MsgBox(const QString& text, int style, const QString& title) override;
    void ShowRuntimeError(int number, const QString& description) override;
    QString ConvertInput(const QString& text, int mode, int maxLength, int flags, bool force) override;
    QString LastConversionDescription() override { return lastDescription; }
    void SetStrConvMessagePending(bool p) override { pending = p; }
    QString GetHistoryList(int code, const QString& sep) override;
    bool AddHistoryItem(int code, const QString& value) override;
    void MoveFilesToTrash(const QStringList& paths, const QString& fromFolder = {}) override;
    // The copy into a register folder: each of the first takenBeforeCopy names
    // it tries is taken meanwhile by another program's file ("other"); with
    // copyFailing set, every copy then fails with that errno. Each of the
    // first plantedBeforeCopy names is taken the same way just before the
    // real copy runs, which must then refuse it.
    bool CopyNewFile(const QString& source, const QString& target, int* error) override;
    QString SoftwareTextForFile(const QString& path) override;
    bool EditOrgFileInfo(OrgFileInfoRequest& request) override;
    void SetDBWatchEnabled(bool enabled) override { watchSwitches.push_back(enabled); }

    // Creates a file in the project folder (sub-folder relative) with n bytes.
    QString MakeFile(const QString& relative, qint64 bytes = 10);

    QTemporaryDir dir;
    QString folder;
    sql::Database db;
    bool open = true;
    int indexC = 6;
    int drawingS = 5;
    int drawingF = 5;

    std::deque<int> answers;            // empty: the default button
    std::vector<ShownPrompt> prompts;
    std::vector<std::pair<int, QString>> errors;
    struct Conversion { QString text; int mode; int maxLength; bool force; };
    std::vector<Conversion> conversions;
    QString describeWhenContains;       // a conversion of text containing this reports a change (as does one taking a refused character out)
    QString lastDescription;
    bool pending = false;
    QMap<int, QStringList> histories;
    QStringList trashed;
    QMap<QString, QString> software;   // software text by upper-cased extension
    std::function<bool(OrgFileInfoRequest&)> orgFileDialog;   // none: not confirmed
    std::vector<OrgFileInfoRequest> orgFileRequests;
    std::vector<bool> watchSwitches;
    int takenBeforeCopy = 0;
    int plantedBeforeCopy = 0;
    int copyFailing = 0;
};

} // namespace ob::testing
