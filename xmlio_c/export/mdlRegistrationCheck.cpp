/*
 * Estimates the space a deliverable needs and asks the user about gaps in the registered data
 * before the export. ComputeRequiredSpace() adds up the source files of the chosen categories
 * through Sizer, and then the files the export writes itself. CheckRegistrations() runs the steps
 * of RegistrationCheck, each of which puts its problems to the user one at a time and passes the
 * answer back as an Outcome. Both open the project's databases read-only, and both take the
 * category folders as lying beside the index file.
 */
#include "mdlRegistrationCheck.h"

#include <QFileInfo>
#include <QHash>
#include <QSet>

#include <cerrno>
#include <functional>

#include <vector>

#include "CExportXML.h"
#include "CExportXMLDRAWING_Base.h"
#include "ExportDialogs.h"
#include "FolderListing.h"
#include "project/ProjectSettings.h"
#include "PromptService.h"
#include "WriterDb.h"
#include "mdlWriterRules.h"
#include "sql/Sqlite.h"
#include "basChildFolder.h"
#include "basFileIO.h"

namespace ob {

namespace {

// Gives one string per row, empty ones included, so that the size of the list is also the number
// of rows; the drawing categories take their record count from it.
QStringList column(sql::Database& db, const QString& sql)
{
    QStringList values;
    sql::Statement st = db.prepare(sql);
    while (st.step())
        values << st.text(0);
    return values;
}

// A database that can be read or the reason why not.
bool openReadOnly(sql::Database& db, const QString& file)
{
    // A missing file and one that fails to open both give false; the caller decides whether that
    // means an unknown size or a message.
    if (!QFileInfo(file).isFile())
        return false;
    try {
        db.open(file, sql::Database::Mode::ReadOnly);
        return true;
    } catch (const sql::SqlError&) {
        return false;
    }
}

// Adds up the sizes of files below the project folder. A name listed twice counts twice, and a
// name with no file behind it adds nothing.
struct Sizer {
    QString project;
    qint64 total = 0;
    void add(const QString& sub, const QStringList& names)
    {
        const ChildFolder folder(project + QLatin1Char('/') + sub);
        for (const QString& name : names)
            total += sizeOf(folder.entry(name));
    }
    // The raster companions the run copies beside each SXF drawing of names
    // ("PLAN.TIF" beside "plan.p21"), found in sub without regard to case
    // as the run finds them. A folder that stands but cannot be listed makes
    // the size unknown (false): its companions are not known to be none.
    bool addCompanions(const QString& sub, const QStringList& names)
    {
        const QString path = project + QLatin1Char('/') + sub;
        // error tells a folder that is absent, which simply has no companions, from one that could
        // not be listed. With ENOENT the loop below runs over an empty list and the result is
        // still true.
        int error = 0;
        const std::optional<QStringList> entries = ListFolderNames(path, &error);
        if (!entries && error != ENOENT)
            return false;
        // Maps the folded name to the name as stored, because the lookup through folder below
        // needs the real spelling.
        QHash<QString, QString> byFolded;
        for (const QString& entry : entries.value_or(QStringList()))
            byFolded.insert(entry.toCaseFolded(), entry);
        const ChildFolder folder(path);
        for (const QString& name : names) {
            // For "plan.p21" dot is 4 and left(5) gives "plan."; with the extension "TIF" the
            // folded key is "plan.tif", which finds a stored "PLAN.TIF". A name without a dot has
            // an empty extension and is skipped.
            const int dot = name.lastIndexOf(QLatin1Char('.'));
            const QString extension = dot < 0 ? QString() : name.mid(dot + 1).toUpper();
            if (extension != QLatin1String("P21") && extension != QLatin1String("SFC"))
                continue;
            for (const QString& companion : RasterCompanionExtensions()) {
                const QString folded = (name.left(dot + 1) + companion).toCaseFolded();
                if (const auto it = byFolded.constFind(folded); it != byFolded.constEnd())
                    total += sizeOf(folder.entry(*it));
            }
        }
        return true;
    }

private:
    // Missing entries and sizes that are not positive count as 0, so a gap in the data never
    // lowers the total.
    static qint64 sizeOf(const ChildEntry& e) { return e.isFile && e.size > 0 ? e.size : 0; }
};

int countOf(sql::Database& db, const QString& table)
{
    sql::Statement st = db.prepare(QStringLiteral("SELECT COUNT(*) FROM ") + table);
    return st.step() ? int(st.int64(0)) : 0;
}

} // namespace

// The result has three meanings: 0 when there is no index file to measure, nullopt when something
// could not be read and the size is unknown, and otherwise the number of bytes. A caller must not
// treat nullopt as 0.
std::optional<qint64> ComputeRequiredSpace(const QString& indexFile, const IncludeChoice& include, bool styleSheet,
                                           bool styleSheetEx)
{
    if (indexFile.isEmpty() || !QFileInfo(indexFile).isFile())
        return 0;
    Sizer sizer{ParentOf(indexFile)};
    sql::Database db;
    if (!openReadOnly(db, indexFile))
        return std::nullopt;
    // The records of each category with a management file, by its number.
    std::map<int, int> records;
    // One failing query anywhere in this block makes the whole size unknown, since a partial sum
    // would look like a real one.
    try {
        if (include[kIncludeDrawingS]) {
            const QStringList drawings = column(db, QStringLiteral("SELECT ZumenFileName FROM tDRAWING_S"));
            sizer.add(QStringLiteral("DRAWINGS"), drawings);
            if (!sizer.addCompanions(QStringLiteral("DRAWINGS"), drawings))
                return std::nullopt;
            // The number of rows, not of files found: rows with an empty or missing file count as
            // records too.
            records[kCatDrawingS] = int(drawings.size());
            // The specification files add to the size but not to the record count of the category.
            sizer.add(QStringLiteral("DRAWINGS/SPEC"),
                      column(db, QStringLiteral("SELECT FileName FROM tDRAWING_S_SPECFILES")));
        }
        if (include[kIncludeMeet]) {
            sizer.add(QStringLiteral("MEET/ORG"), column(db, QStringLiteral("SELECT FileName FROM tMEET_ORGFILES")));
            // The original files were only sized above; the records are the rows of tMEET itself,
            // so they need a count of their own. The other categories with an ORG folder work the
            // same way.
            records[kCatMeet] = countOf(db, QStringLiteral("tMEET"));
        }
        if (include[kIncludePlan]) {
            sizer.add(QStringLiteral("PLAN/ORG"), column(db, QStringLiteral("SELECT FileName FROM tPLAN_ORGFILES")));
            records[kCatPlan] = countOf(db, QStringLiteral("tPLAN"));
        }
        if (include[kIncludeDrawingF]) {
            const QStringList drawings = column(db, QStringLiteral("SELECT ZumenFileName FROM tDRAWING_F"));
            sizer.add(QStringLiteral("DRAWINGF"), drawings);
            if (!sizer.addCompanions(QStringLiteral("DRAWINGF"), drawings))
                return std::nullopt;
            records[kCatDrawingF] = int(drawings.size());
        }
        if (include[kIncludeOthrs]) {
            sizer.add(QStringLiteral("OTHRS/ORG"), column(db, QStringLiteral("SELECT FileName FROM tOTHRS_ORGFILES")));
            records[kCatOthrs] = countOf(db, QStringLiteral("tOTHRS"));
        }
        if (include[kIncludeFacility]) {
            sizer.add(QStringLiteral("FACILITY/ORG"),
                      column(db, QStringLiteral("SELECT FileName FROM tFACILITY_ORGFILES")));
            records[kCatFacility] = countOf(db, QStringLiteral("tFACILITY"));
        }
        if (include[kIncludePhoto]) {
            const QString photoFile = sizer.project + QStringLiteral("/photo.dt");
            // A project without photo.dt adds nothing here and gets no photo record, whereas
            // photos() stops the registration check over the same absence.
            if (QFileInfo(photoFile).isFile()) {
                sql::Database photo;
                if (!openReadOnly(photo, photoFile))
                    return std::nullopt;
                // Collects the photos chosen for export, so that the drawings in tPicInfoDra can
                // be limited to them: a drawing whose PicInfoID is not in the set is not counted.
                QSet<qint64> ids;
                QStringList pictures;
                sql::Statement pics = photo.prepare(QStringLiteral(
                    "SELECT PicInfoID, PicFileName FROM tPicInfo WHERE FlagsXMLExport <> 0 AND Folder1 IS NOT NULL"
                    " AND Folder1 <> ''"));
                while (pics.step()) {
                    ids.insert(pics.int64(0));
                    pictures << pics.text(1);
                }
                QStringList drawings;
                sql::Statement dras = photo.prepare(QStringLiteral("SELECT PicInfoID, DraFileName FROM tPicInfoDra"));
                while (dras.step())
                    if (ids.contains(dras.int64(0)))
                        drawings << dras.text(1);
                sizer.add(QStringLiteral("PHOTO/PIC"), pictures);
                sizer.add(QStringLiteral("PHOTO/DRA"), drawings);
                records[kCatPhoto] = int(pictures.size());
            }
        }
    } catch (const sql::SqlError&) {
        return std::nullopt;
    }
    // The export's own files depend on the guideline codes, the record counts and the stylesheet
    // choices, so they can be added only after every category has filled records.
    return sizer.total
        + CExportXML::OwnFilesBytes(ProjectSettings::ReadGuidelineSettingsOf(sizer.project), records, styleSheet,
                                    styleSheetEx);
}

namespace {

// Go carries on with the next test, IgnoreAll ends the whole check as passed, and Abort ends it as
// failed. Every step must hand back anything other than Go at once, or the user would be asked
// again after having decided.
enum class Outcome { Go, IgnoreAll, Abort };

// Holds the project folder and the dialogs for one run of the check. The dialogs are kept by
// reference and must outlive the object.
class RegistrationCheck {
public:
    RegistrationCheck(QString project, IExportDialogs& dialogs) : project_(std::move(project)), dialogs_(dialogs) {}

