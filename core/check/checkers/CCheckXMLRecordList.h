#pragma once
// The record files whose records stand in one list under the root, each with
// its serial number, fields, original files and notes: meeting records,
// construction plans, the older other documents and facility documents, in
// both editions. A class gives its tables (RecordListSpec) and its own fields;
// the walk, the serial number, the original files and the notes are here.
//
// A record is checked only once its serial number is accepted; it is kept for
// the report under that number, which every finding of the record carries.

#include <memory>

#include "check/checkers/CCheckXMLRecordFile.h"
#include "check/records/COrgFileInfo2.h"

namespace ob {

struct RecordListSpec {
    int category;
    const char* root;   // "meetdata"
    const char* record; // "打合せ簿情報"
    SwitchCategory switches;
    bool newer;
    const char* dtdVersion;    // the version the class expects
    int testedCode1, testedCode2; // the index codes that test it

    // The original-file elements and their rules.
    const char* orgName;   // "打合せ簿オリジナルファイル名"
    const char* orgNameJP; // newer only
    const char* orgSoft;
    int orgSoftBytes, orgNaiyoBytes;
    bool (*nameRule)(const QString&);
    bool orgWalkWithoutSerial; // the older other documents walk nothing of an unaccepted record

    // Switches.
    const char *swContents, *swSerial, *swFileName, *swFileNameJP, *swSoftware, *swNaiyo, *swCompNote, *swOrderNote,
        *swReserve;
    OriginalPass pass;

    // Item numbers.
    int itSoftwareInfo;   // older: the group and its five children follow (+1 … +5)
    int itRecordMissing;
    int itMakerTags;      // newer: the root's ソフトメーカ用TAG
    int itSerial;
    int itOrgMissing, itOtherRepeat;
    int itOrgName, itOrgNameJP, itOrgSoft, itOrgNaiyo;
    int itCompNote, itOrderNote, itReserve;
};

class CCheckXMLRecordList : public CCheckXMLRecordFile {
public:
    int CategoryCode() const override { return spec().category; }

protected:
    virtual const RecordListSpec& spec() const = 0;
    // The record's own fields: declared for the walk, then judged (the serial
    // number is judged before, the original files and notes after).
    virtual void declareFields(Group& g) = 0;
    virtual void judgeFields(const Group& g) = 0;
    // A record accepted under serial: made in the class's collection with its
    // serial text; answers its original-file list.
    virtual std::shared_ptr<COrgFileInfo2s> newRecord(int serial) = 0;
    virtual void setSerialText(const QString& text) = 0;
    // The serial element of an accepted record (the newer meeting records read
    // its attributes).
    virtual void serialAccepted(const xml::Node&) {}

    QString rootName() const override { return QLatin1String(spec().root); }
    QString expectedDtdVersion() const override;
    void LoadCheckSetting() override;
    void CheckRootElement(const xml::Node& root) override;
    OriginalPass passSpec() const override { return spec().pass; }

    bool accepted() const { return recordNo_ > 0; }

private:
    void CheckSoftwareInfo(const xml::Node& e);
    void CheckRecord(const xml::Node& e);
    void CheckOrgFileInfo(const xml::Node& e, int ordinal);
    void CheckOtherInfo(const xml::Node& e);

    std::shared_ptr<COrgFileInfo2s> orgFiles_;
};

} // namespace ob
