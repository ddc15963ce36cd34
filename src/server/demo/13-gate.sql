-- The demo's arrival notices at the central warehouse, dated back from the day the demo
-- folder is made (never before the first day of its Shamsi year): a final notice of the
-- chemical supplier whose goods a receipt has taken in part, a final notice of this week
-- not yet received, and a temporary one still being filled in.
USE Vemak
GO
INSERT INTO aBarnameh (BarnamehSN, Shomareh, Date, VemakID, TarafeSanadID, NameRanandeh, BongaheBarbari, ShomarehMashin,
                       TimeVorood, ShomarehGovahinameh, VaznePor, VazneKhali, Vaziyat, Tozih, NoevemakSN, IUserId)
SELECT n.BarnamehSN, n.Shomareh,
       CASE WHEN LEFT(dbo.JToday(CONVERT(char(10), DATEADD(day, -n.Ago, GETDATE()), 20), 'SHORT'), 2)
                 = LEFT(dbo.JToday(CONVERT(char(10), GETDATE(), 20), 'SHORT'), 2)
            THEN dbo.JToday(CONVERT(char(10), DATEADD(day, -n.Ago, GETDATE()), 20), 'SHORT')
            ELSE LEFT(dbo.JToday(CONVERT(char(10), GETDATE(), 20), 'SHORT'), 2) + '0101' END,
       1.101, n.TarafeSanadID, n.NameRanandeh, n.BongaheBarbari, n.ShomarehMashin, n.TimeVorood, n.ShomarehGovahinameh,
       n.VaznePor, n.VazneKhali, n.Vaziyat, n.Tozih, 1.101, 2
FROM (SELECT 1.101 AS BarnamehSN, 101 AS Shomareh, 46 AS Ago, 5.101 AS TarafeSanadID, N'رضا احمدي' AS NameRanandeh,
             N'باربري پارس' AS BongaheBarbari, N'12 ع 345 ايران 22' AS ShomarehMashin, '08:40' AS TimeVorood,
             N'7845123' AS ShomarehGovahinameh, 18500 AS VaznePor, 9800 AS VazneKhali, 4 AS Vaziyat,
             N'محموله اسيد سيتريك و سود سوزآور' AS Tozih
      UNION ALL
      SELECT 2.101, 102, 1, 5.101, N'حسين كريمي', N'باربري البرز', N'45 ب 678 ايران 11', '10:15', N'6512378', 12400, 9300, 4,
             N'محموله اسيد سيتريك و پودر تالك'
      UNION ALL
      SELECT 3.101, 103, 0, 6.101, N'علي موسوي', NULL, N'78 د 912 ايران 33', '14:05', NULL, NULL, NULL, 1, N'در حال توزين') n
GO
INSERT INTO aRadifeBarnameh (RadifeBarnamehSN, BarnamehID, KalaID, MeghdareVaredeh, IUserId) VALUES (1.101, 1.101, 3.101, 150, 2)
INSERT INTO aRadifeBarnameh (RadifeBarnamehSN, BarnamehID, KalaID, MeghdareVaredeh, IUserId) VALUES (2.101, 1.101, 4.101, 80, 2)
INSERT INTO aRadifeBarnameh (RadifeBarnamehSN, BarnamehID, KalaID, MeghdareVaredeh, IUserId) VALUES (3.101, 2.101, 1.101, 60, 2)
INSERT INTO aRadifeBarnameh (RadifeBarnamehSN, BarnamehID, KalaID, MeghdareVaredeh, IUserId) VALUES (4.101, 2.101, 7.101, 25, 2)
INSERT INTO aRadifeBarnameh (RadifeBarnamehSN, BarnamehID, KalaID, MeghdareVaredeh, IUserId) VALUES (5.101, 3.101, 2.101, 10, 2)
GO
