/*
 * Turns a text of only blanks into a null QString and returns any other text untrimmed.
 */
#include "AddressParts.h"

namespace ob {

QString AddressPart(const QString& text)
{
    return text.trimmed().isEmpty() ? QString() : text;
}

} // namespace ob
