-- The demo's gate exit permits. Stock permits of the central warehouse, each on a final
-- issue voucher of the documents' demo: a final one on the consumption issue with its
-- vehicle's gate record, a void one on the production issue (whose voucher is free again
-- for a new permit), and a temporary one, not yet numbered, on the replacement consumption
-- issue. Non-stock permits of two factories of this site, one final and one temporary, and
-- one of the head office's site, which this site's list never shows. Dates are dated back
-- from the day the folder is made, within its Shamsi year.
USE ProductPlanning
GO
INSERT INTO pFactory (FactorySN, FactoryID, Name) VALUES (1.101, 10, N'كارخانه مواد شيميايي')
INSERT INTO pFactory (FactorySN, FactoryID, Name) VALUES (2.101, 20, N'كارخانه قطعات فلزي')
INSERT INTO pFactory (FactorySN, FactoryID, Name) VALUES (3.101, 30, N'كارخانه بسته بندي')
GO
USE Vemak
GO
INSERT INTO aMojavezKhorooj (MojavezSN, VemakID, FactoryID, Shomareh, Date, SanadID, VoroodKhoroojId, PeymankarID,
                             BongaheBarbari, NameRanandeh, ShomarehGovahinameh, ShomarehMashin, Maghsad, TimeKhorooj, Tozih, Vaziyat)
SELECT p.MojavezSN, p.VemakID, p.FactoryID,
       CASE WHEN p.Serial IS NULL THEN p.Typed
            ELSE LEFT(dbo.JToday(CONVERT(char(10), GETDATE(), 20), 'SHORT'), 2) + p.Serial END,
       CASE WHEN LEFT(dbo.JToday(CONVERT(char(10), DATEADD(day, -p.Ago, GETDATE()), 20), 'SHORT'), 2)
                 = LEFT(dbo.JToday(CONVERT(char(10), GETDATE(), 20), 'SHORT'), 2)
            THEN dbo.JToday(CONVERT(char(10), DATEADD(day, -p.Ago, GETDATE()), 20), 'SHORT')
            ELSE LEFT(dbo.JToday(CONVERT(char(10), GETDATE(), 20), 'SHORT'), 2) + '0101' END,
       p.SanadID, p.VoroodKhoroojId, p.PeymankarID, p.BongaheBarbari, p.NameRanandeh, p.ShomarehGovahinameh, p.ShomarehMashin,
       p.Maghsad, p.TimeKhorooj, p.Tozih, p.Vaziyat
FROM (SELECT 1.101 AS MojavezSN, 1.101 AS VemakID, CAST(NULL AS decimal(18,3)) AS FactoryID, '0001' AS Serial,
             CAST(NULL AS nvarchar(20)) AS Typed, 27 AS Ago, 7.101 AS SanadID, 1.101 AS VoroodKhoroojId,
             1.101 AS PeymankarID, CAST(NULL AS nvarchar(100)) AS BongaheBarbari, N'علي رضايي' AS NameRanandeh,
             N'4512387' AS ShomarehGovahinameh, N'۱۲ ع ۳۴۵ ايران ۱۱' AS ShomarehMashin, N'انبار خط يك' AS Maghsad,
             '11:10' AS TimeKhorooj, N'مواد مصرفي خط يك' AS Tozih, 2 AS Vaziyat
      UNION ALL SELECT 2.101, 1.101, NULL, '0002', NULL, 20, 8.101, 2.101, 2.101, NULL, N'حسن كريمي', N'3365412',
             N'۴۵ ب ۶۷۸ ايران ۲۲', N'سالن توليد', '13:25', N'باطل شد: خودرو عوض شد', 4
      UNION ALL SELECT 3.101, 1.101, NULL, NULL, NULL, 1, 11.101, 4.101, 1.101, NULL, N'رضا موسوي', NULL,
             N'۲۳ ج ۴۵۶ ايران ۴۴', N'انبار خط يك', ':', NULL, 1
      UNION ALL SELECT 4.101, NULL, 1.101, NULL, N'1001', 12, NULL, NULL, NULL, N'باربري پارس', N'مهدي حسيني', N'5563214',
             N'۵۶ س ۷۸۹ ايران ۵۵', N'تهران', '09:40', N'ضايعات پالت', 2
      UNION ALL SELECT 5.101, NULL, 2.101, NULL, N'1001', 4, NULL, NULL, NULL, N'حمل و نقل آريا بار', N'سعيد كاظمي', NULL,
             N'۶۷ م ۸۹۱ ايران ۷۷', N'كرج', ':', NULL, 1
      UNION ALL SELECT 1.102, NULL, 1.101, NULL, N'2001', 6, NULL, NULL, NULL, N'باربري البرز', N'جواد نوري', NULL,
             N'۳۴ ل ۵۶۷ ايران ۶۶', N'قزوين', '15:00', N'مجوز دفتر مركزي', 2) p
