#include "mdlExcelExport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

#include <xlsxwriter.h>

#include <cerrno>
#include <cstdio>
#include <vector>

#include "FileListLog.h"
#include "PromptService.h"
#include "RuntimeErrors.h"
#include "basShell.h"
#include "mdlDBAccess.h"
#include "project/DbErrors.h"
#include "project/TableCode.h"
#include "sql/Sqlite.h"

namespace ob::mdlExcelExport {

namespace {

const QString kFileListTitle = QStringLiteral("提出ファイル一覧の出力");

QByteArray utf8(const QString& s)
{
    return s.toUtf8();
}

// A temporary name in the target's folder, so the rename never crosses file
// systems and a half-written workbook never stands under the target's name.
QString temporaryBeside(const QString& target)
{
    QTemporaryFile probe(QFileInfo(target).absolutePath() + QStringLiteral("/.~XXXXXX.xlsx"));
    if (!probe.open())
        return {};
    const QString path = probe.fileName();
    probe.setAutoRemove(false);
    probe.close();
    QFile::remove(path); // libxlsxwriter creates the file itself
    return path;
}

void showWriteError(const QString& target, int errnum)
{
    RuntimeError error;
    error.number = errnum ? ErrorNumberFromErrno(errnum) : int(errPathFileAccess);
    error.description = ErrorText(error.number);
    error.source = target;
    ShowRuntimeError(error);
}

// Closes the workbook into its temporary file and moves it onto target.
bool closeAndRename(lxw_workbook* wb, const QString& temp, const QString& target)
{
    errno = 0;
    const lxw_error rc = workbook_close(wb);
    int errnum = errno;
    if (rc == LXW_NO_ERROR) {
        if (std::rename(QFile::encodeName(temp).constData(), QFile::encodeName(target).constData()) == 0)
            return true;
        errnum = errno;
    }
    QFile::remove(temp);
    showWriteError(target, errnum);
    return false;
}

lxw_workbook* newWorkbook(const QString& temp, bool constantMemory)
{
    lxw_workbook_options options{};
    options.constant_memory = constantMemory ? LXW_TRUE : LXW_FALSE;
    const QByteArray tmpdir = QFile::encodeName(QDir::tempPath());
    options.tmpdir = const_cast<char*>(tmpdir.constData());
    const QByteArray name = QFile::encodeName(temp);
    return workbook_new_opt(name.constData(), &options);
}

void writeString(lxw_worksheet* ws, int row, int col, const QString& text, lxw_format* format = nullptr)
{
    // Strings only: a path beginning with "=" stays text.
    worksheet_write_string(ws, lxw_row_t(row), lxw_col_t(col), utf8(text).constData(), format);
}

struct Koji {
    QString name, company;
};

Koji readKoji()
{
    Koji koji;
    try {
        auto st = mdlDBAccess::OpenTable(tcKOJI, QStringLiteral("KojiName, CompName"));
        if (st && st->step()) {
            koji.name = st->text(0);
            koji.company = st->text(1);
        }
    } catch (const sql::SqlError& e) {
        LogDatabaseError("delivery note", e);
    } catch (const RuntimeErrorException&) {
    }
    return koji;
}

} // namespace

QStringList FileListSheetNames(int indexC)
{
    QStringList names{QStringLiteral("発注図面ファイル"),        QStringLiteral("発注図面特記仕様書ファイル"),
                      QStringLiteral("打合せ簿オリジナルファイル"), QStringLiteral("施工計画書オリジナルファイル"),
                      QStringLiteral("完成図面ファイル"),        QStringLiteral("写真ファイル"),
                      QStringLiteral("その他資料オリジナルファイル")};
    if (indexC == 2 || indexC == 7)
        names << QStringLiteral("設備図書オリジナルファイル");
    return names;
}

int FileListSheetOf(int category, const QString& fileName, int indexC)
{
    switch (category) {
    case 1: return fileName.contains(QStringLiteral("/SPEC/"), Qt::CaseInsensitive) ? 2 : 1;
    case 2: return 3;
    case 3: return 4;
    case 4: return 5;
    case 5: return 6;
    case 6: return 7;
    case 7: return (indexC == 2 || indexC == 7) ? 8 : 0;
    default: return 0;
    }
}

bool ExportDeliveryNote()
{
    const QString folder = mdlDBAccess::ProjectFolder();
    if (folder.isEmpty())
        return false;
    const QString target = QDir(folder).filePath(QStringLiteral("工事納品書.xlsx"));
    if (!QFileInfo(target).isFile()) {
        const QString temp = temporaryBeside(target);
        lxw_workbook* wb = temp.isEmpty() ? nullptr : newWorkbook(temp, false);
        if (!wb) {
            showWriteError(target, errno);
            return false;
        }
        lxw_worksheet* ws = workbook_add_worksheet(wb, utf8(QStringLiteral("電子媒体納品書")).constData());
        lxw_format* title = workbook_add_format(wb);
        format_set_bold(title);
        format_set_font_size(title, 16);
        lxw_format* caption = workbook_add_format(wb);
        format_set_align(caption, LXW_ALIGN_RIGHT);
        worksheet_set_column(ws, 0, 0, 4, nullptr);
        worksheet_set_column(ws, 1, 1, 14, nullptr);
        worksheet_set_column(ws, 2, 2, 40, nullptr);
        worksheet_set_column(ws, 5, 5, 14, nullptr);
        worksheet_set_column(ws, 6, 6, 36, nullptr);
        writeString(ws, 1, 1, QStringLiteral("電子媒体納品書"), title);
        const Koji koji = readKoji();
        writeString(ws, 13, 5, QStringLiteral("受注者名"), caption); // F14
        writeString(ws, 13, 6, koji.company);                      // G14
        writeString(ws, 22, 1, QStringLiteral("工事名称"), caption); // B23
        writeString(ws, 22, 2, koji.name);                         // C23
        if (!closeAndRename(wb, temp, target))
            return false;
    }
    return OpenSavedFile(target);
}

FileListReport WriteFileListWorkbook(const QString& outputPath, const QString& logPath, int indexC, int maxRows)
{
    FileListReport report;
    std::vector<FileListEntry> entries;
    if (!ReadFileListLog(logPath, entries)) {
        // A list written from a damaged log would leave files out unnoticed.
        MsgBox(QStringLiteral("提出ファイルの一覧[xmlFileList.log]を読み込めなかったため、提出ファイル一覧を出力できません。")
                   + QStringLiteral("\r\n提出データを作成し直して下さい。"),
               vbExclamation, kFileListTitle);
        return report;
    }
    const QStringList names = FileListSheetNames(indexC);

    const QString temp = temporaryBeside(outputPath);
    lxw_workbook* wb = temp.isEmpty() ? nullptr : newWorkbook(temp, true);
    if (!wb) {
        showWriteError(outputPath, errno);
        return report;
    }
    lxw_format* header = workbook_add_format(wb);
    format_set_align(header, LXW_ALIGN_CENTER);
    format_set_align(header, LXW_ALIGN_VERTICAL_CENTER);
    format_set_border(header, LXW_BORDER_THIN);
    lxw_format* cell = workbook_add_format(wb);
    format_set_border(cell, LXW_BORDER_THIN);

    // Which sheet each entry goes to, worked out once for all sheets.
    std::vector<unsigned char> sheetOf(entries.size());
    for (size_t i = 0; i < entries.size(); ++i)
        sheetOf[i] = (unsigned char)FileListSheetOf(entries[i].Category, entries[i].FileName, indexC);

    for (int s = 1; s <= names.size(); ++s) {
        const QString& name = names.at(s - 1);
        lxw_worksheet* ws = workbook_add_worksheet(wb, utf8(name).constData());
        worksheet_set_column(ws, 0, 1, 70, nullptr);
        writeString(ws, 0, 0, QStringLiteral("提出ファイル一覧：") + name);
        writeString(ws, 2, 0, QStringLiteral("ファイル名"), header);
        writeString(ws, 2, 1, QStringLiteral("元ファイル名"), header);
        int row = kFirstDataRow - 1; // 0-based
        bool cut = false;
        for (size_t i = 0; i < entries.size(); ++i) {
            if (sheetOf[i] != s)
                continue;
            if (row >= maxRows) {
                cut = true;
                break;
            }
            const FileListEntry& e = entries[i];
            writeString(ws, row, 0, e.FileName, cell);
            if (e.FileName.endsWith(QStringLiteral(".XML"), Qt::CaseInsensitive))
                worksheet_write_blank(ws, lxw_row_t(row), 1, cell);
            else
                writeString(ws, row, 1, e.SrcFileName, cell);
            ++row;
        }
        if (cut)
            report.cutSheets << name;
    }
    report.written = closeAndRename(wb, temp, outputPath);
    return report;
}

bool ExportFileList(const QString& outputPath, const GuidelineSettings& settings)
{
    const QString folder = mdlDBAccess::ProjectFolder();
    if (folder.isEmpty() || outputPath.isEmpty())
        return false;
    const FileListReport report =
        WriteFileListWorkbook(outputPath, QDir(folder).filePath(QStringLiteral("xmlFileList.log")), settings.IndexC);
    if (!report.written)
        return false;
    for (const QString& sheet : report.cutSheets)
        MsgBox(QStringLiteral("シート「") + sheet
                   + QStringLiteral("」はファイルの数が 1 シートの行数の上限を超えたため、上限を超えた分は出力されていません。"),
               vbExclamation, kFileListTitle);
    return OpenSavedFile(outputPath);
}

} // namespace ob::mdlExcelExport
