#pragma once
// One original file of a record as the record-file checkers read it, and the
// record's list of them. The list is strict: a key already present, or an
// absent position or key, is the caller's failure and throws.

#include <QString>

#include "photo/KeyedCollection.h"

namespace ob {

struct COrgFileInfo2 {
    QString FileName;
    QString FileNameJP;
    QString SoftWareName;
    QString Naiyo;
    QString SerialNo;
    QString Reserve;
};

class COrgFileInfo2s : public LineCollection<COrgFileInfo2> {};

} // namespace ob
