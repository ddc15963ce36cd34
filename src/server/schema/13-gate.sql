-- The gate: the vehicle register aVoroodKhorooj, and the arrival notices as far as the
-- documents use them: the notice header aBarnameh and its goods rows aRadifeBarnameh. A
-- receipt made from a final notice (Vaziyat 4) takes its rows from the notice's goods rows,
-- and each document row names the notice row it receives (aRadifeSanad.RadifeBarnamehID).
--
-- Vaziyat: 0 cancelled, 1 temporary, 4 final (2 and 3 reserved). Dates are the stored
-- six-digit Shamsi form yymmdd, times "hh:mm". A notice names the gate record of its vehicle
-- (VoroodKhoroojId); the external order (originreqid) names a record of the sales side, which
-- this folder does not hold: a plain key.
USE Vemak
GO
-- One row per vehicle that comes to a warehouse. The entry stamp is written once, when the
-- row is first saved; the exit stamp once, by the exit announcement; both dates in the stored
-- form yymmdd, so that one column never holds two forms. A row whose DateKorooj is set has
-- left. The index serves the register's list: one warehouse, newest entry first.
CREATE TABLE aVoroodKhorooj (
    VoroodKhoroojId decimal(18,3) NOT NULL PRIMARY KEY,
    VemakId decimal(18,3) NOT NULL REFERENCES aVemak (VemakSN),
    Shomareh nvarchar(50) NULL,
    NameRanandeh nvarchar(100) NULL,
    Tozih nvarchar(500) NULL,
    MashinId decimal(18,3) NULL,
    TimeVorood varchar(5) NULL,
    DateVorood varchar(6) NULL,
    TimeKorooj varchar(5) NULL,
    DateKorooj varchar(6) NULL,
    VaznePor decimal(18,3) NULL,
    VazneKhali decimal(18,3) NULL
)
GO
CREATE INDEX IX_aVoroodKhorooj_Vemak ON aVoroodKhorooj (VemakId, DateVorood, TimeVorood)
GO
CREATE TABLE aBarnameh (
    BarnamehSN decimal(18,3) NOT NULL PRIMARY KEY,
    Shomareh bigint NULL,
    Date varchar(6) NULL,
    VemakID decimal(18,3) NOT NULL REFERENCES aVemak (VemakSN),
    TarafeSanadID decimal(18,3) NULL REFERENCES aTarafeSanad (TarafeSanadSN),
    darkhastid decimal(18,3) NULL,
    originreqid decimal(18,3) NULL,
    MojavezID decimal(18,3) NULL REFERENCES tMojavez (MojavezSN),
    NameRanandeh nvarchar(100) NULL,
    BongaheBarbari nvarchar(100) NULL,
    PeymankarID decimal(18,3) NULL,
    ShomarehMashin nvarchar(50) NULL,
    TimeVorood varchar(5) NULL,
    VoroodKhoroojId decimal(18,3) NULL REFERENCES aVoroodKhorooj (VoroodKhoroojId),
    ShomarehGovahinameh nvarchar(50) NULL,
    VaznePor decimal(18,3) NULL,
    VazneKhali decimal(18,3) NULL,
    Vaziyat smallint NOT NULL DEFAULT 1,
    Tozih nvarchar(500) NULL,
    NoevemakSN decimal(18,3) NULL REFERENCES aNoeVemak (NoeVemakSN),
    IUserId int NULL,
    IDate datetime NULL,
    UUserId int NULL,
    UDate datetime NULL
)
GO
CREATE INDEX IX_aBarnameh_Vemak ON aBarnameh (VemakID, Vaziyat)
GO
-- A gate record serves one notice, whatever the notice's state (a cancelled notice keeps
-- its vehicle's record, as the notice's look-up of free records does).
CREATE UNIQUE INDEX UX_aBarnameh_VoroodKhorooj ON aBarnameh (VoroodKhoroojId) WHERE VoroodKhoroojId IS NOT NULL
GO
CREATE TABLE aRadifeBarnameh (
    RadifeBarnamehSN decimal(18,3) NOT NULL PRIMARY KEY,
    BarnamehID decimal(18,3) NOT NULL REFERENCES aBarnameh (BarnamehSN) ON DELETE CASCADE,
    KalaID decimal(18,3) NOT NULL REFERENCES aKala (KalaSN),
    MeghdareVaredeh decimal(18,3) NULL,
    MojavezHaID decimal(18,3) NULL REFERENCES tMojavezHa (MojavezHaSN),
    darkhasthaid decimal(18,3) NULL,
    orkalaid decimal(18,3) NULL,
    ProSerial nvarchar(50) NULL,
    EnghezaDate varchar(6) NULL,
    IUserId int NULL,
    IDate datetime NULL,
    UUserId int NULL,
    UDate datetime NULL
)
GO
CREATE INDEX IX_aRadifeBarnameh_Barnameh ON aRadifeBarnameh (BarnamehID)
GO
-- The gate exit permits, of two kinds in one pair of tables: a stock permit carries its
-- warehouse (VemakID), the final issue document it leaves on (SanadID) and its carrier
-- (PeymankarID), and gets its rows from the document; a non-stock permit carries a factory
-- of the production-planning database (FactoryID holds pFactory.FactorySN, the factory's
-- key) and the rows the user types (KalaDsc, VahedeSanjeshID). Vaziyat: 1 temporary,
-- 2 final, 4 void (only a final stock permit is voided). Date is the stored yymmdd,
-- TimeKhorooj "hh:mm". A stock permit is numbered when made final, as yy and a four-digit
-- serial of its year, unique per warehouse; a typed non-stock number is unique per factory.
-- Both indexes leave out the permits without a number (a temporary stock permit).
CREATE TABLE aMojavezKhorooj (
    MojavezSN decimal(18,3) NOT NULL PRIMARY KEY,
    VemakID decimal(18,3) NULL REFERENCES aVemak (VemakSN),
    FactoryID decimal(18,3) NULL,
    Shomareh nvarchar(20) NULL,
    Date varchar(6) NULL,
    SanadID decimal(18,3) NULL,
    VoroodKhoroojId decimal(18,3) NULL REFERENCES aVoroodKhorooj (VoroodKhoroojId),
    PeymankarID decimal(18,3) NULL REFERENCES aPeymanKar (PeymanKarSN),
    BongaheBarbari nvarchar(100) NULL,
    NameRanandeh nvarchar(100) NULL,
    ShomarehGovahinameh nvarchar(50) NULL,
    ShomarehMashin nvarchar(50) NULL,
    Maghsad nvarchar(50) NULL,
    TimeKhorooj varchar(5) NULL DEFAULT ':',
    Tozih nvarchar(50) NULL,
    Vaziyat smallint NOT NULL DEFAULT 1
)
GO
CREATE UNIQUE INDEX UX_aMojavezKhorooj_VemakShomareh ON aMojavezKhorooj (VemakID, Shomareh)
    WHERE VemakID IS NOT NULL AND Shomareh IS NOT NULL AND Shomareh <> ''