GO
-- A stock permit's rows are its voucher's rows, as the rows procedure writes them.
INSERT INTO aRadifeMojavez (RadifeMojavezSN, MojavezID, RadifeSanadID, KalaID, Meghdar)
SELECT r.RadifeSanadSN, m.MojavezSN, r.RadifeSanadSN, r.KalaID, r.MeghdareSadereh
FROM aMojavezKhorooj m INNER JOIN aRadifeSanad r ON r.SanadID = m.SanadID
WHERE m.VemakID IS NOT NULL
GO
INSERT INTO aRadifeMojavez (RadifeMojavezSN, MojavezID, KalaDsc, VahedeSanjeshID, Meghdar) VALUES (1001.101, 4.101, N'پالت چوبي مستعمل', 1.101, 40)
INSERT INTO aRadifeMojavez (RadifeMojavezSN, MojavezID, KalaDsc, VahedeSanjeshID, Meghdar) VALUES (1002.101, 4.101, N'ضايعات كارتن', 2.101, 350)
INSERT INTO aRadifeMojavez (RadifeMojavezSN, MojavezID, KalaDsc, VahedeSanjeshID, Meghdar) VALUES (1003.101, 5.101, N'قالب فلزي براي تعمير', 1.101, 2)
INSERT INTO aRadifeMojavez (RadifeMojavezSN, MojavezID, KalaDsc, VahedeSanjeshID, Meghdar) VALUES (1004.102, 1.102, N'بشكه خالي', 1.101, 12)
GO
-- The print right of stock permits: the clerks may print (exactly 8), the administrators
-- hold it in full, which the screen's rule does not count as the print right. The clerks
-- enter non-stock permits but do not delete them.
USE Common
GO
INSERT INTO uAccess (AccessSN, SystemID, AccessNO, Name, Sharh, Type, DefaultEnable) VALUES (941.101, 1.101, 941, 'PrintMojavezAsVemak', N'چاپ مجوز خروج كالاي وماکي', 'Opt', 0)
INSERT INTO uAccess (AccessSN, SystemID, AccessNO, Name, Sharh, Type, DefaultEnable)
    SELECT 1034.101, 1.101, 1034, 'mnuMojavezKhorooj', N'مجوز خروج كالاي غير وماکي', 'Mnu', 0
    WHERE NOT EXISTS (SELECT 1 FROM uAccess WHERE SystemID = 1.101 AND Name = 'mnuMojavezKhorooj')
GO
INSERT INTO uGroupAccess (GroupAccessSN, UserGroupID, AccessID, Enable, Ins, Upd, Del, Value) VALUES (9411.101, 1.101, 941.101, 1, 1, 1, 1, 1)
INSERT INTO uGroupAccess (GroupAccessSN, UserGroupID, AccessID, Enable, Ins, Upd, Del, Value) VALUES (9412.101, 3.101, 941.101, 1, 1, 1, 1, 1)
INSERT INTO uGroupAccess (GroupAccessSN, UserGroupID, AccessID, Enable, Ins, Upd, Del, Value) VALUES (9413.101, 2.101, 941.101, 1, 0, 0, 0, 0)
INSERT INTO uGroupAccess (GroupAccessSN, UserGroupID, AccessID, Enable, Ins, Upd, Del, Value)
    SELECT 9414.101, 2.101, a.AccessSN, 1, 1, 1, 0, 0 FROM uAccess a WHERE a.SystemID = 1.101 AND a.Name = 'mnuMojavezKhorooj'
GO
