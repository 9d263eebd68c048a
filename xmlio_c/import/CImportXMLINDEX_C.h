#pragma once
// Readers of the index management file INDEX_C.XML / INDEX_EC.XML (root
// "constdata"): the media and folder information that recognises a medium of
// the deliverable, and the construction information of the new project.

#include "CImportReader.h"
#include "OrgFolders.h"

namespace ob::import {

class CImportXMLINDEX_C : public CImportReader {
public:
    // The media and folder information and the construction name only;
    // nothing is written.
    bool GetMediaInfo();
    // The elements GetMediaInfo reads, as paths below the root: all a medium
    // check needs to read of the file.
    QStringList MediaInfoPaths() const;
    // The whole file into tKOJI and its companion tables. The index readers
    // do not look at DTD_version.
    bool ImportXML() override;
    bool ReadsVersion(const QString&) const override { return true; }

    qint32 MediaNo = 0;
    qint32 MediaCnt = 0;
    QString KojiName; // set by GetMediaInfo
    QString StandardTypeName;
    QString DirDrawingS, DirDrawingSSpec, DirMeet, DirMeetOrg, DirPlan, DirPlanOrg, DirDrawingF, DirPhoto,
        DirOthrs, DirFacility, DirFacilityOrg;
    // The older edition's folder name of the other documents' original files.
    QString DirOthrsOrgName;
    // The newer edition's sub-folders of the other documents' original files.
    OrgFolders DirOthrsOrg;

protected:
    QString RootName() const override { return QStringLiteral("constdata"); }
    QString OwnVersion() const override { return {}; }
    void ReadRoot(const xml::Node& root) override;

    // The edition's groups, as the two readers number them.
    virtual int RootFirst() const = 0;
    virtual int BasicsFirst() const = 0;
    virtual int BasicsCount() const = 0;
    virtual int NameGroup() const = 0; // 工事件名等
    virtual int NameElement() const = 0; // 工事名称
    virtual void ReadBasic(int id, const xml::Node& node) = 0;
    // A child of the root other than 基礎情報 and 予備.
    virtual void ReadGroup(int id, const xml::Node& node) = 0;
    // After the last child of the root: the reserve lines.
    virtual void WriteRootLists();

    // Number conversion of the media elements: the number the text starts
    // with, halves to even; a value outside 32 bits leaves target unchanged.
    static void ReadNumber(const QString& text, qint32& target);
    // yyyy?mm?dd → yyyymmdd; any other length unchanged.
    static QString DateText(const QString& text);
    // The facility (group 0), orderer (1) and contractor (2) groups into tKOJI.
    void ReadParties(int group, const xml::Node& node, int facilityFirst, int orderFirst, int companyFirst);
    // One row per entry with a non-empty side, vno continuing the table.
    void WritePairs(const QString& table, const char* left, const char* right,
                    const QList<QPair<QString, QString>>& entries);
    // The address rows as the construction editor keeps them, each with its
    // own code, and the record saying they are kept so: a name without a code
    // stays without one and is never read as a name of the code above it.
    void WriteAddressRows(const QList<QPair<QString, QString>>& rows);

    PendingRow koji_;
    QStringList reserves_;
};

class CImportXMLINDEX_C02 : public CImportXMLINDEX_C {
protected:
    int RootFirst() const override { return 21001; }
    int BasicsFirst() const override { return 21011; }
    int BasicsCount() const override { return 14; }
    int NameGroup() const override { return 21003; }
    int NameElement() const override { return 21084; }
    void ReadBasic(int id, const xml::Node& node) override;
    void ReadGroup(int id, const xml::Node& node) override;
};

class CImportXMLINDEX_C03 : public CImportXMLINDEX_C {
protected:
    int RootFirst() const override { return 31001; }
    int BasicsFirst() const override { return 31021; }
    int BasicsCount() const override { return 15; }
    int NameGroup() const override { return 31002; }
    int NameElement() const override { return 31063; }
    void ReadBasic(int id, const xml::Node& node) override;
    void ReadGroup(int id, const xml::Node& node) override;
    void WriteRootLists() override;

private:
    void ReadRoute(const xml::Node& node, int r);
    void ReadStation(const xml::Node& node, int r, int s, bool mark);
    QStringList tags_;
};

} // namespace ob::import
