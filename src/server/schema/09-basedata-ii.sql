-- Base data, second share: the look-up views of the base-information screen, and in the
-- procurement database the contractors behind the warehouse counterparties and the
-- procurement units a contractor is linked to (tDededizerXPeymankar of the base data).
--
-- The look-up views stand for lists the warehouse only reads: the nature of a goods kind,
-- the activity states of a warehouse, the finance system's detail codes and its value
-- centres. The finance lists are seen here through what the warehouse already holds: the
-- detail codes of the master data and the value centres of aMarkazeArzesh, so a code the
-- screens show always has its description.
USE Vemak
GO
-- The nature of a goods kind: aNoeKala.NoeKalaType is one of these IDs.
CREATE VIEW Vw_NoekalaType AS
SELECT 1 AS ID, N'مواد اوليه' AS Typedsc
UNION ALL SELECT 2, N'قطعات و ملزومات'
UNION ALL SELECT 3, N'محصول'
UNION ALL SELECT 4, N'اموال'
GO
-- aVemak.IsActive shown as text; 1 is active.
CREATE VIEW V_aVemakIsActive AS
SELECT 1 AS VemakIsActiveId, N'فعال' AS VemakIsActivedsc
UNION ALL SELECT 0, N'غير فعال'
GO
-- The finance system's detail codes (aTarafeSanad.ACC_DET_CODE, aKala.ACC_DET_CODE).
-- AccDetailsDsc is the description under the name the goods finance screen reads.
CREATE VIEW v_AccDetails AS
SELECT ACC_DET_CODE, ACC_DET_DESC, ACC_DET_DESC AS AccDetailsDsc FROM MasterData..MDAccDetails
GO
-- The finance system's value centres (aTarafeSanad.Cost_CODE, aKala.Cost_CODE): the codes
-- are texts in the tables that name them.
CREATE VIEW v_costcenter AS
SELECT CONVERT(varchar(50), MarkazeArzeshCode) AS Cost_CODE, Dsc AS Cost_CODEDsc FROM aMarkazeArzesh
GO
USE Dededizer
GO
-- The procurement units (purchasing sections) a contractor may work for.
CREATE TABLE tDededizer (
    DededizerSN decimal(18,3) NOT NULL PRIMARY KEY,
    Sharh nvarchar(150) NULL,
    DededizerCode int NULL
)
GO
-- The procurement system's contractors and sellers. TarafeSanadID is the warehouse
-- counterparty (Vemak..aTarafeSanad) that stands for one in the accounts; Res1f is the date
-- the contractor was registered, as the stored yymmdd.
CREATE TABLE tPeymankar (
    PeymankarSN decimal(18,3) NOT NULL PRIMARY KEY,
    PeymankarNo int NULL,
    Sharh nvarchar(150) NULL,
    TarafeSanadID decimal(18,3) NULL,
    IsPeymankar bit NOT NULL DEFAULT 0,
    IsForooshandeh bit NOT NULL DEFAULT 0,
    IsECoder bit NOT NULL DEFAULT 0,
    MasoolName nvarchar(50) NULL,
    MasoolFamily nvarchar(50) NULL,
    Telephone varchar(50) NULL,
    Fax varchar(50) NULL,
    Mobile varchar(50) NULL,
    CodeEghtesadi varchar(20) NULL,
    TedadeDastgah int NULL,
    Daftar nvarchar(250) NULL,
    Karkhaneh nvarchar(250) NULL,
    Res1f varchar(8) NULL
)
GO
CREATE INDEX IX_tPeymankar_Taraf ON tPeymankar (TarafeSanadID)
GO
