-- The export counterparties of the older document screen: two of the warehouse's project
-- counterparties.
USE Vemak
GO
INSERT INTO aTarafeSanad117 (TarafeSanadSN) VALUES (3.101)
GO
INSERT INTO aTarafeSanad117 (TarafeSanadSN) VALUES (5.101)
GO
