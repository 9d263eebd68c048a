-- Input histories of the design-services editors, one table per field.
BEGIN;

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
