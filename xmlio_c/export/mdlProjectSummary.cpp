/*
 * Reads the project values that the wizard shows and decides whether the project can be exported.
 * LoadProjectSummary() checks the guideline codes of the project's folder first, then the tSYSINFO
 * row, and then reads tKOJI; a failure on the way returns a summary whose loaded is still false.
 */
#include "mdlProjectSummary.h"

#include <QFileInfo>

#include "sql/Sqlite.h"
#include "basFileIO.h"
#include "project/ProjectSettings.h"
#include "mdlExportNames.h"
#include "mdlExportWizard.h"

namespace ob {

QString UnexportableGuidelineText()
{
    return QStringLiteral("工事の適用要領・基準が選択されていないか、提出データを作成できない版が選択されています。\n"
                          "[適用要領・基準] を選択してから、もう一度提出データを作成してください。");
}

ProjectSummary LoadProjectSummary(const QString& file)
{
    ProjectSummary s;
    if (file.isEmpty() || !QFileInfo(file).isFile())
        return s;
    s.codes = ProjectSettings::ReadGuidelineSettingsOf(ParentOf(file));
    // Of the failures here only this one sets refusal; codes stays filled in the returned summary.
    if (!IsExportableIndexCode(s.codes.IndexC)) {
        s.refusal = UnexportableGuidelineText();
        return s;
    }
    try {
        sql::Database db;
        db.open(file, sql::Database::Mode::ReadOnly);
        sql::Statement info = db.prepare(QStringLiteral("SELECT UseAppName, Major, Minor FROM tSYSINFO LIMIT 1"));
        if (!info.step() || info.text(0) != QLatin1String("Orbisk") || info.text(1) != QLatin1String("1")
            || info.text(2) != QLatin1String("0"))
            return s;
        sql::Statement koji =
            db.prepare(QStringLiteral("SELECT KojiName, KojiRosen, KojiBegin, KojiEnd FROM tKOJI LIMIT 1"));
        // A tKOJI without rows is no failure: the texts stay empty and the project still loads.
        if (koji.step()) {
            s.kojiName = koji.text(0);
            s.kojiRosen = koji.text(1);
            s.kojiBegin = FormatDate8(koji.text(2));
            s.kojiEnd = FormatDate8(koji.text(3));
        }
    } catch (const sql::SqlError&) {
        // A file that is not a project database, or one of an older layout:
        // the page keeps Next disabled.
        return s;
    }
    // Set last, so that a read that fails above cannot leave loaded true.
    s.file = file;
    s.loaded = true;
    return s;
}

} // namespace ob