GO
CREATE UNIQUE INDEX UX_aMojavezKhorooj_FactoryShomareh ON aMojavezKhorooj (FactoryID, Shomareh)
    WHERE FactoryID IS NOT NULL AND Shomareh IS NOT NULL AND Shomareh <> ''
GO
CREATE INDEX IX_aMojavezKhorooj_Vemak ON aMojavezKhorooj (VemakID, Date)
GO
CREATE INDEX IX_aMojavezKhorooj_Sanad ON aMojavezKhorooj (SanadID, Vaziyat)
GO
-- An issue voucher leaves on one live permit (a void one frees it); a gate record lets its
-- vehicle out once, void permits included. The stock screen's save checks both first and
-- names the other permit; these hold where a write goes round it.
CREATE UNIQUE INDEX UX_aMojavezKhorooj_LiveSanad ON aMojavezKhorooj (SanadID)
    WHERE SanadID IS NOT NULL AND Vaziyat <> 4
GO
CREATE UNIQUE INDEX UX_aMojavezKhorooj_VoroodKhorooj ON aMojavezKhorooj (VoroodKhoroojId)
    WHERE VoroodKhoroojId IS NOT NULL
GO
-- The goods lines of a permit; they go with their permit when it is deleted.
CREATE TABLE aRadifeMojavez (
    RadifeMojavezSN decimal(18,3) NOT NULL PRIMARY KEY,
    MojavezID decimal(18,3) NOT NULL REFERENCES aMojavezKhorooj (MojavezSN) ON DELETE CASCADE,
    RadifeSanadID decimal(18,3) NULL,
    KalaID decimal(18,3) NULL REFERENCES aKala (KalaSN),
    KalaDsc nvarchar(100) NULL,
    VahedeSanjeshID decimal(18,3) NULL REFERENCES aVahedeSanjesh (VahedeSanjeshSN),
    Meghdar decimal(18,3) NULL
)
GO
CREATE INDEX IX_aRadifeMojavez_Mojavez ON aRadifeMojavez (MojavezID, RadifeMojavezSN)
GO
-- The factories of the production planning, which the non-stock exit permits name:
-- FactorySN the key, FactoryID the factory's code.
USE ProductPlanning
GO
CREATE TABLE pFactory (
    FactorySN decimal(18,3) NOT NULL PRIMARY KEY,
    FactoryID int NOT NULL,
    Name nvarchar(100) NOT NULL
)
GO
-- The rest of the arrival notices: the laboratory samples of its goods rows, the external orders of the procurement side a notice may follow, and the
-- laboratory summary per goods row. A new notice's Shomareh and the stamps of all three tables
-- come from the server's triggers (ServerTriggers.cpp).
USE Vemak
GO
-- Samples of a goods row sent to the laboratory; the result columns are the laboratory's.
-- Natijeh and Natijeh_Mic: 1 accepted, 2 conditional, 3 rejected, 4 emergency release.
CREATE TABLE aAzmayesh (
    AzmayeshSN decimal(18,3) NOT NULL PRIMARY KEY,
    RadifeBarnamehID decimal(18,3) NOT NULL REFERENCES aRadifeBarnameh (RadifeBarnamehSN) ON DELETE CASCADE,
    ErsalDate varchar(6) NULL,
    MeghdareErsal decimal(18,3) NULL,
    Natijeh smallint NULL,
    NatijehDate varchar(6) NULL,
    Natijeh_Mic smallint NULL,
    NatijehDate_Mic varchar(6) NULL,
    EnghezaDate varchar(6) NULL,
    VazneTaghribi decimal(18,3) NULL,
    Darajeh decimal(18,3) NULL,
    MoshakhaseGhaleb nvarchar(100) NULL,
    Tozih nvarchar(500) NULL,
    IUserId int NULL,
    IDate datetime NULL,
    UUserId int NULL,
    UDate datetime NULL
)
GO
CREATE INDEX IX_aAzmayesh_RadifeBarnameh ON aAzmayesh (RadifeBarnamehID)
GO
CREATE INDEX IX_aBarnameh_VemakDate ON aBarnameh (VemakID, Date)
GO
-- Per goods row: the first sample's sending date, the latest result date and the latest
-- laboratory remark (latest by the sample's key: its order of entry); all empty for a goods row
-- without samples, which the notice screen still lists through its join.
CREATE VIEW VW_SendToLab_DSC AS
SELECT g.RadifeBarnamehSN AS Radifebarnamehsn,
       (SELECT TOP 1 a.ErsalDate FROM aAzmayesh a WHERE a.RadifeBarnamehID = g.RadifeBarnamehSN ORDER BY a.AzmayeshSN) AS SendTime,
       (SELECT TOP 1 a.NatijehDate FROM aAzmayesh a WHERE a.RadifeBarnamehID = g.RadifeBarnamehSN
            AND ISNULL(a.NatijehDate, '') <> '' ORDER BY a.AzmayeshSN DESC) AS ResultTime,
       (SELECT TOP 1 a.Tozih FROM aAzmayesh a WHERE a.RadifeBarnamehID = g.RadifeBarnamehSN
            AND ISNULL(a.Tozih, '') <> '' ORDER BY a.AzmayeshSN DESC) AS description
FROM aRadifeBarnameh g
GO
-- The procurement side's external orders and their goods lines, as far as a notice follows
-- them; keys carry the procurement site's fraction.
USE Dededizer
GO
CREATE TABLE tSefaresh (
    originreqid decimal(18,3) NOT NULL PRIMARY KEY,
    originreqno varchar(30) NULL,
    Date varchar(6) NULL,
    TarafeSanadID decimal(18,3) NULL
)
GO
CREATE TABLE tSefareshKala (
    orkalaid decimal(18,3) NOT NULL PRIMARY KEY,
    originreqid decimal(18,3) NOT NULL REFERENCES tSefaresh (originreqid),
    KalaID decimal(18,3) NOT NULL,
    Tedad decimal(18,3) NULL
)
GO
CREATE INDEX IX_tSefareshKala_Sefaresh ON tSefareshKala (originreqid)
GO
USE Vemak
GO
-- The external orders a notice may name.
CREATE VIEW v_sefaresh_1 AS
SELECT s.originreqid, s.originreqno, s.Date, s.TarafeSanadID FROM Dededizer..tSefaresh s
GO
USE Vemak
GO
-- The arrival notices a receipt may still take its goods from: final notices with a goods
-- row not yet wholly received (its quantity less what the receipt rows naming it took,
-- rows being corrected no longer holding theirs, as the receipt's copy of the rows counts).
CREATE VIEW vSelectBarnameh AS
SELECT b.BarnamehSN, b.Shomareh, b.VemakID, b.TarafeSanadID
FROM aBarnameh b
WHERE b.Vaziyat = 4
  AND EXISTS (SELECT 1 FROM aRadifeBarnameh rb WHERE rb.BarnamehID = b.BarnamehSN
              AND ISNULL(rb.MeghdareVaredeh, 0)
                  - ISNULL((SELECT SUM(r.MeghdareVaredeh) FROM aRadifeSanad r WHERE r.RadifeBarnamehID = rb.RadifeBarnamehSN
                            AND r.SanadVaredeh = 1 AND r.ESVaziyat IS NULL), 0) > 0)
GO
-- The dock documents: the temporary receipt made at the dock for a temporary arrival notice
-- ("sp_MakeTempDocument"), one row per document. It stands in only while its notice is
-- temporary: every change of the notice's state deletes it while it is still temporary and
-- not with finance ("sp_DeleteDocument"); one a clerk made final stays, and so does its row.
USE Vemak
GO
CREATE TABLE aBarnamehSanadBarandaz (
    SanadID decimal(18,3) NOT NULL PRIMARY KEY REFERENCES aSanad (SanadSN) ON DELETE CASCADE,
    BarnamehID decimal(18,3) NOT NULL REFERENCES aBarnameh (BarnamehSN)
)
GO
CREATE INDEX IX_aBarnamehSanadBarandaz_Barnameh ON aBarnamehSanadBarandaz (BarnamehID)
GO
-- The older identification cards: a card number and a quantity given to one document row, by
-- the laboratory screen's card mode. IsHavaleh marks a card given to an issue row (it draws on
-- the receipt card of the same number); a receipt row's cards have it 0.
USE Vemak
GO
CREATE TABLE aKarteShenasaee (
    KarteShenasaeeSN decimal(18,3) NOT NULL PRIMARY KEY,
    SanadID decimal(18,3) NULL REFERENCES aSanad (SanadSN),
    RadifeSanadID decimal(18,3) NOT NULL REFERENCES aRadifeSanad (RadifeSanadSN) ON DELETE CASCADE,
    ShomarehKart int NOT NULL,
    Meghdar decimal(18,3) NULL,
    IsHavaleh bit NOT NULL DEFAULT 0
)
GO
CREATE INDEX IX_aKarteShenasaee_Radif ON aKarteShenasaee (RadifeSanadID)
GO
CREATE INDEX IX_aKarteShenasaee_Shomareh ON aKarteShenasaee (ShomarehKart)
GO
-- The identification cards of receipt rows and the draws issue rows make on them, in one
-- table. A card row carries MeghdareVaredeh (what it holds) and no MeghdareSadereh; an
-- allocation row carries MeghdareSadereh (what it drew) and names the card it drew on in
-- KarteShenasaeeID, with its own issue document and row. A row's cards and draws go with
-- the row; a card an issue still draws on cannot go (the document procedures say which
-- issue, the foreign key keeps every other writer from it).
USE Vemak
GO
CREATE TABLE aKarteShenasaee1 (
    KarteShenasaeeSN1 decimal(18,3) NOT NULL PRIMARY KEY,
    KarteShenasaeeID decimal(18,3) NULL REFERENCES aKarteShenasaee1 (KarteShenasaeeSN1),
    SanadID decimal(18,3) NULL,
    RadifeSanadID decimal(18,3) NULL REFERENCES aRadifeSanad (RadifeSanadSN) ON DELETE CASCADE,
    KalaID decimal(18,3) NULL,
    ShomarehKart int NULL,
    MeghdareVaredeh decimal(18,3) NULL,
    MeghdareSadereh decimal(18,3) NULL,
    ShExpireDate varchar(8) NULL,
    MExpireDate varchar(10) NULL,
    BatchNum nvarchar(50) NULL,
    IUserId int NULL,
    IDate datetime NULL DEFAULT GETDATE(),
    UUserId int NULL,
    UDate datetime NULL,
    Ebtal bit NULL
)
GO
CREATE INDEX IX_aKarteShenasaee1_Radif ON aKarteShenasaee1 (RadifeSanadID)
GO
CREATE INDEX IX_aKarteShenasaee1_Kart ON aKarteShenasaee1 (KarteShenasaeeID)
GO
CREATE INDEX IX_aKarteShenasaee1_Kala ON aKarteShenasaee1 (KalaID, SanadID)
GO
CREATE INDEX IX_aKarteShenasaee1_Sanad ON aKarteShenasaee1 (SanadID)
GO
-- The card screen's indexes: the one running card-number series is read from its top, and
-- the card print joins a document's cards row by row. A withdrawn card (Ebtal 1) is no
-- longer offered for drawing.
USE Vemak
GO
CREATE INDEX IX_aKarteShenasaee1_Shomareh ON aKarteShenasaee1 (ShomarehKart)
GO
CREATE INDEX IX_aKarteShenasaee1_SanadRadif ON aKarteShenasaee1 (SanadID, RadifeSanadID)
GO
