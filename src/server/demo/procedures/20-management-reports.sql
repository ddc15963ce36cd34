-- The previous month's documents (stored dates yymmdd of its 3rd and 10th days), the sales
-- of its 15th and 20th, its expenses, and a cost version of it.
DECLARE @Today varchar(8), @Year int, @Month int, @Prefix varchar(4), @Sal varchar(2)
SET @Today = dbo.JToday(CONVERT(char(10), GETDATE(), 20), 'LONG')
SET @Year = CONVERT(int, LEFT(@Today, 4))
SET @Month = CONVERT(int, SUBSTRING(@Today, 5, 2)) - 1
IF @Month = 0
BEGIN
    SET @Month = 12
    SET @Year = @Year - 1
END
SET @Prefix = RIGHT(CONVERT(varchar(4), @Year), 2) + RIGHT('0' + CONVERT(varchar(2), @Month), 2)
INSERT INTO aSanad (SanadSN, TarakoneshID, VemakID, NoeVemakID, Shomareh, Date, MoaserDate, TarafeSanadID, Tozih, Vaziyat, IUserId)
VALUES (87001.101, 1, 1.101, 1.101, 87001, @Prefix + '03', @Prefix + '03', 5.101, N'خريد مواد شوينده', 4, 1),
       (87002.101, 10, 5.101, 3.101, 87002, @Prefix + '10', @Prefix + '10', 1.101, N'رسيد محصول شوينده از توليد', 4, 1)
INSERT INTO aRadifeSanad (RadifeSanadSN, SanadID, KalaID, GorooheKalaID, MeghdareVaredeh, IUserId)
SELECT r.K, r.S, r.KalaID, k.GorooheKalaID, r.Q, 1
FROM (SELECT 87001.101 AS K, 87001.101 AS S, 1.101 AS KalaID, 900 AS Q
      UNION ALL SELECT 87002.101, 87001.101, 2.101, 600
      UNION ALL SELECT 87003.101, 87001.101, 87001.101, 2000
      UNION ALL SELECT 87004.101, 87001.101, 87002.101, 2000
      UNION ALL SELECT 87005.101, 87001.101, 87003.101, 200
      UNION ALL SELECT 87006.101, 87001.101, 87004.101, 2000
      UNION ALL SELECT 87007.101, 87002.101, 215.101, 1200
      UNION ALL SELECT 87008.101, 87002.101, 216.101, 600) r
INNER JOIN aKala k ON k.KalaSN = r.KalaID
INSERT INTO aRialeSanad (RialeSanadSN, SanadID, RadifeSanadID, GheymateVaredeh, isfix, IUserId)
SELECT r.K, 87001.101, r.K, r.Rial, 0, 1
FROM (SELECT 87001.101 AS K, 405000000 AS Rial
      UNION ALL SELECT 87002.101, 138000000
      UNION ALL SELECT 87003.101, 64000000
      UNION ALL SELECT 87004.101, 18000000
      UNION ALL SELECT 87005.101, 31000000
      UNION ALL SELECT 87006.101, 9000000) r
INSERT INTO Std_ForooshRoozaneh (ForooshRoozanehID, KalaID, Date, Bargasht, Tedadbotry, TedadKartoon, Rial, Sood) VALUES
    (1, 215.101, @Prefix + '15', 0, 960, 80, 768000000, 192000000),
    (2, 216.101, @Prefix + '15', 0, 480, 40, 672000000, 168000000),
    (3, 215.101, @Prefix + '20', 1, 24, 2, 19200000, 4800000)
INSERT INTO aCostHistory (CostHistorysn, Costtypeid, sal, Mah, fDate, tDate, Cost) VALUES
    (87001.101, 8.151, @Year, @Month, NULL, NULL, 95000000),
    (87002.101, 87001.151, @Year, @Month, NULL, NULL, 42000000),
    (87003.101, 87002.151, @Year, @Month, NULL, NULL, 30000000)
-- A cost version of that month (average method), computed as the window computes it.
SET @Sal = LEFT(@Prefix, 2)
EXEC _Sp_BahayTamamshodeh_Report @Sal, @Month, 1, 0
GO
