#pragma once
// The photo management file of the older photo edition (root photodata,
// version "02") into photo.dt: the construction information, every photo with
// its folder path, reference drawings and note lines, and the photo and
// drawing files to copy.

#include "CImportXMLPHOTO_Base.h"

namespace ob::import {

class CImportXMLPHOTO_02 : public CImportXMLPHOTO_Base {
protected:
    QString OwnVersion() const override { return QStringLiteral("02"); }
    int SerialNameId() const override { return 20181; }
    void ReadRoot(const xml::Node& root) override;
    // The edition reads the Japanese file name but does not store it.
    bool StoresJapaneseFileName() const override { return false; }

private:
    void ReadBasic(const xml::Node& node);
    void ReadConstruction(const xml::Node& node);
    void ReadPhoto(const xml::Node& node);
};

} // namespace ob::import
