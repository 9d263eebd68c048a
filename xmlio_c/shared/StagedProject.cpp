// The last step of an import that builds a new project in a staging folder:
// its entries move into the save folder by renames, index.dt last, so the
// save folder never shows a project that is not whole.
#include "StagedProject.h"

#include <QDir>
#include <QFileInfo>

#include <cstdio>

#include "basFileIO.h"
#include "basPathSafety.h"
#include "mdlXMLExport.h"

namespace ob::import {

namespace {

// Moves every entry of from into to (which exists); a folder that stands in
// both is merged into, a file already there is kept and the moved one takes
// a free name. Findings name what could not be moved.
bool MoveEntries(const QString& from, const QString& to, const QString& skip, QStringList& failures)
{
    bool ok = true;
    for (const QString& name : SortedEntries(from, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System)) {
        if (name == skip)
            continue;
        const QString source = from + QLatin1Char('/') + name;
        QString target = to + QLatin1Char('/') + name;
        const QFileInfo there(target);
        if (there.isDir() && !there.isSymLink() && QFileInfo(source).isDir() && !QFileInfo(source).isSymLink()) {
            ok = MoveEntries(source, target, QString(), failures) && ok;
            continue;
        }
        if (there.exists() || there.isSymLink())
            target = GetUniqueFileName(target);
        if (std::rename(QFile::encodeName(source).constData(), QFile::encodeName(target).constData()) != 0) {
            failures << source;
            ok = false;
        }
    }
    return ok;
}

} // namespace

bool MoveStagedProject(const QString& staging, const QString& save, QStringList& failures)
{
    bool ok = MoveEntries(staging, save, QStringLiteral("index.dt"), failures);
    // The project exists once index.dt stands in the save folder.
    const QString index = save + QStringLiteral("/index.dt");
    ok = ok && FlushToDisk(staging + QStringLiteral("/index.dt"));
    if (ok && (QFileInfo::exists(index)
               || std::rename(QFile::encodeName(staging + QStringLiteral("/index.dt")).constData(),
                              QFile::encodeName(index).constData()) != 0)) {
        failures << staging + QStringLiteral("/index.dt");
        ok = false;
    }
    return ok;
}

} // namespace ob::import
