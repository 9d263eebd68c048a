-- The older layout of the facility tables: the reserve table was keyed on the
-- facility, so each facility could hold one reserve line only. The upgrade knows
-- it by its primary index covering exactly facilityid and rebuilds it.

CREATE TABLE tFACILITY (
  facilityid INTEGER DEFAULT 0,
  serialno TEXT NOT NULL ON CONFLICT REPLACE COLLATE NOCASE DEFAULT '',
  facilityname TEXT NOT NULL ON CONFLICT REPLACE COLLATE NOCASE DEFAULT '',
  compnote TEXT NOT NULL ON CONFLICT REPLACE COLLATE NOCASE DEFAULT '',
  ordernote TEXT NOT NULL ON CONFLICT REPLACE COLLATE NOCASE DEFAULT '',
  vno INTEGER DEFAULT 0,
  xmlexport INTEGER DEFAULT 1,
  flags1 INTEGER DEFAULT 0,
  flags2 INTEGER DEFAULT 0,
  flags3 INTEGER DEFAULT 0,
  flags4 INTEGER DEFAULT 0,
  flags5 INTEGER DEFAULT 0
);
CREATE INDEX tFACILITY_picinfoid ON tFACILITY (facilityid);
CREATE UNIQUE INDEX tFACILITY_PrimaryKey ON tFACILITY (facilityid);
CREATE INDEX tFACILITY_viewno ON tFACILITY (vno);

CREATE TABLE tFACILITY_RESERVE (
  id INTEGER DEFAULT 0,
  facilityid INTEGER,
  Reserve TEXT COLLATE NOCASE,
  vno INTEGER
);
CREATE UNIQUE INDEX tFACILITY_RESERVE_PrimaryKey ON tFACILITY_RESERVE (facilityid);