    // One problem shown; Go for 無視.
    Outcome problem(const char* message)
    {
        // The answer is the position of the button: 0 ignores all, 1 ignores this problem, and any
        // other value aborts.
        const int answer = dialogs_.Confirm(kConfirmIgnoreAllIgnoreAbort, kConfirmExclamation, QString::fromUtf8(message));
        return answer == 0 ? Outcome::IgnoreAll : answer == 1 ? Outcome::Go : Outcome::Abort;
    }

    // The rows of one query; a table that cannot be read is named.
    bool read(sql::Database& db, const QString& table, const QString& sql, std::vector<QStringList>& rows)
    {
        // Rows are gathered in full before any question is shown, so no statement stays open while
        // a dialog waits. On failure the user has already seen the message, and the callers only
        // return Abort.
        try {
            sql::Statement st = db.prepare(sql);
            while (st.step()) {
                QStringList row;
                for (int i = 0; i < st.columnCount(); ++i)
                    row << st.text(i);
                rows.push_back(std::move(row));
            }
            return true;
        } catch (const sql::SqlError&) {
            unreadable(table);
            return false;
        }
    }

    static void unreadable(const QString& table)
    {
        MsgBox(QStringLiteral("工事データの ") + table + QStringLiteral(" を読み込めませんでした。"), vbOKOnly | vbExclamation,
               ExportWizardCaption());
    }

