#pragma once
// The CAD file name of a drawing: life cycle, reference, two-letter type,
// three-digit number, revision, then "." and the extension; its composition
// and parsing, the keys each part accepts, and the drawing-standard database
// (Drawing.dat) the type is chosen from.

#include <QString>
#include <QStringList>

#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace ob {

namespace sql {
class Database;
}

struct FileNameParts {
    QString lifeCycle;
    QString reference;
    QString type;
    QString revision;
};

// Each part right-aligned in its width (blanks; the number with "0", last
// three kept); "." and the extension only when there is one.
QString ComposeFileName(const FileNameParts& parts, const QString& number, const QString& fileExt);
// Eight characters, or eight, a dot and anything: characters 1, 2, 3-4 and 8;
// any other name gives C, 1, "", 0.
FileNameParts ParseFileName(const QString& name);
// The number as it stands in the name ("5" → "005", "1234" → "234").
QString ThreeDigitNumber(const QString& number);

enum class FileNamePart { LifeCycle, Reference, Type, Revision };
int FileNamePartLength(FileNamePart part);
// The character a typed key becomes (upper case), or nothing when the part refuses it.
std::optional<QChar> FileNameKey(FileNamePart part, QChar typed);
// Whether one more character may be typed: a key that replaces a selection passes.
bool FileNameRoomFor(FileNamePart part, int textLength, int selectedLength);
// The text a part's box holds after it loses the focus.
QString NormalizeFileNamePart(FileNamePart part, const QString& text);

QStringList FileNameLifeCycles();
QStringList FileNameCharacters(); // "0".."9", "A".."Z"
QStringList FileNameDrawingTypes(); // the 68 two-letter codes

// Edition Code1 preselected for a register's guideline code; 0 for none.
int DrawingEditionFor(int stdType);
// The type code of a name item ("PL\t平面図" → "PL"); empty without a tab
// or for a trimmed text shorter than two characters.
QString SelectNameOf(const QString& item);

// Drawing.dat, opened read-only for one choice. Every list is empty when the
// file cannot be opened.
class DrawingStandardDb {
public:
    explicit DrawingStandardDb(const QString& path);
    ~DrawingStandardDb();
    bool IsOpen() const;

    using Items = std::vector<std::pair<QString, int>>; // text, code
    Items Editions() const;
    Items Groups(int code1) const;
    QString GroupNote(int code1, int code2) const;
    Items Names(int code1, int code2) const; // "FileName\tZumenName"
    QString NameNote(int code1, int code2, int code3) const;

private:
    std::unique_ptr<sql::Database> db_;
};

} // namespace ob
