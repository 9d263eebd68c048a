#pragma once
// Names of the management files, their DTD and XSL files per guideline code,
// and where the installation keeps them. A name procedure gives the name in the
// deliverable; its Source twin the file copied from the installation. An empty
// result means the code has none.

#include <QString>
#include <QStringList>

namespace ob {

QString IndexFileName(int indexC);
QString IndexDTDName(int indexC);
QString IndexXSLName(int indexC);
QString IndexXSLSource(int indexC);
QString DrawingDTDName(int drawingCode);
QString DrawingSXSLName(int drawingS);
QString DrawingSXSLSource(int drawingS);
QString DrawingFXSLName(int drawingF);
QString DrawingFXSLSource(int drawingF);
QString MeetDTDName(int indexC);
QString MeetXSLName(int indexC);
QString MeetXSLSource(int indexC);
QString PlanDTDName(int indexC);
QString PlanXSLName(int indexC);
QString PlanXSLSource(int indexC);
QString OthrsDTDName(int indexC);
QString OthrsXSLName(int indexC);
QString OthrsXSLSource(int indexC);
QString FacilityDTDName(int indexC);
QString FacilityXSLName(int indexC);
QString FacilityXSLSource(int indexC);
QString PhotoDTDName(int photo);
QString PhotoXSLName(int photo);
QString PhotoXSLSource(int photo, bool styleSheetEx);

// The files the export writes at the root of a medium for every index code
// it writes: the index files, their DTDs and stylesheets.
QStringList IndexRootFileNames();

// The applied guideline name by index code; empty when the code names none.
QString UpperStandardNameFor(int indexC);

// The facility file exists only for these index codes.
bool HasFacilityFile(int indexC);

// Codes whose writers write a complete file (declaration, DOCTYPE, 基礎情報):
// a code outside these would give a file that no check can read.
bool IsExportableIndexCode(int indexC);
bool IsExportableDrawingCode(int drawingCode);
bool IsExportablePhotoCode(int photo);

// The installation's DTD (KKC) and stylesheet (XSLC) folders under its define
// folder; empty when the installation folder is not known.
QString DtdFolder();
QString XslFolder();

} // namespace ob