    // The messages of one drawing category, filled by position in CheckRegistrations(); the order
    // of the fields must match the lists there.
    struct DrawingTexts {
        const char* none;
        const char* noName;
        const char* noOutput;
        const char* duplicate;
        const char* missing;
    };

    // Checks one drawing table row by row, in display order. A single row can raise up to three
    // questions: no output name or a duplicate one, and a missing file. A row without a file name
    // raises only that one.
    Outcome drawings(sql::Database& db, const QString& table, const QString& sub, const DrawingTexts& t)
    {
        std::vector<QStringList> rows;
        if (!read(db, table, QStringLiteral("SELECT ZumenFileName, OutputFileName FROM ") + table + QStringLiteral(" ORDER BY vno, rowid"), rows))
            return Outcome::Abort;
        if (rows.empty())
            if (Outcome o = problem(t.none); o != Outcome::Go)
                return o;
        // How often each output name is still to come: a name used n times is
        // reported at its first n - 1 rows.
        QHash<QString, int> remaining;
        // Counted by folded name, so that "D001.P21" and "d001.p21" are the same output file.
        // Empty names stay out, or all rows without an output name would count as duplicates of
        // each other.
        for (const QStringList& r : rows)
            if (!r[1].isEmpty())
                ++remaining[r[1].toCaseFolded()];
        const ChildFolder folder(project_ + QLatin1Char('/') + sub);
        for (const QStringList& r : rows) {
            const QString key = r[1].toCaseFolded();
            // For a name used three times the count goes 3 to 2, 2 to 1 and 1 to 0, so the first
            // two rows are reported and the last is not. This must run before the skip below: a
            // row without a file name still uses up its share of the count.
            const bool later = !r[1].isEmpty() && --remaining[key] > 0;
            if (r[0].isEmpty()) {
                if (Outcome o = problem(t.noName); o != Outcome::Go)
                    return o;
                // Without a file name there is nothing to look for in the folder.
                continue;
            }
            if (r[1].isEmpty())
                if (Outcome o = problem(t.noOutput); o != Outcome::Go)
                    return o;
            if (later)
                if (Outcome o = problem(t.duplicate); o != Outcome::Go)
                    return o;
            if (!folder.entry(r[0]).isFile)
                if (Outcome o = problem(t.missing); o != Outcome::Go)
                    return o;
        }
        return Outcome::Go;
    }

