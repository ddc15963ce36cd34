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
-- Production ordering parameters, their editors and the export products' desired levels.
USE Vemak
GO
-- One row per goods assignment of a warehouse and type (aKalaVemak) and date: the levels
-- that apply from PPdate (the stored yymmdd) on. IsTransportOk is 1 "yes" or 2 "no".
-- Insert_userID and Insert_Date record who entered the row and when; an edit keeps them.
-- The rows belong to the assignment: taking a goods item out of a warehouse and type takes
-- its production parameters with it.
CREATE TABLE AproductionParameter (
    ProductionParameterSN decimal(18,3) NOT NULL PRIMARY KEY,
    KalavemakID decimal(18,3) NOT NULL REFERENCES aKalaVemak (KalaVemakSN) ON DELETE CASCADE,
    PPdate varchar(8) NULL,
    SaftyStock decimal(18,3) NULL,
    SaftyRatio decimal(18,3) NULL,
    TransportationPart decimal(18,3) NULL,
    MinStock decimal(18,3) NULL,
    MaxStock decimal(18,3) NULL,
    DayForTransportation decimal(18,3) NULL,
    IsTransportOk smallint NULL DEFAULT 1 CHECK (IsTransportOk = 1 OR IsTransportOk = 2),
    Insert_userID int NULL,
    Insert_Date varchar(8) NULL
)
GO
CREATE INDEX IX_AproductionParameter_KalaVemak ON AproductionParameter (KalavemakID)
GO
-- The users who keep a warehouse's ordering parameters. A pair entered twice would mean
-- nothing more, so each warehouse lists a user once.
CREATE TABLE aUserVemakForparameter (
    ID decimal(18,3) NOT NULL PRIMARY KEY,
    VemakID decimal(18,3) NOT NULL REFERENCES aVemak (VemakSN),
    UserID int NOT NULL
)
GO
CREATE UNIQUE INDEX UX_aUserVemakForparameter_Pair ON aUserVemakForparameter (VemakID, UserID)
GO
-- One desired stock level per export product.
CREATE TABLE aKalaExportMatlob (
    KalaExportMatlobSn decimal(18,3) NOT NULL PRIMARY KEY,
    kalaID decimal(18,3) NOT NULL REFERENCES aKala (KalaSN),
    Matlob decimal(18,3) NULL
)
GO
CREATE UNIQUE INDEX UX_aKalaExportMatlob_Kala ON aKalaExportMatlob (kalaID)
GO
-- The warehouse-and-type pairs the production parameters are kept for: an active warehouse
-- of the group (a site identifier) and a type under which it has goods assigned. The
-- shown columns carry their Persian titles; the keys are Hidden columns. The grouping gives
-- the rows in the order of warehouse code and type code.
CREATE VIEW Vw_ActiveInventory AS
SELECT v.VemakCode AS [كد وماک], v.Dsc AS [وماک], n.Dsc AS [نوع وماک],
       v.VemakSN AS HiddenVemakSn, n.NoeVemakSN AS HiddenNoeVemakSN
