#pragma once
// A picture loaded for its format and size. The check's owner gives one
// through ICheckOwner::ldLoad (ImageHeaderReader); tests give their own.

#include <QString>

#include <functional>

namespace ob {

class RegularFile;

class IImageProbe {
public:
    // Scale modes of the reported width and height.
    enum ScaleMode { Twips = 1, Pixels = 3 };

    virtual ~IImageProbe() = default;
    // Loads a picture; false (and no image held) when it cannot be read.
    virtual bool Load(const QString& path) = 0;
    // The same for a picture the caller opened (and keeps open), so that a
    // check opens each picture once; a probe without a way of its own loads
    // by path.
    virtual bool LoadOpened(const RegularFile& file, const QString& path)
    {
        Q_UNUSED(file);
        return Load(path);
    }
    virtual bool HasImage() const = 0;
    virtual int ScaleMode() const { return Pixels; }
    virtual double ScaleWidth() const = 0;
    virtual double ScaleHeight() const = 0;
    // Twips per screen pixel, for a probe that reports in twips.
    virtual double TwipsPerPixelX() const { return 15; }
    virtual double TwipsPerPixelY() const { return 15; }
    // The format code of the loaded picture (the codes GetFormatName names).
    virtual int FormatCode() const = 0;
    // What the loads after it ask between the parts of a large picture: true
    // ends the load (a run the user stops). A probe that loads at once never asks.
    virtual void SetInterrupt(std::function<bool()> interrupt) { Q_UNUSED(interrupt); }
    // Whether the last load was ended so, rather than finding no picture.
    virtual bool Interrupted() const { return false; }
    // Whether the last load was stopped by a bound on the memory a reading
    // takes before the picture was judged whole: neither damaged nor sound.
    virtual bool StoppedForSize() const { return false; }
};

} // namespace ob
