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
-- Cost kinds: purchase, carriage and duties, consumed materials.
USE Vemak
GO
INSERT INTO aNoeHazine (NoeHazine_Sn, Name, Ref_Code) VALUES (1.101, N'خريد', 1)
INSERT INTO aNoeHazine (NoeHazine_Sn, Name, Ref_Code) VALUES (2.101, N'حمل و عوارض', 2)
INSERT INTO aNoeHazine (NoeHazine_Sn, Name, Ref_Code) VALUES (3.101, N'مواد مصرفي', 3)
GO
-- Procurement invoices. The purchase of two grades of citric acid (receipt 4.101) came
-- on two invoices of Pars Chemie, both paid by one payment order: the citric acid row takes
-- 150 from the first and 50 from the second. A final receipt of a second supplier
-- (55000.101) has its own invoice and order, with a money row per cost kind. The receipt
-- from the arrival notice (5.101) has no invoice.
USE Vemak
GO
INSERT INTO aSanad (SanadSN, TarakoneshID, VemakID, NoeVemakID, Date, MoaserDate, TarafeSanadID, SanadJaygozin, Shomareh1,
                    Tozih, Vaziyat, VaziyateMali, IUserId)
SELECT 55000.101, 1, 1.101, 1.101, s.Date, s.Date, 6.101, 0, N'ف-3310', N'خريد از بازرگاني', 4, 1, 2
FROM aSanad s WHERE s.SanadSN = 13.101
INSERT INTO aRadifeSanad (RadifeSanadSN, SanadID, KalaID, GorooheKalaID, MeghdareVaredeh, IUserId)
SELECT 55000.101, 55000.101, k.KalaSN, k.GorooheKalaID, 80, 2 FROM aKala k WHERE k.KalaSN = 7.101
INSERT INTO aRialeSanad (RialeSanadSN, SanadID, RadifeSanadID, GheymateVaredeh, GheymateDededizer, aNoehazineID, isfix, IUserId)
    VALUES (55000.101, 55000.101, 55000.101, 24000000, 24000000, 1.101, 0, 1)
INSERT INTO aRialeSanad (RialeSanadSN, SanadID, RadifeSanadID, GheymateVaredeh, GheymateDededizer, aNoehazineID, isfix, IUserId)
    VALUES (55001.101, 55000.101, 55000.101, 1200000, 1200000, 2.101, 0, 1)
GO
USE Dededizer
GO
INSERT INTO tFactor (FactorSN, ShomarehFactor, Date, TarafeSanadID, ShomarehDastoorPardakht)
SELECT 1.111, 'ف-1205', s.Date, 5.101, '7001' FROM Vemak..aSanad s WHERE s.SanadSN = 4.101
INSERT INTO tFactor (FactorSN, ShomarehFactor, Date, TarafeSanadID, ShomarehDastoorPardakht)
SELECT 2.111, 'ف-1207', s.Date, 5.101, '7001' FROM Vemak..aSanad s WHERE s.SanadSN = 4.101
INSERT INTO tFactor (FactorSN, ShomarehFactor, Date, TarafeSanadID, ShomarehDastoorPardakht)
SELECT 3.111, 'ف-3310', s.Date, 6.101, '7002' FROM Vemak..aSanad s WHERE s.SanadSN = 55000.101
GO
INSERT INTO tFactorHa (FactorHaSN, FactorID, KalaID, Sharh, Meghdar, FeeVahed, Mablagh, NerkhPeymankar)
SELECT x.SN, x.FactorID, k.KalaSN, k.Dsc, x.Meghdar, x.Fee, x.Meghdar * x.Fee, x.Nerkh
FROM (SELECT 1.111 AS SN, 1.111 AS FactorID, 1.101 AS KalaID, CAST(150 AS decimal(18,3)) AS Meghdar,
             CAST(450000 AS money) AS Fee, CAST(NULL AS decimal(18,3)) AS Nerkh
      UNION ALL SELECT 2.111, 1.111, 2.101, 100, 380000, NULL
      UNION ALL SELECT 3.111, 2.111, 1.101, 50, 450000, NULL
      UNION ALL SELECT 4.111, 3.111, 7.101, 80, 300000, 12000) x
INNER JOIN Vemak..aKala k ON k.KalaSN = x.KalaID
GO
INSERT INTO tHazinehFactor (HazinehFactorSN, FactorID, NoeHazineh, Sharh, Mablagh) VALUES (1.111, 1.111, 1, N'كرايه حمل', 2000000)
INSERT INTO tHazinehFactor (HazinehFactorSN, FactorID, NoeHazineh, Sharh, Mablagh) VALUES (2.111, 1.111, 2, N'بيمه بار', 500000)
INSERT INTO tHazinehFactor (HazinehFactorSN, FactorID, NoeHazineh, Sharh, Mablagh) VALUES (3.111, 3.111, 1, N'كرايه حمل', 900000)
INSERT INTO tAvarezeFactor (AvarezeFactorSN, FactorID, Sharh, Mablagh) VALUES (1.111, 1.111, N'عوارض گمركي', 300000)
INSERT INTO tAvarezeFactor (AvarezeFactorSN, FactorID, Sharh, Mablagh) VALUES (2.111, 3.111, N'عوارض شهرداري', 300000)
INSERT INTO tFactorHaAmaliat (FactorHaAmaliatSN, FactorHaID, NoeAmaliat, Sharh, Mablagh) VALUES (1.111, 1.111, 1, N'كيسه بسته بندي', 150000)
INSERT INTO tFactorHaAmaliat (FactorHaAmaliatSN, FactorHaID, NoeAmaliat, Sharh, Mablagh) VALUES (2.111, 4.111, 2, N'آسياب كردن', 80000)
GO
INSERT INTO tfactorhaxsanad (shomareh, FactorHaXSanadSN, FactorHaID, SanadID, RadifeSanadID, Meghdar, SanadDate)
SELECT CONVERT(varchar(20), s.Shomareh), x.SN, x.FactorHaID, s.SanadSN, x.RadifeSanadID, x.Meghdar, s.Date
FROM (SELECT 1.111 AS SN, 1.111 AS FactorHaID, 4.101 AS SanadID, 9.101 AS RadifeSanadID, CAST(150 AS decimal(18,3)) AS Meghdar
      UNION ALL SELECT 2.111, 3.111, 4.101, 9.101, 50
      UNION ALL SELECT 3.111, 2.111, 4.101, 10.101, 100
      UNION ALL SELECT 4.111, 4.111, 55000.101, 55000.101, 80) x
INNER JOIN Vemak..aSanad s ON s.SanadSN = x.SanadID
GO