FROM aKalaVemak kv
INNER JOIN aVemak v ON v.VemakSN = kv.VemakID
INNER JOIN aNoeVemak n ON n.NoeVemakSN = kv.NoeVemakID
WHERE v.IsActive = 1 AND v.Identifier IS NOT NULL
GROUP BY v.VemakCode, n.NoeVemakCode, v.VemakSN, n.NoeVemakSN, v.Dsc, n.Dsc
GO
-- Slow-moving goods: the unit-person pairs of the decision stage with their roles, and the
-- notices a warehouse prepares with their goods rows.
USE Vemak
GO
-- One row per unit-person pair. DateAcitve (spelled so) is the stored yymmdd of the day the
-- pair was defined. IsActive 1 keeps the pair in force; the six role flags are 1 or 0.
CREATE TABLE akalaRaked_Access (
    akalaRaked_AccessSn decimal(18,3) NOT NULL PRIMARY KEY,
    DepID decimal(18,3) NULL REFERENCES TDeparteman (DepID),
    UserID int NULL,
    DateAcitve varchar(8) NULL,
    IsActive smallint NULL DEFAULT 1,
    Starter smallint NULL DEFAULT 0,
    Finisher smallint NULL DEFAULT 0,
    RialTamamShode smallint NULL DEFAULT 0,
    RialDededizer smallint NULL DEFAULT 0,
    Raked smallint NULL DEFAULT 0,
    Status2 smallint NULL DEFAULT 0
)
GO
CREATE INDEX IX_akalaRaked_Access_User ON akalaRaked_Access (UserID)
GO
-- The decision states of a notice. A new notice is 1 (under review): the decision screen
-- lists notices by "Status2 <> 4", so a state left empty would hide a notice from both of
-- its lists; 4 closes the notice.
CREATE TABLE aKalaRakedStatus (
    StatusCode int NOT NULL PRIMARY KEY,
    Status_Dsc nvarchar(50) NULL
)
GO
INSERT INTO aKalaRakedStatus (StatusCode, Status_Dsc) VALUES (1, N'در دست بررسي')
INSERT INTO aKalaRakedStatus (StatusCode, Status_Dsc) VALUES (2, N'ارجاع به كميته')
INSERT INTO aKalaRakedStatus (StatusCode, Status_Dsc) VALUES (4, N'نهايي')
GO
-- A notice of slow-moving goods of a warehouse and type. Shomare numbers the notices of one
-- warehouse ("Sp_GetShomare_aKalaRaked"); the unique index turns one number drawn twice into
-- a refused save. Status 0 temporary, 1 handed to the decision stage.
CREATE TABLE aKalaRaked (
    akalaRakedSn decimal(18,3) NOT NULL PRIMARY KEY,
    Shomare int NULL,
    VemakID decimal(18,3) NULL REFERENCES aVemak (VemakSN),
    NoeVemakID decimal(18,3) NULL REFERENCES aNoeVemak (NoeVemakSN),
    Date varchar(8) NULL,
    Status smallint NULL DEFAULT 0,
    Status2 int NOT NULL DEFAULT 1 REFERENCES aKalaRakedStatus (StatusCode)
)
GO
CREATE UNIQUE INDEX UX_aKalaRaked_Shomare ON aKalaRaked (VemakID, Shomare)
GO
-- The goods rows of a notice; they have no meaning without it, so they go with it.
-- NotIsRaked 1 marks goods found not slow-moving; CloseRecord 1 open, 4 closed.
CREATE TABLE aKalaRakedHA (
    KalaRakedHaSn decimal(18,3) NOT NULL PRIMARY KEY,
    KalaRakedID decimal(18,3) NOT NULL REFERENCES aKalaRaked (akalaRakedSn) ON DELETE CASCADE,
    KalaID decimal(18,3) NULL REFERENCES aKala (KalaSN),
    Mojodi decimal(18,3) NULL,
    DateVorood varchar(8) NULL,
    DateMasraf varchar(8) NULL,
    DateExp varchar(8) NULL,
    NotIsRaked smallint NOT NULL DEFAULT 0,
    CloseRecord smallint NOT NULL DEFAULT 1
)
GO
CREATE INDEX IX_aKalaRakedHA_KalaRaked ON aKalaRakedHA (KalaRakedID)
GO
-- The units the decision stage offers: the units of the organisation.
CREATE VIEW V_tDeparteman_Raked AS
SELECT DepID, DepName FROM TDeparteman
GO
-- Every pair, in force or not, named by its unit and person: an opinion of a pair taken out
-- of force later still shows its author and recipient.
CREATE VIEW V_kalaRaked_Access AS
SELECT a.akalaRaked_AccessSn, a.UserID, ISNULL(p.DepName, '') + ' - ' + ISNULL(u.UserName, '') AS VahedUser, a.IsActive
FROM Vemak..akalaRaked_Access a
LEFT OUTER JOIN Vemak..TDeparteman p ON p.DepID = a.DepID
LEFT OUTER JOIN TorveloSecurity..Users u ON u.UserId = a.UserID
GO
-- Slow-moving goods: the opinions given on the goods rows in the decision stage, the sheet
-- printed for one goods row and the notices named by their warehouse.
USE Vemak
GO
-- One opinion of a unit-person pair on a goods row, forwarded when final (Status 4) to the
-- next pair. The pairs an opinion names cannot be deleted: the chain would lose its people.
CREATE TABLE akalaRaked_Nazariyat (
    kalaRaked_NazariyatSn decimal(18,3) NOT NULL PRIMARY KEY,
    KalaRakedHaSn decimal(18,3) NOT NULL REFERENCES aKalaRakedHA (KalaRakedHaSn),
    kalaRaked_AccessSn decimal(18,3) NULL REFERENCES akalaRaked_Access (akalaRaked_AccessSn),
    kalaRaked_AccessSn_Forward decimal(18,3) NULL REFERENCES akalaRaked_Access (akalaRaked_AccessSn),
    RialBahayTamamShode money NULL,
    RialDededizer money NULL,
    Tozih nvarchar(2000) NULL,
    Date varchar(8) NULL,
    DateErsal varchar(30) NULL,
    Status smallint NOT NULL DEFAULT 1,
    UserID int NULL
)
GO
-- The sheet and the checking procedures walk one row's opinions in the order they were made.
CREATE INDEX IX_akalaRaked_Nazariyat_Row ON akalaRaked_Nazariyat (KalaRakedHaSn, kalaRaked_NazariyatSn)
GO
CREATE INDEX IX_akalaRaked_Nazariyat_Forward ON akalaRaked_Nazariyat (kalaRaked_AccessSn_Forward)
GO
-- The sheet of one goods row: the notice and goods once, then one row per final opinion; a
-- row without final opinions still gives one row, with the opinion columns empty.
CREATE VIEW V_KalaRaked_ForPrint AS
SELECT h.KalaRakedHaSn, k.Shomare, v.Dsc AS VemakName, t.Dsc AS NoeVemak, g.KalaCode, g.Dsc AS Kalaname,
       s.Dsc AS VahedSanjesh, h.Mojodi, h.DateVorood, h.DateMasraf, h.DateExp,
       p.DepName, u.UserName, n.DateErsal, n.RialBahayTamamShode, n.RialDededizer, n.Tozih,
       n.kalaRaked_NazariyatSn
