#pragma once
// DRAWINGS.XML and DRAWINGF.XML of the older drawing edition ("02"): the
// software information and every drawing record with its location,
// reference-point and other groups, named by this program's element-name
// table; then the drawing files the records name, looked for on the medium
// in a folder that follows the last one found; for order drawings the
// special-specification files at the end. A file of another edition gets
// the version finding and nothing else.

#include <QHash>

#include "VerifyCheckers.h"
#include "check/checkers/CCheckXMLDRAWING.h"

namespace ob::verify {

class CCheckXMLDrawing : public ob::CCheckXMLDRAWING, public IStandaloneChecker {
public:
    CCheckXMLDrawing() { SetStandardType(5); } // the SXF files of the older edition: the general standard
    bool Check() override;
    // One element of a group and its rules (the tables are in the source).
    struct Item;

protected:
    int firstGroupOffset() const override { return 0; }
    int firstGroupCode() const override { return IsS() ? 17 : 25; }
    int drawingGroupCode() const override { return IsS() ? 18 : 26; }
    std::vector<ItemRow> itemRows() const override { return {}; }
    QString expectedDtdVersion() const override { return QStringLiteral("02"); }
    void LoadCheckSetting() override;
    void CheckRootElement(const xml::Node&) override {}
    bool checkSymbols() const override { return true; }

private:
    bool CheckSoftwareInfo(const xml::Node& e);
    bool CheckXMLDocZumenInfo(const xml::Node& e);
    // A group of items (location, reference point, other): counted, value
    // checked, then missing, coordinate and repeat findings.
    void checkGroup(const xml::Node& e, const Item* items, int count, bool lowerCaseNames, int completeRule);
    bool HasItemCheck() const;
    bool anySwitch(const Item* items, int count) const;
    bool sw(const char* suffix) const;
    void valueCheck(const QString& text, const Item& item, int tag, int info);
    void add(int tag, int subTag, int info, const QString& message);
    void status(const QString& line1, const QString& line2);
    // False when the user cancelled in the disc question.
    bool checkDrawingFiles();

    // The switches of this file by the part of their name after DS or DF.
    QHash<QString, int> values_;
    bool location_ = false; // 位置図, 平面図, 一般図
    bool sevenKinds_ = false; // … and 縦断図, 横断図, 土積図, 用排水系統図
};

} // namespace ob::verify
