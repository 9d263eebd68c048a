#include "checkers/CCheckXMLDRAWING_03.h"

#include <QFileInfo>

#include "VerifySettings.h"
#include "basRegularFile.h"
#include "check/files/CCheckFile.h"
#include "VerifySwitchNames.h"
#include "checkers/MediaOriginalPass.h"
#include "checkers/SpecFolderCheck.h"
#include "checkers/VerifyRecordChecker.h"
#include "media/LocateMediaFile.h"

namespace ob::verify {

OB_REGISTER_VERIFY_CHECKER(CCheckXMLDRAWING_03)

namespace {

// The values the shared drawing checker reads, by the part of their name
// after the DR, DS or DF.
constexpr const char* kListed[] = {"ZumenName",         "ZumenFile",          "Maker",       "SoftwareName",
                                   "ZumenRatio",        "ZumenNo",            "BasePointLatitude",
                                   "BasePointLongitude", "BasePointNo",       "BasePointX",  "BasePointY",
                                   "CompNote",          "OrderNote",          "Reserve",     "ContensCheck",
                                   "DateCheck",         "ZumenLayer"};

} // namespace

void CCheckXMLDRAWING_03::SetIsELCxml(bool value)
{
    // The shared checker knows the two CAD standards by the guideline codes
    // of the 2004 drawing editions.
    SetStandardType(value ? 6 : 5);
}

void CCheckXMLDRAWING_03::LoadCheckSetting()
{
    const bool order = IsS();
    const CheckSwitches read = CheckSwitches::Load(VerifyList(order ? SwitchCategory::DrawingS : SwitchCategory::DrawingF), overlay());
    const QString prefix = order ? QStringLiteral("DS") : QStringLiteral("DF");
    switches_ = read;
    for (const char* name : kListed)
        switches_.Set(QStringLiteral("DR") + QLatin1String(name),
                      read.Number(qPrintable(prefix + QLatin1String(name))));
    switches_.Set(QLatin1String(sw::DRTargetKosyu),
                  read.Extra(order ? vsw::DSTargetKosyu : vsw::DFTargetKosyu, vsw::DSTargetKosyuDefault));
    switches_.Set(QLatin1String(sw::DRBasePointLand),
                  read.Extra(order ? vsw::DSBasePointLand : vsw::DFBasePointLand, vsw::DSBasePointLandDefault));
    switches_.Set(QLatin1String(sw::DRBaseNecessary),
                  read.Extra(order ? vsw::DSBaseNecessary : vsw::DFBaseNecessary, vsw::DSBaseNecessaryDefault));
    // The new-layer rule has one value for both files.
    switches_.Set(QLatin1String(sw::DRAddLayerName), read.Extra(vsw::DSAddLayerName, vsw::DSAddLayerNameDefault));
    specDateCheck_ = order && read.On(vsw::DSSpecDateCheck);
    specContentCheck_ = order && read.On(vsw::DSSpecCharacterCheck);
    contents_ = switches_.On(sw::DRContensCheck);
    drawingFolder_ = QFileInfo(FileName()).absolutePath();
}

QString CCheckXMLDRAWING_03::baseNecessaryText() const
{
    return QStringLiteral("「位置図」「平面図」「一般図」の場合、緯度経度、又は平面直角座標関連事項のどちらか片方は全項目必須記入となります。");
}

void CCheckXMLDRAWING_03::drawingFileNamed(const QString&, const QString& fileName, const QString& subFolder,
                                           int recordNo, const std::shared_ptr<CLayers>& layers)
{
    if (AbortFlag())
        return;
    // Names from the file are taken only as single names inside the medium;
    // anything else is not found, and no disc is asked for it.
    const QString folder = subFolder.isEmpty() ? drawingFolder_ : MediaChildFolder(drawingFolder_, subFolder);
    if (folder.isEmpty() || !IsSingleFileName(fileName)) {
        AddErrorLog(CErrorLog::kCustomType, QStringLiteral("ファイル '") + fileName + QStringLiteral("' が見つかりません。"), 0);
        return;
    }
    const QString entry = FindNameNoCase(folder, fileName);
    if (!entry.isEmpty() && ChildPath(folder, entry).isEmpty()) {
        // A link leading out of the medium: its place on the medium is
        // known, and it is named as every other drawing that is not there.
        const QString relative = subFolder.isEmpty() ? fileName : subFolder + u'/' + fileName;
        const QString mediaRoot = QFileInfo(QFileInfo(FileName()).absolutePath()).absolutePath();
        AddErrorLog(CErrorLog::kCustomType,
                    QStringLiteral("図面ファイル[") + MediaRelativeName(mediaRoot, QFileInfo(FileName()).absolutePath(), relative)
                        + QStringLiteral("]が見つかりません。"),
                    0);
        return;
    }
    if (!CheckZumenFile(fileName, subFolder, recordNo, layers))
        Abort();
}

void CCheckXMLDRAWING_03::prepareFileCheck(CCheckFile& file) const
{
    // Full-width symbols are allowed in the 2004 editions; the medium's
    // edition chooses the SXF checker.
    file.DTDVersion = QStringLiteral("03");
    file.IsELCxml = StandardType() == 6;
}

void CCheckXMLDRAWING_03::addCategoryFinding(const QString& message)
{
    ErrorLogs()->Add(CategoryCode(), 0, 0, CErrorLog::kCustomType, message)->ErrMessage = message;
}

bool CCheckXMLDRAWING_03::CheckZumenFile(const QString& fileName, const QString& subFolder, int recordNo,
                                         const std::shared_ptr<CLayers>& layers)
{
    const QString relative = subFolder.isEmpty() ? fileName : subFolder + u'/' + fileName;
    const QString mediaRoot = QFileInfo(QFileInfo(FileName()).absolutePath()).absolutePath();
    QString path = drawingFolder_ + u'/' + relative;
    // Named by its place below the medium's root, whichever disc holds it.
    const QString shown = MediaRelativeName(mediaRoot, QFileInfo(FileName()).absolutePath(), relative);
    const QString named = QStringLiteral("図面ファイル[") + shown + u']';
    if (IgnoreAll()) {
        const QString found = media::ResolveMediaPath(path, mediaRoot);
        if (found.isEmpty() || !QFileInfo(found).isFile()) {
            const QString message = QStringLiteral("図面ファイル '") + fileName + QStringLiteral("' が見つかりません。");
            ErrorLogs()->Add(drawingGroupCode(), 17, recordNo, CErrorLog::kCustomType, message)->ErrMessage = message;
        } else {
            CheckDrawingFile(found, recordNo, layers, shown);
        }
        return true;
    }
    int unlooked = 0;
    switch (media::LocateMediaFile(path, LocateOwner(), true, mediaRoot, &unlooked)) {
    case media::kLocateUnreadable:
        addCategoryFinding(NotLookedAtText(named, unlooked));
        return true;
    case media::kLocateFound: {
        // The search takes any entry: a folder (or a FIFO, a device) where
        // the drawing is listed is not the drawing, and is never opened.
        if (RegularFileFault(path) != FileOpenFault::None) {
            addCategoryFinding(named + QStringLiteral("が見つかりません。"));
            return true;
        }
        // The next drawing is looked for first where this one was found.
        const QString tail = u'/' + relative;
        if (path.endsWith(tail, Qt::CaseInsensitive))
            drawingFolder_ = path.chopped(tail.size());
        CheckDrawingFile(path, recordNo, layers, shown);
        return true;
    }
    case media::kLocateIgnoredAll:
        SetIgnoreAll(true);
        [[fallthrough]];
    case media::kLocateIgnored:
        addCategoryFinding(named + QStringLiteral("が見つかりません。"));
        return true;
    default:
        // The interruption finding follows once, when the check ends.
        addCategoryFinding(named + QStringLiteral("が見つかりません。読み込みを中止しました。"));
        return false;
    }
}

bool CCheckXMLDRAWING_03::checkOriginalFiles()
{
    if (!IsS() || AbortFlag())
        return true;
    SpecFolderCheck check;
    check.Folder = SpecFolderCheck::FolderOf(FileName());
    check.StandardTypeDrawing = StandardType();
    check.DateCheck = specDateCheck_;
    check.ContentCheck = specContentCheck_;
    check.DateMin = DateMin();
    check.DateMax = DateMax();
    check.Points = &checkPoints();
    // A stop there is the user's, which the frame reads from the owner.
    check.Run(*ErrorLogs(), CategoryCode());
    return true;
}

} // namespace ob::verify
