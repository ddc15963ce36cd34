-- The previous month's product receipt (stored date yymmdd of its 10th day), the sales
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
-- A product receipt numbered in its series: the year since 1380, the warehouse code, then
-- the next number of the warehouse's receipts of the year.
INSERT INTO aSanad (SanadSN, TarakoneshID, VemakID, NoeVemakID, Shomareh, Date, MoaserDate, TarafeSanadID, Tozih, Vaziyat, IUserId)
SELECT 87002.101, 10, v.VemakSN, 3.101,
       ((@Year - 1380) * 100 + v.VemakCode) * 1000000 + 1 + (SELECT COUNT(*) FROM aSanad o WHERE o.VemakID = v.VemakSN
           AND o.TarakoneshID = 10 AND LEFT(o.Date, 2) = LEFT(@Prefix, 2)),
       @Prefix + '10', @Prefix + '10', 1.101, N'رسيد محصول شوينده از توليد', 4, 1
FROM aVemak v WHERE v.VemakSN = 5.101
INSERT INTO aRadifeSanad (RadifeSanadSN, SanadID, KalaID, GorooheKalaID, MeghdareVaredeh, IUserId)
SELECT r.K, 87002.101, r.KalaID, k.GorooheKalaID, r.Q, 1
FROM (SELECT 87007.101 AS K, 215.101 AS KalaID, 1200 AS Q UNION ALL SELECT 87008.101, 224.101, 600) r
INNER JOIN aKala k ON k.KalaSN = r.KalaID
INSERT INTO Std_ForooshRoozaneh (ForooshRoozanehID, MahsolID, Date, Bargasht, Tedadbotry, TedadKartoon, Rial, Sood) VALUES
    (1, 215.101, @Prefix + '15', 0, 960, 80, 768000000, 192000000),
    (2, 224.101, @Prefix + '15', 0, 480, 40, 672000000, 168000000),
    (3, 215.101, @Prefix + '20', 1, 24, 2, 19200000, 4800000)
INSERT INTO aCostHistory (CostHistorysn, Costtypeid, sal, Mah, fDate, tDate, Cost) VALUES
    (87001.101, 8.151, @Year, @Month, NULL, NULL, 95000000),
    (87002.101, 87001.151, @Year, @Month, NULL, NULL, 42000000),
    (87003.101, 87002.151, @Year, @Month, NULL, NULL, 30000000)
-- A cost version of that month (average method), computed as the window computes it.
SET @Sal = LEFT(@Prefix, 2)
EXEC _Sp_BahayTamamshodeh_Report @Sal, @Month, 1, 0
GO
