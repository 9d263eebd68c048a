// The check of a chosen data file, run when the user picks it and again
// before the run.
#include "PhotoProgramImport.h"

#include <QTemporaryDir>

#include "PhotoDataFile.h"
#include "PromptService.h"
#include "RuntimeErrors.h"
#include "basFileExist.h"
#include "basFileIO.h"
#include "basRegularFile.h"
#include "project/DbErrors.h"

namespace ob::photo {

namespace {

void Warn(const QString& caption, const QString& text)
{
    Prompt p;
    p.title = caption;
    p.text = text;
    p.style = vbExclamation;
    PromptService()->Show(p);
}

} // namespace

bool CheckPhotoProgramFile(const QString& path, const QString& caption, PhotoProgramInfo* info)
{
    if (!FileExists(path)) {
        // A folder under the name is told as what it is, with the name.
        const QString fault = RegularFileFault(path) == FileOpenFault::Missing ? QString() : DataFileFault(path);
        Warn(caption, fault.isEmpty() ? QStringLiteral("ファイルが見つかりません。") : fault);
        return false;
    }
    if (FileNameOf(path).compare(kPhotoProgramFileName, Qt::CaseInsensitive) != 0) {
        Warn(caption, QStringLiteral("ファイルは ") + kPhotoProgramFileName + QStringLiteral(" ではありません。\r\n")
                          + kPhotoProgramFileName + QStringLiteral("を選択してください。"));
        return false;
    }
    if (const QString fault = DataFileFault(path); !fault.isEmpty()) {
        Warn(caption, fault);
        return false;
    }
    // A file in WAL mode is read from a copy of our own, so that nothing is
    // written beside the user's file.
    QTemporaryDir work;
    const QString readable = ReadableDataFile(path, work.path());
    if (!work.isValid() || readable.isEmpty()) {
        Warn(caption, QStringLiteral("ファイルを読み込めませんでした。"));
        return false;
    }
    try {
        sql::Database db;
        OpenDataFileReadOnly(db, readable);
        const QString refusal = DataFileRefusal(db);
        if (!refusal.isEmpty()) {
            Warn(caption, refusal);
            return false;
        }
        if (!IsPhotoProgramVersion(db))
            return false;
        const PhotoProgramInfo read = ReadPhotoProgramInfo(db);
        if (info)
            *info = read;
        return true;
    } catch (const sql::SqlError& e) {
        ShowRuntimeError(DatabaseError(e));
        return false;
    }
}

} // namespace ob::photo
