#include "mdlExportNames.h"

#include "mdlAppDataFolder.h"
#include "project/GuidelineEditions.h"

namespace ob {

QString IndexFileName(int indexC)
{
    return indexC == 7 ? QStringLiteral("INDEX_EC.XML") : QStringLiteral("INDEX_C.XML");
}

QString IndexDTDName(int indexC)
{
    switch (indexC) {
    case 2: return QStringLiteral("INDE_C01.DTD");
    case 6: return QStringLiteral("INDE_C03.DTD");
    case 7: return QStringLiteral("IND_EC03.DTD");
    default: return QStringLiteral("INDE_C02.DTD");
    }
}

QString IndexXSLName(int indexC)
{
    switch (indexC) {
    case 6: return QStringLiteral("INDE_C03.XSL");
    case 7: return QStringLiteral("INDEX_EC.XSL");
    default: return {};
    }
}

QString IndexXSLSource(int indexC) { return IndexXSLName(indexC); }

QString DrawingDTDName(int drawingCode)
{
    switch (drawingCode) {
    case 5: return QStringLiteral("DRAW03.DTD");
    case 6: return QStringLiteral("DRAW_E03.DTD");
    default: return QStringLiteral("DRAW02.DTD");
    }
}

QString DrawingSXSLName(int drawingS)
{
    return drawingS == 5 || drawingS == 6 ? QStringLiteral("DRAW03.XSL") : QString();
}

QString DrawingSXSLSource(int drawingS)
{
    switch (drawingS) {
    case 5: return QStringLiteral("DRAWS03.XSL");
    case 6: return QStringLiteral("DRAWS03E.XSL");
    default: return {};
    }
}

QString DrawingFXSLName(int drawingF) { return DrawingSXSLName(drawingF); }

QString DrawingFXSLSource(int drawingF)
{
    switch (drawingF) {
    case 5: return QStringLiteral("DRAWF03.XSL");
    case 6: return QStringLiteral("DRAWF03E.XSL");
    default: return {};
    }
}

static QString byIndex(int indexC, const char* newer, const char* older)
{
    return QString::fromLatin1(GuidelineEditions::IsNewestIndexEdition(indexC) ? newer : older);
}

static QString xslByIndex(int indexC, const char* for6, const char* for7)
{
    switch (indexC) {
    case 6: return QString::fromLatin1(for6);
    case 7: return QString::fromLatin1(for7);
    default: return {};
    }
}

QString MeetDTDName(int indexC) { return byIndex(indexC, "MEET03.DTD", "MEET02.DTD"); }
QString MeetXSLName(int indexC) { return xslByIndex(indexC, "MEET_03.XSL", "MEET.XSL"); }
QString MeetXSLSource(int indexC) { return MeetXSLName(indexC); }
QString PlanDTDName(int indexC) { return byIndex(indexC, "PLAN03.DTD", "PLAN02.DTD"); }
QString PlanXSLName(int indexC) { return xslByIndex(indexC, "PLAN_03.XSL", "PLAN.XSL"); }
QString PlanXSLSource(int indexC) { return PlanXSLName(indexC); }
QString OthrsDTDName(int indexC) { return byIndex(indexC, "OTHRS03.DTD", "OTHRS02.DTD"); }
QString OthrsXSLName(int indexC) { return xslByIndex(indexC, "OTHRS_03.XSL", "OTHRS.XSL"); }
QString OthrsXSLSource(int indexC) { return OthrsXSLName(indexC); }

QString FacilityDTDName(int indexC)
{
    return indexC == 7 ? QStringLiteral("FCL03.DTD") : QStringLiteral("FCL01.DTD");
}

QString FacilityXSLName(int indexC)
{
    return indexC == 7 ? QStringLiteral("FACILITY.XSL") : QString();
}

QString FacilityXSLSource(int indexC) { return FacilityXSLName(indexC); }

QString PhotoDTDName(int photo)
{
    return photo == 5 ? QStringLiteral("PHOTO03.DTD") : QStringLiteral("PHOTO02.DTD");
}

QString PhotoXSLName(int photo)
{
    return photo == 5 ? QStringLiteral("PHOTO03.XSL") : QString();
}

QString PhotoXSLSource(int photo, bool styleSheetEx)
{
    if (photo != 5)
        return {};
    return styleSheetEx ? QStringLiteral("PHOTO03J.XSL") : QStringLiteral("PHOTO03.XSL");
}

QStringList IndexRootFileNames()
{
    QStringList names;
    for (int code = 0; code <= 9; ++code) {
        if (!IsExportableIndexCode(code))
            continue;
        for (const QString& name : {IndexFileName(code), IndexDTDName(code), IndexXSLName(code)})
            if (!name.isEmpty() && !names.contains(name))
                names << name;
    }
    return names;
}

QString UpperStandardNameFor(int indexC)
{
    switch (indexC) {
    case 6: return QStringLiteral("土木200406-01");
    case 7: return QStringLiteral("電通200406-01");
    case 1: return QStringLiteral("土木200108-01");
    case 2: return QStringLiteral("電通200307-01");
    default: return {};
    }
}

bool HasFacilityFile(int indexC) { return GuidelineEditions::HasFacilityDocuments(indexC); }

// The index writer of codes 1 and 2 writes its header for those codes; the one
// of every other code only for 6 and 7. The category files follow the index
// code and have the same rows.
bool IsExportableIndexCode(int indexC)
{
    return GuidelineEditions::IsExportableIndexCode(indexC);
}

bool IsExportableDrawingCode(int drawingCode)
{
    return (drawingCode >= 1 && drawingCode <= 3) || drawingCode == 5 || drawingCode == 6;
}

bool IsExportablePhotoCode(int photo) { return photo >= 1 && photo <= 5; }

QString DtdFolder()
{
    const QString define = DefineFolder();
    return define.isEmpty() ? QString() : define + QStringLiteral("/KKC");
}

QString XslFolder()
{
    const QString define = DefineFolder();
    return define.isEmpty() ? QString() : define + QStringLiteral("/XSLC");
}

} // namespace ob
