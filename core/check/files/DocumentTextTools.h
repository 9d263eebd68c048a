#pragma once
// Which program turns a document into text, by its lower-cased extension. The
// programs write UTF-8 to their standard output; a test replaces the table
// with scripts of its own and a shorter time limit.

#include <QHash>
#include <QString>
#include <QStringList>

namespace ob {

struct TextTool {
    QString program;
    // The arguments; "{in}" stands for the path of the document's copy.
    QStringList arguments;
};

struct DocumentTextTools {
    QHash<QString, TextTool> byExtension; // ".pdf" → pdftotext …
    int timeoutMs = 60000;
};

// The installed table: pdftotext (.pdf), antiword (.doc), xls2csv (.xls).
DocumentTextTools DefaultDocumentTextTools();
const DocumentTextTools& CurrentDocumentTextTools();
// Replaces the table; null restores the default.
void SetDocumentTextTools(const DocumentTextTools* tools);

} // namespace ob
