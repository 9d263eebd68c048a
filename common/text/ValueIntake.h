#pragma once
// Values that enter the database without passing a text box (a CORINS or
// TECRIS file, an imported deliverable, the photo program's data, a copied
// record) follow the rule a box follows: the refused characters
// (TextRules::isRefusedCharacter) are taken out where the value is taken in,
// and what each item lost is kept so that the user can be told once, with
// the characters named as a person can read them.

#include <QList>
#include <QString>
#include <QStringList>

#include "obcommon_export.h"

namespace ob {

// What a value does with its line breaks (CR LF, a lone CR or LF, U+2028,
// U+2029): a one-line value refuses them, a text of lines keeps each as CR
// LF, or as it came where the box that shows it keeps its own line ends.
enum class LineBreaks { Refused, AsCrLf, AsTheyCame };

// What a value read from a management file is: a text of lines (a reserve
// text) or a value of one line. Either keeps its CR and LF as the file has
// them, since the file's value is stored as it stands; a line break in a
// value of one line is told, where it stands in the file, as the data
// check would report it after the next export.
enum class FileLines { OfLines, OneLine };

// value without its refused characters, its line breaks as asked. The names
// of the characters taken out (TextRules::characterName) are added to
// removed, each once.
OBCOMMON_EXPORT QString WithoutRefusedCharacters(const QString& value, LineBreaks lines,
                                                 QStringList* removed = nullptr);

class OBCOMMON_EXPORT ValueIntake {
public:
    // value as it is to be stored; item names it in the notice ("工事名称").
    QString take(const QString& item, const QString& value, LineBreaks lines = LineBreaks::Refused);
    // A value read from a management file, as it is to be stored: the
    // refused characters taken out, and U+2028 and U+2029 with them (a
    // separator no Shift_JIS file can carry; the export would write 〓), the
    // blanks without a code of their own (TextRules::isOtherBlank) made
    // U+0020, CR and LF kept. where names the value's place in the file for
    // a line break in a value of one line ("MEET.XML 12 行目").
    QString takeFromFile(const QString& item, const QString& value, FileLines lines, const QString& where = {});
    // A value of a management file whose element holds a comment or a
    // processing instruction between its texts: the texts on both sides
    // were joined. where names its place ("INDEX_C.XML 12 行目").
    void noteMarkupInside(const QString& item, const QString& where);
    bool empty() const
    {
        return items_.isEmpty() && blankItems_.isEmpty() && breaks_.isEmpty() && markups_.isEmpty();
    }
    // Adds what other noted, item by item.
    void merge(const ValueIntake& other);
    // One line per item that lost characters, in the order first met:
    // "工事名称: 制御文字 (U+0003)、制御文字 (U+007F)".
    QStringList lines() const;
    // "<source>から使用できない文字を削除しました。" and the lines, then the
    // blanks made U+0020, the line breaks in values of one line and the
    // comments and instructions inside values, each with a sentence of its
    // own, joined by CR LF; empty when nothing was noted.
    QString notice(const QString& source) const;

private:
    static void add(QStringList& items, QList<QStringList>& names, const QString& item, const QStringList& added);

    QStringList items_;
    QList<QStringList> removed_;
    // The blanks made U+0020, by item.
    QStringList blankItems_;
    QList<QStringList> blanks_;
    // "item (where)" of each value of one line that holds a line break.
    QStringList breaks_;
    // "item (where)" of each value whose element holds a comment or an
    // instruction.
    QStringList markups_;
};

} // namespace ob