    // Original files: an empty name, then a file that is not there.
    Outcome files(sql::Database& db, const QString& table, const QString& sub, const char* noName, const char* missing)
    {
        std::vector<QStringList> rows;
        // A table without rows passes without a question; whether the category has any records is
        // asked by titles() or, for the other documents, by othrs().
        if (!read(db, table, QStringLiteral("SELECT FileName FROM ") + table + QStringLiteral(" ORDER BY vno, rowid"), rows))
            return Outcome::Abort;
        const ChildFolder folder(project_ + QLatin1Char('/') + sub);
        for (const QStringList& r : rows) {
            if (r[0].isEmpty()) {
                if (Outcome o = problem(noName); o != Outcome::Go)
                    return o;
                continue;
            }
            // An entry that exists but is not a file, such as a folder of that name, counts as not
            // found.
            if (!folder.entry(r[0]).isFile)
                if (Outcome o = problem(missing); o != Outcome::Go)
                    return o;
        }
        return Outcome::Go;
    }

    // A register without any row.
    Outcome titles(sql::Database& db, const QString& table, const char* none)
    {
        std::vector<QStringList> rows;
        if (!read(db, table, QStringLiteral("SELECT COUNT(*) FROM ") + table, rows))
            return Outcome::Abort;
        // COUNT(*) gives one row even for an empty table, so the number decides; the test for
        // empty rows only protects front().
        if (rows.empty() || rows.front().front().toLongLong() == 0)
            return problem(none);
        return Outcome::Go;
    }

