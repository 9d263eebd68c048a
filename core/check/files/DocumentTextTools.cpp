#include "check/files/DocumentTextTools.h"

#include <optional>

namespace ob {

namespace {
std::optional<DocumentTextTools>& replaced()
{
    static std::optional<DocumentTextTools> tools;
    return tools;
}
} // namespace

DocumentTextTools DefaultDocumentTextTools()
{
    DocumentTextTools t;
    const QString in = QStringLiteral("{in}");
    // "-" sends pdftotext's text to standard output; poppler-data gives it the
    // Japanese character maps.
    t.byExtension.insert(QStringLiteral(".pdf"),
                         {QStringLiteral("pdftotext"),
                          {QStringLiteral("-enc"), QStringLiteral("UTF-8"), QStringLiteral("-q"), in, QStringLiteral("-")}});
    t.byExtension.insert(QStringLiteral(".doc"), {QStringLiteral("antiword"), {QStringLiteral("-m"), QStringLiteral("UTF-8.txt"), in}});
    t.byExtension.insert(QStringLiteral(".xls"), {QStringLiteral("xls2csv"), {QStringLiteral("-d"), QStringLiteral("utf-8"), in}});
    return t;
}

const DocumentTextTools& CurrentDocumentTextTools()
{
    static const DocumentTextTools defaults = DefaultDocumentTextTools();
    return replaced() ? *replaced() : defaults;
}

void SetDocumentTextTools(const DocumentTextTools* tools)
{
    if (tools)
        replaced() = *tools;
    else
        replaced().reset();
}

} // namespace ob
