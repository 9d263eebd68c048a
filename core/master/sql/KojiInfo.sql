-- The input-history database of one user: one table per remembered field,
-- listed in the order of their list codes, then the construction-information
-- histories that the management-information editor keeps here.
-- The program creates missing history tables itself when it opens an older
-- copy, from the statements of this text: keep each statement ending with ";"
-- at the end of a line and comments on lines of their own.
BEGIN;

CREATE TABLE tDrawingsZumenName (
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  name TEXT COLLATE NOCASE DEFAULT '',
  viewno INTEGER DEFAULT 0,
  other TEXT COLLATE NOCASE DEFAULT ''
);
CREATE INDEX tDrawingsZumenName_viewno ON tDrawingsZumenName (viewno);

CREATE TABLE tDrawingsMaker (
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  name TEXT COLLATE NOCASE DEFAULT '',
  viewno INTEGER DEFAULT 0,
  other TEXT COLLATE NOCASE DEFAULT ''
);
CREATE INDEX tDrawingsMaker_viewno ON tDrawingsMaker (viewno);

CREATE TABLE tDrawingsSoftwareName (
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  name TEXT COLLATE NOCASE DEFAULT '',
  viewno INTEGER DEFAULT 0,
  other TEXT COLLATE NOCASE DEFAULT ''
);
CREATE INDEX tDrawingsSoftwareName_viewno ON tDrawingsSoftwareName (viewno);

CREATE TABLE tDrawingsZumenSyakudo (
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  name TEXT COLLATE NOCASE DEFAULT '',
  viewno INTEGER DEFAULT 0,
  other TEXT COLLATE NOCASE DEFAULT ''
);
CREATE INDEX tDrawingsZumenSyakudo_viewno ON tDrawingsZumenSyakudo (viewno);

CREATE TABLE tDrawingsPlaceAddr (
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  name TEXT COLLATE NOCASE DEFAULT '',
  viewno INTEGER DEFAULT 0,
  other TEXT COLLATE NOCASE DEFAULT ''
);
CREATE INDEX tDrawingsPlaceAddr_viewno ON tDrawingsPlaceAddr (viewno);

CREATE TABLE tDrawingsStorage (
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  name TEXT COLLATE NOCASE DEFAULT '',
  viewno INTEGER DEFAULT 0,
  other TEXT COLLATE NOCASE DEFAULT ''
);
CREATE INDEX tDrawingsStorage_viewno ON tDrawingsStorage (viewno);

CREATE TABLE tMeetTypeName (
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  name TEXT COLLATE NOCASE DEFAULT '',
  viewno INTEGER DEFAULT 0,
  other TEXT COLLATE NOCASE DEFAULT ''
);
CREATE INDEX tMeetTypeName_viewno ON tMeetTypeName (viewno);

CREATE TABLE tMeetName (
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  name TEXT COLLATE NOCASE DEFAULT '',
  viewno INTEGER DEFAULT 0,
  other TEXT COLLATE NOCASE DEFAULT ''
);
CREATE INDEX tMeetName_viewno ON tMeetName (viewno);

CREATE TABLE tMeetKanriKubun (
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  name TEXT COLLATE NOCASE DEFAULT '',
  viewno INTEGER DEFAULT 0,
  other TEXT COLLATE NOCASE DEFAULT ''
);
CREATE INDEX tMeetKanriKubun_viewno ON tMeetKanriKubun (viewno);

CREATE TABLE tMeetMaker (
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  name TEXT COLLATE NOCASE DEFAULT '',
  viewno INTEGER DEFAULT 0,
  other TEXT COLLATE NOCASE DEFAULT ''
);
CREATE INDEX tMeetMaker_viewno ON tMeetMaker (viewno);

CREATE TABLE tMeetOrderName (
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  name TEXT COLLATE NOCASE DEFAULT '',
  viewno INTEGER DEFAULT 0,
  other TEXT COLLATE NOCASE DEFAULT ''
);
CREATE INDEX tMeetOrderName_viewno ON tMeetOrderName (viewno);

