-- System administration: what a document of a transaction type must carry in a warehouse
-- and warehouse type (aAccessVemak, read by "sp_GetAccessVemak_3"), the arrival notice's
-- permit switch (aBarnamehMojavez), the correction switches (ATAllowEdit), the roles of the
-- permit and request workflow (tDastresiDarkhast with its supervision links and goods
-- scope) and the registration period of permits (TMojavezTarakoneshRoz), the per-warehouse
-- switches (Setting, VemakSetting), the company's initial information (xInitialize), and
-- the usage-log views a site's log report reads (V_Logs, V_Logs1). The users' warehouses
-- and the log itself (aUserVemak, aLogs) are made by the session's script; the issuing
-- units and the permits by the permit subsystem's.
--
-- One rule row per warehouse, warehouse type and transaction type: the unique indexes
-- keep the procedures' answers unambiguous. Dates are the stored six-digit Shamsi form
-- yymmdd.
USE Vemak
GO
-- DarkhastForMojavez is a DarkhastType of the view _vw_DarkhastType. TarakoneshID 9001 is
-- the arrival notice and 9002 the gate exit permit, whose rules stand under warehouse type
-- 1.101.
CREATE TABLE aAccessVemak (
    AccessVemakSN decimal(18,3) NOT NULL PRIMARY KEY,
    VemakID decimal(18,3) NOT NULL REFERENCES aVemak (VemakSN),
    NoeVemakID decimal(18,3) NOT NULL REFERENCES aNoeVemak (NoeVemakSN),
    TarakoneshID int NOT NULL REFERENCES aTarakonesh (TarakoneshID),
    Barnameh bit NULL DEFAULT 0,
    Darkhast bit NULL DEFAULT 0,
    Mojavez bit NULL DEFAULT 0,
    Marja bit NULL DEFAULT 0,
    VoroodKhorooj bit NULL DEFAULT 0,
    DarkhastForMojavez int NULL
)
GO
CREATE UNIQUE INDEX UX_aAccessVemak ON aAccessVemak (VemakID, NoeVemakID, TarakoneshID)
GO
-- The screen gives a new row no key: the default asks the key trigger for the next serial.
CREATE TABLE aBarnamehMojavez (
    BarnameMojavezSn decimal(18,3) NOT NULL PRIMARY KEY DEFAULT 0,
    VemakID decimal(18,3) NOT NULL REFERENCES aVemak (VemakSN),
    NoevemakId decimal(18,3) NOT NULL REFERENCES aNoeVemak (NoeVemakSN),
    MOjavezBarnameh bit NULL DEFAULT 0
)
GO
CREATE UNIQUE INDEX UX_aBarnamehMojavez ON aBarnamehMojavez (VemakID, NoevemakId)
GO
-- The transaction types whose documents are corrected only where ATAllowEdit allows.
CREATE TABLE aTarakonesh_NeedAllowEdit (
    tarakoneshid int NOT NULL PRIMARY KEY REFERENCES aTarakonesh (TarakoneshID)
)
GO
-- AllowEdit has no default: the switch screen writes 0 for a box left untouched.
CREATE TABLE ATAllowEdit (
    AtAllowEditSn decimal(18,3) NOT NULL PRIMARY KEY,
    VemakID decimal(18,3) NOT NULL REFERENCES aVemak (VemakSN),
    NoeVemakID decimal(18,3) NOT NULL REFERENCES aNoeVemak (NoeVemakSN),
    TarakoneshID int NOT NULL REFERENCES aTarakonesh (TarakoneshID),
    AllowEdit bit NULL
)
GO
CREATE UNIQUE INDEX UX_ATAllowEdit ON ATAllowEdit (VemakID, NoeVemakID, TarakoneshID)
GO
-- A user's role in the permit and request workflow for one issuing unit, warehouse,
-- warehouse type and transaction type. A Disabled row grants nothing. res2f: the role's
-- goods-group access, 0 none, 1 all; tDastresiDarkhastKala adds or takes away groups.
CREATE TABLE tDastresiDarkhast (
    DastresiDarkhastSN decimal(18,3) NOT NULL PRIMARY KEY,
    UserID int NOT NULL,
    DepID decimal(18,3) NULL REFERENCES TDeparteman (DepID),
    VemakID decimal(18,3) NOT NULL REFERENCES aVemak (VemakSN),
    NoeVemakID decimal(18,3) NOT NULL REFERENCES aNoeVemak (NoeVemakSN),
    TarakoneshID int NOT NULL REFERENCES aTarakonesh (TarakoneshID),
    DarkhastKonandeh bit NULL DEFAULT 0,
    TaeedKonandeh bit NULL DEFAULT 0,
    TasvibKonandeh bit NULL DEFAULT 0,
    Disabled bit NULL DEFAULT 0,
    res2f int NULL DEFAULT 0
)
GO
CREATE INDEX IX_tDastresiDarkhast_User ON tDastresiDarkhast (UserID, VemakID, NoeVemakID, TarakoneshID)
GO
-- FlgMojavez: 1 the supervising role confirms what the supervised one prepared, 2 it
-- approves what the supervised one confirmed, 0 neither.
CREATE TABLE TDastresiDarkhastUser2 (
    DastresiDarkhastUserSn decimal(18,3) NOT NULL PRIMARY KEY,
    DastresiDarkhastID decimal(18,3) NOT NULL REFERENCES tDastresiDarkhast (DastresiDarkhastSN),
    DastresiDarkhastID2 decimal(18,3) NULL REFERENCES tDastresiDarkhast (DastresiDarkhastSN),
    FlgMojavez int NULL DEFAULT 0
)
GO
-- HavetAccess: 0 the group is taken away from the role, 1 added to it.
CREATE TABLE tDastresiDarkhastKala (
    DastresiDarkhastKalaSN decimal(18,3) NOT NULL PRIMARY KEY,
    DastresiDarkhastID decimal(18,3) NOT NULL REFERENCES tDastresiDarkhast (DastresiDarkhastSN),
    NoeKalaID decimal(18,3) NULL REFERENCES aNoeKala (NoeKalaSN),
    GorooheKalaID decimal(18,3) NULL REFERENCES aGorooheKala (GorooheKalaSN),
    HavetAccess int NULL DEFAULT 0,
    Tozih nvarchar(250) NULL
)
GO
-- The registration period of the permits of a transaction type: from Fdate (yymmdd) on, a
-- permit's rows stay open Roz days after its date ("sp_CloseRadifeMojavez" closes them
-- after that). The latest period that starts on or before a permit's date is its own. The
-- screen gives a new row no key: the default asks the key trigger for the next serial.
CREATE TABLE TMojavezTarakoneshRoz (
    MojavezTarakoneshRozSn decimal(18,3) NOT NULL PRIMARY KEY DEFAULT 0,
    TarakoneshID int NOT NULL REFERENCES aTarakonesh (TarakoneshID),
    Fdate varchar(6) NULL,
    Roz int NULL
)
GO
-- The kinds of per-warehouse switch; kept outside the program, listed by the settings screen.
CREATE TABLE Setting (
    SettingID int NOT NULL PRIMARY KEY,
    Dsc nvarchar(100) NULL
)
GO
CREATE TABLE VemakSetting (
    VemakSettingSn decimal(18,3) NOT NULL PRIMARY KEY,
    SettingId int NOT NULL REFERENCES Setting (SettingID),
    VemakId decimal(18,3) NOT NULL REFERENCES aVemak (VemakSN),
    NoeVemakId decimal(18,3) NOT NULL REFERENCES aNoeVemak (NoeVemakSN),
    Task bit NULL DEFAULT 0
)
GO
CREATE UNIQUE INDEX UX_VemakSetting ON VemakSetting (SettingId, VemakId, NoeVemakId)
GO
-- The company's identifying number and name.
CREATE TABLE xInitialize (
    InitializeID bigint NOT NULL PRIMARY KEY,
    NameSherkat nvarchar(100) NULL
)
GO
-- The usage log of the site (log type 4: menu commands, logins, logouts, clock
-- corrections) with the user's name and the Shamsi date. V_Logs is what another site's
-- report reads; V_Logs1 has the same columns for the report's empty grid.
CREATE VIEW V_Logs AS
SELECT l.LogSN AS [شماره], l.UserID AS [كد كاربر], u.UserName AS [نام كاربر], l.TableName AS [موضوع],
       l.FieldsName AS [شرح], dbo.FDate(dbo.JToday(l.SysDateTime, 'LONG')) AS [تاريخ],
       CONVERT(varchar(8), l.SysDateTime, 108) AS [ساعت], l.SysHostName AS [نام رايانه]
FROM Vemak..aLogs l LEFT OUTER JOIN TorveloSecurity..Users u ON u.UserId = l.UserID
WHERE l.Status = 4
GO
CREATE VIEW V_Logs1 AS
SELECT l.LogSN AS [شماره], l.UserID AS [كد كاربر], u.UserName AS [نام كاربر], l.TableName AS [موضوع],
       l.FieldsName AS [شرح], dbo.FDate(dbo.JToday(l.SysDateTime, 'LONG')) AS [تاريخ],
       CONVERT(varchar(8), l.SysDateTime, 108) AS [ساعت], l.SysHostName AS [نام رايانه]
FROM Vemak..aLogs l LEFT OUTER JOIN TorveloSecurity..Users u ON u.UserId = l.UserID
WHERE l.Status = 4
GO
