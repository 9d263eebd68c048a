#pragma once
// Readers of the drawing management files DRAWINGS.XML (order drawings) and
// DRAWINGF.XML (completion drawings), root "drawingdata".

#include "CImportReader.h"

namespace ob::import {

class CImportXMLDRAWING : public CImportReader {
public:
    explicit CImportXMLDRAWING(bool newer) : newer_(newer) {}

    // False: DRAWINGS.XML into the _S tables; True: DRAWINGF.XML into _F.
    bool TypeFinish = false;

protected:
    QString RootName() const override { return QStringLiteral("drawingdata"); }
    QString OwnVersion() const override { return newer_ ? QStringLiteral("03") : QStringLiteral("02"); }
    void ReadRoot(const xml::Node& root) override;

private:
    QString Table(const char* suffix = "") const;
    QString Folder() const { return TypeFinish ? QStringLiteral("DRAWINGF") : QStringLiteral("DRAWINGS"); }
    // k and j: the 追加工種 and サブフォルダ rows of the file so far.
    void ReadCommon(const xml::Node& node, int& k, int& j);
    void ReadDrawing(const xml::Node& node, int n);
    void ReadDatum03(const xml::Node& node, PendingRow& row, int n);
    void ReadOther(const xml::Node& node, PendingRow& row, int n);
    void RegisterCompanions(const CFile& drawing);
    void ReadSpecFiles();

    bool newer_;
};

class CImportXMLDRAWING_02 : public CImportXMLDRAWING {
public:
    CImportXMLDRAWING_02() : CImportXMLDRAWING(false) {}
};
class CImportXMLDRAWING_03 : public CImportXMLDRAWING {
public:
    CImportXMLDRAWING_03() : CImportXMLDRAWING(true) {}
};

} // namespace ob::import
