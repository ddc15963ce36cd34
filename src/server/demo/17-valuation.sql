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
-- Price base data. The nine cost types the amounts screen knows by key (the site fraction
-- .151), each with amounts of its own form: type 2.151 per range of dates, the others per
-- year and month.
USE Vemak
GO
INSERT INTO aCostTypes (Costtypesn, Dsc) VALUES (1.151, N'دستمزد مستقيم توليد')
INSERT INTO aCostTypes (Costtypesn, Dsc) VALUES (2.151, N'هزينه حمل')
INSERT INTO aCostTypes (Costtypesn, Dsc) VALUES (3.151, N'سربار توليد')
INSERT INTO aCostTypes (Costtypesn, Dsc) VALUES (4.151, N'استهلاك ماشين آلات')
INSERT INTO aCostTypes (Costtypesn, Dsc) VALUES (5.151, N'انرژي مصرفي')
INSERT INTO aCostTypes (Costtypesn, Dsc) VALUES (6.151, N'هزينه بسته بندي')
INSERT INTO aCostTypes (Costtypesn, Dsc) VALUES (7.151, N'تعميرات و نگهداري')
INSERT INTO aCostTypes (Costtypesn, Dsc) VALUES (8.151, N'هزينه هاي اداري')
INSERT INTO aCostTypes (Costtypesn, Dsc) VALUES (9.151, N'هزينه توزيع و فروش')
INSERT INTO aCostHistory (CostHistorysn, Costtypeid, sal, Mah, fDate, tDate, Cost) VALUES (1.101, 1.151, 1403, 11, NULL, NULL, 1850000000)
INSERT INTO aCostHistory (CostHistorysn, Costtypeid, sal, Mah, fDate, tDate, Cost) VALUES (2.101, 1.151, 1403, 12, NULL, NULL, 1920000000)
INSERT INTO aCostHistory (CostHistorysn, Costtypeid, sal, Mah, fDate, tDate, Cost) VALUES (3.101, 2.151, NULL, NULL, '030101', '030631', 640000000)
INSERT INTO aCostHistory (CostHistorysn, Costtypeid, sal, Mah, fDate, tDate, Cost) VALUES (4.101, 2.151, NULL, NULL, '030701', '031230', 715000000)
INSERT INTO aCostHistory (CostHistorysn, Costtypeid, sal, Mah, fDate, tDate, Cost) VALUES (5.101, 3.151, 1403, 12, NULL, NULL, 980000000)
INSERT INTO aCostHistory (CostHistorysn, Costtypeid, sal, Mah, fDate, tDate, Cost) VALUES (6.101, 5.151, 1404, 1, NULL, NULL, 410000000)
INSERT INTO aCostHistory (CostHistorysn, Costtypeid, sal, Mah, fDate, tDate, Cost) VALUES (7.101, 9.151, 1404, 1, NULL, NULL, 265000000)
GO
-- Standard prices of powders for two years (not of the detergents, whose prices the permit
-- print-outs take from the rows above); a second product kind, and the splits of both
-- product kinds with prices per unit and split; commissions of two project counterparties
-- (the distributors) on detergents, with a range that overlaps another as stored.
USE Vemak
GO
INSERT INTO aNoeKala (NoeKalaSN, NoeKalaCode, Dsc, NoeKalaType, Unqstr) VALUES (54001.101, 6, N'محصول صادراتي', 3, N'محصولصادراتي')
INSERT INTO aGheymateStandard (GhaymatstndSn, KalaID, Sal, Gheymat) VALUES (54001.101, 219.101, 1403, 96000)
INSERT INTO aGheymateStandard (GhaymatstndSn, KalaID, Sal, Gheymat) VALUES (54002.101, 219.101, 1404, 104000)
INSERT INTO aGheymateStandard (GhaymatstndSn, KalaID, Sal, Gheymat) VALUES (54003.101, 220.101, 1403, 187000)
INSERT INTO aGheymateStandard (GhaymatstndSn, KalaID, Sal, Gheymat) VALUES (54004.101, 220.101, 1404, 205000)
INSERT INTO aGheymateStandard (GhaymatstndSn, KalaID, Sal, Gheymat) VALUES (54005.101, 221.101, 1404, 330000)
INSERT INTO aNoekalaTafkik (NoekalaTafkikSn, NoekalaId, Name) VALUES (1.101, 3.101, N'شوينده ها')
INSERT INTO aNoekalaTafkik (NoekalaTafkikSn, NoekalaId, Name) VALUES (2.101, 3.101, N'بهداشتي')
INSERT INTO aNoekalaTafkik (NoekalaTafkikSn, NoekalaId, Name) VALUES (3.101, 54001.101, N'بازار خاورميانه')
INSERT INTO aNoekalaTafkik (NoekalaTafkikSn, NoekalaId, Name) VALUES (4.101, 54001.101, N'بازار آسياي ميانه')
INSERT INTO aNoekalaRial (NoekalaRialSn, NoekalaID, VahedeSanjeshID, DateRial, Rial, NoekalaTafkikID) VALUES (1.101, 3.101, 6.101, '030101', 1450000, 1.101)
INSERT INTO aNoekalaRial (NoekalaRialSn, NoekalaID, VahedeSanjeshID, DateRial, Rial, NoekalaTafkikID) VALUES (2.101, 3.101, 6.101, '030101', 1720000, 2.101)
INSERT INTO aNoekalaRial (NoekalaRialSn, NoekalaID, VahedeSanjeshID, DateRial, Rial, NoekalaTafkikID) VALUES (3.101, 3.101, 6.101, '040101', 1610000, 1.101)
INSERT INTO aNoekalaRial (NoekalaRialSn, NoekalaID, VahedeSanjeshID, DateRial, Rial, NoekalaTafkikID) VALUES (4.101, 54001.101, 6.101, '040101', 2100000, 3.101)
INSERT INTO aNoekalaRial (NoekalaRialSn, NoekalaID, VahedeSanjeshID, DateRial, Rial, NoekalaTafkikID) VALUES (5.101, 54001.101, 6.101, '040101', 2250000, 4.101)
INSERT INTO akarmozd (karmozdid, tarafesanadid, kalaid, fdate, tdate, Cost) VALUES (1.101, 8.101, 215.101, '030101', '031230', 4500)
INSERT INTO akarmozd (karmozdid, tarafesanadid, kalaid, fdate, tdate, Cost) VALUES (2.101, 8.101, 216.101, '030101', '031230', 8200)
INSERT INTO akarmozd (karmozdid, tarafesanadid, kalaid, fdate, tdate, Cost) VALUES (3.101, 8.101, 215.101, '031001', '040631', 5000)
INSERT INTO akarmozd (karmozdid, tarafesanadid, kalaid, fdate, tdate, Cost) VALUES (4.101, 9.101, 219.101, '040101', '041229', 3900)
GO
-- The access names of the price tables. Their numbers lie above 1000, so the menu tree's
-- script gives the administrators every right on them; the factory's clerks look only.
USE Common
GO
INSERT INTO uAccess (AccessSN, SystemID, AccessNO, Name, Sharh, Type, DefaultEnable) VALUES (1360.101, 1.101, 1360, 'aCostHistory', N'مبالغ انواع هزينه', 'Tbl', 0)
INSERT INTO uAccess (AccessSN, SystemID, AccessNO, Name, Sharh, Type, DefaultEnable) VALUES (1361.101, 1.101, 1361, 'aGheymateStandard', N'قيمت استاندارد كالا', 'Tbl', 0)
INSERT INTO uAccess (AccessSN, SystemID, AccessNO, Name, Sharh, Type, DefaultEnable) VALUES (1362.101, 1.101, 1362, 'aNoekalaRial', N'قيمتهاي نوع كالا', 'Tbl', 0)
INSERT INTO uAccess (AccessSN, SystemID, AccessNO, Name, Sharh, Type, DefaultEnable) VALUES (1363.101, 1.101, 1363, 'akarmozd', N'كارمزد', 'Tbl', 0)
INSERT INTO uGroupAccess (GroupAccessSN, UserGroupID, AccessID, Enable, Ins, Upd, Del, Value)
    SELECT a.AccessSN + 91000, 2.101, a.AccessSN, 1, 0, 0, 0, 0 FROM uAccess a
    WHERE a.SystemID = 1.101 AND a.AccessSN IN (1360.101, 1361.101, 1362.101, 1363.101)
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
-- The pricing run: its methods, the three run buttons' access items (the administrators get
-- every right on them from the menu tree; the clerk none), the clerk's view of the menu item,
-- and a year of final documents to price: the year before the folder's, in the head office's
-- raw materials (1.101) and spare parts (2.101), so that the factory's lists and the current
-- year's stock figures stay as they were. Valued purchases, a return of part of one, issues, and two
-- purchases without money values (the document check lists them; the without-invoice run
-- prices the one whose goods has a purchase rate). The server numbers the documents. No
-- transfer (the transfer reports' tests hold every transfer of the demo) and no valued opening
-- document (the accounting demo has no template for 80, and every valued demo row is sendable).
USE Vemak
GO
INSERT INTO aPricingType (PricingTypeSN, Dsc, NonBinding, WithoutFactor) VALUES (1, N'قاعده اصلي (ميانگين موزون)', 1, 0)
INSERT INTO aPricingType (PricingTypeSN, Dsc, NonBinding, WithoutFactor) VALUES (2, N'آخرين نرخ خريد', 1, 1)
INSERT INTO aPricingType (PricingTypeSN, Dsc, NonBinding, WithoutFactor) VALUES (3, N'قيمت استاندارد', 1, 1)
INSERT INTO aPricingType (PricingTypeSN, Dsc, NonBinding, WithoutFactor) VALUES (4, N'ميانگين نرخ خريد سال', 0, 1)
GO
USE Common
GO
INSERT INTO uAccess (AccessSN, SystemID, AccessNO, Name, Sharh, Type, DefaultEnable)
    SELECT 1520.101, 1.101, 1520, 'cmdGheymatGozari', N'قيمت گذاري اسناد (اصلي)', 'Cmd', 0
    WHERE NOT EXISTS (SELECT 1 FROM uAccess WHERE SystemID = 1.101 AND Name = 'cmdGheymatGozari')
INSERT INTO uAccess (AccessSN, SystemID, AccessNO, Name, Sharh, Type, DefaultEnable)
    SELECT 1521.101, 1.101, 1521, 'cmdUnreliablePricing', N'قيمت گذاري غير قابل استناد', 'Cmd', 0
    WHERE NOT EXISTS (SELECT 1 FROM uAccess WHERE SystemID = 1.101 AND Name = 'cmdUnreliablePricing')
INSERT INTO uAccess (AccessSN, SystemID, AccessNO, Name, Sharh, Type, DefaultEnable)
    SELECT 1522.101, 1.101, 1522, 'Cmd_ResidWithOutFactor_GetPrice', N'قيمت گذاري رسيد بدون فاكتور', 'Cmd', 0
    WHERE NOT EXISTS (SELECT 1 FROM uAccess WHERE SystemID = 1.101 AND Name = 'Cmd_ResidWithOutFactor_GetPrice')
INSERT INTO uGroupAccess (GroupAccessSN, UserGroupID, AccessID, Enable, Ins, Upd, Del, Value)
    SELECT 91023.101, 2.101, a.AccessSN, 1, 0, 0, 0, 0 FROM uAccess a
    WHERE a.SystemID = 1.101 AND a.Name = 'mnuGheymatGozari'
    AND NOT EXISTS (SELECT 1 FROM uGroupAccess g WHERE g.UserGroupID = 2.101 AND g.AccessID = a.AccessSN)
GO
USE Vemak
GO
INSERT INTO aSanad (SanadSN, TarakoneshID, VemakID, NoeVemakID, Date, MoaserDate, EDVemakID, EDNoeVemakID, MarjaSanadID,
                    Shomareh1, Tozih, Vaziyat, IUserId)
SELECT x.SanadSN, x.TarakoneshID, 1.102, x.NoeVemakID, y.Y + x.MD, y.Y + x.MD, x.EDVemakID, x.EDNoeVemakID,
       x.MarjaSanadID, x.Shomareh1, x.Tozih, 4, 1
FROM (SELECT RIGHT('0' + CONVERT(varchar(4), (CONVERT(int, LEFT(dbo.JToday(CONVERT(char(10), GETDATE(), 20), 'SHORT'), 2)) + 99) % 100), 2) AS Y) y,
     (SELECT 56001.101 AS SanadSN, 1 AS TarakoneshID, 1.101 AS NoeVemakID, 56001 AS Shomareh, '0105' AS MD,
             CAST(NULL AS decimal(18,3)) AS EDVemakID, CAST(NULL AS decimal(18,3)) AS EDNoeVemakID,
             CAST(NULL AS decimal(18,3)) AS MarjaSanadID, CAST(NULL AS nvarchar(50)) AS Shomareh1, N'خريد اول سال' AS Tozih
      UNION ALL SELECT 56002.101, 1, 1.101, 56002, '0210', NULL, NULL, NULL, NULL, N'خريد اسيد سيتريك'
      UNION ALL SELECT 56003.101, 101, 1.101, 56003, '0215', NULL, NULL, 56002.101, NULL, N'برگشت بخشي از خريد'
      UNION ALL SELECT 56004.101, 104, 1.101, 56004, '0301', NULL, NULL, NULL, NULL, N'مصرف خط يك'
      UNION ALL SELECT 56005.101, 104, 1.101, 56005, '0305', NULL, NULL, NULL, NULL, N'مصرف خط دو'
      UNION ALL SELECT 56006.101, 1, 1.101, 56006, '0401', NULL, NULL, NULL, NULL, N'خريد بدون فاكتور'
      UNION ALL SELECT 56007.101, 1, 1.101, 56007, '0402', NULL, NULL, NULL, NULL, N'خريد بي ريال'
      UNION ALL SELECT 56008.101, 1, 2.101, 56008, '0105', NULL, NULL, NULL, NULL, N'خريد قطعات يدكي') x
GO
INSERT INTO aRadifeSanad (RadifeSanadSN, SanadID, KalaID, MeghdareVaredeh, MeghdareSadereh, MarjaRadifeSanadID, Tartib)
SELECT x.RadifeSanadSN, x.SanadID, x.KalaID, x.MeghdareVaredeh, x.MeghdareSadereh, x.Marja, 1
FROM (SELECT 56101.101 AS RadifeSanadSN, 56001.101 AS SanadID, 1.101 AS KalaID, CAST(100 AS decimal(18,3)) AS MeghdareVaredeh,
             CAST(NULL AS decimal(18,3)) AS MeghdareSadereh, CAST(NULL AS decimal(18,3)) AS Marja
      UNION ALL SELECT 56102.101, 56001.101, 23.101, 50, NULL, NULL
      UNION ALL SELECT 56103.101, 56002.101, 1.101, 200, NULL, NULL
      UNION ALL SELECT 56104.101, 56003.101, 1.101, NULL, 20, 56103.101
      UNION ALL SELECT 56105.101, 56004.101, 1.101, NULL, 120, NULL
      UNION ALL SELECT 56106.101, 56005.101, 23.101, NULL, 30, NULL
      UNION ALL SELECT 56107.101, 56006.101, 23.101, 40, NULL, NULL
      UNION ALL SELECT 56108.101, 56007.101, 1.101, 10, NULL, NULL
      UNION ALL SELECT 56109.101, 56008.101, 1.101, 10, NULL, NULL) x
GO
INSERT INTO aRialeSanad (RialeSanadSN, SanadID, RadifeSanadID, GheymateVaredeh, GheymateSadereh, isfix, IUserId)
SELECT x.RialeSanadSN, x.SanadID, x.RadifeSanadID, x.GheymateVaredeh, x.GheymateSadereh, 0, 1
FROM (SELECT 56201.101 AS RialeSanadSN, 56001.101 AS SanadID, 56101.101 AS RadifeSanadID, CAST(5000000 AS money) AS GheymateVaredeh,
             CAST(NULL AS money) AS GheymateSadereh
      UNION ALL SELECT 56202.101, 56001.101, 56102.101, 1500000, NULL
      UNION ALL SELECT 56203.101, 56002.101, 56103.101, 11000000, NULL
      UNION ALL SELECT 56204.101, 56008.101, 56109.101, 600000, NULL) x
GO
-- The rial document screen: two final receipts handed to finance, of earlier years and so
-- before the active period (DorehVemak 030101): their money rows may be looked at, not changed.
-- The first has money rows of two cost kinds, fixed and not, on its first row and none on its
-- second. Both lie before the working years the lists of the other screens are shown in.
USE Vemak
GO
INSERT INTO aSanad (SanadSN, TarakoneshID, VemakID, NoeVemakID, Date, MoaserDate, TarafeSanadID, SanadJaygozin, Tozih,
                    Vaziyat, VaziyateMali, IUserId)
    VALUES (59000.101, 1, 1.101, 1.101, '020610', '020610', 5.101, 0, N'رسيد پيش از دوره فعال', 4, 1, 2)
INSERT INTO aSanad (SanadSN, TarakoneshID, VemakID, NoeVemakID, Date, MoaserDate, TarafeSanadID, SanadJaygozin, Tozih,
                    Vaziyat, VaziyateMali, IUserId)
    VALUES (59001.101, 1, 1.101, 1.101, '011110', '011110', 6.101, 0, N'رسيد سال 1401', 4, 1, 2)
INSERT INTO aRadifeSanad (RadifeSanadSN, SanadID, KalaID, GorooheKalaID, MeghdareVaredeh, IUserId)
SELECT r.SN, r.SanadID, k.KalaSN, k.GorooheKalaID, r.MeghdareVaredeh, 2
FROM (SELECT 59000.101 AS SN, 59000.101 AS SanadID, 1.101 AS KalaID, 120 AS MeghdareVaredeh
      UNION ALL SELECT 59001.101, 59000.101, 2.101, 40
      UNION ALL SELECT 59002.101, 59001.101, 3.101, 15) r
INNER JOIN aKala k ON k.KalaSN = r.KalaID
INSERT INTO aSanadeMali (SanadeMaliSN, SanadID, TarafeSanadID, TarakoneshID, IUserId) VALUES (59000.101, 59000.101, 5.101, 1, 1)
INSERT INTO aSanadeMali (SanadeMaliSN, SanadID, TarafeSanadID, TarakoneshID, IUserId) VALUES (59001.101, 59001.101, 6.101, 1, 1)
INSERT INTO aRialeSanad (RialeSanadSN, SanadID, RadifeSanadID, GheymateVaredeh, GheymateSadereh, GheymateDededizer, aNoehazineID,
                         isfix, Tozih, IUserId)
    VALUES (59000.101, 59000.101, 59000.101, 36000000, NULL, 36000000, 1.101, 0, NULL, 1)
INSERT INTO aRialeSanad (RialeSanadSN, SanadID, RadifeSanadID, GheymateVaredeh, GheymateSadereh, GheymateDededizer, aNoehazineID,
                         isfix, Tozih, IUserId)
    VALUES (59001.101, 59000.101, 59000.101, 1500000, NULL, NULL, 2.101, 1, N'كرايه حمل', 1)
INSERT INTO aRialeSanad (RialeSanadSN, SanadID, RadifeSanadID, GheymateVaredeh, GheymateSadereh, GheymateDededizer, aNoehazineID,
                         isfix, Tozih, IUserId)
    VALUES (59002.101, 59001.101, 59002.101, 4650000, NULL, NULL, 3.101, 0, NULL, 1)
GO
-- Its access items: who sees the audit columns of the rial screen, and the cost kinds' table.
-- Their numbers lie above 1000, so the menu tree's script gives the administrators every right;
-- the factory's clerks get none.
USE Common
GO
INSERT INTO uAccess (AccessSN, SystemID, AccessNO, Name, Sharh, Type, DefaultEnable) VALUES (1510.101, 1.101, 1510, 'aRialeSanadUsers', N'كاربران ريال اسناد', 'Tbl', 0)
INSERT INTO uAccess (AccessSN, SystemID, AccessNO, Name, Sharh, Type, DefaultEnable) VALUES (1511.101, 1.101, 1511, 'aNoeHazine', N'انواع هزينه', 'Tbl', 0)
GO
-- Procurement money values: receipt 4.101 holds values below what its two invoices give
-- with their carriage, duties and materials, and a final receipt of the production warehouse
-- (57000.101), handed to finance and not yet valued, takes its 40 bags from a third invoice
-- with carriage and duties, so the preview lists two warehouses with differences to write.
USE Vemak
GO
INSERT INTO aSanad (SanadSN, TarakoneshID, VemakID, NoeVemakID, Date, MoaserDate, TarafeSanadID, SanadJaygozin, Shomareh1,
                    Tozih, Vaziyat, VaziyateMali, IUserId)
SELECT 57000.101, 1, 5.101, 1.101, s.Date, s.Date, 6.101, 0, N'ف-5710', N'خريد كيسه بسته بندي', 4, 1, 1
FROM aSanad s WHERE s.SanadSN = 4.101
INSERT INTO aRadifeSanad (RadifeSanadSN, SanadID, KalaID, GorooheKalaID, MeghdareVaredeh, IUserId)
SELECT 57000.101, 57000.101, k.KalaSN, k.GorooheKalaID, 40, 1 FROM aKala k WHERE k.KalaSN = 7.101
GO
USE Dededizer
GO
INSERT INTO tFactor (FactorSN, ShomarehFactor, Date, TarafeSanadID, ShomarehDastoorPardakht)
SELECT 57000.111, 'ف-5710', s.Date, 6.101, '7003' FROM Vemak..aSanad s WHERE s.SanadSN = 57000.101
INSERT INTO tFactorHa (FactorHaSN, FactorID, KalaID, Sharh, Meghdar, FeeVahed, Mablagh, NerkhPeymankar)
SELECT 57000.111, 57000.111, k.KalaSN, k.Dsc, 40, 310000, 12400000, 11500 FROM Vemak..aKala k WHERE k.KalaSN = 7.101
INSERT INTO tHazinehFactor (HazinehFactorSN, FactorID, NoeHazineh, Sharh, Mablagh) VALUES (57000.111, 57000.111, 1, N'كرايه حمل', 600000)
INSERT INTO tAvarezeFactor (AvarezeFactorSN, FactorID, Sharh, Mablagh) VALUES (57000.111, 57000.111, N'عوارض شهرداري', 124000)
INSERT INTO tfactorhaxsanad (shomareh, FactorHaXSanadSN, FactorHaID, SanadID, RadifeSanadID, Meghdar, SanadDate)
SELECT CONVERT(varchar(20), s.Shomareh), 57000.111, 57000.111, s.SanadSN, 57000.101, 40, s.Date
FROM Vemak..aSanad s WHERE s.SanadSN = 57000.101
GO
-- The write of procurement money values is the administrators' (every right, from the menu
-- tree's script); the factory's clerks preview only.
USE Common
GO
INSERT INTO uAccess (AccessSN, SystemID, AccessNO, Name, Sharh, Type, DefaultEnable) VALUES (1530.101, 1.101, 1530, 'cmdInsRialDededizer', N'ثبت ريال تداركات در وماک', 'Cmd', 0)
INSERT INTO uGroupAccess (GroupAccessSN, UserGroupID, AccessID, Enable, Ins, Upd, Del, Value)
    SELECT a.AccessSN + 91000, 2.101, a.AccessSN, 1, 0, 0, 0, 0 FROM uAccess a WHERE a.SystemID = 1.101 AND a.AccessSN = 1530.101
GO
-- The read-only money document view: citric acid (goods 1.101) received, handed to finance,
-- at two rates in two warehouses: 450,000 (as on receipt 4.101) on a purchase of the central
-- warehouse, 460,000 on a purchase of the production warehouse.
USE Vemak
GO
INSERT INTO aSanad (SanadSN, TarakoneshID, VemakID, NoeVemakID, Date, MoaserDate, TarafeSanadID, SanadJaygozin, Shomareh1,
                    Tozih, Vaziyat, VaziyateMali, IUserId)
SELECT x.SN, 1, x.Vemak, 1.101, s.Date, s.Date, 5.101, 0, x.Ref, N'خريد اسيد سيتريك', 4, 1, 1
FROM (SELECT 58000.101 AS SN, 1.101 AS Vemak, N'ف-5801' AS Ref UNION ALL SELECT 58001.101, 5.101, N'ف-5802') x
CROSS JOIN aSanad s WHERE s.SanadSN = 4.101
INSERT INTO aRadifeSanad (RadifeSanadSN, SanadID, KalaID, GorooheKalaID, MeghdareVaredeh, IUserId)
SELECT x.SN, x.SN, k.KalaSN, k.GorooheKalaID, x.Qty, 1
FROM (SELECT 58000.101 AS SN, CAST(100 AS decimal(18,3)) AS Qty UNION ALL SELECT 58001.101, 50) x
CROSS JOIN aKala k WHERE k.KalaSN = 1.101
INSERT INTO aRialeSanad (RialeSanadSN, SanadID, RadifeSanadID, GheymateVaredeh, aNoehazineID, isfix, IUserId) VALUES (58000.101, 58000.101, 58000.101, 45000000, 1.101, 0, 1)
INSERT INTO aRialeSanad (RialeSanadSN, SanadID, RadifeSanadID, GheymateVaredeh, aNoehazineID, isfix, IUserId) VALUES (58001.101, 58001.101, 58001.101, 23000000, 1.101, 0, 1)
GO
-- The catalogue report "VemakGardaniRiali": the count report's lines of the current
-- warehouse's periods of the working year, the book stock and the counted quantity valued at
-- the closing rate of the period's date, with totals per period.
USE Vemak
GO
INSERT INTO aReports (ReportSN, GroupNo, Name, Dsc, Disabled, Title, SourceText, SourceParams, Landscape)
    SELECT 24.101, 45, 'VemakGardaniRiali', N'شمارش ريالي وماک گرداني با موجودي', 0, N'شمارش ريالي وماک گرداني با موجودي',
           'spr_VemakGardaniShomareshRiali', 'Year,VemakSN', 1
    WHERE NOT EXISTS (SELECT 1 FROM aReports WHERE ReportSN = 24.101 OR Name = 'VemakGardaniRiali')
GO
INSERT INTO aReportColumns (ReportColumnSN, ReportID, ColumnNo, FieldName, Caption, Width, OutputFormat, Alignment, Total)
VALUES (50001.101, 24.101, 1, 'ShomarehBarg', N'تگ', 800, NULL, 'C', 0),
       (50002.101, 24.101, 2, 'KalaCode', N'كد كالا', 1500, NULL, 'R', 0),
       (50003.101, 24.101, 3, 'KalaDsc', N'نام كالا', 3400, NULL, 'R', 0),
       (50004.101, 24.101, 4, 'Vahed', N'واحد', 1100, NULL, 'R', 0),
       (50005.101, 24.101, 5, 'Mojoodi', N'موجودي', 1300, NULL, 'L', 1),
       (50006.101, 24.101, 6, 'Shomaresh', N'مقدار شمارش شده', 1400, NULL, 'L', 1),
       (50007.101, 24.101, 7, 'Nerkh', N'نرخ', 1400, NULL, 'L', 0),
       (50008.101, 24.101, 8, 'RialeMojoodi', N'ريال موجودي', 1700, NULL, 'L', 1),
       (50009.101, 24.101, 9, 'RialeShomaresh', N'ريال شمارش شده', 1700, NULL, 'L', 1),
       (50010.101, 24.101, 10, 'EkhtelafRiali', N'مغايرت ريالي', 1700, NULL, 'L', 1)
INSERT INTO aReportGroups (ReportGroupSN, ReportID, GroupLevel, FieldName, Caption)
VALUES (50011.101, 24.101, 1, 'Doreh', N'دوره')
GO
-- Special-goods rates: the register button is the administrators' (every right, from the menu
-- tree's script); the factory's clerks look at the screen and its rows only. The menu item is
-- made here as the menu tree's script makes it (it skips a name that exists), so that the
-- clerks' row has its item.
USE Common
GO
INSERT INTO uAccess (AccessSN, SystemID, AccessNO, Name, Sharh, Type, DefaultEnable)
    SELECT 1067.101, 1.101, 1067, 'menu_frmSetRialeAsnad', N'ثبت ريال كالاهاي خاص', 'Mnu', 0
    WHERE NOT EXISTS (SELECT 1 FROM uAccess WHERE SystemID = 1.101 AND Name = 'menu_frmSetRialeAsnad')
INSERT INTO uAccess (AccessSN, SystemID, AccessNO, Name, Sharh, Type, DefaultEnable) VALUES (1620.101, 1.101, 1620, 'cmdInsRial', N'ثبت ريال كالاهاي خاص', 'Cmd', 0)
INSERT INTO uGroupAccess (GroupAccessSN, UserGroupID, AccessID, Enable, Ins, Upd, Del, Value)
    SELECT a.AccessSN + 91000, 2.101, a.AccessSN, 1, 0, 0, 0, 0 FROM uAccess a
    WHERE a.SystemID = 1.101 AND a.Name IN ('cmdInsRial', 'menu_frmSetRialeAsnad')
    AND NOT EXISTS (SELECT 1 FROM uGroupAccess g WHERE g.UserGroupID = 2.101 AND g.AccessID = a.AccessSN)
GO
-- The rate-type reports: more purchases of citric acid (goods 1.101) beside 58000 and 58001,
-- sent to finance on the day of receipt 4.101, so that one goods item came in at several
-- rates: 440,000 and 455,000 more in the central warehouse, 470,000 more in the production
-- warehouse.
USE Vemak
GO
INSERT INTO aSanad (SanadSN, TarakoneshID, VemakID, NoeVemakID, Date, MoaserDate, TarafeSanadID, SanadJaygozin, Shomareh1,
                    Tozih, Vaziyat, VaziyateMali, IUserId)
SELECT x.SN, 1, x.Vemak, 1.101, s.Date, s.Date, 5.101, 0, x.Ref, N'خريد اسيد سيتريك', 4, 1, 1
FROM (SELECT 78000.101 AS SN, 1.101 AS Vemak, N'ف-7801' AS Ref UNION ALL SELECT 78001.101, 1.101, N'ف-7802'
      UNION ALL SELECT 78002.101, 5.101, N'ف-7803') x
CROSS JOIN aSanad s WHERE s.SanadSN = 4.101
INSERT INTO aRadifeSanad (RadifeSanadSN, SanadID, KalaID, GorooheKalaID, MeghdareVaredeh, IUserId)
SELECT x.SN, x.SN, k.KalaSN, k.GorooheKalaID, x.Qty, 1
FROM (SELECT 78000.101 AS SN, CAST(20 AS decimal(18,3)) AS Qty UNION ALL SELECT 78001.101, 10 UNION ALL SELECT 78002.101, 5) x
CROSS JOIN aKala k WHERE k.KalaSN = 1.101
INSERT INTO aRialeSanad (RialeSanadSN, SanadID, RadifeSanadID, GheymateVaredeh, aNoehazineID, isfix, IUserId) VALUES (78000.101, 78000.101, 78000.101, 8800000, 1.101, 0, 1)
INSERT INTO aRialeSanad (RialeSanadSN, SanadID, RadifeSanadID, GheymateVaredeh, aNoehazineID, isfix, IUserId) VALUES (78001.101, 78001.101, 78001.101, 4550000, 1.101, 0, 1)
INSERT INTO aRialeSanad (RialeSanadSN, SanadID, RadifeSanadID, GheymateVaredeh, aNoehazineID, isfix, IUserId) VALUES (78002.101, 78002.101, 78002.101, 2350000, 1.101, 0, 1)
GO
-- The catalogue report "TypeOfNerkh" (menu item "8 - انواع نرخ"): the receipt rates of the
-- current warehouse's goods in the working year, by goods group.
USE Vemak
GO
INSERT INTO aReports (ReportSN, GroupNo, Name, Dsc, Disabled, Title, SourceText, SourceParams, Landscape)
    SELECT 21.101, 45, 'TypeOfNerkh', N'انواع نرخ', 0, N'انواع نرخ',
           'SELECT GorooheKala, KalaCode, KalaDsc, Vahed, BalatarinNerkh, PaeentarinNerkh, NerkhMiangin FROM V_TypeOfNerkh WHERE SalMali = ? AND VemakSN = ? ORDER BY GorooheKalaCode, CONVERT(bigint, KalaCode)',
           'Year,VemakSN', 0
    WHERE NOT EXISTS (SELECT 1 FROM aReports WHERE ReportSN = 21.101 OR Name = 'TypeOfNerkh')
GO
INSERT INTO aReportColumns (ReportColumnSN, ReportID, ColumnNo, FieldName, Caption, Width, OutputFormat, Alignment, Total)
VALUES (78001.101, 21.101, 1, 'KalaCode', N'كد كالا', 1500, NULL, 'R', 0),
       (78002.101, 21.101, 2, 'KalaDsc', N'نام كالا', 3400, NULL, 'R', 0),
       (78003.101, 21.101, 3, 'Vahed', N'واحد', 1100, NULL, 'R', 0),
       (78004.101, 21.101, 4, 'BalatarinNerkh', N'بالاترين نرخ', 1700, '#,#', 'L', 0),
       (78005.101, 21.101, 5, 'PaeentarinNerkh', N'پايين ترين نرخ', 1700, '#,#', 'L', 0),
       (78006.101, 21.101, 6, 'NerkhMiangin', N'نرخ ميانگين', 1700, '#,#', 'L', 0)
INSERT INTO aReportGroups (ReportGroupSN, ReportID, GroupLevel, FieldName, Caption)
VALUES (78007.101, 21.101, 1, 'GorooheKala', N'گروه كالا')
GO
-- The rate-type reports' menu items: the administrators have every right (the menu tree's
-- script); the factory's clerks open the three reports. The items are made here as the menu
-- tree's script makes them (it skips a name that exists), so that the clerks' rows have them.
USE Common
GO
INSERT INTO uAccess (AccessSN, SystemID, AccessNO, Name, Sharh, Type, DefaultEnable)
    SELECT x.SN, 1.101, x.NO, x.Name, x.Sharh, 'Mnu', 0
    FROM (SELECT 1155.101 AS SN, 1155 AS NO, 'TypeOfNerkh' AS Name, N'8 - انواع نرخ' AS Sharh
          UNION ALL SELECT 1158.101, 1158, 'mnu_rptDarsadMasraf', N'11-گزارش درصد مصرف مقداري / ريالي'
          UNION ALL SELECT 1160.101, 1160, 'TypeOfNerkhTafsili', N'13 - گزارش انواع نرخ تفصيلي') x
    WHERE NOT EXISTS (SELECT 1 FROM uAccess a WHERE a.SystemID = 1.101 AND a.Name = x.Name)
GO
INSERT INTO uGroupAccess (GroupAccessSN, UserGroupID, AccessID, Enable, Ins, Upd, Del, Value)
    SELECT a.AccessSN + 91000, 2.101, a.AccessSN, 1, 0, 0, 0, 0
    FROM uAccess a
    WHERE a.SystemID = 1.101 AND a.Name IN ('TypeOfNerkh', 'mnu_rptDarsadMasraf', 'TypeOfNerkhTafsili')
    AND NOT EXISTS (SELECT 1 FROM uGroupAccess x WHERE x.UserGroupID = 2.101 AND x.AccessID = a.AccessSN)
GO
