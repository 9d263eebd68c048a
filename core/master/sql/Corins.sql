-- CORINS code tables: construction fields and industries, work types and
-- their methods. Codes are text of a fixed width; names may be missing.
BEGIN;

CREATE TABLE tBunya (
  id TEXT COLLATE NOCASE,
  Name TEXT COLLATE NOCASE,
  viewno INTEGER DEFAULT 0
);
CREATE INDEX tBunya_viewno ON tBunya (viewno);

CREATE TABLE tGyoshu (
  id TEXT COLLATE NOCASE,
  Name TEXT COLLATE NOCASE,
  viewno INTEGER DEFAULT 0
);
CREATE INDEX tGyoshu_viewno ON tGyoshu (viewno);

-- 工種: Code1 has 2 characters.
CREATE TABLE tKoshu (
  Code1 TEXT COLLATE NOCASE,
  Koshu1 TEXT COLLATE NOCASE
);
CREATE INDEX tKoshu_Code1 ON tKoshu (Code1);

-- 工法型式 of a work type: code2 has 3 characters. The pickers read these in
-- table order, which rowid keeps.
CREATE TABLE tKoho (
  Code1 TEXT COLLATE NOCASE,
  code2 TEXT COLLATE NOCASE,
  Koshu2 TEXT COLLATE NOCASE
);
CREATE INDEX tKoho_Code1 ON tKoho (Code1);
CREATE INDEX tKoho_code2 ON tKoho (code2);

COMMIT;
