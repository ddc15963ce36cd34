-- The session's data: systems, companies and system locations, who may work where and
-- with which rights, the connection definitions of each location, and in the warehouse
-- database the warehouses, the users' warehouses and the audit and usage log.
USE Common
GO
-- The programs that share the common database; this program is SystemNO 28.
CREATE TABLE uSystem (
    SystemSN decimal(18,3) NOT NULL PRIMARY KEY,
    SystemNO int NOT NULL,
    Sharh nvarchar(100) NOT NULL
)
GO
CREATE UNIQUE INDEX UX_uSystem_No ON uSystem (SystemNO)
GO
CREATE TABLE uCompany (
    CompanySN decimal(18,3) NOT NULL PRIMARY KEY,
    CompanyNO int NOT NULL,
    Sharh nvarchar(100) NOT NULL
)
GO
CREATE UNIQUE INDEX UX_uCompany_No ON uCompany (CompanyNO)
GO
-- A system location: one system at one site of a company. Identifier is the site's key
-- fraction (0.101), NULL where the site has none yet (its warehouse connection is then
-- view-only). ServerIP and ServerName describe the location's database server for the
-- chooser; the connections themselves are the rows of uConnection.
CREATE TABLE uSystemLocation (
    SystemLocationSN decimal(18,3) NOT NULL PRIMARY KEY,
    SystemID decimal(18,3) NOT NULL REFERENCES uSystem (SystemSN),
    SystemLocationNo int NOT NULL,
    Sharh nvarchar(100) NOT NULL,
    CompanyID decimal(18,3) NOT NULL REFERENCES uCompany (CompanySN),
    Identifier decimal(18,3) NULL,
    ServerIP varchar(50) NULL,
    ServerName varchar(100) NULL
)
GO
-- The rights groups of a system at a location.
CREATE TABLE uUserGroup (
    UserGroupSN decimal(18,3) NOT NULL PRIMARY KEY,
    SystemID decimal(18,3) NOT NULL REFERENCES uSystem (SystemSN),
    SystemLocationID decimal(18,3) NOT NULL REFERENCES uSystemLocation (SystemLocationSN),
    UserGroupNO int NOT NULL,
    Sharh nvarchar(100) NOT NULL
)
GO
-- The access items of a system: every menu item, table, screen or option whose name the
-- rights lookups ask for, with the flags a new group gets by default.
CREATE TABLE uAccess (
    AccessSN decimal(18,3) NOT NULL PRIMARY KEY,
    SystemID decimal(18,3) NOT NULL REFERENCES uSystem (SystemSN),
    AccessNO int NOT NULL,
    Name varchar(50) NOT NULL,
    Sharh nvarchar(100) NULL,
    Type varchar(10) NULL,
    DefaultEnable bit NOT NULL DEFAULT 0,
    DefaultIns bit NOT NULL DEFAULT 0,
    DefaultUpd bit NOT NULL DEFAULT 0,
    DefaultDel bit NOT NULL DEFAULT 0,
    DefaultValue bit NOT NULL DEFAULT 0
)
GO
CREATE INDEX IX_uAccess_System ON uAccess (SystemID, Name)
GO
-- The flags a group holds on an access item; an item without a row is no right.
CREATE TABLE uGroupAccess (
    GroupAccessSN decimal(18,3) NOT NULL PRIMARY KEY,
    UserGroupID decimal(18,3) NOT NULL REFERENCES uUserGroup (UserGroupSN),
    AccessID decimal(18,3) NOT NULL REFERENCES uAccess (AccessSN),
    Enable bit NOT NULL DEFAULT 0,
    Ins bit NOT NULL DEFAULT 0,
    Upd bit NOT NULL DEFAULT 0,
    Del bit NOT NULL DEFAULT 0,
    Value bit NOT NULL DEFAULT 0
)
GO
CREATE UNIQUE INDEX UX_uGroupAccess ON uGroupAccess (UserGroupID, AccessID)
GO
-- Who may work at which location, and in which rights group there. UserID is the user of
-- TorveloSecurity..Users (another database file, so no foreign key).
CREATE TABLE uUserAccess (
    UserAccessSN decimal(18,3) NOT NULL PRIMARY KEY,
    UserID int NOT NULL,
    SystemLocationID decimal(18,3) NOT NULL REFERENCES uSystemLocation (SystemLocationSN),
    UserGroupID decimal(18,3) NOT NULL REFERENCES uUserGroup (UserGroupSN)
)
GO
CREATE UNIQUE INDEX UX_uUserAccess ON uUserAccess (UserID, SystemLocationID)
GO
-- What the program knows of a user beyond the security database: programmers may run it
-- without the launcher. A user without a row is no programmer.
CREATE TABLE uUserInfo (
    UserID int NOT NULL PRIMARY KEY,
    IsProgrammer bit NOT NULL DEFAULT 0
)
GO
-- The databases of a location by key ("Main" the warehouse database, "Mali", "MasterData",
-- "Dededizer"). Provider empty means the key is not defined. SqlPassword is the encrypted
-- hexadecimal text of the start-up file's form. A ServerName of exactly "embedded:" names
-- the data folder that holds this common database, so a copied folder stays whole.
CREATE TABLE uConnection (
    ConnectionSN decimal(18,3) NOT NULL PRIMARY KEY,
    SystemLocationID decimal(18,3) NOT NULL REFERENCES uSystemLocation (SystemLocationSN),
    ConnectionKey varchar(50) NOT NULL,
    ServerName varchar(300) NOT NULL,
    Provider varchar(50) NOT NULL,
    DatabaseName varchar(128) NOT NULL,
    SqlUser varchar(128) NOT NULL,
    SqlPassword varchar(512) NOT NULL,
    ConnectTimeout int NOT NULL DEFAULT 60,
    CommandTimeout int NOT NULL DEFAULT 300
)
GO
CREATE UNIQUE INDEX UX_uConnection_Key ON uConnection (SystemLocationID, ConnectionKey)
GO
-- The location chooser's list: one row per user and location of a system.
CREATE VIEW V_UserSystemLocation AS
SELECT l.SystemLocationSN, l.Sharh, g.Sharh AS UserGroupSharh, c.Sharh AS CompanySharh, l.Identifier,
       l.ServerIP, l.ServerName, ua.UserID, c.CompanyNO, s.SystemNO, l.SystemLocationNo
