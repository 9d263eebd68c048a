#pragma once
// The checks of ChildPath for many names of one folder: the folder's real path
// is resolved once, and each single name costs one lstat (a link also costs
// the resolution of its target).

#include <QHash>
#include <QString>
#include <QStringList>

#include <vector>

#include "obcommon_export.h"

namespace ob {

struct ChildEntry {
    QString path;        // folder + "/" + name; empty when the name is refused
    bool exists = false; // something stands there (a link counts by its target)
    bool isFile = false; // a regular file, itself or through a link
    qint64 size = 0;     // its size when isFile
};

class OBCOMMON_EXPORT ChildFolder {
public:
    explicit ChildFolder(const QString& folder);
    // The same, and the folder itself must lie inside root once every link on
    // its way is resolved (a project's "PLAN/ORG" made a link to elsewhere):
    // otherwise every name is refused. Every source read from a project is
    // checked this way, with the project folder as root.
    ChildFolder(const QString& folder, const QString& root);

    // The same answer as ChildPath(folder, name), with what stands there. A
    // name that is not a single name, or a link whose target lies outside the
    // folder (or cannot be resolved), gives an empty path.
    ChildEntry entry(const QString& name) const;
    // entry() of each name, in order. The folder is opened once and the names
    // are looked up beside it on a few threads: the photo folder of a large
    // project holds tens of thousands of files.
    std::vector<ChildEntry> entries(const QStringList& names) const;

    // entry() of the name as the folder spells it when it differs from name
    // only in letter case (the exact spelling first; a disc mounted with lower
    // case names). The folder is listed once per object, on the first miss;
    // of several spellings that differ only in case, the first in sorted
    // order answers.
    ChildEntry entryNoCase(const QString& name) const;
    // entryNoCase() of each name, in order, looked up together as entries()
    // does.
    std::vector<ChildEntry> entriesNoCase(const QStringList& names) const;

    const QString& folder() const { return folder_; }
    // Why the folder could not be listed for a name looked up without regard
    // to case (errno); 0 while it was listed, or has not been.
    int unlisted() const { return unlisted_; }
    // False when the folder itself leads outside its root.
    bool confined() const;

private:
    QString folder_;           // with a trailing '/'
    QString root_;             // empty: no root to stay inside
    mutable QString realBase_; // the folder's real path with a trailing '/', resolved on the first link
    mutable bool resolved_ = false;
    mutable int confined_ = -1; // -1 not known yet
    // The folder's spelling of name when it differs only in case; empty when
    // there is none. Lists the folder on the first call.
    QString spellingNoCase(const QString& name) const;

    mutable QHash<QString, QString> folded_; // case-folded name -> spelling, once listed
    mutable bool listed_ = false;
    mutable int unlisted_ = 0;
};

} // namespace ob
