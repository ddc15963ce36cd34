-- Core runtime: the site's switches and the names of neighbouring databases (no screen
-- writes these; the site maintains them in the database), and the users' saved filters.
USE Vemak
GO
-- One row per key; the key VemakDB has one row per text value (AsnadMasraf, Mojodi).
-- The key comes first: readers that take a whole row need its first column to be set.
CREATE TABLE Preferences (
    PreferenceKey varchar(100) NOT NULL,
    PrefInt1Value int NULL,
    PrefVarCharValue varchar(8000) NULL,
    PrefState int NULL
)
GO
CREATE INDEX IX_Preferences_Key ON Preferences (PreferenceKey)
GO
-- Every key but VemakDB has at most one row: each reader takes the first row it finds.
CREATE UNIQUE INDEX UX_Preferences_SingleKey ON Preferences (PreferenceKey) WHERE PreferenceKey <> 'VemakDB'
GO
-- Switches that hold for some sites only: Reserve2 names the site identifier.
CREATE TABLE tblsetting (
    PreferenceKey varchar(100) NOT NULL,
    PrefInt1Value int NULL,
    PrefState int NULL,
    Reserve1 varchar(50) NULL,
    Reserve2 varchar(50) NULL
)
GO
CREATE INDEX IX_tblsetting_Key ON tblsetting (PreferenceKey)
GO
-- Saved filters: one row per filter a user stored for a data view under a name, written by
-- the filter form. DataViewID is the view's ID; FilterClip the filter control's text,
-- stored and handed back unchanged. The key takes the site identifier and gets its serial.
CREATE TABLE tFilterName (
    FilterNameSN decimal(18,3) NOT NULL PRIMARY KEY,
    Name nvarchar(100) NOT NULL,
    UserID int NOT NULL,
    DataViewID varchar(200) NOT NULL,
    FilterClip nvarchar(4000) NOT NULL
)
GO
CREATE INDEX IX_tFilterName_UserView ON tFilterName (UserID, DataViewID)
GO
