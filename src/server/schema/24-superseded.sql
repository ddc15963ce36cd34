-- The stand-alone editors that stand beside the running system: the register of document
-- dispatches (where each paper went), the goods and warehouse codes of the transport side,
-- and the goods sub-groups a picker lists.
--
-- A dispatch (aErsal) belongs to a warehouse, names its receiver, the server's day (yymmdd)
-- and time (hh:mm) and the sending user as "code - name"; ShomarehErsal stays empty until
-- "sp_SetShomarehErsal" numbers it in its warehouse and Shamsi year, and a numbered dispatch
-- is not changed again. Its rows (aRadifeErsal) go with it. A document travels in one
-- dispatch at most: the register says where each paper went, so a second dispatch of the
-- same paper is refused by the unique index. NoeVemakId and TarakoneshID copy the
-- document's, as the rows' caption list declares them.
USE Vemak
GO
CREATE TABLE aErsal (
    ErsalId decimal(18,3) NOT NULL PRIMARY KEY,
    VemakId decimal(18,3) NOT NULL REFERENCES aVemak (VemakSN),
    TarafeSanadId decimal(18,3) NULL REFERENCES aTarafeSanad (TarafeSanadSN),
    ShomarehErsal bigint NULL,
    ErsalDate varchar(6) NULL,
    ErsalTime varchar(5) NULL,
    UserID_Name nvarchar(100) NULL
)
GO
CREATE INDEX IX_aErsal_Vemak ON aErsal (VemakId, ErsalDate)
GO
CREATE TABLE aRadifeErsal (
    RadifeErsalId decimal(18,3) NOT NULL PRIMARY KEY,
    ErsalId decimal(18,3) NOT NULL REFERENCES aErsal (ErsalId) ON DELETE CASCADE,
    SanadId decimal(18,3) NOT NULL REFERENCES aSanad (SanadSN) ON DELETE CASCADE,
    UserID_Name nvarchar(100) NULL,
    NoeVemakId decimal(18,3) NULL REFERENCES aNoeVemak (NoeVemakSN),
    TarakoneshID int NULL REFERENCES aTarakonesh (TarakoneshID)
)
GO
CREATE UNIQUE INDEX UX_aRadifeErsal_Sanad ON aRadifeErsal (SanadId)
GO
CREATE INDEX IX_aRadifeErsal_Ersal ON aRadifeErsal (ErsalId)
GO
-- The documents a dispatch may carry: the final ones, described as number - type - yy/mm/dd.
CREATE VIEW V_AsnadErsal AS
SELECT s.SanadSN,
       CONVERT(nvarchar(30), s.Shomareh) + ' - ' + ISNULL(t.Dsc, '') + ' - ' + ISNULL(dbo.FormatDate(s.Date), '') AS Sharh,
       s.VemakID AS VemakId, s.Date
FROM aSanad s
LEFT JOIN aTarakonesh t ON t.TarakoneshID = s.TarakoneshID
WHERE s.Vaziyat = 4
GO
-- The transport side's codes of the goods (stamped with the user and the short Shamsi day
-- that added them) and of the warehouses; each goods item and warehouse maps once.
CREATE TABLE akalaConvert (
    kalaConvertSN decimal(18,3) NOT NULL PRIMARY KEY,
    kalaID decimal(18,3) NOT NULL REFERENCES aKala (KalaSN),
    goodID nvarchar(50) NULL,
    Description nvarchar(250) NULL,
    Insert_userID int NULL,
    Insert_Date varchar(8) NULL
)
GO
CREATE UNIQUE INDEX UX_akalaConvert_Kala ON akalaConvert (kalaID)
GO
CREATE TABLE VemakTarabarMAP (
    vemaktarabarSN decimal(18,3) NOT NULL PRIMARY KEY,
    vemakID decimal(18,3) NOT NULL REFERENCES aVemak (VemakSN),
    vemakTarabarID nvarchar(50) NULL
)
GO
CREATE UNIQUE INDEX UX_VemakTarabarMAP_Vemak ON VemakTarabarMAP (vemakID)
GO
CREATE VIEW Vw_akala_tarabar AS
SELECT KalaSN, KalaCode + ' - ' + Dsc AS kalaDsc FROM aKala
GO
CREATE VIEW Vw_vemak_tarabar AS
SELECT VemakSN AS vemakSN, Dsc AS vemakDsc FROM aVemak
GO
-- The goods groups are the system's only sub-groups.
CREATE VIEW _V_SubGroup AS
SELECT GorooheKalaSN AS SubGroupSN, Dsc AS SubGroupName FROM aGorooheKala
GO
-- The procurement side's units, invoice kinds and purchase invoices (number - date), as the
-- purchase sending screen lists them.
CREATE VIEW V_tDededizer AS
SELECT DededizerSN, Sharh FROM Dededizer..tDededizer
GO
CREATE VIEW V_tNoeFactor AS
SELECT NoeFactorSN, Sharh FROM Dededizer..tNoeFactor
GO
CREATE VIEW V_tFactorNoDate AS
SELECT FactorSN, ShomarehFactor AS FactorNO, ShomarehFactor + ' - ' + ISNULL(dbo.FormatDate(Date), '') AS FactorNoDate,
       TarafeSanadID, NoeFactorID, DededizerID, Date
FROM Dededizer..tFactor
GO
-- aTarafeSanad117: the counterparties an export issue (type 117) of the older document
-- screen may name, one row each.
USE Vemak
GO
CREATE TABLE aTarafeSanad117 (
    TarafeSanadSN decimal(18,3) NOT NULL PRIMARY KEY REFERENCES aTarafeSanad (TarafeSanadSN)
)
GO
