-- Extension-to-software table of one user. The association dialog rewrites
-- every row on each save, numbering ID 1..n in list order; several rows may
-- carry the same extension and the lookups take them in ID order.
BEGIN;

CREATE TABLE tSoftwareInfo (
  ID INTEGER PRIMARY KEY,
  Enabled INTEGER DEFAULT 0,
  FileExt TEXT COLLATE NOCASE DEFAULT '',
  SoftwareMaker TEXT COLLATE NOCASE DEFAULT '',
  SoftwareName TEXT COLLATE NOCASE DEFAULT '',
  SoftwareVersion TEXT COLLATE NOCASE DEFAULT '',
  FileName TEXT COLLATE NOCASE DEFAULT ''
);
CREATE INDEX tSoftwareInfo_FileExt ON tSoftwareInfo (FileExt);

COMMIT;
