-- Orderer codes of the orderer picker, of CORINS files of system versions 5
-- and 6 and of TECRIS files. tOrder4 carries each orderer's name and its
-- CORINS (8 characters) and TECRIS codes.
BEGIN;

CREATE TABLE tOrder1 (
  Code1 TEXT COLLATE NOCASE,
  Order1 TEXT COLLATE NOCASE
);
CREATE INDEX tOrder1_Code1 ON tOrder1 (Code1);

CREATE TABLE tOrder2 (
  Code1 TEXT COLLATE NOCASE,
  Code2 TEXT COLLATE NOCASE,
  Order2 TEXT COLLATE NOCASE
);
CREATE INDEX tOrder2_Code ON tOrder2 (Code1, Code2);

CREATE TABLE tOrder3 (
  Code1 TEXT COLLATE NOCASE,
  Code2 TEXT COLLATE NOCASE,
  Code3 TEXT COLLATE NOCASE,
  order3 TEXT COLLATE NOCASE
);
CREATE INDEX tOrder3_Code ON tOrder3 (Code1, Code2, Code3);

CREATE TABLE tOrder4 (
  Code1 TEXT COLLATE NOCASE,
  Code2 TEXT COLLATE NOCASE,
  Code3 TEXT COLLATE NOCASE,
  Code4 TEXT COLLATE NOCASE,
  order4 TEXT COLLATE NOCASE,
  OrderName TEXT COLLATE NOCASE,
  OrderCodeCorins TEXT COLLATE NOCASE,
  OrderCodeTecris TEXT COLLATE NOCASE
);
CREATE INDEX tOrder4_Code ON tOrder4 (Code1, Code2, Code3, Code4);
CREATE INDEX tOrder4_OrderCodeCorins ON tOrder4 (OrderCodeCorins);
CREATE INDEX tOrder4_OrderCodeTecris ON tOrder4 (OrderCodeTecris);

COMMIT;
