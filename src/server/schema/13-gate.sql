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
