#pragma once
// What the two index writers share: the kept document, the medium numbers
// patched into 基礎情報 before each save, the header lines, the sections of
// the same layout in both editions, and the rule that a section which cannot
// be read is left out with a finding while the rest of the file is written.

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

#include "CExportWriter.h"
#include "sql/Sqlite.h"
#include "WriterDb.h"
#include "xml/XmlDom.h"

namespace ob {

class CExportXMLINDEX_Base : public CExportIndexWriter {
public:
    bool SaveXMLDoc(const QString& fileName) override;
    void SetMediaNo(qint32 value) override;
    void SetNeedMediaCount(qint32 value) override;

    // The built document (nullptr before CreateXMLDoc or after a failure).
    const xml::Document* Document() const { return doc_.get(); }

protected:
    // DOCTYPE and stylesheet lines for the writer's code; empty for a code the
    // file has no header for.
    virtual QStringList HeaderLines() const = 0;

    // Opens index.dt for reading and writing, or only for reading when the
    // project cannot be written; false when it is missing or cannot be opened.
    bool OpenIndexDatabase(sql::Database& db);
    // Starts a new document with the root constdata and its DTD_version.
    xml::Node* NewDocument(const QString& dtdVersion);

    // Runs one section builder; a database failure leaves the section out and
    // records a finding naming it.
    void BuildSection(const QString& sectionName, const std::function<void()>& build);

    // Sections with the same layout in both editions, from the first tKOJI row.
    void AppendFacilityInfo(xml::Node* root, const writers::RowValues& koji, const QString& name,
                            const QString& nameTag);
    void AppendOrdererInfo(xml::Node* root, const writers::RowValues& koji, const QString& name,
                           const QStringList& tags);
    void AppendContractorInfo(xml::Node* root, const writers::RowValues& koji, const QString& name,
                              const QString& nameTag, const QString& codeTag);
    void AppendReserve(xml::Node* root, sql::Database& db, const QString& name);
    // 施設情報, 発注者情報 and 請負者情報 of a construction row (none without one),
    // then 予備: the tail both editions share.
    void AppendPartiesAndReserve(xml::Node* root, sql::Database& db, const writers::RowValues& koji);

    std::unique_ptr<xml::Document> doc_;

private:
    void patchBasicInfo(int childIndex, qint32 value);
};

} // namespace ob
