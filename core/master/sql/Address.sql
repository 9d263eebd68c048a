-- Address codes: code1 (2) + code2 (3). code2 "000" stands for the prefecture
-- as a whole; under code1 "51" each row is a jurisdiction whose c1 .. c9 hold
-- the 5-character address codes it covers.
BEGIN;

CREATE TABLE tAddress1 (
  code1 TEXT COLLATE NOCASE,
  Address1 TEXT COLLATE NOCASE
);
CREATE INDEX tAddress1_code1 ON tAddress1 (code1);

CREATE TABLE tAddress2 (
  Code1 TEXT COLLATE NOCASE,
  code2 TEXT COLLATE NOCASE,
  Address2 TEXT COLLATE NOCASE,
  c1 TEXT COLLATE NOCASE,
  c2 TEXT COLLATE NOCASE,
  c3 TEXT COLLATE NOCASE,
  c4 TEXT COLLATE NOCASE,
  c5 TEXT COLLATE NOCASE,
  c6 TEXT COLLATE NOCASE,
  c7 TEXT COLLATE NOCASE,
  c8 TEXT COLLATE NOCASE,
  c9 TEXT COLLATE NOCASE
);
CREATE INDEX tAddress2_Code ON tAddress2 (Code1, code2);

-- Codes the list took out when their municipalities or wards were
-- reorganised, with the day the change took effect: a code read from an older
-- file that tAddress2 no longer holds is told as changed, not as unknown.
CREATE TABLE tAddressFormer (
  Code1 TEXT COLLATE NOCASE,
  code2 TEXT COLLATE NOCASE,
  Changed TEXT
);
CREATE INDEX tAddressFormer_Code ON tAddressFormer (Code1, code2);

COMMIT;
