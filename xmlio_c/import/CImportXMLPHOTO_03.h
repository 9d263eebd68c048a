#pragma once
// The photo management file of the newer photo edition (root photodata,
// version "03") into photo.dt: every photo with its folder path, reference
// drawings with their note lines and classification notes, and the software
// makers' tags. The file carries no construction information.

#include "CImportXMLPHOTO_Base.h"

namespace ob::import {

class CImportXMLPHOTO_03 : public CImportXMLPHOTO_Base {
protected:
    QString OwnVersion() const override { return QStringLiteral("03"); }
    int SerialNameId() const override { return 30061; }
    void ReadRoot(const xml::Node& root) override;
    PhotoNotes::DrawingNoteForm DrawingNoteForm() const override { return PhotoNotes::DrawingNoteForm::SplitLines; }

private:
    void ReadPhoto(const xml::Node& node);
};

} // namespace ob::import
