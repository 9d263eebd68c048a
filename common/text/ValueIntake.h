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

// value without its refused characters, its line breaks as asked. The names
// of the characters taken out (TextRules::characterName) are added to
// removed, each once.
OBCOMMON_EXPORT QString WithoutRefusedCharacters(const QString& value, LineBreaks lines,
                                                 QStringList* removed = nullptr);

class OBCOMMON_EXPORT ValueIntake {
public:
    // value as it is to be stored; item names it in the notice ("工事名称").
    QString take(const QString& item, const QString& value, LineBreaks lines = LineBreaks::Refused);
    bool empty() const { return items_.isEmpty(); }
    // Adds what other noted, item by item.
    void merge(const ValueIntake& other);
    // One line per item that lost characters, in the order first met:
    // "工事名称: 制御文字 (U+0003)、制御文字 (U+007F)".
    QStringList lines() const;
    // "<source>から使用できない文字を削除しました。" and the lines, joined
    // by CR LF; empty when nothing was taken out.
    QString notice(const QString& source) const;

private:
    void add(const QString& item, const QStringList& removed);

    QStringList items_;
    QList<QStringList> removed_;
};

} // namespace ob
