#pragma once
// The names of the folders a run makes in a project or save folder: a prefix,
// then the run's id, the process id and a random part ("<prefix><pid>-<hex>";
// older versions: "<prefix><pid>"). Made and read here only, so that what a
// clearing takes for a run's folder is what a run makes.

#include <QString>

#include <QStringList>

#include <functional>
#include <optional>

namespace ob {

// A run's staging folder, and the folder a replace sets the old photo data
// aside in.
inline const QString kStagingPrefix = QStringLiteral(".~tmimp-");
inline const QString kAsidePrefix = QStringLiteral(".~tmold-");

// An id of its own for a run of this process: two runs never share one.
QString NewRunId();

QString RunFolderName(const QString& prefix, const QString& runId);

struct RunFolder {
    qint64 pid = 0; // the process that made it
    QString runId;  // what follows the prefix
};
// The run a folder name of prefix names; nullopt for any other name.
std::optional<RunFolder> ReadRunFolderName(const QString& prefix, const QString& name);

// The folders of prefix in folder, each a folder itself (no link), whose
// run which(the name read) picks. nullopt when folder could not be listed
// (error then gets why): what it holds is not known, never taken for none.
std::optional<QStringList> RunFoldersIn(const QString& folder, const QString& prefix,
                                        const std::function<bool(const RunFolder&)>& which, int* error = nullptr);

} // namespace ob
