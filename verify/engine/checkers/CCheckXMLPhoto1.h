#pragma once
// PHOTO.XML of the first edition (DTD_version "1.0" or none): basic information with the
// software items, the required construction information whose period the
// photo and file dates are then held against, and flat photo records of 35
// items with up to three reference drawings each.

#include "checkers/CCheckXMLPhoto.h"

namespace ob::verify {

class CCheckXMLPhoto1 : public CCheckXMLPhoto {
public:
    CCheckXMLPhoto1();

protected:
    // The first edition wrote "1.0", or nothing.
    bool acceptsVersion(const QString& version, bool) const override
    {
        return version.isEmpty() || version == u"1.0";
    }
    bool checkRoot(xml::RootChildReader& children) override;
    bool symbolsChecked() const override { return true; }
    FileTexts fileTexts() const override
    {
        FileTexts t;
        t.formatTag = kFileTag;
        t.dateTag = kFileTag;
        t.periodWord = QStringLiteral("工期内");
        t.spacedWhenIgnoringAll = true;
        return t;
    }

private:
    void Check_XMLDocKoji(const xml::Node& koji);
    void Check_XMLDocPicInfo(const xml::Node& info);
    // A yyyymmdd text as a day, as the number yyyymmdd; 0 when it is none.
    static int dayNumber(const QString& text);

    QStringList rootNames_, kisoNames_, kojiNames_, itemNames_;
};

} // namespace ob::verify
