#pragma once
// Construction plans (PLAN.XML) and facility documents (FACILITY.XML) have one
// shape: a serial number, a name, the original files in the category's ORG
// folder named prefix + serial part + "_" + index, and the remarks. The two
// categories differ only in tables, names and prefix.

#include "CExportRecordWriter.h"

namespace ob {

struct SimpleRecordLayout {
    QString root;          // plandata
    QString table;         // tPLAN
    QString idColumn;      // planid
    QString nameColumn;    // planname
    QString recordTag;     // 施工計画書情報
    QString nameTag;       // 施工計画書名称
    QString reserveTable;  // tPLAN_RESERVE
    QString word;          // 施工計画書 (names the record in findings)
    QString prefix;        // PLA
    OrgFileCategory files;
    QString orgNameTag;
    QString orgJpTag;
    QString orgSoftTag;
};

class CExportSimpleRecordWriter : public CExportRecordWriter {
protected:
    CExportSimpleRecordWriter(const SimpleRecordLayout& layout, bool newer) : layout_(layout), newer_(newer) {}

    QString RootName() const override { return layout_.root; }
    bool Newer() const override { return newer_; }
    void BuildRecords(xml::Node* root) override;
    const OrgFileCategory* OrgFiles() const override { return &layout_.files; }

private:
    std::unique_ptr<xml::Node> BuildRecord(const records::RecordRow& row);

    const SimpleRecordLayout& layout_;
    bool newer_;
};

const SimpleRecordLayout& PlanLayout();
const SimpleRecordLayout& FacilityLayout();

} // namespace ob
