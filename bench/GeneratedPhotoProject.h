#pragma once
// The photo project of 10,000 photos the photo benchmarks share: ten top
// folders of nine sub-folders, a folder note per photo and a reference
// drawing with a note on every tenth, with sparse files of real lengths; and
// its photo management file as the writers make it.

#include <QDir>
#include <QString>
#include <QTemporaryDir>

namespace ob::bench {

constexpr int kPhotos = 10'000;

class GeneratedPhotoProject {
public:
    GeneratedPhotoProject();

    QString PhotoPath() const { return folder_ + QStringLiteral("/photo.dt"); }
    QString Out() const { return dir_.path() + QStringLiteral("/PHOTO.XML"); }

private:
    void makeFile(const QString& relative, qint64 size);

    QTemporaryDir dir_;
    QString folder_;
};

// The one project of a benchmark process.
GeneratedPhotoProject& PhotoProject();

// The project's photo management file written by writer W for the photo
// guideline code to path; false when a step failed.
template <class W>
bool WritePhotoXml(const GeneratedPhotoProject& project, int code, const QString& path)
{
    W w;
    w.SetStandardType(code);
    w.SetDatabaseFile(project.PhotoPath());
    return w.CreateXMLDoc() && w.UpdateXMLMediaNo() && w.SaveXMLDoc(path);
}

} // namespace ob::bench
