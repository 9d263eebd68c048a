-- Orderer codes of CORINS files of system version 4. The 8-character code is
-- code1 (1) + code2 (2) + code3 (2) + code4 (3).
BEGIN;

CREATE TABLE tOrder1 (
  code1 TEXT COLLATE NOCASE,
  Order1 TEXT COLLATE NOCASE
);
CREATE INDEX tOrder1_code1 ON tOrder1 (code1);

CREATE TABLE tOrder2 (
  code1 TEXT COLLATE NOCASE,
  code2 TEXT COLLATE NOCASE,
  Order2 TEXT COLLATE NOCASE
);
CREATE INDEX tOrder2_Code ON tOrder2 (code1, code2);

CREATE TABLE tOrder3 (
  code1 TEXT COLLATE NOCASE,
  code2 TEXT COLLATE NOCASE,
  code3 TEXT COLLATE NOCASE,
  order3 TEXT COLLATE NOCASE
);
CREATE INDEX tOrder3_Code ON tOrder3 (code1, code2, code3);

CREATE TABLE tOrder4 (
  code1 TEXT COLLATE NOCASE,
  code2 TEXT COLLATE NOCASE,
  code3 TEXT COLLATE NOCASE,
  code4 TEXT COLLATE NOCASE,
  order4 TEXT COLLATE NOCASE
);
CREATE INDEX tOrder4_Code ON tOrder4 (code1, code2, code3, code4);

COMMIT;