    // Reads the names themselves instead of a count, because each record without a name is a
    // question of its own. After an empty register is ignored, the original files are still
    // checked.
    Outcome othrs(sql::Database& db)
    {
        std::vector<QStringList> rows;
        if (!read(db, QStringLiteral("tOTHRS"), QStringLiteral("SELECT othrsname FROM tOTHRS ORDER BY vno, rowid"), rows))
            return Outcome::Abort;
        for (const QStringList& r : rows)
            if (r[0].isEmpty())
                if (Outcome o = problem("その他資料に資料名が設定されてないデータがあります。"); o != Outcome::Go)
                    return o;
        if (rows.empty())
            if (Outcome o = problem("その他資料に標題が１個も含まれていません。"); o != Outcome::Go)
                return o;
        return files(db, QStringLiteral("tOTHRS_ORGFILES"), QStringLiteral("OTHRS/ORG"),
                     "その他資料にファイル名の登録されてないデータがあります。",
                     "その他資料に登録されているファイルが見つかりません。");
    }

    // A code without any name, and each name without a code: written, but
    // the management file then holds an empty element. Every row holds its
    // own code; a name left without one is never taken for a name of the
    // code above it. The rows are read and grouped as the index writers read
    // and group them.
    Outcome addresses(sql::Database& db)
    {
        QList<writers::PairGroup> rows;
        try {
            // Read through the writers' own function and not through read(), so the failure is
            // reported here in the same words.
            rows = writers::ReadAddressTable(db);
        } catch (const sql::SqlError&) {
            unreadable(QStringLiteral("tKOJI_ADDR"));
            return Outcome::Abort;
        }
        for (const writers::PairGroup& group : writers::AddressRows(rows)) {
            const bool noCode = group.first.value(0).isEmpty();
            for (const QString& name : group.second) {
                // Passes the pairs where both code and name are present and those where both are
                // absent. What remains is a name without a code, or a code with an empty name, and
                // noCode tells which message fits.
                if (noCode == name.isEmpty())
                    continue;
                const char* message = noCode ? "工事情報の住所情報に住所コードの登録されてないデータがあります。"
                                             : "工事情報の住所情報に住所の登録されてないデータがあります。";
                if (Outcome o = problem(message); o != Outcome::Go)
                    return o;
            }
        }
        return Outcome::Go;
    }

    Outcome photos()
    {
        const QString file = project_ + QStringLiteral("/photo.dt");
        sql::Database photo;
        // A missing photo.dt fails here too, so choosing the photos in a project that has none
        // stops the check and offers no way to ignore it.
        if (!openReadOnly(photo, file)) {
            MsgBox(QStringLiteral("写真データ ") + file + QStringLiteral(" を読み込めませんでした。"),
                   vbOKOnly | vbExclamation, ExportWizardCaption());
            return Outcome::Abort;
        }
        return titlesWhere(photo);
    }

