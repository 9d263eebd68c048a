#pragma once
// The name an address code stands for, one rule for the address picker and
// for a registration file's region code: Address.dat lists a prefecture as a
// whole under "000" with a label for the list ("（全域）"), which is no part
// of an address.

#include <QString>

namespace ob::mgmtinfo {

// code1 and code2 are the prefecture's two and the municipality's three
// characters, prefecture and municipality their names in Address.dat.
// "000" names the prefecture alone, "99" "999" (その他) the municipality's
// entry alone, any other code the two joined.
QString AddressNameOf(const QString& code1, const QString& code2, const QString& prefecture,
                      const QString& municipality);

} // namespace ob::mgmtinfo
