#pragma once
// The photo management file of the first photo edition into photo.dt: the
// construction information and every photo, one flat element with all its
// items as direct children, with its folder path, up to three reference
// drawings and its note lines. Whatever DTD_version the root carries, the
// file is read once the driver chose this reader.

#include "CImportXMLPHOTO_Base.h"

namespace ob::import {

class CImportXMLPHOTO_01 : public CImportXMLPHOTO_Base {
public:
    CImportXMLPHOTO_01();

    bool ReadsVersion(const QString&) const override { return true; }

protected:
    QString OwnVersion() const override { return QStringLiteral("01"); }
    int SerialNameId() const override { return 20561; }
    void ReadRoot(const xml::Node& root) override;

private:
    void ReadConstruction(const xml::Node& node);
    void ReadPhoto(const xml::Node& node);
};

} // namespace ob::import
