-- Stock planning: the ordering parameters of the goods.
USE Vemak
GO
-- One row per goods item and date: the stock levels that apply to the goods item from
-- SefareshDate (the stored yymmdd) on. The levels are kept per goods item, not per
-- warehouse: the planning screens leave VemakID empty. ISFix marks a product's desired
-- level as fixed (1) or variable (0 or empty).
CREATE TABLE aSefareshParam (
    SefareshParamSN decimal(18,3) NOT NULL PRIMARY KEY,
    VemakID decimal(18,3) NULL REFERENCES aVemak (VemakSN),
    KalaID decimal(18,3) NOT NULL REFERENCES aKala (KalaSN),
    SefareshDate varchar(8) NULL,
    ISFix smallint NULL,
    Etminan decimal(18,3) NULL,
    MojoodiMin decimal(18,3) NULL,
    SefareshPoint decimal(18,3) NULL,
    MojoodiMax decimal(18,3) NULL,
    SefareshOpt decimal(18,3) NULL,
    Matlob decimal(18,3) NULL,
    LeadTime decimal(18,3) NULL,
    Darsad_Sale decimal(18,3) NULL,
    Roz_Sale int NULL,
    M decimal(18,3) NULL,
    K decimal(18,3) NULL,
    L decimal(18,3) NULL,
    MinL decimal(18,3) NULL,
    PFlow decimal(18,3) NULL
)
GO
CREATE INDEX IX_aSefareshParam_Kala ON aSefareshParam (KalaID, SefareshDate)
GO
-- The goods kinds the materials screen offers (raw materials, nature 1 of Vw_NoekalaType;
-- parts and supplies, nature 2, the packaging among them) and the codes of the goods whose
-- kind is a product (nature 3), which the product screens list.
USE Vemak
GO
CREATE VIEW Vw_MavadAvaliyeh AS
SELECT NoeKalaSN AS noekalasn, NoeKalaCode, Dsc FROM aNoeKala WHERE NoeKalaType = 1
GO
CREATE VIEW Vw_MalzomatBasteBandi AS
SELECT NoeKalaSN AS noekalasn, NoeKalaCode, Dsc FROM aNoeKala WHERE NoeKalaType = 2
GO
CREATE VIEW Vw_FilterMahsol AS
SELECT k.KalaCode AS kalacode FROM aKala k INNER JOIN aNoeKala n ON n.NoeKalaSN = k.NoeKalaID WHERE n.NoeKalaType = 3
GO
