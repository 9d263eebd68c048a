// What tells whether a process speaks Japanese whatever its locale: the
// default locale's name, a standard button, a file type's description and a
// date as Qt formats them.
#pragma once

#include <QDate>
#include <QDialogButtonBox>
#include <QLocale>
#include <QMimeDatabase>
#include <QPushButton>
#include <QStringList>

namespace obtest {

inline QStringList japaneseUiTexts()
{
    QDialogButtonBox box(QDialogButtonBox::Cancel);
    return {QLocale().name(), box.button(QDialogButtonBox::Cancel)->text(),
            QMimeDatabase().mimeTypeForName(QStringLiteral("text/plain")).comment(),
            QLocale().toString(QDate(2026, 12, 17), QLocale::LongFormat)};
}

} // namespace obtest
