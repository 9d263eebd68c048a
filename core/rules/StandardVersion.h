#pragma once
// The guideline editions of a deliverable, told by the document-type
// declarations of its management files.

#include <QString>

#include <array>

namespace ob::xml {
struct DoctypeRead;
}

namespace ob {

class StandardVersion {
public:
    // Fills the codes from the deliverable whose root folder is path. Never
    // fails loudly: whatever cannot be read leaves the codes set so far.
    void GetVersion(const QString& path);
    // GetVersion in its two steps, so that a caller can go on with its own
    // work while the second runs on another object and thread: the first reads
    // the file that tells the kind of deliverable (the index codes), the second
    // the declarations of the other files, which set only the photo, drawing,
    // survey and boring codes.
    void ReadIndexVersion(const QString& path);
    void ProbeOtherFiles();

    int IndexC() const { return codes_[0]; }
    int IndexD() const { return codes_[1]; }
    int Photo() const { return codes_[2]; }
    int Drawing() const { return codes_[3]; }
    int DrawingS() const { return codes_[4]; }
    int DrawingF() const { return codes_[5]; }
    int Survey() const { return codes_[6]; }
    int Boring() const { return codes_[7]; }
    void SetIndexC(int v) { codes_[0] = v; }
    void SetIndexD(int v) { codes_[1] = v; }
    void SetPhoto(int v) { codes_[2] = v; }
    void SetDrawing(int v) { codes_[3] = v; }
    void SetDrawingS(int v) { codes_[4] = v; }
    void SetDrawingF(int v) { codes_[5] = v; }
    void SetSurvey(int v) { codes_[6] = v; }
    void SetBoring(int v) { codes_[7] = v; }

    // The eight codes in the order of the project's guideline settings.
    std::array<int, 8> GetGuidelineSettings() const { return codes_; }

    enum class Kind { Index, Photo, Drawing, Boring, Survey };

private:
    void examine(const xml::DoctypeRead& doctype, Kind kind);
    // Loads file and examines it; false when it does not exist.
    bool probe(const QString& root, const QString& folder, const QString& file, Kind kind);

    std::array<int, 8> codes_{};
    QString root_;           // the deliverable whose other files are due
    bool probesDue_ = false; // ReadIndexVersion found an index file
};

} // namespace ob
