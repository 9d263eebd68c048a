#pragma once
// Reading management files with libxml2: no network, no external entities, no
// DTD loading; shift_jis is decoded as code page 932. White-space-only text is
// not kept, so the first child of an element is never a line break.

#include <QByteArray>
#include <QString>

#include <memory>

#include "XmlDom.h"
#include "obcommon_export.h"

namespace ob::xml {

struct OBCOMMON_EXPORT ParseResult {
    std::unique_ptr<Document> document; // null when the file did not load or parse
    QString reason;                     // why, when it did not
    int line = 0;
    int column = 0;

    bool ok() const { return document != nullptr; }
};

// Registers once per process the aliases that make libxml2 decode shift_jis,
// SJIS, MS_Kanji, x-sjis and Windows-31J through CP932, and refuses every
// external entity. Every reader and validator calls it; calling it again does
// nothing.
OBCOMMON_EXPORT void RegisterXmlEncodings();

OBCOMMON_EXPORT ParseResult LoadXmlFile(const QString& path);
OBCOMMON_EXPORT ParseResult LoadXmlBytes(const QByteArray& bytes, const QString& urlForMessages = {});

} // namespace ob::xml
