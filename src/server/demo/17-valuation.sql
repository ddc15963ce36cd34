-- The demo's standard prices: the second and the imported grade of citric acid have one for
-- the folder's own year and one for 1403; the other goods have none, so their rows show an
-- empty price.
USE Vemak
GO
INSERT INTO aGheymateStandard (GhaymatstndSn, KalaID, Sal, Gheymat)
SELECT 1.101, 2.101, CONVERT(int, LEFT(dbo.JToday(CONVERT(char(10), GETDATE(), 20), 'SHORT'), 2)), 450000
INSERT INTO aGheymateStandard (GhaymatstndSn, KalaID, Sal, Gheymat)
SELECT 2.101, 3.101, CONVERT(int, LEFT(dbo.JToday(CONVERT(char(10), GETDATE(), 20), 'SHORT'), 2)), 380000
INSERT INTO aGheymateStandard (GhaymatstndSn, KalaID, Sal, Gheymat) VALUES (3.101, 2.101, 3, 400000)
INSERT INTO aGheymateStandard (GhaymatstndSn, KalaID, Sal, Gheymat) VALUES (4.101, 3.101, 1403, 350000)
GO
-- The product warehouse's 500-gram detergent has a price of the folder's year, so a request
-- print shows a price on some of its rows.
USE Vemak
GO
INSERT INTO aGheymateStandard (GhaymatstndSn, KalaID, Sal, Gheymat)
SELECT 5.101, 215.101, CONVERT(int, LEFT(dbo.JToday(CONVERT(char(10), GETDATE(), 20), 'SHORT'), 2)), 125000
GO