FROM Vemak..aKalaRakedHA h
INNER JOIN Vemak..aKalaRaked k ON k.akalaRakedSn = h.KalaRakedID
LEFT OUTER JOIN Vemak..aVemak v ON v.VemakSN = k.VemakID
LEFT OUTER JOIN Vemak..aNoeVemak t ON t.NoeVemakSN = k.NoeVemakID
LEFT OUTER JOIN Vemak..aKala g ON g.KalaSN = h.KalaID
LEFT OUTER JOIN Vemak..aVahedeSanjesh s ON s.VahedeSanjeshSN = g.VahedeSanjeshID
LEFT OUTER JOIN Vemak..akalaRaked_Nazariyat n ON n.KalaRakedHaSn = h.KalaRakedHaSn AND n.Status = 4
LEFT OUTER JOIN Vemak..akalaRaked_Access a ON a.akalaRaked_AccessSn = n.kalaRaked_AccessSn
LEFT OUTER JOIN Vemak..TDeparteman p ON p.DepID = a.DepID
LEFT OUTER JOIN TorveloSecurity..Users u ON u.UserId = a.UserID
GO
-- Each notice with the name of its warehouse, for the rows listed across warehouses.
CREATE VIEW V_akalaRaked_Vemak AS
SELECT k.akalaRakedSn AS aKalaRakedSn, v.Dsc AS VemakName
FROM aKalaRaked k
LEFT OUTER JOIN aVemak v ON v.VemakSN = k.VemakID
GO
-- The goods of each warehouse for the per-warehouse ordering parameters: a row per warehouse
-- and goods item assigned to it (aKalaVemak) under any warehouse type, once.
USE Vemak
GO
CREATE VIEW V_VemakSefaresh AS
SELECT kv.VemakID, k.KalaSN, k.KalaCode, k.Dsc AS KalaDsc, k.NoeKalaID AS NoekalaID
FROM aKalaVemak kv
INNER JOIN aKala k ON k.KalaSN = kv.KalaID
GROUP BY kv.VemakID, k.KalaSN, k.KalaCode, k.Dsc, k.NoeKalaID
GO