CREATE TABLE tMeetSoftwareName (
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  name TEXT COLLATE NOCASE DEFAULT '',
  viewno INTEGER DEFAULT 0,
  other TEXT COLLATE NOCASE DEFAULT ''
);
CREATE INDEX tMeetSoftwareName_viewno ON tMeetSoftwareName (viewno);

CREATE TABLE tMeetNaiyo (
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  name TEXT COLLATE NOCASE DEFAULT '',
  viewno INTEGER DEFAULT 0,
  other TEXT COLLATE NOCASE DEFAULT ''
);
CREATE INDEX tMeetNaiyo_viewno ON tMeetNaiyo (viewno);

CREATE TABLE tPlanName (
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  name TEXT COLLATE NOCASE DEFAULT '',
  viewno INTEGER DEFAULT 0,
  other TEXT COLLATE NOCASE DEFAULT ''
);
CREATE INDEX tPlanName_viewno ON tPlanName (viewno);

CREATE TABLE tPlanSoftwareName (
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  name TEXT COLLATE NOCASE DEFAULT '',
  viewno INTEGER DEFAULT 0,
  other TEXT COLLATE NOCASE DEFAULT ''
);
CREATE INDEX tPlanSoftwareName_viewno ON tPlanSoftwareName (viewno);

CREATE TABLE tPlanNaiyo (
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  name TEXT COLLATE NOCASE DEFAULT '',
  viewno INTEGER DEFAULT 0,
  other TEXT COLLATE NOCASE DEFAULT ''
);
CREATE INDEX tPlanNaiyo_viewno ON tPlanNaiyo (viewno);

CREATE TABLE tDrawingfZumenName (
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  name TEXT COLLATE NOCASE DEFAULT '',
  viewno INTEGER DEFAULT 0,
  other TEXT COLLATE NOCASE DEFAULT ''
);
CREATE INDEX tDrawingfZumenName_viewno ON tDrawingfZumenName (viewno);

CREATE TABLE tDrawingfMaker (
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  name TEXT COLLATE NOCASE DEFAULT '',
  viewno INTEGER DEFAULT 0,
  other TEXT COLLATE NOCASE DEFAULT ''
);
CREATE INDEX tDrawingfMaker_viewno ON tDrawingfMaker (viewno);

CREATE TABLE tDrawingfSoftwareName (
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  name TEXT COLLATE NOCASE DEFAULT '',
  viewno INTEGER DEFAULT 0,
  other TEXT COLLATE NOCASE DEFAULT ''
);
CREATE INDEX tDrawingfSoftwareName_viewno ON tDrawingfSoftwareName (viewno);

CREATE TABLE tDrawingfZumenSyakudo (
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  name TEXT COLLATE NOCASE DEFAULT '',
  viewno INTEGER DEFAULT 0,
  other TEXT COLLATE NOCASE DEFAULT ''
);
CREATE INDEX tDrawingfZumenSyakudo_viewno ON tDrawingfZumenSyakudo (viewno);

CREATE TABLE tDrawingfPlaceAddr (
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  name TEXT COLLATE NOCASE DEFAULT '',
  viewno INTEGER DEFAULT 0,
  other TEXT COLLATE NOCASE DEFAULT ''
);
CREATE INDEX tDrawingfPlaceAddr_viewno ON tDrawingfPlaceAddr (viewno);

CREATE TABLE tDrawingfStorage (
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  name TEXT COLLATE NOCASE DEFAULT '',
  viewno INTEGER DEFAULT 0,
  other TEXT COLLATE NOCASE DEFAULT ''
);
CREATE INDEX tDrawingfStorage_viewno ON tDrawingfStorage (viewno);

CREATE TABLE tOthrsName (
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  name TEXT COLLATE NOCASE DEFAULT '',
  viewno INTEGER DEFAULT 0,
  other TEXT COLLATE NOCASE DEFAULT ''
);
CREATE INDEX tOthrsName_viewno ON tOthrsName (viewno);

CREATE TABLE tOthrsTypeName (
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  name TEXT COLLATE NOCASE DEFAULT '',
  viewno INTEGER DEFAULT 0,
  other TEXT COLLATE NOCASE DEFAULT ''
);
CREATE INDEX tOthrsTypeName_viewno ON tOthrsTypeName (viewno);

