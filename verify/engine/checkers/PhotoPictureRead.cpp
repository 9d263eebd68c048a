/*
 * Turns a picture's name into its path below the photo folder and reads that path through a single
 * open, telling the process-wide watch of it before the open.
 */
#include "checkers/PhotoPictureRead.h"

#include "check/files/IImageProbe.h"

namespace ob::verify {

namespace {

std::function<void(const QString&)>& openWatch()
{
    static std::function<void(const QString&)> watch;
    return watch;
}

} // namespace

QString PicturePlace(const QString& photoFolder, bool drawing, const QString& name)
{
    if (name.isEmpty() || name.contains(u'/') || name.contains(u'\\') || name == u"." || name == u".."
        || name.contains(QChar(0)))
        return {};
    return photoFolder + (drawing ? QStringLiteral("/DRA/") : QStringLiteral("/PIC/")) + name;
}

PictureRead ReadPicture(const QString& path, IImageProbe* probe)
{
    if (const auto& watch = openWatch())
        watch(path);
    const RegularFile opened(path, FileReadMode::NonBlocking);
    PictureRead read;
    read.fault = opened.fault();
    read.hasStatus = opened.hasStatus();
    // A real date can be 0 too, so hasStatus decides whether this value counts.
    read.modifiedMs = opened.hasStatus() ? opened.modifiedMs() : 0;
    // Without a probe, or when the open failed, loaded and stoppedForSize both stay false; they
    // are never true together.
    read.loaded = probe && opened.isOpen() && probe->LoadOpened(opened, path);
    read.stoppedForSize = probe && opened.isOpen() && !read.loaded && probe->StoppedForSize();
    return read;
}

void SetPictureOpenWatch(std::function<void(const QString&)> watch) { openWatch() = std::move(watch); }

} // namespace ob::verify
