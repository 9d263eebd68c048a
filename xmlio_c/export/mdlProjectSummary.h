#pragma once
// What the wizard's project page shows of a project, and what the files and
// save pages offer for its guideline codes.

#include <QString>

#include "project/SettingsRecords.h"

namespace ob {

struct ProjectSummary {
    bool loaded = false;
    // Why a project was refused for its guideline codes (the run's own
    // message); empty for the other refusals.
    QString refusal;
    QString file; // the index.dt that was read
    QString kojiName;
    QString kojiRosen;
    QString kojiBegin; // as FormatDate8 shows them
    QString kojiEnd;
    GuidelineSettings codes;

    // Set-up of the files and save pages.
    bool FacilityEnabled() const { return codes.IndexC == 2 || codes.IndexC == 7; }
    bool StyleSheetEnabled() const { return codes.IndexC == 6 || codes.IndexC == 7; }
    bool MediaInfoEnabled() const { return codes.Photo >= 1 && codes.Photo <= 4; }
};

// Reads the summary of the project whose index.dt is file: the file exists,
// the guideline codes of its folder have index code 1, 2, 6 or 7, tSYSINFO's
// first row reads "Orbisk", "1", "0", and tKOJI's first row gives the name,
// route and period. Read-only; shows nothing.
ProjectSummary LoadProjectSummary(const QString& file);

// The run's message for a project whose guideline codes cannot be exported.
QString UnexportableGuidelineText();

} // namespace ob