CREATE TABLE tOthrsStorage (
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  name TEXT COLLATE NOCASE DEFAULT '',
  viewno INTEGER DEFAULT 0,
  other TEXT COLLATE NOCASE DEFAULT ''
);
CREATE INDEX tOthrsStorage_viewno ON tOthrsStorage (viewno);

CREATE TABLE tOthrsSoftwareName (
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  name TEXT COLLATE NOCASE DEFAULT '',
  viewno INTEGER DEFAULT 0,
  other TEXT COLLATE NOCASE DEFAULT ''
);
CREATE INDEX tOthrsSoftwareName_viewno ON tOthrsSoftwareName (viewno);

CREATE TABLE tOthrsNaiyo (
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  name TEXT COLLATE NOCASE DEFAULT '',
  viewno INTEGER DEFAULT 0,
  other TEXT COLLATE NOCASE DEFAULT ''
);
CREATE INDEX tOthrsNaiyo_viewno ON tOthrsNaiyo (viewno);

CREATE TABLE tFacilityName (
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  name TEXT COLLATE NOCASE DEFAULT '',
  viewno INTEGER DEFAULT 0,
  other TEXT COLLATE NOCASE DEFAULT ''
);
CREATE INDEX tFacilityName_viewno ON tFacilityName (viewno);

CREATE TABLE tFacilitySoftwareName (
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  name TEXT COLLATE NOCASE DEFAULT '',
  viewno INTEGER DEFAULT 0,
  other TEXT COLLATE NOCASE DEFAULT ''
);
CREATE INDEX tFacilitySoftwareName_viewno ON tFacilitySoftwareName (viewno);

CREATE TABLE tFacilityNaiyo (
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  name TEXT COLLATE NOCASE DEFAULT '',
  viewno INTEGER DEFAULT 0,
  other TEXT COLLATE NOCASE DEFAULT ''
);
CREATE INDEX tFacilityNaiyo_viewno ON tFacilityNaiyo (viewno);

CREATE TABLE tOthrsSubFolderName (
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  name TEXT COLLATE NOCASE DEFAULT '',
  viewno INTEGER DEFAULT 0,
  other TEXT COLLATE NOCASE DEFAULT ''
);
CREATE INDEX tOthrsSubFolderName_viewno ON tOthrsSubFolderName (viewno);

CREATE TABLE tMeetFileNameJP (
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  name TEXT COLLATE NOCASE DEFAULT '',
  viewno INTEGER DEFAULT 0,
  other TEXT COLLATE NOCASE DEFAULT ''
);
CREATE INDEX tMeetFileNameJP_viewno ON tMeetFileNameJP (viewno);

CREATE TABLE tPlanFileNameJP (
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  name TEXT COLLATE NOCASE DEFAULT '',
  viewno INTEGER DEFAULT 0,
  other TEXT COLLATE NOCASE DEFAULT ''
);
CREATE INDEX tPlanFileNameJP_viewno ON tPlanFileNameJP (viewno);

CREATE TABLE tOthrsFileNameJP (
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  name TEXT COLLATE NOCASE DEFAULT '',
  viewno INTEGER DEFAULT 0,
  other TEXT COLLATE NOCASE DEFAULT ''
);
CREATE INDEX tOthrsFileNameJP_viewno ON tOthrsFileNameJP (viewno);

CREATE TABLE tFacilityFileNameJP (
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  name TEXT COLLATE NOCASE DEFAULT '',
  viewno INTEGER DEFAULT 0,
  other TEXT COLLATE NOCASE DEFAULT ''
);
CREATE INDEX tFacilityFileNameJP_viewno ON tFacilityFileNameJP (viewno);

CREATE TABLE tDrawingsUserKoshuNote (
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  name TEXT COLLATE NOCASE DEFAULT '',
  viewno INTEGER DEFAULT 0,
  other TEXT COLLATE NOCASE DEFAULT ''
);
CREATE INDEX tDrawingsUserKoshuNote_viewno ON tDrawingsUserKoshuNote (viewno);

