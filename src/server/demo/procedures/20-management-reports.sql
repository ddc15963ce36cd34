-- The previous month's sales of its 15th and 20th (its product receipt is a demo row of
-- 20-management-reports.sql) and its expenses; its cost version is computed below, once every
-- demo row is in.
DECLARE @Today varchar(8), @Year int, @Month int, @Prefix varchar(4)
SET @Today = dbo.JToday(CONVERT(char(10), GETDATE(), 20), 'LONG')
SET @Year = CONVERT(int, LEFT(@Today, 4))
SET @Month = CONVERT(int, SUBSTRING(@Today, 5, 2)) - 1
IF @Month = 0
BEGIN
    SET @Month = 12
    SET @Year = @Year - 1
END
SET @Prefix = RIGHT(CONVERT(varchar(4), @Year), 2) + RIGHT('0' + CONVERT(varchar(2), @Month), 2)
INSERT INTO Std_ForooshRoozaneh (ForooshRoozanehID, MahsolID, Date, Bargasht, Tedadbotry, TedadKartoon, Rial, Sood) VALUES
    (1, 215.101, @Prefix + '15', 0, 960, 80, 768000000, 192000000),
    (2, 224.101, @Prefix + '15', 0, 480, 40, 672000000, 168000000),
    (3, 215.101, @Prefix + '20', 1, 24, 2, 19200000, 4800000)
INSERT INTO aCostHistory (CostHistorysn, Costtypeid, sal, Mah, fDate, tDate, Cost) VALUES
    (87001.101, 8.151, @Year, @Month, NULL, NULL, 95000000),
    (87002.101, 87001.151, @Year, @Month, NULL, NULL, 42000000),
    (87003.101, 87002.151, @Year, @Month, NULL, NULL, 30000000)
GO
-- The daily profit and loss and the monthly plan report: the two detergents' sales of the
-- current month's first day and of the 12th two months back, their monthly plans in the
-- chemical factory for those months and the one between, the variable wages and overhead of
-- those months, and the variable sales expenses (distributors' shares) of both.
DECLARE @Today varchar(8), @Year int, @Month int, @Year2 int, @Month2 int, @Year1 int, @Month1 int, @Now varchar(6), @Back varchar(6)
SET @Today = dbo.JToday(CONVERT(char(10), GETDATE(), 20), 'LONG')
SET @Year = CONVERT(int, LEFT(@Today, 4))
SET @Month = CONVERT(int, SUBSTRING(@Today, 5, 2))
SET @Year1 = CASE WHEN @Month > 1 THEN @Year ELSE @Year - 1 END
SET @Month1 = CASE WHEN @Month > 1 THEN @Month - 1 ELSE 12 END
SET @Year2 = CASE WHEN @Month > 2 THEN @Year ELSE @Year - 1 END
SET @Month2 = CASE WHEN @Month > 2 THEN @Month - 2 ELSE @Month + 10 END
SET @Now = RIGHT(CONVERT(varchar(4), @Year), 2) + RIGHT('0' + CONVERT(varchar(2), @Month), 2) + '01'
SET @Back = RIGHT(CONVERT(varchar(4), @Year2), 2) + RIGHT('0' + CONVERT(varchar(2), @Month2), 2) + '12'
INSERT INTO Std_ForooshRoozaneh (ForooshRoozanehID, MahsolID, Date, Bargasht, Tedadbotry, TedadKartoon, Rial, Sood) VALUES
    (89001, 215.101, @Now, 0, 720, 60, 590400000, 147600000),
    (89002, 224.101, @Now, 0, 240, 20, 345600000, 86400000),
    (89003, 215.101, @Back, 0, 1080, 90, 842400000, 210600000),
    (89004, 224.101, @Back, 0, 360, 30, 504000000, 126000000),
    (89005, 224.101, @Back, 1, 12, 1, 16800000, 4200000)
INSERT INTO ProductPlanning..pBarnamehTolidMahaneh (BarnamehSN, FactoryID, KalaID, Sal, Mah, Meghdar) VALUES
    (89001.101, 1.101, 215.101, @Year2, @Month2, 1200), (89002.101, 1.101, 224.101, @Year2, @Month2, 400),
    (89003.101, 1.101, 215.101, @Year1, @Month1, 1200), (89004.101, 1.101, 224.101, @Year1, @Month1, 600),
    (89005.101, 1.101, 215.101, @Year, @Month, 900), (89006.101, 1.101, 224.101, @Year, @Month, 300)
UPDATE Std_BackList SET DastmozdMotaghayer = ROUND(Dastmozd * 0.2, 0), SarbarMotaghayer = ROUND(Sarbar * 0.25, 0)
    WHERE (Sal = @Year AND Mah = @Month) OR (Sal = @Year1 AND Mah = @Month1) OR (Sal = @Year2 AND Mah = @Month2)
INSERT INTO aCostTypes (Costtypesn, Dsc) VALUES (89001.151, N'هزينه هاي فروش متغير')
INSERT INTO Tsp_Std_HazinehSatr (Costtypeid, Satr) VALUES (89001.151, 6)
INSERT INTO aCostHistory (CostHistorysn, Costtypeid, sal, Mah, fDate, tDate, Cost) VALUES
    (89001.101, 89001.151, @Year2, @Month2, NULL, NULL, 41000000),
    (89002.101, 89001.151, @Year, @Month, NULL, NULL, 28000000)
GO
-- A cost version of the previous month (average method), computed as the window computes it,
-- from the demo's own rows: a run of it now gives the same figures.
DECLARE @Today varchar(8), @Year int, @Month int, @Sal varchar(2)
SET @Today = dbo.JToday(CONVERT(char(10), GETDATE(), 20), 'LONG')
SET @Year = CONVERT(int, LEFT(@Today, 4))
SET @Month = CONVERT(int, SUBSTRING(@Today, 5, 2)) - 1
IF @Month = 0
BEGIN
    SET @Month = 12
    SET @Year = @Year - 1
END
SET @Sal = RIGHT(CONVERT(varchar(4), @Year), 2)
EXEC _Sp_BahayTamamshodeh_Report @Sal, @Month, 1, 0
GO