FROM uUserAccess ua
INNER JOIN uSystemLocation l ON ua.SystemLocationID = l.SystemLocationSN
INNER JOIN uSystem s ON l.SystemID = s.SystemSN
INNER JOIN uCompany c ON l.CompanyID = c.CompanySN
INNER JOIN uUserGroup g ON ua.UserGroupID = g.UserGroupSN
GO
-- The read-only views of the access-items screen.
CREATE VIEW _vw_uAccess AS
SELECT a.AccessSN, a.SystemID, a.Sharh, a.AccessNO, a.Name, a.DefaultEnable, a.DefaultIns, a.DefaultUpd,
       a.DefaultDel, a.DefaultValue, s.SystemNO
FROM uAccess a INNER JOIN uSystem s ON a.SystemID = s.SystemSN
GO
CREATE VIEW _vw_uUserGroup AS
SELECT g.UserGroupSN, g.SystemID, g.Sharh, g.UserGroupNO, s.SystemNO, l.SystemLocationSN, c.CompanyNO
FROM uUserGroup g
INNER JOIN uSystem s ON g.SystemID = s.SystemSN
INNER JOIN uSystemLocation l ON g.SystemLocationID = l.SystemLocationSN
INNER JOIN uCompany c ON l.CompanyID = c.CompanySN
GO
CREATE VIEW _vw_uGroupAccess AS
SELECT ga.GroupAccessSN, ga.UserGroupID, ga.AccessID, a.Sharh, ga.Enable, ga.Ins, ga.Upd, ga.Del, ga.Value
FROM uGroupAccess ga INNER JOIN uAccess a ON ga.AccessID = a.AccessSN
GO
USE Vemak
GO
-- Warehouse types. The base-data screens own the table and add to it. KalaCheck -1 (its
-- readers test for -1, not 1) keeps a document of the type to the goods assigned to its
-- warehouse and type in aKalaVemak; 0 does not.
CREATE TABLE aNoeVemak (
    NoeVemakSN decimal(18,3) NOT NULL PRIMARY KEY,
    NoeVemakCode int NULL,
    Dsc nvarchar(100) NOT NULL,
    InvTypeAccDetails varchar(50) NULL,
    KalaCheck smallint NULL DEFAULT 0,
    Unqstr nvarchar(100) NULL
)
GO
-- Warehouses. Identifier is the site fraction of the system's own warehouses (NULL for a
-- warehouse of another party); IsActive 1 is active. The base-data screens own the table. A
-- new warehouse is given its code there, which it cannot do without; its name is not typed
-- there, so it may be empty.
CREATE TABLE aVemak (
    VemakSN decimal(18,3) NOT NULL PRIMARY KEY,
    VemakCode int NOT NULL,
    Dsc nvarchar(100) NULL,
    Identifier decimal(18,3) NULL,
    Address nvarchar(250) NULL,
    TarafeSanadID decimal(18,3) NULL REFERENCES aTarafeSanad (TarafeSanadSN),
    InvAccDetails varchar(50) NULL,
    IsActive int NULL DEFAULT 1,
    Unqstr nvarchar(100) NULL
)
GO
-- Which user works in which warehouse and warehouse type; Enabled = 1 rows are every
-- screen's warehouse filter. UserID is TorveloSecurity..Users.UserId.
CREATE TABLE aUserVemak (
    UserVemakSN decimal(18,3) NOT NULL PRIMARY KEY,
    UserID int NOT NULL,
    VemakID decimal(18,3) NOT NULL REFERENCES aVemak (VemakSN),
    NoeVemakID decimal(18,3) NOT NULL REFERENCES aNoeVemak (NoeVemakSN),
    Enabled bit NOT NULL DEFAULT 0,
    Ins bit NOT NULL DEFAULT 0,
    Upd bit NOT NULL DEFAULT 0,
    Del bit NOT NULL DEFAULT 0,
    Tozih nvarchar(250) NULL
)
GO
CREATE INDEX IX_aUserVemak_User ON aUserVemak (UserID, VemakID)
GO
-- The audit and usage log. Status is the log type: 1 insert, 2 update, 3 delete, 4 a
-- command or event. Fields and values are joined with "<~>" by the callers.
CREATE TABLE aLogs (
    LogSN decimal(18,3) NOT NULL PRIMARY KEY,
    SysHostName nvarchar(128) NULL,
    UserID int NULL,
    TableName nvarchar(128) NULL,
    PrimaryKey varchar(50) NULL,
    Status int NULL,
    FieldsName nvarchar(4000) NULL,
    FieldsValueOld nvarchar(4000) NULL,
    FieldsValueNew nvarchar(4000) NULL,
    SysDateTime datetime NULL,
    SysUser nvarchar(128) NULL,
    SysAppName nvarchar(128) NULL,
    CompanyAppID int NULL,
    CompanyID varchar(20) NULL,
    Identifier decimal(18,3) NULL
)
GO
CREATE INDEX IX_aLogs_User ON aLogs (UserID)
GO
-- The warehouses and the warehouse types a user works in: the enabled rows of aUserVemak only.
USE Vemak
GO
CREATE VIEW VW_VemakUser AS
SELECT DISTINCT VemakID AS vemakid, UserID AS userid FROM aUserVemak WHERE Enabled = 1
GO
CREATE VIEW vw_anoevemakuser AS
SELECT DISTINCT NoeVemakID, UserID, VemakID FROM aUserVemak WHERE Enabled = 1
GO
