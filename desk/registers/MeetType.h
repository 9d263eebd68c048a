#pragma once
// The meeting types: a small number that names a type folder of the tree under
// "meet", the type name stored in tMEET.meettypename and the folder's text.

#include <QString>

#include <span>

namespace ob {

struct MeetTypeInfo {
    qint32 type;               // 1..7, and -1 for every other name
    const char16_t* folderKey; // "meet_shiji"
    const char16_t* name;      // "指示"; empty for -1
    const char16_t* folderText;
};

// 1..7 in table order, then -1.
std::span<const MeetTypeInfo> MeetTypes();
// The stored name of types 1..7; empty for any other number.
QString MeetTypeName(qint32 type);
// Folder key of a type: 1..7 their own, any other number "meet_etc".
QString MeetFolderKey(qint32 type);
// The type whose name equals the text exactly; -1 when none does.
qint32 MeetTypeOfName(const QString& name);

} // namespace ob
