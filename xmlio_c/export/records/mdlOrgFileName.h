#pragma once
// Deliverable names of the registered files that a management file brings
// along: original files of meeting records (M####_nn), plans (PLAss_nn),
// facility documents (FCLss_nn), other documents (PRGss_nn, CHKss_nn,
// ORGss_nn) and the special specifications of the order drawings (SPECnn).
// Numbers that no longer fit their few characters go on with letters, so the
// names keep their fixed length as long as the alphabet lasts.

#include <QString>

namespace ob::records {

// 0..99 as two digits; 100..359 as a capital letter ((n - 100) div 10 after A)
// and the last digit; empty for anything else.
QString TwoCharPart(qint64 n);
// 0..9999 as four digits; 10000..35999 as a capital letter
// ((n - 10000) div 1000 after A) and the last three digits; empty otherwise.
QString FourCharPart(qint64 n);

// The text after the last dot of the name, upper-cased; empty when the name
// has no dot or ends with one (the name then gets no extension at all).
QString OutputExtension(const QString& fileName);

// prefix + number part (width 2 or 4) + "_" + two-character index part, then
// "." and the extension when there is one. Empty when the prefix is empty or
// a part is out of range.
QString MakeOrgFileOutputName(const QString& prefix, qint64 number, int width, qint64 index,
                              const QString& fileName);

// "SPEC" + the two-character part of n (1..359) + extension as above.
QString MakeSpecFileName(qint64 n, const QString& fileName);

// The number a stored text begins with, as the registers write serial and
// drawing numbers: leading blanks skipped, an optional sign, then digits; 0
// when there are none.
qint64 LeadingNumber(const QString& text);

} // namespace ob::records
