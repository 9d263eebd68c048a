-- TECRIS code tables: routes and water systems (3 levels), design-services
-- fields (4 levels), keywords (2 levels) and the kinds of design-services work.
-- A route code is Code1 (1) + Code2 (1) + code3 (3) of tRosen3.
BEGIN;

CREATE TABLE tRosen1 (
  Code1 TEXT COLLATE NOCASE,
  rosen1 TEXT COLLATE NOCASE
);
CREATE INDEX tRosen1_Code1 ON tRosen1 (Code1);

CREATE TABLE tRosen2 (
  Code1 TEXT COLLATE NOCASE,
  code2 TEXT COLLATE NOCASE,
  rosen2 TEXT COLLATE NOCASE
);
CREATE INDEX tRosen2_Code1 ON tRosen2 (Code1);

CREATE TABLE tRosen3 (
  Code1 TEXT COLLATE NOCASE,
  Code2 TEXT COLLATE NOCASE,
  code3 TEXT COLLATE NOCASE,
  rosen3 TEXT COLLATE NOCASE
);
CREATE INDEX tRosen3_Code ON tRosen3 (Code1, Code2, code3);

CREATE TABLE tBunya1 (
  Code1 TEXT COLLATE NOCASE,
  bunya1 TEXT COLLATE NOCASE
);
CREATE INDEX tBunya1_Code1 ON tBunya1 (Code1);

CREATE TABLE tBunya2 (
  Code1 TEXT COLLATE NOCASE,
  code2 TEXT COLLATE NOCASE,
  bunya2 TEXT COLLATE NOCASE
);
CREATE INDEX tBunya2_Code ON tBunya2 (Code1, code2);

CREATE TABLE tBunya3 (
  Code1 TEXT COLLATE NOCASE,
  Code2 TEXT COLLATE NOCASE,
  code3 TEXT COLLATE NOCASE,
  bunya3 TEXT COLLATE NOCASE
);
CREATE INDEX tBunya3_Code ON tBunya3 (Code1, Code2, code3);

CREATE TABLE tBunya4 (
  Code1 TEXT COLLATE NOCASE,
  Code2 TEXT COLLATE NOCASE,
  Code3 TEXT COLLATE NOCASE,
  code4 TEXT COLLATE NOCASE,
  bunya4 TEXT COLLATE NOCASE
);
CREATE INDEX tBunya4_Code ON tBunya4 (Code1, Code2, Code3, code4);

CREATE TABLE tKeyword1 (
  Code1 TEXT COLLATE NOCASE,
  keyword1 TEXT COLLATE NOCASE
);
CREATE INDEX tKeyword1_Code1 ON tKeyword1 (Code1);

CREATE TABLE tKeyword2 (
  Code1 TEXT COLLATE NOCASE,
  code2 TEXT COLLATE NOCASE,
  keyword2 TEXT COLLATE NOCASE
);
CREATE INDEX tKeyword2_Code ON tKeyword2 (Code1, code2);

CREATE TABLE tGyomuNaiyo (
  id TEXT COLLATE NOCASE,
  Name TEXT COLLATE NOCASE,
  viewno INTEGER DEFAULT 0
);
CREATE INDEX tGyomuNaiyo_viewno ON tGyomuNaiyo (viewno);

COMMIT;
