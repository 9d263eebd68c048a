#pragma once
// PHOTO.XML of the 2004 civil-engineering photo guideline (DTD_version "03"):
// its basic information and every photo record, then the photo and
// reference-drawing files the records name. Photo findings keep the photo's
// ordinal; records with a finding go to the result window.

#include <QStringList>

#include "check/CheckSettingsStore.h"
#include "VerifySwitchNames.h"
#include "checkers/CCheckXMLPhoto.h"

namespace ob::verify {

class CCheckXMLPhoto3 : public CCheckXMLPhoto {
public:
    CCheckXMLPhoto3();
    // A telecom medium's photo file names the telecom guideline, as our export
    // writes it for such a medium.
    void SetIsELCxml(bool value) override { isELCxml_ = value; }

protected:
    bool acceptsVersion(const QString& version, bool) const override { return version == u"03"; }
    bool checkRoot(xml::RootChildReader& children) override;
    bool listedIn2004Layout() const override { return true; }

private:
    void Check_XMLDocPicInfo(const xml::Node& info);
    void fileInfo(const xml::Node& group, Photo& p);
    void drawing(const xml::Node& group, Photo& p);
    void shooting(const xml::Node& group, Photo& p);

    QStringList rootNames_, kisoNames_, groups_, fileNames_, workNames_, draNames_, shootNames_;
    WorkRules work_;
    bool isELCxml_ = false;
};

} // namespace ob::verify
