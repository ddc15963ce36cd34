-- Base data: the goods and their classification, units, waste kinds, counterparties and
-- their unit types, value centres, carriers, the company record, the transaction types, and
-- the per-warehouse assignments of goods, transaction types and counterparties. The
-- warehouses and warehouse types (aVemak, aNoeVemak) are made by the session's script.
--
-- Keys are DECIMAL(18,3) serials with the site fraction. References within the warehouse
-- database are declared foreign keys: the data views find their look-ups through them, the
-- goods usage check ("_sp_CheckExisitKala_2") finds the users of a goods item through them,
-- and deleting a row that another row still names is refused. A column whose name does not
-- tell what it refers to (payKalaID) always carries its foreign key for that reason.
--
-- NOT NULL marks what a record cannot do without: the name of every code table, counterparty
-- and carrier, and the goods' code, name and unit. The data views read it from the catalogue
-- and name every empty one in the one message of a save. The goods' group and kind are
-- required as well, but the goods screen asks for them itself, the group first and one at a
-- time, so they stay nullable here.
--
-- The procurement request types and the goods' link to them live in the procurement
-- database (Dededizer), the master-data descriptions in the master-data database; the
-- warehouse database reads them through views.
USE Vemak
GO
CREATE TABLE aGorooheKala (
    GorooheKalaSN decimal(18,3) NOT NULL PRIMARY KEY,
    GorooheKalaCode varchar(10) NULL,
    Dsc nvarchar(100) NOT NULL,
    GrpKalaAccDetails varchar(50) NULL,
    ICINO varchar(50) NULL,
    Unqstr nvarchar(100) NULL
)
GO
-- NoeKalaType is an ID of the view Vw_NoekalaType.
CREATE TABLE aNoeKala (
    NoeKalaSN decimal(18,3) NOT NULL PRIMARY KEY,
    NoeKalaCode int NULL,
    Dsc nvarchar(100) NOT NULL,
    NoeKalaType int NULL,
    Unqstr nvarchar(100) NULL
)
GO
CREATE TABLE aNoeMahsool (
    NoeMahsoolSN decimal(18,3) NOT NULL PRIMARY KEY,
    NoeMahsoolCode int NULL,
    Dsc nvarchar(100) NOT NULL,
    NoeMahsoolAccDetails varchar(50) NULL,
    Unqstr nvarchar(100) NULL
)
GO
CREATE TABLE aVahedeSanjesh (
    VahedeSanjeshSN decimal(18,3) NOT NULL PRIMARY KEY,
    VahedeSanjeshCode int NULL,
    Dsc nvarchar(50) NOT NULL,
    Unqstr nvarchar(50) NULL
)
GO
-- Waste kinds; document rows name them in NoeZayeatID.
CREATE TABLE aNoeZayeat (
    NoeZayeatSN decimal(18,3) NOT NULL PRIMARY KEY,
    NoeZayeatCode int NULL,
    Dsc nvarchar(100) NOT NULL,
    Unqstr nvarchar(100) NULL
)
GO
-- The unit types of the company's own units among the counterparties.
CREATE TABLE aNoeVahed (
    NoeVahedSN decimal(18,3) NOT NULL PRIMARY KEY,
    NoeVahedCode int NULL,
    Dsc nvarchar(100) NOT NULL,
    Unqstr nvarchar(100) NULL
)
GO
-- Value centres; document rows name them in MarkazeArzeshID. No screen edits them.
CREATE TABLE aMarkazeArzesh (
    MarkazeArzeshSN decimal(18,3) NOT NULL PRIMARY KEY,
    MarkazeArzeshCode int NULL,
    Dsc nvarchar(100) NULL
)
GO
-- Counterparties of documents. The code is a text of digits (lists order it as a number).
-- Every flag stores 1 for yes and 0 for no, as their readers test "= 1"; IsProjeh is the
-- active flag, so a new counterparty is active.
CREATE TABLE aTarafeSanad (
    TarafeSanadSN decimal(18,3) NOT NULL PRIMARY KEY,
    TarafeSanadCode varchar(20) NULL,
    Dsc nvarchar(150) NOT NULL,
    IsVahedeSherkat bit NOT NULL DEFAULT 0,
    IsForooshandeh bit NOT NULL DEFAULT 0,
    IsTabadol bit NOT NULL DEFAULT 0,
    IsMoshtari bit NOT NULL DEFAULT 0,
    IsForExport bit NOT NULL DEFAULT 0,
    IsProjeh bit NOT NULL DEFAULT 1,
    NoeVahedID decimal(18,3) NULL REFERENCES aNoeVahed (NoeVahedSN),
    AgentCode varchar(50) NULL,
    ACC_DET_CODE varchar(50) NULL,
    Cost_CODE varchar(50) NULL,
    PartyAccDetails varchar(50) NULL,
    Unqstr nvarchar(150) NULL,
    AddressDaftar nvarchar(250) NULL,
    AddressKarkhaneh nvarchar(250) NULL,
    Masool nvarchar(100) NULL,
    Telephone varchar(50) NULL,
    Fax varchar(50) NULL,
    Mobile varchar(50) NULL,
    NationalId varchar(20) NULL,
    RegistrationNo varchar(20) NULL,
    EconomicCode varchar(20) NULL,
    IUserId int NULL,
    IDate datetime NULL,
    UUserId int NULL,
    UDate datetime NULL
)
GO
CREATE INDEX IX_aTarafeSanad_NoeVahed ON aTarafeSanad (NoeVahedID)
GO
-- The goods. KalaCode is a non-empty text of digits and names one goods item: the usage
-- check and the range inserts find goods by it. The frames store 1-based choices
-- (NoeAmaliat, ManbaeTahiyeh, IsActive) or 0-based ones (st1, st3, Azmayesh); st3 may be
-- NULL, which its readers count as 0. DateEjad is the Shamsi yymmdd of the creation.
CREATE TABLE aKala (
    KalaSN decimal(18,3) NOT NULL PRIMARY KEY,
    KalaCode varchar(20) NOT NULL CHECK (KalaCode <> '' AND KalaCode NOT LIKE '%[^0-9]%'),
    Dsc nvarchar(120) NOT NULL,
    VahedeSanjeshID decimal(18,3) NOT NULL REFERENCES aVahedeSanjesh (VahedeSanjeshSN),
    Moshakhasat nvarchar(50) NULL,
    NoeKalaID decimal(18,3) NULL REFERENCES aNoeKala (NoeKalaSN),
    GorooheKalaID decimal(18,3) NULL REFERENCES aGorooheKala (GorooheKalaSN),
    NoeMahsoolID decimal(18,3) NULL REFERENCES aNoeMahsool (NoeMahsoolSN),
    Vazn decimal(18,3) NULL,
    hajm decimal(18,3) NULL,
    barcode varchar(16) NULL,
    NoeAmaliat smallint NOT NULL DEFAULT 1,
    ManbaeTahiyeh smallint NOT NULL DEFAULT 1,
    IsActive smallint NOT NULL DEFAULT 1,
    st3 smallint NULL DEFAULT 0,
    Azmayesh smallint NOT NULL DEFAULT 0,
    st1 smallint NULL DEFAULT 0,
    st2 varchar(50) NULL,
    NoInPackage decimal(18,3) NULL,
    DateEjad varchar(8) NULL,
    ForooshCode varchar(50) NULL,
    ACC_DET_CODE varchar(50) NULL,
    kalaaccdetails varchar(50) NULL,
    Cost_CODE varchar(50) NULL,
    lead_f int NULL,
    lead_d int NULL,
    Unqstr nvarchar(120) NULL,
    UserID_Name nvarchar(150) NULL,
    NoInpackage_Std decimal(18,3) NULL
)
GO
CREATE UNIQUE INDEX UX_aKala_KalaCode ON aKala (KalaCode)
GO
CREATE INDEX IX_aKala_Goroohe ON aKala (GorooheKalaID)
GO
CREATE INDEX IX_aKala_NoeKala ON aKala (NoeKalaID)
GO
CREATE INDEX IX_aKala_Vahed ON aKala (VahedeSanjeshID)
GO
CREATE INDEX IX_aKala_NoeMahsool ON aKala (NoeMahsoolID)
GO
CREATE INDEX IX_aKala_ForooshCode ON aKala (ForooshCode)
GO
-- Transaction types. No screen writes them. Codes 1-99 bring quantity in, 100-199 take it
-- out. 9001 and 9002 stand for the arrival notice and the gate exit permit where the
-- per-warehouse rules are kept by transaction type: they are rows so that rules can name
-- them, withdrawn (Disabled = 1) so that no type list offers them.
CREATE TABLE aTarakonesh (
    TarakoneshID int NOT NULL PRIMARY KEY,
    Dsc nvarchar(100) NULL,
    Tartib int NULL,
    Input bit NOT NULL DEFAULT 0,
    Output bit NOT NULL DEFAULT 0,
    Disabled bit NOT NULL DEFAULT 0,
    TarakoneshCode varchar(10) NULL
)
GO
-- Goods allowed in a warehouse and warehouse type. Ins, Upd, Del and Tozih are carried for
-- the server's own rules.
CREATE TABLE aKalaVemak (
    KalaVemakSN decimal(18,3) NOT NULL PRIMARY KEY,
    KalaID decimal(18,3) NOT NULL REFERENCES aKala (KalaSN),
    VemakID decimal(18,3) NOT NULL REFERENCES aVemak (VemakSN),
    NoeVemakID decimal(18,3) NOT NULL REFERENCES aNoeVemak (NoeVemakSN),
    Enabled bit NULL DEFAULT 0,
    Ins bit NULL,
    Upd bit NULL,
    Del bit NULL,
    Tozih nvarchar(250) NULL
)
GO
CREATE INDEX IX_aKalaVemak_Vemak ON aKalaVemak (VemakID, NoeVemakID, KalaID)
GO
CREATE INDEX IX_aKalaVemak_Kala ON aKalaVemak (KalaID)
GO
-- Transaction types allowed in a warehouse and warehouse type, with the period (yymmdd)
-- and two deadlines in days.
CREATE TABLE aVemakTarakonesh (
    VemakTarakoneshId decimal(18,3) NOT NULL PRIMARY KEY,
    TarakoneshId int NOT NULL REFERENCES aTarakonesh (TarakoneshID),
    VemakID decimal(18,3) NOT NULL REFERENCES aVemak (VemakSN),
    NoeVemakID decimal(18,3) NOT NULL REFERENCES aNoeVemak (NoeVemakSN),
    MinDate varchar(8) NULL,
    MaxDate varchar(8) NULL,
    MohlatVorood int NULL DEFAULT 15,
    MohlatNahaee int NULL DEFAULT 15,
    Status bit NULL DEFAULT 1
)
GO
CREATE INDEX IX_aVemakTarakonesh_Vemak ON aVemakTarakonesh (VemakID, NoeVemakID, TarakoneshId)
GO
CREATE INDEX IX_aVemakTarakonesh_Tarakonesh ON aVemakTarakonesh (TarakoneshId)
GO
-- Counterparties allowed in a warehouse and warehouse type; Mojavez 1 when a permit is
-- mandatory for the counterparty there.
CREATE TABLE aTarafeVemak (
    TarafeVemakSN decimal(18,3) NOT NULL PRIMARY KEY,
    TarafeSanadID decimal(18,3) NOT NULL REFERENCES aTarafeSanad (TarafeSanadSN),
    VemakID decimal(18,3) NOT NULL REFERENCES aVemak (VemakSN),
    NoeVemakID decimal(18,3) NOT NULL REFERENCES aNoeVemak (NoeVemakSN),
    Mojavez smallint NULL DEFAULT 0,
    Enabled bit NULL,
    Ins bit NULL,
    Upd bit NULL,
    Del bit NULL,
    Tozih nvarchar(250) NULL
)
GO
CREATE INDEX IX_aTarafeVemak_Vemak ON aTarafeVemak (VemakID, NoeVemakID, TarafeSanadID)
GO
CREATE INDEX IX_aTarafeVemak_Taraf ON aTarafeVemak (TarafeSanadID)
GO
-- Carriers (freight firms); IsActive 1 active, 2 inactive.
CREATE TABLE aPeymanKar (
    PeymanKarSN decimal(18,3) NOT NULL PRIMARY KEY,
    PeymanKarCode varchar(20) NULL,
    Dsc nvarchar(100) NOT NULL,
    Addres nvarchar(250) NULL,
    TarafeSanadID decimal(18,3) NULL REFERENCES aTarafeSanad (TarafeSanadSN),
    IsActive smallint NULL DEFAULT 1
)
GO
CREATE INDEX IX_aPeymanKar_Taraf ON aPeymanKar (TarafeSanadID)
GO
-- Units per package of a goods item for one counterparty.
CREATE TABLE aKalaNoInpackage (
    KalaNoInpackageSn decimal(18,3) NOT NULL PRIMARY KEY,
    KalaID decimal(18,3) NOT NULL REFERENCES aKala (KalaSN),
    TarafeSanadID decimal(18,3) NULL REFERENCES aTarafeSanad (TarafeSanadSN),
    NoInpackage decimal(18,3) NULL
)
GO
CREATE INDEX IX_aKalaNoInpackage_Kala ON aKalaNoInpackage (KalaID)
GO
CREATE INDEX IX_aKalaNoInpackage_Taraf ON aKalaNoInpackage (TarafeSanadID)
GO
-- Importance factors of a goods item, each from its Shamsi date (yymmdd).
CREATE TABLE aKalaImportant (
    KalaImportantsn decimal(18,3) NOT NULL PRIMARY KEY,
    KalaId decimal(18,3) NOT NULL REFERENCES aKala (KalaSN),
    Zarib decimal(18,3) NULL,
    ZaribDate varchar(8) NULL
)
GO
CREATE INDEX IX_aKalaImportant_Kala ON aKalaImportant (KalaId, ZaribDate)
GO
-- Goods a warehouse buys through procurement.
CREATE TABLE aPayVemakKala (
    PayVemakKalaSn decimal(18,3) NOT NULL PRIMARY KEY,
    VemakID decimal(18,3) NOT NULL REFERENCES aVemak (VemakSN),
    payKalaID decimal(18,3) NOT NULL REFERENCES aKala (KalaSN)
)
GO
CREATE INDEX IX_aPayVemakKala_Vemak ON aPayVemakKala (VemakID)
GO
CREATE INDEX IX_aPayVemakKala_Kala ON aPayVemakKala (payKalaID)
GO
-- A general warehouse (standing as a counterparty) matched with a product warehouse of the
-- sales system (V_Warehouses.Warehouseid, outside this database).
CREATE TABLE aTarafesanadWarehouse (
    VemakWarehouseSn decimal(18,3) NOT NULL PRIMARY KEY,
    TarafesanadID decimal(18,3) NULL REFERENCES aTarafeSanad (TarafeSanadSN),
    WarehouseID int NULL
)
GO
CREATE INDEX IX_aTarafesanadWarehouse_Taraf ON aTarafesanadWarehouse (TarafesanadID)
GO
-- The company record; the program reads the first row. MainCompanyVal1 is the company's
-- number in the comprehensive accounting system (1 to 32767).
CREATE TABLE aMainCompany (
    aMainCompanySN decimal(18,3) NOT NULL PRIMARY KEY,
    MainCompanyName nvarchar(150) NULL,
    CompanyAccDetails varchar(50) NULL,
    MainCompanyVal1 smallint NULL,
    MainCompanyVal3 varchar(50) NULL
)
GO
-- The procurement system's database: its request types, the goods' link to them (kept
-- with the goods' group; the goods screen keeps one request type per goods item, while the
-- procurement side may list a goods item under several; a goods item without a type has a
-- link with type 0) and the contractors' links to the procurement units. The keys of
-- what the procurement side makes carry its site fraction, .111.
USE Dededizer
GO
CREATE TABLE tTKhadamat (
    TKhadamatSN decimal(18,3) NOT NULL PRIMARY KEY,
    Sharh nvarchar(150) NULL
)
GO
CREATE TABLE tTKhadamatXKala (
    TKhadamatXKalaSN decimal(18,3) NOT NULL PRIMARY KEY,
    TKhadamatID decimal(18,3) NOT NULL DEFAULT 0,
    GorooheKalaID decimal(18,3) NULL,
    KalaID decimal(18,3) NOT NULL
)
GO
CREATE UNIQUE INDEX UX_tTKhadamatXKala_Kala ON tTKhadamatXKala (KalaID, TKhadamatID)
GO
CREATE INDEX IX_tTKhadamatXKala_Khadamat ON tTKhadamatXKala (TKhadamatID)
GO
CREATE TABLE tDededizerXPeymankar (
    DededizerXPeymankarSN decimal(18,3) NOT NULL PRIMARY KEY,
    PeymankarID decimal(18,3) NOT NULL,
    DededizerID decimal(18,3) NULL,
    Res2f smallint NULL DEFAULT 1,
    Tozih nvarchar(250) NULL
)
GO
CREATE INDEX IX_tDededizerXPeymankar_Peymankar ON tDededizerXPeymankar (PeymankarID)
GO
-- The master data of the group: accounting detail codes of the comprehensive finance
-- system, and the products of the sales side under their product codes (the goods' sales
-- codes).
USE MasterData
GO
CREATE TABLE MDAccDetails (
    ACC_DET_CODE varchar(50) NOT NULL PRIMARY KEY,
    ACC_DET_DESC nvarchar(150) NULL
)
GO
CREATE TABLE MDProduct (
    ProductCode varchar(50) NOT NULL PRIMARY KEY,
    ProductDsc nvarchar(150) NULL,
    StatusDsc nvarchar(50) NULL
)
GO
-- The warehouse database's views of the other two. They carry only the columns their
-- readers take, so none of them makes a bare column name of a screen ambiguous.
USE Vemak
GO
CREATE VIEW VW_MDAccDetails AS
SELECT ACC_DET_CODE, ACC_DET_DESC FROM MasterData..MDAccDetails
GO
CREATE VIEW VW_ShowDscMasterData AS
SELECT k.KalaSN, p.ProductDsc AS MasterDsc, p.StatusDsc AS MasterStatusDsc
FROM Vemak..aKala k INNER JOIN MasterData..MDProduct p ON p.ProductCode = k.ForooshCode
GO
CREATE VIEW V_tTKhadamat AS
SELECT TKhadamatSN, Sharh FROM Dededizer..tTKhadamat
GO
CREATE VIEW V_TKhadamat AS
SELECT TKhadamatSN AS TKhadamatSn, Sharh FROM Dededizer..tTKhadamat
GO
CREATE VIEW v_tDarkhastXKala AS
SELECT TKhadamatXKalaSN AS DarkhastKalaSn, TKhadamatID, KalaID FROM Dededizer..tTKhadamatXKala
GO
-- The ordinary issue types: 101-179 but the surplus correction 114, withdrawn types left out.
CREATE VIEW VW_TarakoneshHavale AS
SELECT TarakoneshID, Dsc FROM aTarakonesh
WHERE TarakoneshID BETWEEN 101 AND 179 AND TarakoneshID <> 114 AND Disabled = 0
GO
-- The transaction types an arrival notice's permit may be of, and the incoming-goods summary's
-- list: every receiving-side type (below 200) not disabled.
USE Vemak
GO
CREATE VIEW VW_TarakoneshSn1 AS
SELECT TarakoneshID AS tarakoneshid, Dsc, Tartib AS tartib FROM aTarakonesh WHERE TarakoneshID < 200 AND Disabled = 0
GO
-- The warehouses and the counterparties as the transfer reports' lists read them.
USE Vemak
GO
CREATE VIEW Vw_aVemak AS
SELECT VemakSN, VemakCode, Dsc FROM aVemak
GO
CREATE VIEW VW_TarafeHesab AS
SELECT TarafeSanadSN, Dsc FROM aTarafeSanad
GO
-- The accounting coding's views of base data: the goods kinds of the goods assigned to each
-- warehouse (the keys in the hidden columns, the kind's key second, the shown columns under
-- their Persian titles), and the accounts (agents) of the comprehensive finance system,
-- under the column name the templates' Moin matches.
USE MasterData
GO
CREATE TABLE MDAgents (
    ACC_AGENT_CODE varchar(20) NOT NULL PRIMARY KEY,
    ACC_AGENT_DESC nvarchar(150) NULL
)
GO
USE Vemak
GO
CREATE VIEW V_VemakNoeKala AS
SELECT kv.VemakID AS HiddenVemakSN, n.NoeKalaSN AS HiddenNoeKalaSN, n.NoeKalaCode AS [كد نوع كالا], n.Dsc AS [نوع كالا]
FROM aKalaVemak kv
INNER JOIN aKala k ON k.KalaSN = kv.KalaID
INNER JOIN aNoeKala n ON n.NoeKalaSN = k.NoeKalaID
GROUP BY kv.VemakID, n.NoeKalaSN, n.NoeKalaCode, n.Dsc
GO
CREATE VIEW VW_AgentsMaster AS
SELECT ACC_AGENT_CODE AS Moin, ACC_AGENT_DESC FROM MasterData..MDAgents
GO
-- The goods groups as the incoming-goods summary's group combo reads them (code and name).
USE Vemak
GO
CREATE VIEW VW_aGorooheKala_2 AS
SELECT GorooheKalaSN, GorooheKalaCode, Dsc AS Name FROM aGorooheKala
GO
-- The counterparties as the contractor report screens pick them: Istabadol marks a
-- contractor, isprojeh an active one.
USE Vemak
GO
CREATE VIEW vw_aTarafeSanad AS
SELECT TarafeSanadSN AS TarafesanadSn, TarafeSanadCode AS TarafesanadCode, Dsc AS Dsc, IsTabadol AS Istabadol,
       IsProjeh AS isprojeh
FROM aTarafeSanad
GO
-- The contractors (counterparties marked IsTabadol), active or not, as the material-use
-- report lists them.
USE Vemak
GO
CREATE VIEW Vw_Peymankaran AS
SELECT TarafeSanadSN AS tarafesanadsn, Dsc AS Dsc FROM aTarafeSanad WHERE IsTabadol = 1
GO
