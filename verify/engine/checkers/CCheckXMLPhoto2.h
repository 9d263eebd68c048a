#pragma once
// PHOTO.XML of edition "02": basic and software information, the photo
// records in seven groups with their MIME types, then the photo and
// reference-drawing files with, when asked, their last-write dates against
// the construction period.

#include "checkers/CCheckXMLPhoto.h"

namespace ob::verify {

class CCheckXMLPhoto2 : public CCheckXMLPhoto {
public:
    CCheckXMLPhoto2();

protected:
    bool acceptsVersion(const QString& version, bool) const override { return version == u"02"; }
    bool checkRoot(xml::RootChildReader& children) override;
    bool symbolsChecked() const override { return true; }
    FileTexts fileTexts() const override
    {
        FileTexts t;
        t.dateTag = kPhotoTag;
        t.periodWord = QStringLiteral("履行期間内");
        return t;
    }

private:
    void Check_XMLDocSoft(const xml::Node& soft);
    void Check_XMLDocPicInfo(const xml::Node& info);
    void fileInfo(const xml::Node& group, Photo& p);
    void drawing(const xml::Node& group, Photo& p);
    void shooting(const xml::Node& group, Photo& p);
    void managed(const xml::Node& group, Photo& p);
    void others(const xml::Node& group, Photo& p);

    QStringList rootNames_, kisoNames_, softNames_, groups_, fileNames_, draNames_, shootNames_, managedNames_,
        otherNames_;
    WorkRules work_;
};

} // namespace ob::verify
