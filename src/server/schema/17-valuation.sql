-- Document valuation and price data, as far as other subsystems read it: the standard price
-- of a goods item per Shamsi year (aGheymateStandard), which the permit rows show through
-- dbo.f_priceKala. Sal is the year as the price screen stores it, two digits (50-99 the
-- 1350s to 1390s, 00-49 the 1400s) or four.
USE Vemak
GO
CREATE TABLE aGheymateStandard (
    GhaymatstndSn decimal(18,3) NOT NULL PRIMARY KEY,
    KalaID decimal(18,3) NOT NULL REFERENCES aKala (KalaSN),
    Sal int NULL,
    Gheymat decimal(18,3) NULL
)
GO
CREATE INDEX IX_aGheymateStandard_Kala ON aGheymateStandard (KalaID, Sal)
GO
-- Price base data: the cost types and their amounts over time, the standard prices above,
-- dated prices per goods kind, unit and kind split, and the commissions of project
-- counterparties per product and date range. Dates are yymmdd texts. The screens store rows
-- as typed: no uniqueness, overlap or sign constraint here beyond the keys and references.
USE Vemak
GO
CREATE TABLE aCostTypes (
    Costtypesn decimal(18,3) NOT NULL PRIMARY KEY,
    Dsc nvarchar(100) NULL
)
GO
CREATE TABLE aCostHistory (
    CostHistorysn decimal(18,3) NOT NULL PRIMARY KEY,
    Costtypeid decimal(18,3) NOT NULL REFERENCES aCostTypes (Costtypesn),
    sal smallint NULL,
    Mah smallint NULL,
    fDate varchar(6) NULL,
    tDate varchar(6) NULL,
    Cost decimal(18,3) NULL
)
GO
CREATE INDEX IX_aCostHistory_Type ON aCostHistory (Costtypeid)
GO
-- The splits of a goods kind that its prices may name; seeded, never written by a screen.
CREATE TABLE aNoekalaTafkik (
    NoekalaTafkikSn decimal(18,3) NOT NULL PRIMARY KEY,
    NoekalaId decimal(18,3) NOT NULL REFERENCES aNoeKala (NoeKalaSN),
    Name nvarchar(100) NULL
)
GO
CREATE INDEX IX_aNoekalaTafkik_Kind ON aNoekalaTafkik (NoekalaId)
GO
CREATE TABLE aNoekalaRial (
    NoekalaRialSn decimal(18,3) NOT NULL PRIMARY KEY,
    NoekalaID decimal(18,3) NOT NULL REFERENCES aNoeKala (NoeKalaSN),
    VahedeSanjeshID decimal(18,3) NULL REFERENCES aVahedeSanjesh (VahedeSanjeshSN),
    DateRial varchar(6) NULL,
    Rial decimal(18,3) NULL,
    NoekalaTafkikID decimal(18,3) NULL REFERENCES aNoekalaTafkik (NoekalaTafkikSn)
)
GO
CREATE INDEX IX_aNoekalaRial_Kind ON aNoekalaRial (NoekalaID)
GO
CREATE TABLE akarmozd (
    karmozdid decimal(18,3) NOT NULL PRIMARY KEY,
    tarafesanadid decimal(18,3) NOT NULL REFERENCES aTarafeSanad (TarafeSanadSN),
    kalaid decimal(18,3) NULL REFERENCES aKala (KalaSN),
    fdate varchar(6) NULL,
    tdate varchar(6) NULL,
    Cost decimal(18,3) NULL
)
GO
CREATE INDEX IX_akarmozd_Taraf ON akarmozd (tarafesanadid)
GO
