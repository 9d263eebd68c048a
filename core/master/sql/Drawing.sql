-- CAD drawing-standard database: editions of the standard, the work-type
-- groups of each edition and the drawing types of each group. Readers use only
-- the three views; the tables behind them are ours.
--   qFilter1: 要領・基準名, Code1
--   qFilter2: Code1, code2, GroupName, Note2
--   qFilter3: Code1, Code2, code3, FileName (two-letter type code), ZumenName, Note3
-- The data check looks drawing types up by edition (Code1) and group (Code2)
-- in qFilter3; an installed file with no rows makes every drawing "not
-- defined", so the file is only installed with contents.
BEGIN;

CREATE TABLE tStandard (
  Code1 INTEGER PRIMARY KEY,
  StandardName TEXT COLLATE NOCASE
);

CREATE TABLE tGroup (
  Code1 INTEGER NOT NULL,
  Code2 INTEGER NOT NULL,
  GroupName TEXT COLLATE NOCASE,
  Note2 TEXT COLLATE NOCASE,
  PRIMARY KEY (Code1, Code2)
);

CREATE TABLE tZumen (
  Code1 INTEGER NOT NULL,
  Code2 INTEGER NOT NULL,
  Code3 INTEGER NOT NULL,
  FileName TEXT COLLATE NOCASE,
  ZumenName TEXT COLLATE NOCASE,
  Note3 TEXT COLLATE NOCASE,
  PRIMARY KEY (Code1, Code2, Code3)
);

CREATE VIEW qFilter1 AS
  SELECT StandardName AS "要領・基準名", Code1 FROM tStandard ORDER BY Code1;

CREATE VIEW qFilter2 AS
  SELECT Code1, Code2 AS code2, GroupName, Note2 FROM tGroup ORDER BY Code1, Code2;

CREATE VIEW qFilter3 AS
  SELECT Code1, Code2, Code3 AS code3, FileName, ZumenName, Note3 FROM tZumen
  ORDER BY Code1, Code2, Code3;

COMMIT;