-- Goods against their desired stock level, as the material alarm report lists them.
USE Vemak
GO
-- Per warehouse and goods assigned to it: the ordering-parameter row in force today (the
-- latest SefareshDate not after today, the warehouse's own row before the goods' row without
-- warehouse) that gives a desired level, the stock available today by the stock figures'
-- rule (the year's final receipts less every issue up to today) and the stock as a percentage
-- of the level, empty for a level of 0. Stored dates compare through FDate, which keeps the
-- order across 1399/1400.
CREATE VIEW V_aSefareshParam_ForMatlob AS
SELECT y.VemakID, y.VemakName, y.KalaID, y.KalaCode, y.KalaName, y.SefareshDate, y.Matlob, y.Mojoodi,
       CASE WHEN ISNULL(y.Matlob, 0) = 0 THEN NULL ELSE y.Mojoodi * 100 / y.Matlob END AS Darsad, y.NoekalaID
FROM (SELECT x.VemakID, v.Dsc AS VemakName, x.KalaID, k.KalaCode, k.Dsc AS KalaName, p.SefareshDate, p.Matlob,
             ISNULL((SELECT SUM(CASE WHEN r.SanadVaredeh = 1 THEN CASE WHEN r.SanadNahaee = 1 THEN ISNULL(r.MeghdareVaredeh, 0)
                                                                       ELSE 0 END
                                     ELSE 0 - ISNULL(r.MeghdareSadereh, 0) END)
                     FROM aRadifeSanad r
                     WHERE r.KalaID = x.KalaID AND r.SanadVemakID = x.VemakID
                       AND r.SanadMoaserDate >= LEFT(dbo.JToday(GETDATE(), ''), 2) + '0101'
                       AND r.SanadMoaserDate <= dbo.JToday(GETDATE(), '')), 0) AS Mojoodi,
             k.NoeKalaID AS NoekalaID
      FROM (SELECT DISTINCT VemakID, KalaID FROM aKalaVemak) x
      INNER JOIN aSefareshParam p ON p.SefareshParamSN =
          (SELECT TOP 1 q.SefareshParamSN FROM aSefareshParam q
           WHERE q.KalaID = x.KalaID AND (q.VemakID = x.VemakID OR q.VemakID IS NULL)
             AND dbo.FDate(q.SefareshDate) <= dbo.FDate(dbo.JToday(GETDATE(), ''))
           ORDER BY CASE WHEN q.VemakID IS NULL THEN 1 ELSE 0 END, dbo.FDate(q.SefareshDate) DESC, q.SefareshParamSN DESC)
      INNER JOIN aVemak v ON v.VemakSN = x.VemakID
      INNER JOIN aKala k ON k.KalaSN = x.KalaID
      WHERE p.Matlob IS NOT NULL) y
GO
-- Per goods: the stock available today over every warehouse against the goods' own desired
-- level (its row without warehouse in force today), by the rules of the view above.
CREATE VIEW V_aSefareshParam_ForMatlob_Kol AS
SELECT y.KalaID, y.KalaCode, y.KalaName, y.Matlob, y.Mojoodi,
       CASE WHEN ISNULL(y.Matlob, 0) = 0 THEN NULL ELSE y.Mojoodi * 100 / y.Matlob END AS Darsad, y.NoekalaID
FROM (SELECT k.KalaSN AS KalaID, k.KalaCode, k.Dsc AS KalaName, p.Matlob,
             ISNULL((SELECT SUM(CASE WHEN r.SanadVaredeh = 1 THEN CASE WHEN r.SanadNahaee = 1 THEN ISNULL(r.MeghdareVaredeh, 0)
                                                                       ELSE 0 END
                                     ELSE 0 - ISNULL(r.MeghdareSadereh, 0) END)
                     FROM aRadifeSanad r
                     WHERE r.KalaID = k.KalaSN
                       AND r.SanadMoaserDate >= LEFT(dbo.JToday(GETDATE(), ''), 2) + '0101'
                       AND r.SanadMoaserDate <= dbo.JToday(GETDATE(), '')), 0) AS Mojoodi,
             k.NoeKalaID AS NoekalaID
      FROM aKala k
      INNER JOIN aSefareshParam p ON p.SefareshParamSN =
          (SELECT TOP 1 q.SefareshParamSN FROM aSefareshParam q
           WHERE q.KalaID = k.KalaSN AND q.VemakID IS NULL
             AND dbo.FDate(q.SefareshDate) <= dbo.FDate(dbo.JToday(GETDATE(), ''))
           ORDER BY dbo.FDate(q.SefareshDate) DESC, q.SefareshParamSN DESC)
      WHERE p.Matlob IS NOT NULL) y
GO
