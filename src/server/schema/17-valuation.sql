-- Document valuation and price data, as far as other subsystems read it: the standard price
-- of a goods item per Shamsi year (aGheymateStandard), which the permit rows show through
-- dbo.f_priceKala. Sal is the year as the price screen stores it, two digits (50-99 the
-- 1350s to 1390s, 00-49 the 1400s) or four.
USE Vemak
GO
CREATE TABLE aGheymateStandard (
    GhaymatstndSn decimal(18,3) NOT NULL PRIMARY KEY,
    KalaID decimal(18,3) NOT NULL REFERENCES aKala (KalaSN),
    Sal int NULL,
    Gheymat decimal(18,3) NULL
)
GO
CREATE INDEX IX_aGheymateStandard_Kala ON aGheymateStandard (KalaID, Sal)
GO
-- Price base data: the cost types and their amounts over time, the standard prices above,
-- dated prices per goods kind, unit and kind split, and the commissions of project
-- counterparties per product and date range. Dates are yymmdd texts. The screens store rows
-- as typed: no uniqueness, overlap or sign constraint here beyond the keys and references.
USE Vemak
GO
CREATE TABLE aCostTypes (
    Costtypesn decimal(18,3) NOT NULL PRIMARY KEY,
    Dsc nvarchar(100) NULL
)
GO
CREATE TABLE aCostHistory (
    CostHistorysn decimal(18,3) NOT NULL PRIMARY KEY,
    Costtypeid decimal(18,3) NOT NULL REFERENCES aCostTypes (Costtypesn),
    sal smallint NULL,
    Mah smallint NULL,
    fDate varchar(6) NULL,
    tDate varchar(6) NULL,
    Cost decimal(18,3) NULL
)
GO
CREATE INDEX IX_aCostHistory_Type ON aCostHistory (Costtypeid)
GO
-- The splits of a goods kind that its prices may name; seeded, never written by a screen.
CREATE TABLE aNoekalaTafkik (
    NoekalaTafkikSn decimal(18,3) NOT NULL PRIMARY KEY,
    NoekalaId decimal(18,3) NOT NULL REFERENCES aNoeKala (NoeKalaSN),
    Name nvarchar(100) NULL
)
GO
CREATE INDEX IX_aNoekalaTafkik_Kind ON aNoekalaTafkik (NoekalaId)
GO
CREATE TABLE aNoekalaRial (
    NoekalaRialSn decimal(18,3) NOT NULL PRIMARY KEY,
    NoekalaID decimal(18,3) NOT NULL REFERENCES aNoeKala (NoeKalaSN),
    VahedeSanjeshID decimal(18,3) NULL REFERENCES aVahedeSanjesh (VahedeSanjeshSN),
    DateRial varchar(6) NULL,
    Rial decimal(18,3) NULL,
    NoekalaTafkikID decimal(18,3) NULL REFERENCES aNoekalaTafkik (NoekalaTafkikSn)
)
GO
CREATE INDEX IX_aNoekalaRial_Kind ON aNoekalaRial (NoekalaID)
GO
CREATE TABLE akarmozd (
    karmozdid decimal(18,3) NOT NULL PRIMARY KEY,
    tarafesanadid decimal(18,3) NOT NULL REFERENCES aTarafeSanad (TarafeSanadSN),
    kalaid decimal(18,3) NULL REFERENCES aKala (KalaSN),
    fdate varchar(6) NULL,
    tdate varchar(6) NULL,
    Cost decimal(18,3) NULL
)
GO
CREATE INDEX IX_akarmozd_Taraf ON akarmozd (tarafesanadid)
GO
-- Procurement invoices as the warehouse sees them. The procurement system keeps its own
-- tables in Dededizer; these stand in for them, with its site fraction .111 on the keys.
-- tFactor: a purchase invoice (its number, Shamsi date yymmdd, the supplier as the
-- warehouse's counterparty key, the treasury payment order that paid it, its kind and
-- the procurement unit that bought).
USE Dededizer
GO
-- The kinds of purchase invoices.
CREATE TABLE tNoeFactor (
    NoeFactorSN decimal(18,3) NOT NULL PRIMARY KEY,
    Sharh nvarchar(150) NOT NULL
)
GO
CREATE TABLE tFactor (
    FactorSN decimal(18,3) NOT NULL PRIMARY KEY,
    ShomarehFactor varchar(30) NOT NULL,
    Date varchar(8) NULL,
    TarafeSanadID decimal(18,3) NULL,
    ShomarehDastoorPardakht varchar(30) NULL,
    NoeFactorID decimal(18,3) NULL REFERENCES tNoeFactor (NoeFactorSN),
    DededizerID decimal(18,3) NULL REFERENCES tDededizer (DededizerSN)
)
GO
CREATE INDEX IX_tFactor_Date ON tFactor (Date)
GO
-- tFactorHa: an invoice row: the goods (warehouse key and the text the invoice gives it),
-- quantity, unit price, amount and the contractor's rate.
CREATE TABLE tFactorHa (
    FactorHaSN decimal(18,3) NOT NULL PRIMARY KEY,
    FactorID decimal(18,3) NOT NULL REFERENCES tFactor (FactorSN) ON DELETE CASCADE,
    KalaID decimal(18,3) NULL,
    Sharh nvarchar(150) NULL,
    Meghdar decimal(18,3) NULL,
    FeeVahed money NULL,
    Mablagh money NULL,
    NerkhPeymankar decimal(18,3) NULL
)
GO
CREATE INDEX IX_tFactorHa_Factor ON tFactorHa (FactorID)
GO
-- tHazinehFactor: a side cost of an invoice; NoeHazineh 1 carriage, 2 other.
CREATE TABLE tHazinehFactor (
    HazinehFactorSN decimal(18,3) NOT NULL PRIMARY KEY,
    FactorID decimal(18,3) NOT NULL REFERENCES tFactor (FactorSN) ON DELETE CASCADE,
    NoeHazineh smallint NOT NULL CHECK (NoeHazineh = 1 OR NoeHazineh = 2),
    Sharh nvarchar(150) NULL,
    Mablagh money NULL
)
GO
CREATE INDEX IX_tHazinehFactor_Factor ON tHazinehFactor (FactorID)
GO
-- tAvarezeFactor: a duty charged on an invoice.
CREATE TABLE tAvarezeFactor (
    AvarezeFactorSN decimal(18,3) NOT NULL PRIMARY KEY,
    FactorID decimal(18,3) NOT NULL REFERENCES tFactor (FactorSN) ON DELETE CASCADE,
    Sharh nvarchar(150) NULL,
    Mablagh money NULL
)
GO
CREATE INDEX IX_tAvarezeFactor_Factor ON tAvarezeFactor (FactorID)
GO
-- tFactorHaAmaliat: a cost of an invoice row; NoeAmaliat 1 consumed materials, 2 other work.
CREATE TABLE tFactorHaAmaliat (
    FactorHaAmaliatSN decimal(18,3) NOT NULL PRIMARY KEY,
    FactorHaID decimal(18,3) NOT NULL REFERENCES tFactorHa (FactorHaSN) ON DELETE CASCADE,
    NoeAmaliat smallint NOT NULL CHECK (NoeAmaliat = 1 OR NoeAmaliat = 2),
    Sharh nvarchar(150) NULL,
    Mablagh money NULL
)
GO
CREATE INDEX IX_tFactorHaAmaliat_FactorHa ON tFactorHaAmaliat (FactorHaID)
GO
-- The invoice link of receipt rows is tfactorhaxsanad (documents' schema); its keys here.
CREATE UNIQUE INDEX UX_tfactorhaxsanad_SN ON tfactorhaxsanad (FactorHaXSanadSN)
GO
CREATE INDEX IX_tfactorhaxsanad_Radif ON tfactorhaxsanad (RadifeSanadID, FactorHaID)
GO
CREATE INDEX IX_tfactorhaxsanad_FactorHa ON tfactorhaxsanad (FactorHaID)
GO
-- The invoice viewer's six views: the Hidden... keys its grids filter on, then the columns
-- shown, titled in Persian. They read the procurement database alone (its own copy of the
-- counterparties' names, the receipt's number and date as the link recorded them), so they
-- are plain views of this file that the warehouse connection reaches by three-part name.
CREATE VIEW vw_FactorFormV_Factor AS
SELECT f.FactorSN AS HiddenFactorSN, f.ShomarehFactor AS [شماره فاكتور], dbo.FDate(f.Date) AS [تاريخ فاكتور],
       t.Sharh AS [فروشنده], (SELECT SUM(h.Mablagh) FROM tFactorHa h WHERE h.FactorID = f.FactorSN) AS [مبلغ فاكتور],
       f.ShomarehDastoorPardakht AS [شماره دستور پرداخت]
FROM tFactor f
LEFT JOIN tTarafeSanad t ON t.TarafeSanadSN = f.TarafeSanadID
GO
CREATE VIEW vw_FactorFormV_FactorHa AS
SELECT h.FactorID AS HiddenFactorID, h.FactorHaSN AS HiddenFactorHaSN, h.Sharh AS [شرح كالا], h.Meghdar AS [مقدار],
       h.FeeVahed AS [في], h.Mablagh AS [مبلغ], h.NerkhPeymankar AS [نرخ پيمانكار]
FROM tFactorHa h
GO
CREATE VIEW vw_FactorFormV_FactorHazineh AS
SELECT z.FactorID AS HiddenFactorID, z.HazinehFactorSN AS HiddenHazinehFactorSN,
       CASE z.NoeHazineh WHEN 1 THEN N'حمل' ELSE N'ساير' END AS [نوع هزينه], z.Sharh AS [شرح], z.Mablagh AS [مبلغ]
FROM tHazinehFactor z
GO
CREATE VIEW vw_FactorFormV_FactorAvarez AS
SELECT a.FactorID AS HiddenFactorID, a.AvarezeFactorSN AS HiddenAvarezeFactorSN, a.Sharh AS [شرح عوارض],
       a.Mablagh AS [مبلغ]
FROM tAvarezeFactor a
GO
CREATE VIEW vw_FactorFormV_FactorHaXSanad AS
SELECT x.FactorHaID AS HiddenFactorHaID, x.FactorHaXSanadSN AS HiddenFactorHaXSanadSN, x.shomareh AS [شماره رسيد],
       dbo.FDate(x.SanadDate) AS [تاريخ رسيد], x.Meghdar AS [مقدار]
FROM tfactorhaxsanad x
WHERE x.FactorHaID IS NOT NULL
GO
CREATE VIEW vw_FactorFormV_FactorHaAmaliat AS
SELECT m.FactorHaID AS HiddenFactorHaID, m.FactorHaAmaliatSN AS HiddenFactorHaAmaliatSN,
       CASE m.NoeAmaliat WHEN 1 THEN N'مواد مصرفي' ELSE N'ساير عمليات' END AS [نوع هزينه], m.Sharh AS [شرح],
       m.Mablagh AS [مبلغ]
FROM tFactorHaAmaliat m
GO
-- The cost kinds of money rows (aRialeSanad.aNoehazineID). Ref_Code says what a kind stands
-- for: 1 purchase, 2 carriage and duties, 3 consumed materials; the procurement money values
-- write these codes and the purchase breakdown reads them.
USE Vemak
GO
CREATE TABLE aNoeHazine (
    NoeHazine_Sn decimal(18,3) NOT NULL PRIMARY KEY,
    Name nvarchar(100) NOT NULL,
    Ref_Code int NULL
)
GO
-- The pricing run (docs/pricing-run.md). aPricingType: the pricing methods, PricingTypeSN the
-- method the procedures understand (1 the main rule, 2 the latest purchase rate, 3 the
-- standard price, 4 the year's mean purchase rate); the two flags say which run offers it.
-- aVPricingDoc: what the non-binding run found for a document row by a method (unit price,
-- value in or out), with the run's moment and login; the money rows are never touched by it.
-- Its rows go with their document row; the document is a copy of the row's, without a
-- reference of its own (one table referring to both would tie the two tables' drops).
USE Vemak
GO
CREATE TABLE aPricingType (
    PricingTypeSN int NOT NULL PRIMARY KEY,
    Dsc nvarchar(100) NOT NULL,
    NonBinding bit NOT NULL DEFAULT 0,
    WithoutFactor bit NOT NULL DEFAULT 0
)
GO
CREATE VIEW Vw_InvDocpricingType AS
SELECT PricingTypeSN AS PricingTypesn, Dsc AS dsc FROM aPricingType WHERE NonBinding = 1
GO
CREATE VIEW Vw_pricingType_WithoutFactor AS
SELECT PricingTypeSN AS PricingTypesn, Dsc AS dsc FROM aPricingType WHERE WithoutFactor = 1
GO
CREATE TABLE aVPricingDoc (
    VPricingDocSN decimal(18,3) NOT NULL PRIMARY KEY,
    RadifeSanadID decimal(18,3) NOT NULL REFERENCES aRadifeSanad (RadifeSanadSN) ON DELETE CASCADE,
    SanadID decimal(18,3) NOT NULL,
    PricingTypeID int NOT NULL REFERENCES aPricingType (PricingTypeSN),
    Fee decimal(18,6) NULL,
    GheymateVaredeh money NULL,
    GheymateSadereh money NULL,
    RunDate datetime NULL,
    UserName nvarchar(50) NULL
)
GO
CREATE INDEX IX_aVPricingDoc_Radif ON aVPricingDoc (RadifeSanadID, PricingTypeID)
GO
-- The rial document screen: a money row names its cost kind (aRialeSanad.aNoehazineID, declared
-- with its reference to aNoeHazine where the table is made, as SQLite adds no reference later),
-- so a cost kind that money rows name cannot be deleted. The indexes the screen's lists use
-- (IX_aRialeSanad_Radif, IX_aRialeSanad_Sanad) and the finance part's key (SanadeMaliSN, one
-- row per document by UX_aSanadeMali_Sanad) are made with the tables.
-- The procurement money values: the receipt types whose rows procurement invoices value, the
-- types the document layouts tie to a purchase request or an arrival notice.
USE Vemak
GO
CREATE VIEW VW_Tarakonesh_RDededizer AS
SELECT TarakoneshID, Dsc, Tartib FROM aTarakonesh WHERE TarakoneshID IN (1, 2, 3, 12, 13)
GO
-- The opening documents' money values: one row per opening document (transaction 80) with its
-- warehouse and type names, its number of rows and its valued total (empty until valued).
USE Vemak
GO
CREATE VIEW V_RialeMojoodiAvalDoreh AS
SELECT s.VemakID AS hiddenVemakSn, s.Date AS [تاريخ], s.Shomareh AS [شماره سند], v.Dsc AS [نام وماک],
       n.Dsc AS [نوع وماک], (SELECT COUNT(*) FROM aRadifeSanad r WHERE r.SanadID = s.SanadSN) AS [تعداد رديف],
       (SELECT SUM(m.GheymateVaredeh) FROM aRialeSanad m WHERE m.SanadID = s.SanadSN) AS [جمع ريال],
       s.SanadSN AS HiddenSanadSN
FROM aSanad s LEFT OUTER JOIN aVemak v ON v.VemakSN = s.VemakID
LEFT OUTER JOIN aNoeVemak n ON n.NoeVemakSN = s.NoeVemakID
WHERE s.TarakoneshID = 80
GO
-- The rate of each receipt row: its money (the sum of its money rows, NULL without any) over
-- its quantity, counted once however many money rows price it, rounded to 3 decimals; with its
-- document's warehouse, type, transaction, date and states for the readers' own filters. The
-- catalogue report "TypeOfNerkh" and the rate-type screen's "spr_TypeOfNerkh4" rate alike
-- through it.
USE Vemak
GO
CREATE VIEW V_NerkhRadifeSanad AS
SELECT x.RadifeSanadSN, x.SanadSN, x.KalaID, x.VemakID, x.NoeVemakID, x.TarakoneshID, x.Date, x.Vaziyat, x.VaziyateMali,
       x.Meghdar, x.Rial, ROUND(1.0 * x.Rial / x.Meghdar, 3) AS Nerkh
FROM (SELECT r.RadifeSanadSN, s.SanadSN, r.KalaID, s.VemakID, s.NoeVemakID, s.TarakoneshID, s.Date, s.Vaziyat, s.VaziyateMali,
             r.MeghdareVaredeh AS Meghdar,
             (SELECT SUM(m.GheymateVaredeh) FROM aRialeSanad m WHERE m.RadifeSanadID = r.RadifeSanadSN) AS Rial
      FROM aSanad s INNER JOIN aRadifeSanad r ON r.SanadID = s.SanadSN
      WHERE r.MeghdareVaredeh > 0) x
GO
-- The catalogue report "TypeOfNerkh": per goods item, warehouse and working year (four digits)
-- the highest, lowest and average receipt rate of final receipts sent to finance, as
-- V_NerkhRadifeSanad rates a row, the average Σ money ÷ Σ quantity of the valued rows.
USE Vemak
GO
CREATE VIEW V_TypeOfNerkh AS
SELECT x.VemakID AS VemakSN,
       CASE WHEN x.Date >= '500101' THEN 1300 ELSE 1400 END + CAST(SUBSTR(x.Date, 1, 2) AS int) AS SalMali,
       g.GorooheKalaCode, g.Dsc AS GorooheKala, k.KalaCode, k.Dsc AS KalaDsc, u.Dsc AS Vahed,
       MAX(x.Nerkh) AS BalatarinNerkh, MIN(x.Nerkh) AS PaeentarinNerkh, 1.0 * SUM(x.Rial) / SUM(x.Meghdar) AS NerkhMiangin
FROM V_NerkhRadifeSanad x
INNER JOIN aKala k ON k.KalaSN = x.KalaID
LEFT OUTER JOIN aGorooheKala g ON g.GorooheKalaSN = k.GorooheKalaID
LEFT OUTER JOIN aVahedeSanjesh u ON u.VahedeSanjeshSN = k.VahedeSanjeshID
WHERE x.TarakoneshID < 100 AND x.Vaziyat >= 4 AND x.VaziyateMali IS NOT NULL AND x.Rial > 0
GROUP BY x.VemakID, CASE WHEN x.Date >= '500101' THEN 1300 ELSE 1400 END + CAST(SUBSTR(x.Date, 1, 2) AS int),
         g.GorooheKalaCode, g.Dsc, k.KalaCode, k.Dsc, u.Dsc
GO
