#pragma once
// Every file a deliverable receives from the project is found one way: its
// folder below the project and its stored single name, with every link on the
// way resolved. What leads outside the project folder, or is not there, is a
// finding of the writer that names the record, and is never copied.

#include <QString>
#include <QStringList>

#include <map>
#include <vector>

#include "basChildFolder.h"

namespace ob {

class ProjectSources {
public:
    enum class State { Found, Missing, Outside };
    struct Source {
        State state = State::Missing;
        QString path; // the full path when Found
        qint64 size = 0;
    };

    explicit ProjectSources(const QString& projectFolder = QString()) { SetProject(projectFolder); }
    void SetProject(const QString& projectFolder);

    // The file name of folder (below the project, '/'-separated, e.g.
    // "MEET/ORG"). A name that is not a single name counts as Outside.
    Source Find(const QString& folder, const QString& name);
    // Find() of each name of one folder, in order, looked up together.
    std::vector<Source> FindAll(const QString& folder, const QStringList& names);
    // The same for a full path inside a folder already found (a companion
    // listed beside its source).
    Source FindPath(const QString& path);

    // The finding for a source that was not found: lead names the record
    // ("打合せ簿 '協議' の"), what the kind of file ("ファイル").
    static QString FindingText(const QString& lead, const QString& what, const QString& name, State state);

private:
    static Source fromEntry(const ChildEntry& entry);
    const ChildFolder& folderOf(const QString& folder);

    QString project_;
    std::map<QString, ChildFolder> folders_;
};

} // namespace ob
