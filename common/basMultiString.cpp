/*
 * Splits text case-sensitively, handling an empty delimiter itself because QString::split would
 * cut between characters.
 */
#include "basMultiString.h"

namespace ob {

QStringList SplitString(const QString& text, const QString& delimiter)
{
    if (delimiter.isEmpty())
        return {text};
    return text.split(delimiter, Qt::KeepEmptyParts, Qt::CaseSensitive);
}

} // namespace ob