    Outcome titlesWhere(sql::Database& photo)
    {
        std::vector<QStringList> rows;
        // Rows whose FolderID is 0, negative or null do not count as photos here.
        if (!read(photo, QStringLiteral("tPicInfo"), QStringLiteral("SELECT COUNT(*) FROM tPicInfo WHERE FolderID > 0"), rows))
            return Outcome::Abort;
        if (rows.empty() || rows.front().front().toLongLong() == 0)
            return problem("写真が 1 枚も含まれていません。");
        return Outcome::Go;
    }

private:
    QString project_;
    IExportDialogs& dialogs_;
};

} // namespace

// True means that the export may go on, either because no problem was left or because the user
// ignored those shown; false means an abort or data that could not be read.
bool CheckRegistrations(const QString& indexFile, const IncludeChoice& include, IExportDialogs& dialogs)
{
    sql::Database db;
    if (!openReadOnly(db, indexFile)) {
        MsgBox(QStringLiteral("工事データ ") + indexFile + QStringLiteral(" を読み込めませんでした。"),
               vbOKOnly | vbExclamation, ExportWizardCaption());
        return false;
    }
    RegistrationCheck c(ParentOf(indexFile), dialogs);
    // The index file is written whatever categories are chosen.
    switch (c.addresses(db)) {
    case Outcome::IgnoreAll:
        // Ignoring all at the addresses also skips every category below, so their tables are not
        // even read.
        return true;
    case Outcome::Abort:
        return false;
    case Outcome::Go:
        break;
    }
    using Step = std::function<Outcome()>;
    // The order of this list is the order in which the user sees the questions. The steps capture
    // db and c by reference, which holds because they run before this function returns.
    const std::vector<std::pair<int, Step>> steps = {
        {kIncludeDrawingS,
         [&] {
             const Outcome o = c.drawings(db, QStringLiteral("tDRAWING_S"), QStringLiteral("DRAWINGS"),
                                          {"発注図にファイルが１個も含まれていません。",
                                           "発注図にファイル名の登録されてないデータがあります。",
                                           "発注図に出力ファイル名の登録されてないデータがあります。",
                                           "発注図に出力ファイル名が重複しているデータがあります。",
                                           "発注図に登録されているファイルが見つかりません。"});
             if (o != Outcome::Go)
                 return o;
             // Reached only when the drawings gave Go; the specification files belong to the same
             // box and have no choice of their own.
             return c.files(db, QStringLiteral("tDRAWING_S_SPECFILES"), QStringLiteral("DRAWINGS/SPEC"),
                            "発注図-特記仕様書オリジナルファイルにファイル名の登録されてないデータがあります。",
                            "発注図-特記仕様書オリジナルファイルに登録されているファイルが見つかりません。");
         }},
        {kIncludeMeet,
         [&] {
             if (Outcome o = c.titles(db, QStringLiteral("tMEET"), "打合せ簿に標題が１個も含まれていません。"); o != Outcome::Go)
                 return o;
             return c.files(db, QStringLiteral("tMEET_ORGFILES"), QStringLiteral("MEET/ORG"),
                            "打合せ簿にファイル名の登録されてないデータがあります。",
                            "打合せ簿に登録されているファイルが見つかりません。");
         }},
        {kIncludePlan,
         [&] {
             if (Outcome o = c.titles(db, QStringLiteral("tPLAN"), "施工計画書に標題が１個も含まれていません。"); o != Outcome::Go)
                 return o;
             return c.files(db, QStringLiteral("tPLAN_ORGFILES"), QStringLiteral("PLAN/ORG"),
                            "施工計画書にファイル名の登録されてないデータがあります。",
                            "施工計画書に登録されているファイルが見つかりません。");
         }},
        {kIncludeDrawingF,
         [&] {
             // Uses the same test as the drawings above with its own table, folder and texts, but
             // has no specification files to follow.
             return c.drawings(db, QStringLiteral("tDRAWING_F"), QStringLiteral("DRAWINGF"),
                               {"完成図にファイルが１個も含まれていません。",
                                "完成図にファイル名の登録されてないデータがあります。",
                                "完成図に出力ファイル名の登録されてないデータがあります。",
                                "完成図に出力ファイル名が重複しているデータがあります。",
                                "完成図に登録されているファイルが見つかりません。"});
         }},
        {kIncludePhoto, [&] { return c.photos(); }},
        {kIncludeOthrs, [&] { return c.othrs(db); }},
        {kIncludeFacility,
         [&] {
             if (Outcome o = c.titles(db, QStringLiteral("tFACILITY"), "設備図書に標題が１個も含まれていません。"); o != Outcome::Go)
                 return o;
             return c.files(db, QStringLiteral("tFACILITY_ORGFILES"), QStringLiteral("FACILITY/ORG"),
                            "設備図書にファイル名の登録されてないデータがあります。",
                            "設備図書に登録されているファイルが見つかりません。");
         }},
    };
    for (const auto& [box, step] : steps) {
        // A category that is not chosen is neither read nor asked about, so gaps in it do not hold
        // up the export.
        if (!include[box])
            continue;
        const Outcome o = step();
        // Ends the loop and not just this category: the answer covers all the steps still to come.
        if (o == Outcome::IgnoreAll)
            return true;
        if (o == Outcome::Abort)
            return false;
    }
    return true;
}

} // namespace ob
