#pragma once
// The wizard's look at the registers of the chosen categories before the save
// folder is asked for: the space their files need and the registrations that
// would give a broken deliverable. Each register is read with one query per
// table and each file costs one lstat.

#include <QString>

#include <optional>

#include "mdlExportWizard.h"

namespace ob {

class IExportDialogs;

// Bytes a run of the chosen categories writes: every registered file that
// exists, as large as it is, the raster companions beside SXF drawings, and
// the run's own files (CExportXML::OwnFilesBytes: the management files, DTDs
// and, when chosen, stylesheets). Rounding each file up to a unit instead
// put a deliverable of a few drawings a fifth above what it took. 0 when the
// project file does not exist; nullopt when a database cannot be read. A
// stored name that is not a single name counts as missing.
std::optional<qint64> ComputeRequiredSpace(const QString& indexFile, const IncludeChoice& include,
                                           bool styleSheet = false, bool styleSheetEx = false);

// Shows each problem through the confirmation window (layout 2, exclamation):
// すべて無視 ends the check with true, 無視 goes on, 中止 ends it with false.
// A database or table that cannot be read is named in a warning and gives
// false. Both databases are opened read-only.
bool CheckRegistrations(const QString& indexFile, const IncludeChoice& include, IExportDialogs& dialogs);

} // namespace ob
