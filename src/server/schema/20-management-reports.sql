-- The management reports' own data: the wage and overhead amounts of each Shamsi month that
-- the profit-and-loss figures add (Std_BackList). Sal is the four-digit Shamsi year. One row
-- per year and month: a second row of a month would count its amounts twice in every figure
-- that reads them. Dastmozd and Sarbar are the month's fixed amounts; the variable parts,
-- which only the daily profit-and-loss report reads, stand beside them.
USE Vemak
GO
CREATE TABLE Std_BackList (
    Std_BackListID decimal(18,3) NOT NULL PRIMARY KEY,
    Sal int NOT NULL,
    Mah int NOT NULL CONSTRAINT CK_Std_BackList_Mah CHECK (Mah BETWEEN 1 AND 12),
    Dastmozd money NULL,
    Sarbar money NULL,
    UserName nvarchar(100) NULL,
    DastmozdMotaghayer money NULL,
    SarbarMotaghayer money NULL,
    CONSTRAINT UQ_Std_BackList_SalMah UNIQUE (Sal, Mah)
)
GO
-- The final products the stock, production and dispatch reports offer: the goods whose kind
-- is a product (nature 3 of Vw_NoekalaType).
USE Vemak
GO
CREATE VIEW vw_finalProduct AS
SELECT k.KalaSN, k.Dsc AS KalaDSC FROM aKala k INNER JOIN aNoeKala n ON n.NoeKalaSN = k.NoeKalaID WHERE n.NoeKalaType = 3
GO
-- The finished-goods cost computation. Tsp_BT_Master holds one row per run (a version): its
-- Shamsi year (four digits) and month, its number within them, the method (0 average from
-- the year's start, 1 last rate, 2 the month's average, 3 fixed prices on the latest
-- structure, 4 fixed prices of the products), the day it ran (yymmdd), the total production
-- cost of the month, and the period it covers as stored dates (the year's first day and the
-- month's last), which the receipts' view reads. Every result row names its version and goes
-- with it. Tables whose rows the screens pick by Sarjam hold both kinds: 1 from the year's
-- start to the month's end, 0 the month alone.
USE Vemak
GO
CREATE TABLE Tsp_BT_Master (
    ID int IDENTITY(1,1) NOT NULL PRIMARY KEY,
    Sal int NOT NULL,
    Mah int NOT NULL CONSTRAINT CK_Tsp_BT_Master_Mah CHECK (Mah BETWEEN 1 AND 12),
    Version int NOT NULL,
    MohasebehRial money NULL,
    Date varchar(6) NULL,
    Method smallint NOT NULL CONSTRAINT CK_Tsp_BT_Master_Method CHECK (Method BETWEEN 0 AND 4),
    FlgDisplay smallint NOT NULL DEFAULT 1,
    FromDate varchar(6) NOT NULL,
    ToDate varchar(6) NOT NULL,
    UserID int NULL,
    CONSTRAINT UQ_Tsp_BT_Master_Version UNIQUE (Sal, Mah, Version)
)
GO
-- The cost of each product of the month by cost element, in the order the cost view shows.
-- The result tables name goods as MahsolID (a product) and MavadID (a material), not KalaID:
-- a computed figure does not hold a goods item in use.
CREATE TABLE Tsp_BahaytamShodeh (
    Pk int IDENTITY(1,1) NOT NULL PRIMARY KEY,
    Bt_MasterID int NOT NULL REFERENCES Tsp_BT_Master (ID) ON DELETE CASCADE,
    Indate varchar(6) NULL,
    ForooshCode varchar(50) NULL,
    MahsolCode varchar(20) NULL,
    CostCode varchar(50) NULL,
    GName nvarchar(100) NULL,
    KalaName nvarchar(120) NULL,
    NoInPackage decimal(18,3) NULL,
    Tedadbotry decimal(18,3) NULL,
    MavadAvaliyeh money NULL,
    Kartoon money NULL,
    Botry money NULL,
    Darb money NULL,
    Etiket money NULL,
    Other money NULL,
    dastmozd money NULL,
    Sarbar money NULL,
    Karmozd money NULL,
    Ghaymat money NULL,
    GhaymatVahed money NULL,
    Mprice money NULL,
    VaznMahsol decimal(18,3) NULL,
    Goroohekala nvarchar(100) NULL,
    MahsolID decimal(18,3) NULL
)
GO
CREATE INDEX IX_Tsp_BahaytamShodeh_Master ON Tsp_BahaytamShodeh (Bt_MasterID, MahsolCode)
GO
-- Goods manufactured and sold per product: opening stock, production, ready for sale, sales,
-- returns and closing stock in bottles, rate and amount, and the cost of the goods sold.
CREATE TABLE TSP_std_kalaSakhtehShode (
    ID int IDENTITY(1,1) NOT NULL PRIMARY KEY,
    Bt_MasterID int NOT NULL REFERENCES Tsp_BT_Master (ID) ON DELETE CASCADE,
    Sarjam smallint NOT NULL,
    ForooshCode varchar(50) NULL,
    KalaCode varchar(20) NULL,
    GName nvarchar(100) NULL,
    KalaName nvarchar(120) NULL,
    NoInPackage decimal(18,3) NULL,
    MojodiAvaldore_Tedadbotry decimal(18,3) NULL,
    MojodiAvaldore_Nerkh money NULL,
    MojodiAvaldore_Rial money NULL,
    Tolid_Tedadbotry decimal(18,3) NULL,
    Tolid_Nerkh money NULL,
    Tolid_Rial money NULL,
    Mojodi_Ready_Tedadbotry decimal(18,3) NULL,
    Mojodi_Ready_Nerkh money NULL,
    Mojodi_Ready_Rial money NULL,
    Sale_Tedadbotry decimal(18,3) NULL,
    Sale_Nerkh money NULL,
    Sale_Rial money NULL,
    R_Sale_Tedadbotry decimal(18,3) NULL,
    R_Sale_Nerkh money NULL,
    R_Sale_Rial money NULL,
    FinalMojodi_Tedadbotry decimal(18,3) NULL,
    FinalMojodi_Nerkh money NULL,
    FinalMojodi_Rial money NULL,
    BahayTamamShodeh money NULL,
    MahsolID decimal(18,3) NULL
)
GO
CREATE INDEX IX_TSP_std_kalaSakhtehShode_Master ON TSP_std_kalaSakhtehShode (Bt_MasterID, Sarjam)
GO
-- The materials the month's production used, per production warehouse.
CREATE TABLE Tsp_Std_MavadMasrafi (
    ID int IDENTITY(1,1) NOT NULL PRIMARY KEY,
    Bt_MasterID int NOT NULL REFERENCES Tsp_BT_Master (ID) ON DELETE CASCADE,
    VemakID decimal(18,3) NOT NULL,
    MavadID decimal(18,3) NOT NULL,
    KalaCode varchar(20) NULL,
    KalaName nvarchar(120) NULL,
    VahedeSanjesh nvarchar(50) NULL,
    NesbatMeghdar decimal(18,6) NULL,
    NesbatRial money NULL,
    Nerkh money NULL
)
GO
CREATE INDEX IX_Tsp_Std_MavadMasrafi_Master ON Tsp_Std_MavadMasrafi (Bt_MasterID, VemakID)
GO
-- Each production receipt row of the month with each material its product took: the
-- detailed cost of one product per receipt. Type is the cost element of the material.
CREATE TABLE Tsp_Std_RizT10 (
    ID int IDENTITY(1,1) NOT NULL PRIMARY KEY,
    Bt_MasterID int NOT NULL REFERENCES Tsp_BT_Master (ID) ON DELETE CASCADE,
    MahsolCode varchar(20) NULL,
    VemakName nvarchar(100) NULL,
    Shomareh bigint NULL,
    MoaserDate varchar(6) NULL,
    TedadBotry decimal(18,3) NULL,
    NoInpackage decimal(18,3) NULL,
    KalaCode varchar(20) NULL,
    kalaName nvarchar(120) NULL,
    NesbatMeghdar decimal(18,6) NULL,
    NesbatRial money NULL,
    Nerkh money NULL,
    Type nvarchar(50) NULL
)
GO
CREATE INDEX IX_Tsp_Std_RizT10_Master ON Tsp_Std_RizT10 (Bt_MasterID, MahsolCode)
GO
-- The profit-and-loss statement: one row per version and Sarjam; each total is its parts.
-- Hazinehay_Tabligh (advertising) is an operating expense the statement's lines add into
-- Sum_Hazinehay_Amaliyati.
CREATE TABLE TSP_std_SodZian (
    ID int IDENTITY(1,1) NOT NULL PRIMARY KEY,
    Bt_MasterID int NOT NULL REFERENCES Tsp_BT_Master (ID) ON DELETE CASCADE,
    Sarjam smallint NOT NULL,
    Sale_Rial money NULL,
    R_Sale_Rial money NULL,
    F_Sale_Rial money NULL,
    MojodiMahsol_AvalDoreh money NULL,
    MojodiMavad_AvalDoreh money NULL,
    MavadAval_KharidaryShodeh money NULL,
    MavadAval_FinalDore money NULL,
    MavadAval_MasrafShodeh money NULL,
    Dastmozd money NULL,
    SarBar money NULL,
    JamHazinehayTolid money NULL,
    KalaKharidariShodeh money NULL,
    BahayTamamShodehKala_SakhteShodehTayDore money NULL,
    BahayTamamShodehKala_ReadySale money NULL,
    MojodiMahsol_Final money NULL,
    BahayTamamShodehKala_Sale money NULL,
    Sod_N money NULL,
    Hazinehay_Edari money NULL,
    Hazinehay_Sale money NULL,
    Sum_Hazinehay_Amaliyati money NULL,
    Sod_Amliyati money NULL,
    Mali_Hazine money NULL,
    Other_Hazine money NULL,
    Sod_BeforeTax money NULL,
    Hazinehay_Tabligh money NULL
)
GO
CREATE INDEX IX_TSP_std_SodZian_Master ON TSP_std_SodZian (Bt_MasterID, Sarjam)
GO
-- The valued receipt rows of a version's period (final receipts with a money value), the rates
-- its average and last-rate methods read.
CREATE VIEW V_Std_RialResid AS
SELECT m.ID AS Bt_MasterID, v.Dsc AS VemakName, nv.Dsc AS NoeVemakName, s.Shomareh, r.SanadMoaserDate AS Moaserdate,
       k.KalaCode, k.Dsc AS KalaName, r.MeghdareVaredeh AS Tedad, rs.Rial,
       ROUND(rs.Rial / r.MeghdareVaredeh, 3) AS Nerkh, t.Dsc AS NoeSabt
FROM Tsp_BT_Master m
INNER JOIN aRadifeSanad r ON r.SanadMoaserDate >= m.FromDate AND r.SanadMoaserDate <= m.ToDate
INNER JOIN aSanad s ON s.SanadSN = r.SanadID
INNER JOIN (SELECT RadifeSanadID, SUM(ISNULL(GheymateVaredeh, 0)) AS Rial FROM aRialeSanad GROUP BY RadifeSanadID) rs
    ON rs.RadifeSanadID = r.RadifeSanadSN
INNER JOIN aKala k ON k.KalaSN = r.KalaID
INNER JOIN aVemak v ON v.VemakSN = s.VemakID
LEFT JOIN aNoeVemak nv ON nv.NoeVemakSN = s.NoeVemakID
INNER JOIN aTarakonesh t ON t.TarakoneshID = s.TarakoneshID
WHERE s.TarakoneshID < 100 AND s.Vaziyat >= 4 AND r.MeghdareVaredeh > 0 AND rs.Rial > 0
GO
-- The warehouses that appear in computed results.
CREATE VIEW VW_UsedVemakInTsp_Std_Baha AS
SELECT DISTINCT VemakID FROM Tsp_Std_MavadMasrafi
GO
-- The cost element of the packaging materials, by goods group: 1 carton, 2 bottle, 3 cap,
-- 4 label, 0 raw material. A material of a group not listed counts under "Other".
CREATE TABLE Tsp_Std_GoroohMavad (
    GorooheKalaID decimal(18,3) NOT NULL PRIMARY KEY REFERENCES aGorooheKala (GorooheKalaSN),
    Onsor smallint NOT NULL CONSTRAINT CK_Tsp_Std_GoroohMavad_Onsor CHECK (Onsor BETWEEN 0 AND 4)
)
GO
-- The expense line of the profit-and-loss statement each cost type of price base data falls
-- under: 1 administrative, 2 distribution and sales, 3 financial, 4 advertising, 5 other,
-- 6 variable sales (a sales expense of the statement, a line of its own in the daily profit
-- and loss). A cost type not listed is no expense of the statement.
CREATE TABLE Tsp_Std_HazinehSatr (
    Costtypeid decimal(18,3) NOT NULL PRIMARY KEY REFERENCES aCostTypes (Costtypesn),
    Satr smallint NOT NULL CONSTRAINT CK_Tsp_Std_HazinehSatr_Satr CHECK (Satr BETWEEN 1 AND 6)
)
GO
-- The sales side's daily sales and returns per product (bottles, cartons, amount, margin),
-- standing in for the sales database: the computation reads this table in the database the
-- preference SaleDB names, which must hold the same definition, and here without it.
CREATE TABLE Std_ForooshRoozaneh (
    ForooshRoozanehID int NOT NULL PRIMARY KEY,
    MahsolID decimal(18,3) NOT NULL REFERENCES aKala (KalaSN),
    Date varchar(6) NOT NULL,
    Bargasht smallint NOT NULL DEFAULT 0,
    Tedadbotry decimal(18,3) NOT NULL,
    TedadKartoon decimal(18,3) NULL,
    Rial money NOT NULL,
    Sood money NULL
)
GO
CREATE INDEX IX_Std_ForooshRoozaneh_Date ON Std_ForooshRoozaneh (Date, MahsolID)
GO
-- The receipt transactions the price comparison offers: those that bring quantity in and are
-- still in use.
USE Vemak
GO
CREATE VIEW VW_TarakoneshGetGheymat AS
SELECT TarakoneshID, Dsc FROM aTarakonesh WHERE Input = 1 AND Disabled = 0
GO
-- The production planning's monthly plan: the quantity of a product a factory is to make in a
-- Shamsi month (Sal four digits), which the plan, production and sales report sets against the
-- production and the sales stand-in. KalaID names a goods item of the warehouse database.
USE ProductPlanning
GO
CREATE TABLE pBarnamehTolidMahaneh (
    BarnamehSN decimal(18,3) NOT NULL PRIMARY KEY,
    FactoryID decimal(18,3) NOT NULL REFERENCES pFactory (FactorySN),
    KalaID decimal(18,3) NOT NULL,
    Sal int NOT NULL,
    Mah int NOT NULL CONSTRAINT CK_pBarnamehTolidMahaneh_Mah CHECK (Mah BETWEEN 1 AND 12),
    Meghdar decimal(18,3) NOT NULL,
    CONSTRAINT UQ_pBarnamehTolidMahaneh UNIQUE (FactoryID, KalaID, Sal, Mah)
)
GO
