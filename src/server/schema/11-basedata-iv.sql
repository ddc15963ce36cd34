-- Base data, fourth share: what the goods' sales and finance codes, the goods search, the
-- package capacities, the procurement goods per warehouse, the warehouse matching and the
-- counterparty viewer read from the other systems of the group.
--
-- The other systems keep their own tables (the procurement structures and the procurement
-- database's copy of the counterparties' names in Dededizer; the sales side's products,
-- their cartons, their link to the materials, and its product warehouses in MasterData);
-- the warehouse database sees them through views that carry only the columns their readers
-- take, so no bare column name of a screen becomes ambiguous through a join.
USE Dededizer
GO
-- The procurement structures: a goods item has a structure when a row names it.
CREATE TABLE tSakhtar (
    SakhtarSN decimal(18,3) NOT NULL PRIMARY KEY,
    KalaID decimal(18,3) NOT NULL,
    Sharh nvarchar(150) NULL
)
GO
CREATE INDEX IX_tSakhtar_Kala ON tSakhtar (KalaID)
GO
-- The counterparties' names as the procurement database keeps them: its own view of the
-- contractors cannot reach into the warehouse database.
CREATE TABLE tTarafeSanad (
    TarafeSanadSN decimal(18,3) NOT NULL PRIMARY KEY,
    Sharh nvarchar(150) NULL
)
GO
-- The contractors and sellers with the counterparty each stands for.
CREATE VIEW vw_Peymankar_Info AS
SELECT p.PeymankarSN, p.PeymankarNo, p.Sharh, p.TarafeSanadID, t.Sharh AS TarafeSanadText,
       p.IsPeymankar, p.IsForooshandeh, p.IsECoder, p.MasoolName, p.MasoolFamily,
       p.Telephone, p.Fax, p.Mobile, p.CodeEghtesadi, p.TedadeDastgah, p.Daftar, p.Karkhaneh, p.Res1f
FROM tPeymankar p
LEFT JOIN tTarafeSanad t ON t.TarafeSanadSN = p.TarafeSanadID
GO
USE MasterData
GO
-- The sales side's units per carton of a product (MDProduct.ProductCode).
CREATE TABLE MDProductPackage (
    ProductCode varchar(50) NOT NULL PRIMARY KEY,
    NoInPackage decimal(18,3) NULL
)
GO
-- The material of the master data a product is tied to; 0 or no row is no tie.
CREATE TABLE MDProductMaterial (
    ProductCode varchar(50) NOT NULL PRIMARY KEY,
    MaterialID int NULL
)
GO
-- The product warehouses of the sales side.
CREATE TABLE MDWarehouse (
    Warehouseid int NOT NULL PRIMARY KEY,
    whname nvarchar(100) NULL
)
GO
USE Vemak
GO
CREATE VIEW v_tsakhtar AS
SELECT SakhtarSN, KalaID AS kalaID, Sharh FROM Dededizer..tSakhtar
GO
-- The goods kinds whose goods get package capacities: the products.
CREATE VIEW VW_NoeKalaCode AS
SELECT NoeKalaCode AS noekalacode FROM aNoeKala WHERE NoeKalaType = 3
GO
CREATE VIEW V_Warehouses AS
SELECT Warehouseid, whname FROM MasterData..MDWarehouse
GO
CREATE VIEW V_SaleProducts AS
SELECT ProductCode AS ProductId, ProductDsc AS ProductnameDesc FROM MasterData..MDProduct
GO
CREATE VIEW V_SaleNoInPak AS
SELECT p.ProductCode AS ProductId, k.NoInPackage
FROM MasterData..MDProduct p
INNER JOIN MasterData..MDProductPackage k ON k.ProductCode = p.ProductCode
GO
CREATE VIEW VW_ProductMasterData AS
SELECT p.ProductCode, m.MaterialID
FROM MasterData..MDProduct p
LEFT JOIN MasterData..MDProductMaterial m ON m.ProductCode = p.ProductCode
GO
-- The master-data detail codes, also under the description name the goods finance screen
-- reads (as v_AccDetails carries it).
CREATE VIEW VW_MDAccDetails AS
SELECT ACC_DET_CODE, ACC_DET_DESC, ACC_DET_DESC AS AccDetailsDsc FROM MasterData..MDAccDetails
GO
-- The contractors of the procurement database with the warehouse's own counterparty text.
CREATE VIEW vw_Peymankar_Info AS
SELECT p.PeymankarSN, p.PeymankarNo, p.Sharh, p.TarafeSanadID, t.Dsc AS TarafeSanadText,
       p.IsPeymankar, p.IsForooshandeh, p.IsECoder, p.MasoolName, p.MasoolFamily,
       p.Telephone, p.Fax, p.Mobile, p.CodeEghtesadi, p.TedadeDastgah, p.Daftar, p.Karkhaneh, p.Res1f
FROM Dededizer..tPeymankar p
LEFT JOIN aTarafeSanad t ON t.TarafeSanadSN = p.TarafeSanadID
GO
-- The lines of a procurement structure: each material of the structure's product and the
-- quantity of it one unit of the product takes. The contractor kardex figures what a
-- returned product consumed from them.
USE Dededizer
GO
CREATE TABLE tSakhtarRadif (
    SakhtarRadifSN decimal(18,3) NOT NULL PRIMARY KEY,
    SakhtarID decimal(18,3) NOT NULL REFERENCES tSakhtar (SakhtarSN) ON DELETE CASCADE,
    KalaID decimal(18,3) NOT NULL,
    Meghdar decimal(18,6) NOT NULL
)
GO
CREATE INDEX IX_tSakhtarRadif_Sakhtar ON tSakhtarRadif (SakhtarID)
GO