CREATE TABLE tDrawingsSubFolder (
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  name1 TEXT COLLATE NOCASE DEFAULT '',
  name2 TEXT COLLATE NOCASE DEFAULT '',
  viewno INTEGER DEFAULT 0,
  other TEXT COLLATE NOCASE DEFAULT ''
);
CREATE INDEX tDrawingsSubFolder_viewno ON tDrawingsSubFolder (viewno);

CREATE TABLE tDrawingsUserZumenType (
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  name1 TEXT COLLATE NOCASE DEFAULT '',
  name2 TEXT COLLATE NOCASE DEFAULT '',
  viewno INTEGER DEFAULT 0,
  other TEXT COLLATE NOCASE DEFAULT ''
);
CREATE INDEX tDrawingsUserZumenType_viewno ON tDrawingsUserZumenType (viewno);

CREATE TABLE tDrawingsLayerNote (
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  name TEXT COLLATE NOCASE DEFAULT '',
  viewno INTEGER DEFAULT 0,
  other TEXT COLLATE NOCASE DEFAULT ''
);
CREATE INDEX tDrawingsLayerNote_viewno ON tDrawingsLayerNote (viewno);

CREATE TABLE tDrawingfUserKoshuNote (
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  name TEXT COLLATE NOCASE DEFAULT '',
  viewno INTEGER DEFAULT 0,
  other TEXT COLLATE NOCASE DEFAULT ''
);
CREATE INDEX tDrawingfUserKoshuNote_viewno ON tDrawingfUserKoshuNote (viewno);

CREATE TABLE tDrawingfSubFolder (
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  name1 TEXT COLLATE NOCASE DEFAULT '',
  name2 TEXT COLLATE NOCASE DEFAULT '',
  viewno INTEGER DEFAULT 0,
  other TEXT COLLATE NOCASE DEFAULT ''
);
CREATE INDEX tDrawingfSubFolder_viewno ON tDrawingfSubFolder (viewno);

CREATE TABLE tDrawingfUserZumenType (
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  name1 TEXT COLLATE NOCASE DEFAULT '',
  name2 TEXT COLLATE NOCASE DEFAULT '',
  viewno INTEGER DEFAULT 0,
  other TEXT COLLATE NOCASE DEFAULT ''
);
CREATE INDEX tDrawingfUserZumenType_viewno ON tDrawingfUserZumenType (viewno);

CREATE TABLE tDrawingfLayerNote (
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  name TEXT COLLATE NOCASE DEFAULT '',
  viewno INTEGER DEFAULT 0,
  other TEXT COLLATE NOCASE DEFAULT ''
);
CREATE INDEX tDrawingfLayerNote_viewno ON tDrawingfLayerNote (viewno);

CREATE TABLE tRosen (
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  name TEXT COLLATE NOCASE DEFAULT '',
  viewno INTEGER DEFAULT 0,
  other TEXT COLLATE NOCASE DEFAULT ''
);
CREATE INDEX tRosen_viewno ON tRosen (viewno);

INSERT INTO tOthrsSubFolderName (id, name, viewno) VALUES (1, '工事履行報告書', 1);
INSERT INTO tOthrsSubFolderName (id, name, viewno) VALUES (2, '段階確認書', 2);

CREATE TABLE tCompName (
  ID INTEGER PRIMARY KEY,
  Name TEXT COLLATE NOCASE DEFAULT '',
  ViewNo INTEGER DEFAULT 0
);
CREATE INDEX tCompName_ViewNo ON tCompName (ViewNo);

CREATE TABLE tCompCode (
  ID INTEGER PRIMARY KEY,
  Name TEXT COLLATE NOCASE DEFAULT '',
  ViewNo INTEGER DEFAULT 0
);
CREATE INDEX tCompCode_ViewNo ON tCompCode (ViewNo);

CREATE TABLE tShisetsu (
  ID INTEGER PRIMARY KEY,
  Name TEXT COLLATE NOCASE DEFAULT '',
  ViewNo INTEGER DEFAULT 0
);
CREATE INDEX tShisetsu_ViewNo ON tShisetsu (ViewNo);

COMMIT;
