-- The warehouse documents: the header aSanad, its goods rows aRadifeSanad, the money value
-- of a row aRialeSanad and the part of a document handed to finance aSanadeMali. Receipts,
-- issues, opening stock, corrections, stocktaking surplus and shortage and the documents
-- made from arrival notices are all rows of this family, told apart by TarakoneshID (1-99
-- bring quantity in, 100-199 take it out) and by the state.
--
-- Vaziyat: 1 temporary, 4 final (2 and 3 reserved). VaziyateMali is empty until the
-- document is handed to finance (then 1). Date and MoaserDate (the effective date) are the
-- stored six-digit Shamsi form yymmdd. Shomareh is a whole number: a two-digit year code,
-- the warehouse code and a six-digit serial; a header stored without one gets the next of
-- its series (warehouse, transaction type, Shamsi year of Date) from the server, and the
-- unique index refuses one number twice in a series. IDate and UDate are stamped by the
-- server, whatever a client sends.
--
-- A row carries copies of the header fields the stock figures filter on (Sanad*: warehouse,
-- warehouse type, effective date, side, final), kept equal to its header by the server, so
-- that one range of the covering index answers the stock of a goods item in a warehouse
-- for a year: SQLite cannot index across a header and its rows. SanadMoaserDate is the
-- header's MoaserDate, else its Date; SanadVaredeh is 1 for a type below 101 (the row's
-- quantity is MeghdareVaredeh), else 0 (MeghdareSadereh); SanadNahaee is 1 for a final
-- document. Nobody writes them but the server.
USE Vemak
GO
CREATE TABLE aSanad (
    SanadSN decimal(18,3) NOT NULL PRIMARY KEY,
    TarakoneshID int NOT NULL REFERENCES aTarakonesh (TarakoneshID),
    VemakID decimal(18,3) NOT NULL REFERENCES aVemak (VemakSN),
    NoeVemakID decimal(18,3) NULL REFERENCES aNoeVemak (NoeVemakSN),
    Shomareh bigint NULL,
    Date varchar(6) NULL,
    MoaserDate varchar(6) NULL,
    TarafeSanadID decimal(18,3) NULL REFERENCES aTarafeSanad (TarafeSanadSN),
    BarnamehID decimal(18,3) NULL REFERENCES aBarnameh (BarnamehSN),
    EDVemakID decimal(18,3) NULL REFERENCES aVemak (VemakSN),
    EDNoeVemakID decimal(18,3) NULL REFERENCES aNoeVemak (NoeVemakSN),
    DarkhastID decimal(18,3) NULL REFERENCES tDarkhast (DarkhastSN),
    MojavezID decimal(18,3) NULL REFERENCES tMojavez (MojavezSN),
    MarjaSanadID decimal(18,3) NULL REFERENCES aSanad (SanadSN),
    ESSanadID decimal(18,3) NULL REFERENCES aSanad (SanadSN),
    SanadJaygozin bit NULL DEFAULT 0,
    Shomareh1 nvarchar(50) NULL,
    Shomareh2 nvarchar(50) NULL,
    Tozih nvarchar(500) NULL,
    Vaziyat smallint NOT NULL DEFAULT 1,
    VaziyateMali smallint NULL,
    IUserId int NULL,
    IDate datetime NULL,
    UUserId int NULL,
    UDate datetime NULL
)
GO
CREATE UNIQUE INDEX UX_aSanad_Shomareh ON aSanad (VemakID, TarakoneshID, Shomareh)
GO
CREATE INDEX IX_aSanad_Vemak ON aSanad (VemakID, Date)
GO
CREATE INDEX IX_aSanad_Marja ON aSanad (MarjaSanadID)
GO
-- A document is the replacement of at most one other.
CREATE UNIQUE INDEX UX_aSanad_ESSanad ON aSanad (ESSanadID)
GO
CREATE INDEX IX_aSanad_Barnameh ON aSanad (BarnamehID)
GO
CREATE INDEX IX_aSanad_Mojavez ON aSanad (MojavezID)
GO
CREATE INDEX IX_aSanad_Darkhast ON aSanad (DarkhastID)
GO
CREATE TABLE aRadifeSanad (
    RadifeSanadSN decimal(18,3) NOT NULL PRIMARY KEY,
    SanadID decimal(18,3) NOT NULL REFERENCES aSanad (SanadSN) ON DELETE CASCADE,
    MarjaRadifeSanadID decimal(18,3) NULL REFERENCES aRadifeSanad (RadifeSanadSN),
    GorooheKalaID decimal(18,3) NULL REFERENCES aGorooheKala (GorooheKalaSN),
    KalaID decimal(18,3) NULL REFERENCES aKala (KalaSN),
    MeghdareVaredeh decimal(18,3) NULL,
    MeghdareDarkhasti decimal(18,3) NULL,
    MeghdareSadereh decimal(18,3) NULL,
    Tartib int NULL,
    NoeZayeatID decimal(18,3) NULL REFERENCES aNoeZayeat (NoeZayeatSN),
    MarkazeArzeshID decimal(18,3) NULL REFERENCES aMarkazeArzesh (MarkazeArzeshSN),
    Kholoos decimal(18,3) NULL,
    Darajeh nvarchar(50) NULL,
    RadifeBarnamehID decimal(18,3) NULL REFERENCES aRadifeBarnameh (RadifeBarnamehSN),
    DarkhastHaID decimal(18,3) NULL REFERENCES tDarkhastHa (DarkhastHaSN),
    MojavezHaID decimal(18,3) NULL REFERENCES tMojavezHa (MojavezHaSN),
    ShomarehAmval nvarchar(50) NULL,
    ESVaziyat smallint NULL,
    MaterialID decimal(18,3) NULL,
    SanadVemakID decimal(18,3) NULL,
    SanadNoeVemakID decimal(18,3) NULL,
    SanadMoaserDate varchar(6) NULL,
    SanadVaredeh bit NULL,
    SanadNahaee bit NULL,
    IUserId int NULL,
    IDate datetime NULL,
    UUserId int NULL,
    UDate datetime NULL
)
GO
CREATE INDEX IX_aRadifeSanad_Sanad ON aRadifeSanad (SanadID, RadifeSanadSN)
GO
CREATE INDEX IX_aRadifeSanad_Marja ON aRadifeSanad (MarjaRadifeSanadID)
GO
CREATE INDEX IX_aRadifeSanad_Barnameh ON aRadifeSanad (RadifeBarnamehID)
GO
-- What was issued against a permit row, final or not, is summed from this index alone.
CREATE INDEX IX_aRadifeSanad_Mojavez ON aRadifeSanad (MojavezHaID, SanadNahaee, MeghdareSadereh)
GO
CREATE INDEX IX_aRadifeSanad_Darkhast ON aRadifeSanad (DarkhastHaID)
GO
-- The stock figures of a goods item in a warehouse for a year: one range, answered from the
-- index alone.
CREATE INDEX IX_aRadifeSanad_Mojoodi ON aRadifeSanad (KalaID, SanadVemakID, SanadMoaserDate, SanadNoeVemakID, SanadVaredeh,
    SanadNahaee, MeghdareVaredeh, MeghdareSadereh)
