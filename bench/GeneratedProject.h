#pragma once
// A generated project for the benchmarks: meeting records with one original
// file each and photos, made through the project-database layer's schema and
// records, in a temporary folder of its own.

#include <QString>
#include <QTemporaryDir>

namespace ob::bench {

class GeneratedProject {
public:
    // jpegHeaders: each photo begins with a real JPEG header (1280 × 960)
    // instead of filler bytes alone, so that a check can read its format.
    // complete: every item the guideline asks for is filled in, so that a
    // check finds nothing to report; otherwise the records hold names only
    // and a check reports several findings per record.
    GeneratedProject(int photos, int documents, int photoBytes = 40 * 1024, int documentBytes = 60 * 1024,
                     bool jpegHeaders = false, bool complete = false);
    const QString& folder() const { return folder_; }
    QString scratch() const { return dir_.path(); }

private:
    QTemporaryDir dir_;
    QString folder_;
};

} // namespace ob::bench
