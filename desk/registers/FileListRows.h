#pragma once
// The rows that show a registered file — a drawing with its file, or an
// original file: size, type, date and the number column, from one look at
// the disk per file. Shared by the drawing lists and the original-file lists.

#include "RegisterViews.h"

#include <QFileInfo>
#include <QHash>
#include <QLocale>
#include <QString>

namespace ob {

// Column values of a database row by column name.
using RowValues = QHash<QString, QString>;

namespace sql {
class Statement;
}

// Every column of the statement's current row by its name.
RowValues RowValuesOf(const sql::Statement& st);

// The padding width of the number column for a list of count rows: its
// digits plus one (1 when the count cannot be read).
int PaddingWidth(qint64 count);
// text right-aligned in width characters, width first brought into 1..9;
// longer texts keep their last characters.
QString PadNumber(const QString& text, int width);

// The file a stored name gives inside folder: empty when the name is not a
// single name or a link leads out of the folder. info is left describing the
// path, so that the caller needs no second look at the disk.
class FolderFiles {
public:
    explicit FolderFiles(const QString& folder);
    QString Resolve(const QString& name, QFileInfo& info) const;
    const QString& Folder() const { return folder_; }

private:
    QString folder_;
    mutable QString canonical_;   // resolved on the first link met
};

class FileRowFormatter {
public:
    FileRowFormatter();

    // Fills the cells by column key: vno right-aligned in width; FileSize,
    // FileType and Date from info (a missing file shows "- KB", the broken-link
    // text and no date); any other key from values. The tag holds the path of
    // an existing file. Returns whether the file exists.
    bool Fill(ListViewModel& list, ListRow& row, const RowValues& values, const QString& path,
              const QFileInfo& info, int width);
    // Image key of a listed file: the upper-cased extension of an existing
    // file, "UNKNOWN" for a missing one or one without an extension.
    static QString IconKey(bool exists, const QString& fileName);

private:
    QString TypeName(const QString& fileName);

    QLocale locale_;
    QHash<QString, QString> typeNames_;   // by upper-cased extension
};

// Evens out the texts of the vno and FileSize columns to the longest of each,
// so that sorting them as text sorts by number.
void PadFileNumberColumns(ListViewModel* list);

// Extension of a file name as the writers take it: the text after the last
// dot, none without a dot.
QString FileExtension(const QString& fileName);

} // namespace ob