GO
CREATE TABLE aRialeSanad (
    RialeSanadSN decimal(18,3) NOT NULL PRIMARY KEY,
    SanadID decimal(18,3) NOT NULL REFERENCES aSanad (SanadSN) ON DELETE CASCADE,
    RadifeSanadID decimal(18,3) NULL REFERENCES aRadifeSanad (RadifeSanadSN) ON DELETE CASCADE,
    GheymateVaredeh money NULL,
    GheymateSadereh money NULL,
    GheymateDededizer money NULL,
    aNoehazineID decimal(18,3) NULL REFERENCES aNoeHazine (NoeHazine_Sn),
    isfix bit NULL DEFAULT 0,
    Tozih nvarchar(500) NULL,
    IUserId int NULL,
    IDate datetime NULL,
    UUserId int NULL,
    UDate datetime NULL
)
GO
CREATE INDEX IX_aRialeSanad_Sanad ON aRialeSanad (SanadID)
GO
-- A document row's money values from the index alone: a report reaches the money rows of its
-- period's rows through them, one search a row and no visit to the table.
CREATE INDEX IX_aRialeSanad_Radif ON aRialeSanad (RadifeSanadID, GheymateVaredeh, GheymateSadereh)
GO
CREATE TABLE aSanadeMali (
    SanadeMaliSN decimal(18,3) NOT NULL PRIMARY KEY,
    SanadID decimal(18,3) NOT NULL REFERENCES aSanad (SanadSN) ON DELETE CASCADE,
    TarafeSanadID decimal(18,3) NULL REFERENCES aTarafeSanad (TarafeSanadSN),
    TarakoneshID int NULL REFERENCES aTarakonesh (TarakoneshID),
    IUserId int NULL,
    IDate datetime NULL,
    UUserId int NULL,
    UDate datetime NULL
)
GO
CREATE UNIQUE INDEX UX_aSanadeMali_Sanad ON aSanadeMali (SanadID)
GO
-- Correction permits: one row per document number that may be corrected, with the warehouse
-- code cut from the number (stored as a number, as aVemak.VemakCode is), the document's date,
-- who asked for the permit and when, and the four columns the correcting system fills (when,
-- by whom, the correction and the replacement document). The table belongs to the sales
-- database the preference SaleDB names, which must hold this same definition; without the
-- preference the warehouse database's own table is used. One number has at most one permit.
USE Vemak
GO
CREATE TABLE AutomaticDemandsEdits (
    tableid int NOT NULL PRIMARY KEY,
    Storeid int NULL,
    StoreDocNo bigint NULL,
    DemandUserid int NULL,
    EditDemandDate varchar(6) NULL,
    StoreDocDate varchar(6) NULL,
    EditDate varchar(6) NULL,
    EditUserid int NULL,
    StoreDoc2 bigint NULL,
    StoreDoc3 bigint NULL
)
GO
CREATE UNIQUE INDEX UX_AutomaticDemandsEdits_StoreDocNo ON AutomaticDemandsEdits (StoreDocNo)
GO
-- The procurement side's record of which warehouse documents are tied to purchase invoices,
-- by the document's number as text. A row written by the invoice link (docs/procurement.md)
-- also names the invoice row, the receipt row and its document, the quantity the invoice
-- row covers of it and the receipt's date as the procurement side recorded it.
USE Dededizer
GO
CREATE TABLE tfactorhaxsanad (
    shomareh varchar(20) NOT NULL,
    FactorHaXSanadSN decimal(18,3) NULL,
    FactorHaID decimal(18,3) NULL,
    SanadID decimal(18,3) NULL,
    RadifeSanadID decimal(18,3) NULL,
    Meghdar decimal(18,3) NULL,
    SanadDate varchar(8) NULL
)
GO
CREATE INDEX IX_tfactorhaxsanad_shomareh ON tfactorhaxsanad (shomareh)
GO
USE Vemak
GO
-- Counterparty changes of recorded documents, in two steps: an approver records that a
-- document may take a new counterparty (Tbl_Edit_OK, one row per document: the approvals'
-- list joins V_Edit on the document alone, so a document holds one approval at a time), and
-- a clerk of the document's warehouse applies it. The row keeps the counterparty the document
-- had when approved, the approver and time, and the applier and time, which stay empty while
-- the approval is pending; an applied approval is used up.
CREATE TABLE Tbl_Edit_OK (
    Edit_Ok_Sn decimal(18,3) NOT NULL PRIMARY KEY,
    sanadsn decimal(18,3) NOT NULL REFERENCES aSanad (SanadSN) ON DELETE CASCADE,
    Tarafesanadsn decimal(18,3) NOT NULL REFERENCES aTarafeSanad (TarafeSanadSN),
    OldTarafesanadsn decimal(18,3) NULL REFERENCES aTarafeSanad (TarafeSanadSN),
    AcceptUserId int NULL,
    AcceptDate datetime NULL,
    ApplyUserId int NULL,
    ApplyDate datetime NULL
)
GO
CREATE UNIQUE INDEX UX_Tbl_Edit_OK_Sanad ON Tbl_Edit_OK (sanadsn)
GO
-- Every counterparty as the change screens list it: its code, " - " and its name.
CREATE VIEW v_tarafesanad AS
SELECT TarafeSanadSN AS Tarafesanadsn, ISNULL(TarafeSanadCode, '') + ' - ' + Dsc AS Dsc FROM aTarafeSanad
GO
-- What the approvals' list shows of an approved document.
CREATE VIEW V_Edit AS
SELECT e.sanadsn, v.Dsc AS VemakName, s.Shomareh, t.Dsc AS TarafesanadName
FROM Tbl_Edit_OK e
INNER JOIN aSanad s ON s.SanadSN = e.sanadsn
LEFT OUTER JOIN aVemak v ON v.VemakSN = s.VemakID
LEFT OUTER JOIN aTarafeSanad t ON t.TarafeSanadSN = e.Tarafesanadsn
GO
-- The counterparty each document may still take: its pending approval.
CREATE VIEW V_Tarafesanad_Edit_ok AS
SELECT e.sanadsn, e.Tarafesanadsn, t.Dsc
FROM Tbl_Edit_OK e INNER JOIN v_tarafesanad t ON t.Tarafesanadsn = e.Tarafesanadsn
WHERE e.ApplyDate IS NULL
GO
-- Every document with its number and warehouse.
CREATE VIEW V_asanad AS
SELECT SanadSN AS Sanadsn, Shomareh, VemakID AS vemakid FROM aSanad
GO
USE Vemak
GO
-- The final issue documents an exit permit may name: the document's number, "_" and its
-- transaction's name, the warehouse type's name, its warehouse and date.
CREATE VIEW V_AsnadMojavez AS
SELECT s.SanadSN, CONVERT(varchar(20), s.Shomareh) + '_' + t.Dsc AS Shomareh1, n.Dsc AS NoeVemakDsc, s.VemakID, s.Date
FROM aSanad s
INNER JOIN aTarakonesh t ON t.TarakoneshID = s.TarakoneshID
LEFT JOIN aNoeVemak n ON n.NoeVemakSN = s.NoeVemakID
WHERE s.Vaziyat = 4 AND s.TarakoneshID IN (SELECT TarakoneshID FROM VW_TarakoneshHavale)
GO
USE Vemak
GO
-- The figures of a whole warehouse and type for a year (the goods a stocktaking period
-- lists): one range of this index per warehouse and year, the type read from the index
-- alone. The type comes after the date so that a single goods item's figures, which also
-- name the warehouse and type, keep to IX_aRadifeSanad_Mojoodi (two equal columns and the
-- date range) rather than scan the warehouse's year here.
CREATE INDEX IX_aRadifeSanad_VemakNoe ON aRadifeSanad (SanadVemakID, SanadMoaserDate, SanadNoeVemakID, KalaID, SanadVaredeh,
    SanadNahaee, MeghdareVaredeh, MeghdareSadereh)
GO
