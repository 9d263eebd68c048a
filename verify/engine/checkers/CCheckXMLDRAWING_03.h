#pragma once
// DRAWINGS.XML and DRAWINGF.XML of the 2004 drawing edition as the checking
// program judges them: the switches of "obverify" (DS… for order drawings,
// DF… for completion drawings), the CAD standard chosen by the medium's
// edition, each drawing file found on the medium by its name and sub-folder
// (asking for the disc that holds it), and for order drawings the
// special-specification files of DRAWINGS/SPEC at the end.

#include "VerifyCheckers.h"
#include "check/checkers/CCheckXMLDRAWING_03.h"

namespace ob::verify {

class CCheckXMLDRAWING_03 : public ob::CCheckXMLDRAWING_03, public IStandaloneChecker {
public:
    void SetIsELCxml(bool value) override;

protected:
    int firstGroupCode() const override { return IsS() ? 16 : 24; }
    int drawingGroupCode() const override { return IsS() ? 18 : 26; }
    QString expectedDtdVersion() const override { return QStringLiteral("03"); }
    bool checkSymbols() const override { return false; }
    void LoadCheckSetting() override;
    void drawingFileNamed(const QString& commentPath, const QString& fileName, const QString& subFolder,
                          int recordNo, const std::shared_ptr<CLayers>& layers) override;
    QString baseNecessaryText() const override;
    // An empty 図面情報 is a record with empty fields, its findings its own.
    bool emptyElementIsRecord() const override { return true; }
    bool checkOriginalFiles() override;
    void prepareFileCheck(CCheckFile& file) const override;

private:
    // False only when the user cancelled the search.
    bool CheckZumenFile(const QString& fileName, const QString& subFolder, int recordNo,
                        const std::shared_ptr<CLayers>& layers);
    void addCategoryFinding(const QString& message);

    bool specDateCheck_ = false;
    bool specContentCheck_ = false;
    // Where drawing files are looked for: the management file's folder, then
    // the folder that held the last file found.
    QString drawingFolder_;
};

} // namespace ob::verify
