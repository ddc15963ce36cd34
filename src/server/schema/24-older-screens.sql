-- Objects only the older screens use.
--
-- aTarafeSanad117: the counterparties an export issue (type 117) of the older document
-- screen may name, one row each.
USE Vemak
GO
CREATE TABLE aTarafeSanad117 (
    TarafeSanadSN decimal(18,3) NOT NULL PRIMARY KEY REFERENCES aTarafeSanad (TarafeSanadSN)
)
GO
