-- The demo's warehouse documents, dated back from the day the demo folder is made (a date
-- that would fall in the year before is the first day of the folder's year, so the year's
-- figures always hold every document): the opening stock of the year in three warehouse
-- types; receipts (a purchase handed to finance, one taken from a final arrival notice, a
-- temporary foreign purchase); issues (a consumption issue on a permit, handed to finance,
-- a production issue on a request, a temporary consumption issue); an issue correction and
-- a receipt correction, each with its reference document and its replacement document;
-- a shortage correction and a temporary surplus correction; the product warehouse's
-- receipt from production and a sale handed to finance. Numbers are the server's (year
-- code, warehouse code, serial); no stock figure is negative on any day, but for the goods
-- item of the kardex block at the end.
USE Vemak
GO
-- The central warehouse asks a permit of its consumption issues and of its arrival notices, so
-- its temporary issues and temporary notices name one: the repairs unit's and line two's permits
-- the temporary issues drew on (each keeps a little open, so it still stands among the open
-- permits the issue screen reads its counterparty from), and the suppliers' receipt permits by goods group (no goods item of
-- their own, so saving a notice writes no rows from them beside its order's or request's).
INSERT INTO tMojavez (MojavezSN, MojavezNo, DepID, FVemakID, NoeVemakID, TarakoneshID, TarafeSanadID, Date, Fdate, Tdate,
                      TanzimKonandehID, TaeedKonandehID, TasvibKonandehID, Tozih, Vaziat, OR_Mojavez)
SELECT p.MojavezSN, CONVERT(bigint, y.Year + '0101') * 1000 + p.Serial, p.DepID, 1.101, 1.101, p.TarakoneshID, p.TarafeSanadID,
       y.Year + '0101', y.Year + '0101', y.Year + '1229', 1, 1, 1, p.Tozih, 4, NULL
FROM (SELECT 42.101 AS MojavezSN, 903 AS Serial, 2.101 AS DepID, 104 AS TarakoneshID, 2.101 AS TarafeSanadID,
             N'مصرف واحد تعميرات' AS Tozih
      UNION ALL SELECT 45.101, 906, 1.101, 104, 1.101, N'مصرف خط دو در سال جاري'
      UNION ALL SELECT 43.101, 904, 3.101, 1, 6.101, N'ورود كالاي بازرگاني نوين قطعه'
      UNION ALL SELECT 44.101, 905, 3.101, 1, 5.101, N'ورود مواد اوليه پارس شيمي') p
CROSS JOIN (SELECT LEFT(dbo.JToday(CONVERT(char(10), GETDATE(), 20), 'SHORT'), 2) AS Year) y
GO
INSERT INTO tMojavezHa (MojavezHaSN, MojavezID, GorooheKalaID, KalaID, Tedad, TedadTasvib, Res1f, Tozih) VALUES (42.101, 42.101, 1.101, 2.101, 50, 50, NULL, NULL)
INSERT INTO tMojavezHa (MojavezHaSN, MojavezID, GorooheKalaID, KalaID, Tedad, TedadTasvib, Res1f, Tozih) VALUES (45.101, 45.101, 1.101, 1.101, 100, 100, NULL, NULL)
INSERT INTO tMojavezHa (MojavezHaSN, MojavezID, GorooheKalaID, KalaID, Tedad, TedadTasvib, Res1f, Tozih) VALUES (43.101, 43.101, 1.101, NULL, 500, 500, NULL, NULL)
INSERT INTO tMojavezHa (MojavezHaSN, MojavezID, GorooheKalaID, KalaID, Tedad, TedadTasvib, Res1f, Tozih) VALUES (44.101, 44.101, 1.101, NULL, 500, 500, NULL, NULL)
GO
INSERT INTO aSanad (SanadSN, TarakoneshID, VemakID, NoeVemakID, Date, MoaserDate, TarafeSanadID, BarnamehID, DarkhastID,
                    MojavezID, MarjaSanadID, ESSanadID, SanadJaygozin, Shomareh1, Tozih, Vaziyat, VaziyateMali, IUserId)
SELECT x.SanadSN, x.TarakoneshID, x.VemakID, x.NoeVemakID, x.Day, x.Day, x.TarafeSanadID, x.BarnamehID, x.DarkhastID,
       x.MojavezID, x.MarjaSanadID, x.ESSanadID, x.SanadJaygozin, x.Shomareh1, x.Tozih, x.Vaziyat, x.VaziyateMali, x.IUserId
FROM (SELECT d.*,
             CASE WHEN LEFT(dbo.JToday(CONVERT(char(10), DATEADD(day, -d.Ago, GETDATE()), 20), 'SHORT'), 2)
                       = LEFT(dbo.JToday(CONVERT(char(10), GETDATE(), 20), 'SHORT'), 2)
                  THEN dbo.JToday(CONVERT(char(10), DATEADD(day, -d.Ago, GETDATE()), 20), 'SHORT')
                  ELSE LEFT(dbo.JToday(CONVERT(char(10), GETDATE(), 20), 'SHORT'), 2) + '0101' END AS Day
      FROM (SELECT 1.101 AS SanadSN, 80 AS TarakoneshID, 1.101 AS VemakID, 1.101 AS NoeVemakID, 400 AS Ago,
                   CAST(NULL AS decimal(18,3)) AS TarafeSanadID, CAST(NULL AS decimal(18,3)) AS BarnamehID,
                   CAST(NULL AS decimal(18,3)) AS DarkhastID, CAST(NULL AS decimal(18,3)) AS MojavezID,
                   CAST(NULL AS decimal(18,3)) AS MarjaSanadID, CAST(NULL AS decimal(18,3)) AS ESSanadID, 0 AS SanadJaygozin,
                   CAST(NULL AS nvarchar(50)) AS Shomareh1, N'موجودي اول دوره مواد اوليه' AS Tozih, 4 AS Vaziyat,
                   CAST(NULL AS smallint) AS VaziyateMali, 1 AS IUserId
            UNION ALL SELECT 2.101, 80, 1.101, 2.101, 400, NULL, NULL, NULL, NULL, NULL, NULL, 0, NULL, N'موجودي اول دوره قطعات يدكي', 4, NULL, 1
            UNION ALL SELECT 3.101, 80, 5.101, 3.101, 400, NULL, NULL, NULL, NULL, NULL, NULL, 0, NULL, N'موجودي اول دوره محصول', 4, NULL, 1
            UNION ALL SELECT 4.101, 1, 1.101, 1.101, 60, 5.101, NULL, NULL, NULL, NULL, NULL, 0, N'ف-1205', N'خريد اسيد سيتريك و سود سوزآور', 4, 1, 2
            UNION ALL SELECT 5.101, 1, 1.101, 1.101, 45, 5.101, 1.101, NULL, NULL, NULL, NULL, 0, NULL, N'رسيد اطلاعيه ورود 101', 4, NULL, 2
            UNION ALL SELECT 7.101, 104, 1.101, 1.101, 30, 1.101, NULL, NULL, 5.101, NULL, NULL, 0, NULL, N'مصرف خط يك', 4, 1, 2
            UNION ALL SELECT 11.101, 104, 1.101, 1.101, 25, 1.101, NULL, NULL, NULL, NULL, NULL, 1, NULL, N'جايگزين حواله مصرف خط يك', 4, NULL, 2
            UNION ALL SELECT 10.101, 81, 1.101, 1.101, 25, 1.101, NULL, NULL, NULL, 7.101, 11.101, 0, NULL, N'اصلاح حواله مصرف خط يك', 4, NULL, 2
            UNION ALL SELECT 8.101, 106, 1.101, 1.101, 20, 1.101, NULL, 1.101, NULL, NULL, NULL, 0, NULL, N'حواله توليد سفارش يك', 4, NULL, 2
            UNION ALL SELECT 16.101, 10, 5.101, 3.101, 15, 1.101, NULL, NULL, NULL, NULL, NULL, 0, NULL, N'رسيد محصول از توليد', 4, NULL, 1
            UNION ALL SELECT 13.101, 1, 1.101, 1.101, 12, 5.101, NULL, NULL, NULL, NULL, NULL, 1, N'ف-1205', N'جايگزين رسيد خريد', 4, NULL, 2
            UNION ALL SELECT 12.101, 181, 1.101, 1.101, 12, 5.101, NULL, NULL, NULL, 4.101, 13.101, 0, NULL, N'اصلاح رسيد خريد', 4, NULL, 2
            UNION ALL SELECT 14.101, 14, 1.101, 1.101, 10, NULL, NULL, NULL, NULL, NULL, NULL, 0, NULL, N'كسري شمارش سود سوزآور', 4, NULL, 2
            UNION ALL SELECT 17.101, 116, 5.101, 3.101, 7, 8.101, NULL, NULL, NULL, NULL, NULL, 0, NULL, N'فروش به پخش سراسري البرز', 4, 1, 1
            UNION ALL SELECT 6.101, 2, 1.101, 1.101, 5, 5.101, NULL, NULL, NULL, NULL, NULL, 0, N'ف-2210', N'خريد خارجي پودر تالك', 1, NULL, 2
            UNION ALL SELECT 9.101, 104, 1.101, 1.101, 3, 2.101, NULL, NULL, 42.101, NULL, NULL, 0, NULL, N'مصرف واحد تعميرات', 1, NULL, 2
            UNION ALL SELECT 15.101, 114, 1.101, 1.101, 2, NULL, NULL, NULL, NULL, NULL, NULL, 0, NULL, N'سرك شمارش اسيد سيتريك', 1, NULL, 2) d) x
GO
-- The rows, with each goods item's group; a correction's rows name the rows they correct,
-- which are marked as being corrected (ESVaziyat 2).
INSERT INTO aRadifeSanad (RadifeSanadSN, SanadID, KalaID, GorooheKalaID, MeghdareVaredeh, MeghdareDarkhasti, MeghdareSadereh,
                          MarjaRadifeSanadID, RadifeBarnamehID, DarkhastHaID, MojavezHaID, ESVaziyat, IUserId)
SELECT r.RadifeSanadSN, r.SanadID, r.KalaID, k.GorooheKalaID, r.MeghdareVaredeh, r.MeghdareDarkhasti, r.MeghdareSadereh,
       r.MarjaRadifeSanadID, r.RadifeBarnamehID, r.DarkhastHaID, r.MojavezHaID, r.ESVaziyat, s.IUserId
FROM (SELECT 1.101 AS RadifeSanadSN, 1.101 AS SanadID, 1.101 AS KalaID, CAST(500 AS decimal(18,3)) AS MeghdareVaredeh,
             CAST(NULL AS decimal(18,3)) AS MeghdareDarkhasti, CAST(NULL AS decimal(18,3)) AS MeghdareSadereh,
             CAST(NULL AS decimal(18,3)) AS MarjaRadifeSanadID, CAST(NULL AS decimal(18,3)) AS RadifeBarnamehID,
             CAST(NULL AS decimal(18,3)) AS DarkhastHaID, CAST(NULL AS decimal(18,3)) AS MojavezHaID,
             CAST(NULL AS smallint) AS ESVaziyat
      UNION ALL SELECT 2.101, 1.101, 2.101, 300, NULL, NULL, NULL, NULL, NULL, NULL, NULL
      UNION ALL SELECT 3.101, 1.101, 3.101, 200, NULL, NULL, NULL, NULL, NULL, NULL, NULL
      UNION ALL SELECT 4.101, 1.101, 4.101, 150, NULL, NULL, NULL, NULL, NULL, NULL, NULL
      UNION ALL SELECT 5.101, 2.101, 37.101, 40, NULL, NULL, NULL, NULL, NULL, NULL, NULL
      UNION ALL SELECT 6.101, 2.101, 38.101, 25, NULL, NULL, NULL, NULL, NULL, NULL, NULL
      UNION ALL SELECT 7.101, 3.101, 215.101, 1000, NULL, NULL, NULL, NULL, NULL, NULL, NULL
      UNION ALL SELECT 8.101, 3.101, 216.101, 600, NULL, NULL, NULL, NULL, NULL, NULL, NULL
      UNION ALL SELECT 9.101, 4.101, 1.101, 200, NULL, NULL, NULL, NULL, NULL, NULL, 2
      UNION ALL SELECT 10.101, 4.101, 2.101, 100, NULL, NULL, NULL, NULL, NULL, NULL, 2
      UNION ALL SELECT 11.101, 5.101, 3.101, 120, NULL, NULL, NULL, 1.101, NULL, NULL, NULL
      UNION ALL SELECT 12.101, 5.101, 4.101, 80, NULL, NULL, NULL, 2.101, NULL, NULL, NULL
      UNION ALL SELECT 13.101, 6.101, 7.101, 50, NULL, NULL, NULL, NULL, NULL, NULL, NULL
      UNION ALL SELECT 14.101, 7.101, 1.101, NULL, 150, 120, NULL, NULL, NULL, 6.101, 2
      UNION ALL SELECT 15.101, 7.101, 2.101, NULL, 60, 60, NULL, NULL, NULL, 7.101, 2
      UNION ALL SELECT 16.101, 8.101, 1.101, NULL, 150, 100, NULL, NULL, 1.101, NULL, NULL
      UNION ALL SELECT 17.101, 8.101, 3.101, NULL, 50, 50, NULL, NULL, 2.101, NULL, NULL
      UNION ALL SELECT 18.101, 9.101, 2.101, NULL, NULL, 40, NULL, NULL, NULL, 42.101, NULL
      UNION ALL SELECT 19.101, 10.101, 1.101, 120, NULL, NULL, 14.101, NULL, NULL, NULL, NULL
      UNION ALL SELECT 20.101, 10.101, 2.101, 60, NULL, NULL, 15.101, NULL, NULL, NULL, NULL
      UNION ALL SELECT 21.101, 11.101, 1.101, NULL, NULL, 100, NULL, NULL, NULL, NULL, NULL
      UNION ALL SELECT 22.101, 11.101, 2.101, NULL, NULL, 60, NULL, NULL, NULL, NULL, NULL
      UNION ALL SELECT 23.101, 12.101, 1.101, NULL, NULL, 200, 9.101, NULL, NULL, NULL, NULL
      UNION ALL SELECT 24.101, 12.101, 2.101, NULL, NULL, 100, 10.101, NULL, NULL, NULL, NULL
      UNION ALL SELECT 25.101, 13.101, 1.101, 190, NULL, NULL, NULL, NULL, NULL, NULL, NULL
      UNION ALL SELECT 26.101, 13.101, 2.101, 100, NULL, NULL, NULL, NULL, NULL, NULL, NULL
      UNION ALL SELECT 27.101, 14.101, 4.101, 5, NULL, NULL, NULL, NULL, NULL, NULL, NULL
      UNION ALL SELECT 28.101, 15.101, 3.101, NULL, NULL, 10, NULL, NULL, NULL, NULL, NULL
      UNION ALL SELECT 29.101, 16.101, 215.101, 300, NULL, NULL, NULL, NULL, NULL, NULL, NULL
      UNION ALL SELECT 30.101, 17.101, 215.101, NULL, NULL, 800, NULL, NULL, NULL, NULL, NULL
      UNION ALL SELECT 31.101, 17.101, 216.101, NULL, NULL, 200, NULL, NULL, NULL, NULL, NULL) r
INNER JOIN aKala k ON k.KalaSN = r.KalaID
INNER JOIN aSanad s ON s.SanadSN = r.SanadID
GO
-- The documents handed to finance: their finance parts and the money values of their rows.
INSERT INTO aSanadeMali (SanadeMaliSN, SanadID, TarafeSanadID, TarakoneshID, IUserId) VALUES (1.101, 4.101, 5.101, 1, 1)
INSERT INTO aSanadeMali (SanadeMaliSN, SanadID, TarafeSanadID, TarakoneshID, IUserId) VALUES (2.101, 7.101, 1.101, 104, 1)
INSERT INTO aSanadeMali (SanadeMaliSN, SanadID, TarafeSanadID, TarakoneshID, IUserId) VALUES (3.101, 17.101, 8.101, 116, 1)
GO
INSERT INTO aRialeSanad (RialeSanadSN, SanadID, RadifeSanadID, GheymateVaredeh, GheymateSadereh, GheymateDededizer, isfix, Tozih, IUserId)
    VALUES (1.101, 4.101, 9.101, 90000000, NULL, 88000000, 0, NULL, 1)
INSERT INTO aRialeSanad (RialeSanadSN, SanadID, RadifeSanadID, GheymateVaredeh, GheymateSadereh, GheymateDededizer, isfix, Tozih, IUserId)
    VALUES (2.101, 4.101, 10.101, 38000000, NULL, 38000000, 0, NULL, 1)
INSERT INTO aRialeSanad (RialeSanadSN, SanadID, RadifeSanadID, GheymateVaredeh, GheymateSadereh, GheymateDededizer, isfix, Tozih, IUserId)
    VALUES (3.101, 7.101, 14.101, NULL, 54000000, NULL, 0, NULL, 1)
INSERT INTO aRialeSanad (RialeSanadSN, SanadID, RadifeSanadID, GheymateVaredeh, GheymateSadereh, GheymateDededizer, isfix, Tozih, IUserId)
    VALUES (4.101, 7.101, 15.101, NULL, 22800000, NULL, 0, NULL, 1)
INSERT INTO aRialeSanad (RialeSanadSN, SanadID, RadifeSanadID, GheymateVaredeh, GheymateSadereh, GheymateDededizer, isfix, Tozih, IUserId)
    VALUES (5.101, 17.101, 30.101, NULL, 1000000000, NULL, 1, N'قيمت قرارداد فروش', 1)
INSERT INTO aRialeSanad (RialeSanadSN, SanadID, RadifeSanadID, GheymateVaredeh, GheymateSadereh, GheymateDededizer, isfix, Tozih, IUserId)
    VALUES (6.101, 17.101, 31.101, NULL, 180000000, NULL, 1, N'قيمت قرارداد فروش', 1)
GO
-- The opening document the year's stocktaking of the central warehouse's raw materials issued.
UPDATE aVemakGardani SET St1 = CONVERT(varchar(20), (SELECT Shomareh FROM aSanad WHERE SanadSN = 1.101)) WHERE VemakGardaniSN = 1.101
GO
-- Correction permits. Purchases of the central warehouse that meet each test of a new permit:
-- one of autumn 1402, before the active period; this year's one tied to a purchase
-- invoice, one valued, one that already has a permit (the clerk's), and one that passes every
-- test. The documents of the first number of the year are referred to by the corrections above.
-- The administrator's permit on the purchase that receipt correction corrected carries what the
-- correcting system wrote: when, by whom, the correction and its replacement.
USE Vemak
GO
INSERT INTO aSanad (SanadSN, TarakoneshID, VemakID, NoeVemakID, Date, MoaserDate, TarafeSanadID, Shomareh1, Tozih, Vaziyat, IUserId)
    VALUES (61.101, 1, 1.101, 1.101, '020805', '020805', 5.101, N'ف-1188', N'خريد آبان 1402 اسيد سيتريك', 4, 2)
INSERT INTO aSanad (SanadSN, TarakoneshID, VemakID, NoeVemakID, Date, MoaserDate, TarafeSanadID, Shomareh1, Tozih, Vaziyat, IUserId)
SELECT x.SanadSN, 1, 1.101, 1.101, x.Day, x.Day, 5.101, x.Shomareh1, x.Tozih, 4, 2
FROM (SELECT d.*,
             CASE WHEN LEFT(dbo.JToday(CONVERT(char(10), DATEADD(day, -d.Ago, GETDATE()), 20), 'SHORT'), 2)
                       = LEFT(dbo.JToday(CONVERT(char(10), GETDATE(), 20), 'SHORT'), 2)
                  THEN dbo.JToday(CONVERT(char(10), DATEADD(day, -d.Ago, GETDATE()), 20), 'SHORT')
                  ELSE LEFT(dbo.JToday(CONVERT(char(10), GETDATE(), 20), 'SHORT'), 2) + '0101' END AS Day
      FROM (SELECT 62.101 AS SanadSN, 9 AS Ago, N'ف-1240' AS Shomareh1, N'خريد سود سوزآور با فاكتور تداركات' AS Tozih
            UNION ALL SELECT 63.101, 8, N'ف-1251', N'خريد نمك صنعتي'
            UNION ALL SELECT 64.101, 6, N'ف-1263', N'خريد پودر تالك'
            UNION ALL SELECT 65.101, 4, N'ف-1270', N'خريد اسيد سيتريك') d) x
GO
INSERT INTO aRadifeSanad (RadifeSanadSN, SanadID, KalaID, GorooheKalaID, MeghdareVaredeh, IUserId)
SELECT r.RadifeSanadSN, r.SanadID, r.KalaID, k.GorooheKalaID, r.MeghdareVaredeh, 2
FROM (SELECT 61.101 AS RadifeSanadSN, 61.101 AS SanadID, 1.101 AS KalaID, CAST(40 AS decimal(18,3)) AS MeghdareVaredeh
      UNION ALL SELECT 62.101, 62.101, 2.101, 30
      UNION ALL SELECT 63.101, 63.101, 3.101, 25
      UNION ALL SELECT 64.101, 64.101, 4.101, 20
      UNION ALL SELECT 65.101, 65.101, 1.101, 15) r
INNER JOIN aKala k ON k.KalaSN = r.KalaID
GO
INSERT INTO aRialeSanad (RialeSanadSN, SanadID, RadifeSanadID, GheymateVaredeh, GheymateSadereh, GheymateDededizer, isfix, Tozih, IUserId)
    VALUES (61.101, 63.101, 63.101, 31000000, NULL, 31000000, 0, NULL, 1)
GO
INSERT INTO AutomaticDemandsEdits (tableid, Storeid, StoreDocNo, DemandUserid, EditDemandDate, StoreDocDate, EditDate, EditUserid,
                                   StoreDoc2, StoreDoc3)
SELECT 1, v.VemakCode, s.Shomareh, 1, c.Date, s.Date, c.Date, 2, c.Shomareh, r.Shomareh
FROM aSanad s
INNER JOIN aVemak v ON v.VemakSN = s.VemakID
INNER JOIN aSanad c ON c.SanadSN = 12.101
INNER JOIN aSanad r ON r.SanadSN = 13.101
WHERE s.SanadSN = 4.101
INSERT INTO AutomaticDemandsEdits (tableid, Storeid, StoreDocNo, DemandUserid, EditDemandDate, StoreDocDate)
SELECT 2, v.VemakCode, s.Shomareh, 2, s.Date, s.Date
FROM aSanad s INNER JOIN aVemak v ON v.VemakSN = s.VemakID
WHERE s.SanadSN = 64.101
GO
USE Dededizer
GO
INSERT INTO tfactorhaxsanad (shomareh) SELECT CONVERT(varchar(20), Shomareh) FROM Vemak..aSanad WHERE SanadSN = 62.101
GO
-- Counterparty changes and the negative kardex. A pending approval: the receipt taken from
-- the arrival notice may take the parts trader as its counterparty; an applied one: the
-- product receipt moved from the repair unit to the production unit. And glycerine of the
-- central warehouse's raw materials, issued (a final consumption issue) twenty days before
-- its purchase came in, so that its kardex dips below zero between the two.
USE Vemak
GO
INSERT INTO aSanad (SanadSN, TarakoneshID, VemakID, NoeVemakID, Date, MoaserDate, TarafeSanadID, Tozih, Vaziyat, IUserId)
SELECT x.SanadSN, x.TarakoneshID, 1.101, 1.101, x.Day, x.Day, x.TarafeSanadID, x.Tozih, 4, 2
FROM (SELECT d.*,
             CASE WHEN LEFT(dbo.JToday(CONVERT(char(10), DATEADD(day, -d.Ago, GETDATE()), 20), 'SHORT'), 2)
                       = LEFT(dbo.JToday(CONVERT(char(10), GETDATE(), 20), 'SHORT'), 2)
                  THEN dbo.JToday(CONVERT(char(10), DATEADD(day, -d.Ago, GETDATE()), 20), 'SHORT')
                  ELSE LEFT(dbo.JToday(CONVERT(char(10), GETDATE(), 20), 'SHORT'), 2) + '0101' END AS Day
      FROM (SELECT 310.101 AS SanadSN, 104 AS TarakoneshID, 40 AS Ago, 1.101 AS TarafeSanadID,
                   N'مصرف گليسيرين پيش از رسيد' AS Tozih
            UNION ALL SELECT 311.101, 1, 20, 5.101, N'خريد گليسيرين') d) x
GO
INSERT INTO aRadifeSanad (RadifeSanadSN, SanadID, KalaID, GorooheKalaID, MeghdareVaredeh, MeghdareSadereh, IUserId)
    VALUES (310.101, 310.101, 13.101, 1.101, NULL, 30, 2)
INSERT INTO aRadifeSanad (RadifeSanadSN, SanadID, KalaID, GorooheKalaID, MeghdareVaredeh, MeghdareSadereh, IUserId)
    VALUES (311.101, 311.101, 13.101, 1.101, 50, NULL, 2)
GO
INSERT INTO Tbl_Edit_OK (Edit_Ok_Sn, sanadsn, Tarafesanadsn, OldTarafesanadsn, AcceptUserId, AcceptDate)
    VALUES (1.101, 5.101, 6.101, 5.101, 1, GETDATE())
INSERT INTO Tbl_Edit_OK (Edit_Ok_Sn, sanadsn, Tarafesanadsn, OldTarafesanadsn, AcceptUserId, AcceptDate, ApplyUserId, ApplyDate)
    VALUES (2.101, 16.101, 1.101, 2.101, 1, DATEADD(day, -3, GETDATE()), 1, DATEADD(day, -2, GETDATE()))
GO
-- The approvals' list: the administrators hold every right on it, the factory's clerks look
-- at it and apply approved changes to their warehouse's documents.
USE Common
GO
INSERT INTO uAccess (AccessSN, SystemID, AccessNO, Name, Sharh, Type, DefaultEnable)
    SELECT 955.101, 1.101, 955, 'Tbl_Edit_OK', N'تاييد اصلاح سند', 'Tbl', 0
    WHERE NOT EXISTS (SELECT 1 FROM uAccess WHERE SystemID = 1.101 AND Name = 'Tbl_Edit_OK')
GO
INSERT INTO uGroupAccess (GroupAccessSN, UserGroupID, AccessID, Enable, Ins, Upd, Del, Value)
    SELECT a.AccessSN + CASE WHEN g.UserGroupSN = 1.101 THEN 90000 ELSE 92000 END, g.UserGroupSN, a.AccessSN, 1, 1, 1, 1, 1
    FROM uAccess a CROSS JOIN uUserGroup g
    WHERE a.SystemID = 1.101 AND a.Name = 'Tbl_Edit_OK' AND g.UserGroupSN IN (1.101, 3.101)
    AND NOT EXISTS (SELECT 1 FROM uGroupAccess x WHERE x.UserGroupID = g.UserGroupSN AND x.AccessID = a.AccessSN)
INSERT INTO uGroupAccess (GroupAccessSN, UserGroupID, AccessID, Enable, Ins, Upd, Del, Value)
    SELECT 91955.101, 2.101, a.AccessSN, 1, 0, 0, 0, 0 FROM uAccess a
    WHERE a.SystemID = 1.101 AND a.Name = 'Tbl_Edit_OK'
    AND NOT EXISTS (SELECT 1 FROM uGroupAccess x WHERE x.UserGroupID = 2.101 AND x.AccessID = a.AccessSN)
GO

-- What the document header's look-up lists offer on the demo: correction windows of the
-- factory's raw materials in the folder's own year, a purchase request of the chemicals
-- supplier and a contractor's request with rows still open, and approved permits of the
-- production unit valid through the year.
USE Vemak
GO
-- The correction windows of the factory's raw materials run to the end of the folder's year.
UPDATE aVemakTarakonesh SET MinDate = LEFT(dbo.JToday(CONVERT(char(10), GETDATE(), 20), 'SHORT'), 2) + '0101',
       MaxDate = LEFT(dbo.JToday(CONVERT(char(10), GETDATE(), 20), 'SHORT'), 2) + '1229'
WHERE VemakTarakoneshId IN (12.101, 20.101)
GO
INSERT INTO tDarkhast (DarkhastSN, DarkhastNo, Date, DarkhastType, DepID, FVemakID, TVemakID, NoeVemakID, TarakoneshID,
                       TarafeSanadID, Vaziat, Tozih)
SELECT 40.101, 7040, LEFT(dbo.JToday(CONVERT(char(10), GETDATE(), 20), 'SHORT'), 2) + '0101', 1, 3.101, 1.101, NULL, 1.101, 1,
       5.101, 4, N'خريد اسيد سيتريك'
UNION ALL
SELECT 41.101, 7041, LEFT(dbo.JToday(CONVERT(char(10), GETDATE(), 20), 'SHORT'), 2) + '0101', 2, 1.101, 1.101, NULL, 1.101, 109,
       12.101, 4, N'مواد پيمانكار توليد سپهر'
GO
INSERT INTO tDarkhastHa (DarkhastHaSN, DarkhastID, GorooheKalaID, KalaID, Tedad, Res1f, Tozih) VALUES (40.101, 40.101, 1.101, 3.101, 200, NULL, NULL)
INSERT INTO tDarkhastHa (DarkhastHaSN, DarkhastID, GorooheKalaID, KalaID, Tedad, Res1f, Tozih) VALUES (41.101, 41.101, 1.101, 1.101, 80, NULL, NULL)
GO
INSERT INTO tMojavez (MojavezSN, MojavezNo, DepID, FVemakID, NoeVemakID, TarakoneshID, TarafeSanadID, Date, Fdate, Tdate,
                      TanzimKonandehID, TaeedKonandehID, TasvibKonandehID, Tozih, Vaziat, OR_Mojavez)
SELECT 40.101, CONVERT(bigint, LEFT(dbo.JToday(CONVERT(char(10), GETDATE(), 20), 'SHORT'), 2) + '0101') * 1000 + 901, 1.101, 1.101, 1.101, 104, 1.101, LEFT(dbo.JToday(CONVERT(char(10), GETDATE(), 20), 'SHORT'), 2) + '0101',
       LEFT(dbo.JToday(CONVERT(char(10), GETDATE(), 20), 'SHORT'), 2) + '0101',
       LEFT(dbo.JToday(CONVERT(char(10), GETDATE(), 20), 'SHORT'), 2) + '1229', 1, 1, 1, N'مواد خط توليد', 4, NULL
UNION ALL
SELECT 41.101, CONVERT(bigint, LEFT(dbo.JToday(CONVERT(char(10), GETDATE(), 20), 'SHORT'), 2) + '0101') * 1000 + 902, 1.101, 1.101, 1.101, 10, 1.101, LEFT(dbo.JToday(CONVERT(char(10), GETDATE(), 20), 'SHORT'), 2) + '0101',
       LEFT(dbo.JToday(CONVERT(char(10), GETDATE(), 20), 'SHORT'), 2) + '0101',
       LEFT(dbo.JToday(CONVERT(char(10), GETDATE(), 20), 'SHORT'), 2) + '1229', 1, 1, 1, N'برگشت از خط توليد', 4, NULL
GO
INSERT INTO tMojavezHa (MojavezHaSN, MojavezID, GorooheKalaID, KalaID, Tedad, TedadTasvib, Res1f, Tozih) VALUES (40.101, 40.101, 1.101, 1.101, 60, 60, NULL, NULL)
INSERT INTO tMojavezHa (MojavezHaSN, MojavezID, GorooheKalaID, KalaID, Tedad, TedadTasvib, Res1f, Tozih) VALUES (41.101, 41.101, 1.101, 2.101, 20, 20, NULL, NULL)
GO
UPDATE aBarnameh SET MojavezID = 43.101 WHERE BarnamehSN IN (3.101, 7.101)
UPDATE aBarnameh SET MojavezID = 44.101 WHERE BarnamehSN = 6.101
GO
-- The central warehouse asks a gate record of its notices too: each temporary notice names the
-- entry of its vehicle still inside, the one weighed today a record of its own; and the
-- carrier of the one weighed today.
INSERT INTO aVoroodKhorooj (VoroodKhoroojId, VemakId, Shomareh, NameRanandeh, Tozih, TimeVorood, DateVorood, TimeKorooj, DateKorooj)
    VALUES (10.101, 1.101, N'۷۸ د ۹۱۲ ايران ۳۳', N'علي موسوي', NULL, '14:05', dbo.JToday(GETDATE(), 'SHORT'), NULL, NULL)
UPDATE aBarnameh SET VoroodKhoroojId = 10.101, PeymankarID = 2.101 WHERE BarnamehSN = 3.101
UPDATE aBarnameh SET VoroodKhoroojId = 6.101 WHERE BarnamehSN = 5.101
UPDATE aBarnameh SET VoroodKhoroojId = 8.101 WHERE BarnamehSN = 6.101
UPDATE aBarnameh SET VoroodKhoroojId = 9.101 WHERE BarnamehSN = 7.101
GO

-- Transfers from the head office's warehouse to the supplier's consignment warehouse, both of
-- raw materials, on a permit of the head office, after the head office's opening stock: an
-- issue received in full (whose receipt a final correction later cut by 5), one received
-- short, one not received; an issue back from the consignment warehouse, not received; and
-- issues to the distribution company and to the export company with their reference numbers.
-- A receipt carries its issue's number in Shomareh1. The factory's warehouses keep their
-- documents as they were.
USE Vemak
GO
INSERT INTO tMojavez (MojavezSN, MojavezNo, DepID, FVemakID, NoeVemakID, TarakoneshID, Date, TVemakID, Fdate, Tdate,
                      TanzimKonandehID, TaeedKonandehID, TasvibKonandehID, Tozih, Vaziat, OR_Mojavez)
SELECT 51001.101, CONVERT(bigint, LEFT(dbo.JToday(CONVERT(char(10), GETDATE(), 20), 'SHORT'), 2) + '0101') * 1000 + 510,
       3.101, 1.102, 1.101, 105, LEFT(dbo.JToday(CONVERT(char(10), GETDATE(), 20), 'SHORT'), 2) + '0101',
       9.101, LEFT(dbo.JToday(CONVERT(char(10), GETDATE(), 20), 'SHORT'), 2) + '0101',
       LEFT(dbo.JToday(CONVERT(char(10), GETDATE(), 20), 'SHORT'), 2) + '1229', 1, 1, 1, N'انتقال مواد اوليه به وماک اماني', 4, NULL
GO
INSERT INTO aSanad (SanadSN, TarakoneshID, VemakID, NoeVemakID, Date, MoaserDate, TarafeSanadID, EDVemakID, EDNoeVemakID,
                    MojavezID, MarjaSanadID, Shomareh1, Tozih, Vaziyat, IUserId)
SELECT x.SanadSN, x.TarakoneshID, x.VemakID, 1.101, x.Day, x.Day, x.TarafeSanadID, x.EDVemakID,
       CASE WHEN x.EDVemakID IS NULL THEN NULL ELSE 1.101 END, x.MojavezID, x.MarjaSanadID,
       COALESCE(x.Shomareh1, (SELECT CONVERT(nvarchar(50), i.Shomareh) FROM aSanad i WHERE i.SanadSN = x.IssueSN)), x.Tozih, 4, 1
FROM (SELECT d.*,
             CASE WHEN LEFT(dbo.JToday(CONVERT(char(10), DATEADD(day, -d.Ago, GETDATE()), 20), 'SHORT'), 2)
                       = LEFT(dbo.JToday(CONVERT(char(10), GETDATE(), 20), 'SHORT'), 2)
                  THEN dbo.JToday(CONVERT(char(10), DATEADD(day, -d.Ago, GETDATE()), 20), 'SHORT')
                  ELSE LEFT(dbo.JToday(CONVERT(char(10), GETDATE(), 20), 'SHORT'), 2) + '0101' END AS Day
      FROM (SELECT 51000.101 AS SanadSN, 80 AS TarakoneshID, 1.102 AS VemakID, 60 AS Ago,
                   CAST(NULL AS decimal(18,3)) AS TarafeSanadID, CAST(NULL AS decimal(18,3)) AS EDVemakID,
                   CAST(NULL AS decimal(18,3)) AS MojavezID, CAST(NULL AS decimal(18,3)) AS MarjaSanadID,
                   CAST(NULL AS nvarchar(50)) AS Shomareh1, CAST(NULL AS decimal(18,3)) AS IssueSN,
                   N'موجودي اول دوره دفتر مركزي' AS Tozih
            UNION ALL SELECT 51001.101, 105, 1.102, 50, NULL, 9.101, 51001.101, NULL, NULL, NULL, N'انتقال اسيد سيتريك درجه يك و دو'
            UNION ALL SELECT 51003.101, 105, 1.102, 40, NULL, 9.101, 51001.101, NULL, NULL, NULL, N'انتقال اسيد سيتريك وارداتي'
            UNION ALL SELECT 51005.101, 105, 1.102, 30, NULL, 9.101, NULL, NULL, NULL, NULL, N'انتقال سود سوزآور'
            UNION ALL SELECT 51008.101, 116, 1.102, 20, 8.101, NULL, NULL, NULL, N'7001', NULL, N'ارسال به پخش سراسري البرز'
            UNION ALL SELECT 51009.101, 117, 1.102, 15, 10.101, NULL, NULL, NULL, N'7002', NULL, N'ارسال به شركت صادراتي خليج') d) x
GO
-- The receiving side, after its issues so that each receipt takes its issue's number.
INSERT INTO aSanad (SanadSN, TarakoneshID, VemakID, NoeVemakID, Date, MoaserDate, EDVemakID, EDNoeVemakID, MarjaSanadID,
                    Shomareh1, Tozih, Vaziyat, IUserId)
SELECT x.SanadSN, x.TarakoneshID, 9.101, 1.101, x.Day, x.Day, x.EDVemakID, CASE WHEN x.EDVemakID IS NULL THEN NULL ELSE 1.101 END,
       x.MarjaSanadID, (SELECT CONVERT(nvarchar(50), i.Shomareh) FROM aSanad i WHERE i.SanadSN = x.IssueSN), x.Tozih, 4, 1
FROM (SELECT d.*,
             CASE WHEN LEFT(dbo.JToday(CONVERT(char(10), DATEADD(day, -d.Ago, GETDATE()), 20), 'SHORT'), 2)
                       = LEFT(dbo.JToday(CONVERT(char(10), GETDATE(), 20), 'SHORT'), 2)
                  THEN dbo.JToday(CONVERT(char(10), DATEADD(day, -d.Ago, GETDATE()), 20), 'SHORT')
                  ELSE LEFT(dbo.JToday(CONVERT(char(10), GETDATE(), 20), 'SHORT'), 2) + '0101' END AS Day
      FROM (SELECT 51002.101 AS SanadSN, 5 AS TarakoneshID, 48 AS Ago, CAST(1.102 AS decimal(18,3)) AS EDVemakID,
                   CAST(NULL AS decimal(18,3)) AS MarjaSanadID, CAST(51001.101 AS decimal(18,3)) AS IssueSN,
                   N'رسيد انتقال از دفتر مركزي' AS Tozih
            UNION ALL SELECT 51004.101, 5, 38, 1.102, NULL, 51003.101, N'رسيد اسيد سيتريك وارداتي، كسري در راه'
            UNION ALL SELECT 51006.101, 181, 28, NULL, 51002.101, NULL, N'اصلاح رسيد انتقال از دفتر مركزي'
            UNION ALL SELECT 51007.101, 105, 26, 1.102, NULL, NULL, N'برگشت اسيد سيتريك به دفتر مركزي') d) x
GO
INSERT INTO aRadifeSanad (RadifeSanadSN, SanadID, KalaID, GorooheKalaID, MeghdareVaredeh, MeghdareSadereh, MarjaRadifeSanadID,
                          ESVaziyat, IUserId)
SELECT r.RadifeSanadSN, r.SanadID, r.KalaID, k.GorooheKalaID, r.MeghdareVaredeh, r.MeghdareSadereh, r.MarjaRadifeSanadID,
       r.ESVaziyat, 1
FROM (SELECT 51000.101 AS RadifeSanadSN, 51000.101 AS SanadID, 1.101 AS KalaID, CAST(100 AS decimal(18,3)) AS MeghdareVaredeh,
             CAST(NULL AS decimal(18,3)) AS MeghdareSadereh, CAST(NULL AS decimal(18,3)) AS MarjaRadifeSanadID,
             CAST(NULL AS smallint) AS ESVaziyat
      UNION ALL SELECT 51012.101, 51000.101, 2.101, 50, NULL, NULL, NULL
      UNION ALL SELECT 51013.101, 51000.101, 3.101, 50, NULL, NULL, NULL
      UNION ALL SELECT 51014.101, 51000.101, 4.101, 30, NULL, NULL, NULL
      UNION ALL SELECT 51001.101, 51001.101, 1.101, NULL, 40, NULL, NULL
      UNION ALL SELECT 51002.101, 51001.101, 2.101, NULL, 20, NULL, NULL
      UNION ALL SELECT 51003.101, 51002.101, 1.101, 40, NULL, NULL, 2
      UNION ALL SELECT 51004.101, 51002.101, 2.101, 20, NULL, NULL, NULL
      UNION ALL SELECT 51005.101, 51003.101, 3.101, NULL, 30, NULL, NULL
      UNION ALL SELECT 51006.101, 51004.101, 3.101, 25, NULL, NULL, NULL
      UNION ALL SELECT 51007.101, 51005.101, 4.101, NULL, 10, NULL, NULL
      UNION ALL SELECT 51008.101, 51006.101, 1.101, NULL, 5, 51003.101, NULL
      UNION ALL SELECT 51009.101, 51007.101, 1.101, NULL, 7, NULL, NULL
      UNION ALL SELECT 51010.101, 51008.101, 1.101, NULL, 12, NULL, NULL
      UNION ALL SELECT 51011.101, 51009.101, 2.101, NULL, 8, NULL, NULL) r
INNER JOIN aKala k ON k.KalaSN = r.KalaID
GO
-- The older identification cards of the laboratory screen's card mode: the final purchase's
-- rows carry cards 1001 and 1002 (citric acid, grade one) and 1003 (grade two), and the
-- production issue's grade-one row has drawn 60 of card 1001, which so offers 60 more.
USE Vemak
GO
INSERT INTO aKarteShenasaee (KarteShenasaeeSN, SanadID, RadifeSanadID, ShomarehKart, Meghdar, IsHavaleh) VALUES (43000.101, 4.101, 9.101, 1001, 120, 0)
INSERT INTO aKarteShenasaee (KarteShenasaeeSN, SanadID, RadifeSanadID, ShomarehKart, Meghdar, IsHavaleh) VALUES (43001.101, 4.101, 9.101, 1002, 80, 0)
INSERT INTO aKarteShenasaee (KarteShenasaeeSN, SanadID, RadifeSanadID, ShomarehKart, Meghdar, IsHavaleh) VALUES (43002.101, 4.101, 10.101, 1003, 100, 0)
INSERT INTO aKarteShenasaee (KarteShenasaeeSN, SanadID, RadifeSanadID, ShomarehKart, Meghdar, IsHavaleh) VALUES (43003.101, 8.101, 16.101, 1001, 60, 1)
GO
-- The report filter panel's demo: a return from production of the factory's raw materials,
-- two days after the production issue of order one, of 10 of the 50 it issued of its second
-- goods item, so that the net consumption report nets an issue against a return.
USE Vemak
GO
INSERT INTO aSanad (SanadSN, TarakoneshID, VemakID, NoeVemakID, Date, MoaserDate, TarafeSanadID, Tozih, Vaziyat, IUserId)
SELECT 74000.101, 6, 1.101, 1.101, x.Day, x.Day, 1.101, N'برگشت از توليد سفارش يك', 4, 2
FROM (SELECT CASE WHEN LEFT(dbo.JToday(CONVERT(char(10), DATEADD(day, -18, GETDATE()), 20), 'SHORT'), 2)
                       = LEFT(dbo.JToday(CONVERT(char(10), GETDATE(), 20), 'SHORT'), 2)
                  THEN dbo.JToday(CONVERT(char(10), DATEADD(day, -18, GETDATE()), 20), 'SHORT')
                  ELSE LEFT(dbo.JToday(CONVERT(char(10), GETDATE(), 20), 'SHORT'), 2) + '0101' END AS Day) x
GO
INSERT INTO aRadifeSanad (RadifeSanadSN, SanadID, KalaID, GorooheKalaID, MeghdareVaredeh, IUserId)
SELECT 74000.101, 74000.101, k.KalaSN, k.GorooheKalaID, 10, 2 FROM aKala k WHERE k.KalaSN = 3.101
GO
-- The money values of the product warehouse's opening document, so that its goods have a
-- closing rate at the year's end and the year-end count's opening document can be valued.
USE Vemak
GO
INSERT INTO aRialeSanad (RialeSanadSN, SanadID, RadifeSanadID, GheymateVaredeh, GheymateSadereh, GheymateDededizer, isfix, Tozih, IUserId)
VALUES (50000.101, 3.101, 7.101, 1200000000, NULL, NULL, 0, NULL, 1),
       (50001.101, 3.101, 8.101, 480000000, NULL, NULL, 0, NULL, 1)
GO
-- The incoming-goods summary: final purchases of raw materials at the head office and of
-- spare parts (the goods group "20", the special items) at the factory, dated back from the
-- folder's day as the documents above; the goods kinds' prices per unit from the year's
-- first day; the tax percent of the summary.
USE Vemak
GO
INSERT INTO aSanad (SanadSN, TarakoneshID, VemakID, NoeVemakID, Date, MoaserDate, TarafeSanadID, Tozih, Vaziyat, IUserId)
SELECT x.SanadSN, 1, x.VemakID, x.NoeVemakID, x.Day, x.Day, 6.101, x.Tozih, 4, 2
FROM (SELECT d.*,
             CASE WHEN LEFT(dbo.JToday(CONVERT(char(10), DATEADD(day, -d.Ago, GETDATE()), 20), 'SHORT'), 2)
                       = LEFT(dbo.JToday(CONVERT(char(10), GETDATE(), 20), 'SHORT'), 2)
                  THEN dbo.JToday(CONVERT(char(10), DATEADD(day, -d.Ago, GETDATE()), 20), 'SHORT')
                  ELSE LEFT(dbo.JToday(CONVERT(char(10), GETDATE(), 20), 'SHORT'), 2) + '0101' END AS Day
      FROM (SELECT 75001.101 AS SanadSN, 1.102 AS VemakID, 1.101 AS NoeVemakID, 3 AS Ago,
                   N'خريد مواد اوليه دفتر مركزي' AS Tozih
            UNION ALL SELECT 75002.101, 1.101, 2.101, 2, N'خريد بلبرينگ') d) x
GO
INSERT INTO aRadifeSanad (RadifeSanadSN, SanadID, KalaID, GorooheKalaID, MeghdareVaredeh, IUserId)
SELECT r.RadifeSanadSN, r.SanadID, r.KalaID, k.GorooheKalaID, r.MeghdareVaredeh, 2
FROM (SELECT 75001.101 AS RadifeSanadSN, 75001.101 AS SanadID, 3.101 AS KalaID, CAST(250 AS decimal(18,3)) AS MeghdareVaredeh
      UNION ALL SELECT 75002.101, 75001.101, 10.101, 40
      UNION ALL SELECT 75003.101, 75002.101, 37.101, 12
      UNION ALL SELECT 75004.101, 75002.101, 38.101, 30) r
INNER JOIN aKala k ON k.KalaSN = r.KalaID
GO
INSERT INTO aNoekalaRial (NoekalaRialSn, NoekalaID, VahedeSanjeshID, DateRial, Rial)
SELECT p.NoekalaRialSn, p.NoekalaID, p.VahedeSanjeshID, LEFT(dbo.JToday(CONVERT(char(10), GETDATE(), 20), 'SHORT'), 2) + '0101',
       p.Rial
FROM (SELECT 75001.101 AS NoekalaRialSn, 1.101 AS NoekalaID, 2.101 AS VahedeSanjeshID, 185000 AS Rial
      UNION ALL SELECT 75002.101, 1.101, 3.101, 240000
      UNION ALL SELECT 75003.101, 2.101, 8.101, 1350000
      UNION ALL SELECT 75004.101, 2.101, 1.101, 420000) p
GO
INSERT INTO Preferences (PreferenceKey, PrefInt1Value, PrefVarCharValue, PrefState) VALUES ('SoratKholaseTax', 9, NULL, 1)
GO
-- The correction screens' demo: a temporary shortage correction of a round quantity and a
-- final surplus correction of a fraction of a unit, so that the list holds both states of
-- both types and one goods item's stock carries a fraction.
USE Vemak
GO
INSERT INTO aSanad (SanadSN, TarakoneshID, VemakID, NoeVemakID, Date, MoaserDate, Tozih, Vaziyat, IUserId)
SELECT x.SanadSN, x.TarakoneshID, 1.101, 1.101, x.Day, x.Day, x.Tozih, x.Vaziyat, 2
FROM (SELECT d.*,
             CASE WHEN LEFT(dbo.JToday(CONVERT(char(10), DATEADD(day, -d.Ago, GETDATE()), 20), 'SHORT'), 2)
                       = LEFT(dbo.JToday(CONVERT(char(10), GETDATE(), 20), 'SHORT'), 2)
                  THEN dbo.JToday(CONVERT(char(10), DATEADD(day, -d.Ago, GETDATE()), 20), 'SHORT')
                  ELSE LEFT(dbo.JToday(CONVERT(char(10), GETDATE(), 20), 'SHORT'), 2) + '0101' END AS Day
      FROM (SELECT 29000.101 AS SanadSN, 14 AS TarakoneshID, 3 AS Ago, N'كسري شمارش پايان ماه' AS Tozih, 1 AS Vaziyat
            UNION ALL SELECT 29001.101, 114, 1, N'سرك شمارش پايان ماه', 4) d) x
GO
INSERT INTO aRadifeSanad (RadifeSanadSN, SanadID, KalaID, GorooheKalaID, MeghdareVaredeh, MeghdareSadereh, IUserId)
SELECT r.RadifeSanadSN, r.SanadID, k.KalaSN, k.GorooheKalaID, r.MeghdareVaredeh, r.MeghdareSadereh, 2
FROM (SELECT 29000.101 AS RadifeSanadSN, 29000.101 AS SanadID, 3.101 AS KalaID, CAST(6 AS decimal(18,3)) AS MeghdareVaredeh,
             CAST(NULL AS decimal(18,3)) AS MeghdareSadereh
      UNION ALL SELECT 29001.101, 29001.101, 4.101, NULL, 2.5) r
JOIN aKala k ON k.KalaSN = r.KalaID
GO
-- Identification cards of the purchase and notice receipts' rows, and the draws of the
-- production issue (cards of two goods items) and the repair issue on them: each issue row's
-- draws add up to its issued quantity, the earliest expiry first.
USE Vemak
GO
INSERT INTO aKarteShenasaee1 (KarteShenasaeeSN1, KarteShenasaeeID, SanadID, RadifeSanadID, KalaID, ShomarehKart, MeghdareVaredeh,
                              MeghdareSadereh, ShExpireDate, MExpireDate, BatchNum, IUserId)
SELECT c.SN, NULL, r.SanadID, r.RadifeSanadSN, r.KalaID, c.Shomareh, c.Meghdar, NULL, c.Expire, dbo.setMiladidate(c.Expire),
       c.Batch, 2
FROM (SELECT 1.101 AS SN, 9.101 AS Radif, 1 AS Shomareh, CAST(120 AS decimal(18,3)) AS Meghdar, '050310' AS Expire,
             N'CA-0311' AS Batch
      UNION ALL SELECT 2.101, 9.101, 2, 80, '050630', N'CA-0347'
      UNION ALL SELECT 3.101, 10.101, 3, 100, '041220', N'SS-1120'
      UNION ALL SELECT 4.101, 11.101, 4, 120, '050101', N'NK-0712') c
INNER JOIN aRadifeSanad r ON r.RadifeSanadSN = c.Radif
GO
INSERT INTO aKarteShenasaee1 (KarteShenasaeeSN1, KarteShenasaeeID, SanadID, RadifeSanadID, KalaID, ShomarehKart, MeghdareVaredeh,
                              MeghdareSadereh, ShExpireDate, MExpireDate, BatchNum, IUserId)
SELECT d.SN, k.KarteShenasaeeSN1, r.SanadID, r.RadifeSanadSN, k.KalaID, k.ShomarehKart, NULL, d.Meghdar, k.ShExpireDate,
       k.MExpireDate, k.BatchNum, r.IUserId
FROM (SELECT 5.101 AS SN, 1.101 AS Kart, 16.101 AS Radif, CAST(100 AS decimal(18,3)) AS Meghdar
      UNION ALL SELECT 6.101, 4.101, 17.101, 50
      UNION ALL SELECT 7.101, 3.101, 18.101, 40) d
INNER JOIN aKarteShenasaee1 k ON k.KarteShenasaeeSN1 = d.Kart
INNER JOIN aRadifeSanad r ON r.RadifeSanadSN = d.Radif
GO
-- The card allocation demo: a draft issue voucher of citric acid (goods 1.101) not yet carded,
-- and a third open card of that goods on the opening balance row, so the purchase's two
-- cards (one partly drawn) and this one offer three expiry dates.
USE Vemak
GO
INSERT INTO aKarteShenasaee1 (KarteShenasaeeSN1, KarteShenasaeeID, SanadID, RadifeSanadID, KalaID, ShomarehKart, MeghdareVaredeh,
                              MeghdareSadereh, ShExpireDate, MExpireDate, BatchNum, IUserId)
SELECT 45000.101, NULL, r.SanadID, r.RadifeSanadSN, r.KalaID, 5, 50, NULL, '050915', dbo.setMiladidate('050915'), N'CA-0290', 2
FROM aRadifeSanad r WHERE r.RadifeSanadSN = 1.101
GO
INSERT INTO aSanad (SanadSN, TarakoneshID, VemakID, NoeVemakID, Date, MoaserDate, TarafeSanadID, MojavezID, Tozih, Vaziyat, IUserId)
SELECT 45000.101, 104, 1.101, 1.101, d.Day, d.Day, 1.101, 45.101, N'مصرف خط دو', 1, 2
FROM (SELECT dbo.JToday(CONVERT(char(10), GETDATE(), 20), 'SHORT') AS Day) d
GO
INSERT INTO aRadifeSanad (RadifeSanadSN, SanadID, KalaID, GorooheKalaID, MeghdareSadereh, MojavezHaID, IUserId)
SELECT 45000.101, 45000.101, k.KalaSN, k.GorooheKalaID, 90, 45.101, 2 FROM aKala k WHERE k.KalaSN = 1.101
GO
-- The stock-planning reports' goods: shrink film (195.101) bought at the start of the period and
-- partly used, so its stock stands at its reorder point (150); printed cartons (194.101) bought
-- as long ago and never used since, so both show among the slow-moving goods. Dates count back
-- from the day the folder is made, kept within its year.
USE Vemak
GO
INSERT INTO aSanad (SanadSN, TarakoneshID, VemakID, NoeVemakID, Date, MoaserDate, Tozih, Vaziyat, IUserId)
SELECT x.SanadSN, x.TarakoneshID, 1.101, 1.101, x.Day, x.Day, x.Tozih, 4, 2
FROM (SELECT d.*,
             CASE WHEN LEFT(dbo.JToday(CONVERT(char(10), DATEADD(day, -d.Ago, GETDATE()), 20), 'SHORT'), 2)
                       = LEFT(dbo.JToday(CONVERT(char(10), GETDATE(), 20), 'SHORT'), 2)
                  THEN dbo.JToday(CONVERT(char(10), DATEADD(day, -d.Ago, GETDATE()), 20), 'SHORT')
                  ELSE LEFT(dbo.JToday(CONVERT(char(10), GETDATE(), 20), 'SHORT'), 2) + '0101' END AS Day
      FROM (SELECT 80000.101 AS SanadSN, 1 AS TarakoneshID, 120 AS Ago, N'خريد كارتن و نايلون شرينك' AS Tozih
            UNION ALL SELECT 80001.101, 104, 75, N'مصرف نايلون شرينك خط بسته بندي') d) x
GO
INSERT INTO aRadifeSanad (RadifeSanadSN, SanadID, KalaID, GorooheKalaID, MeghdareVaredeh, MeghdareSadereh, IUserId)
SELECT r.RadifeSanadSN, r.SanadID, k.KalaSN, k.GorooheKalaID, r.MeghdareVaredeh, r.MeghdareSadereh, 2
FROM (SELECT 80000.101 AS RadifeSanadSN, 80000.101 AS SanadID, 195.101 AS KalaID, CAST(400 AS decimal(18,3)) AS MeghdareVaredeh,
             CAST(NULL AS decimal(18,3)) AS MeghdareSadereh
      UNION ALL SELECT 80001.101, 80000.101, 194.101, 250, NULL
      UNION ALL SELECT 80002.101, 80001.101, 195.101, NULL, 250) r
JOIN aKala k ON k.KalaSN = r.KalaID
GO
-- The reconciliation reports' demo. Two purchases of the central warehouse's raw materials
-- that finance booked at other amounts (their accounting documents and links are in the
-- accounting demo): one under its warehouse value, one over it. Sales vouchers of the product
-- warehouse to the distribution company, collected at the head office's warehouse: the first
-- received short of one product, the second received whole, the third not received at all
-- (the distribution side's receipts follow). And raw materials issued to the production unit
-- and to a contractor, so that the turnover report shows both kinds of consumption.
USE Vemak
GO
INSERT INTO aSanad (SanadSN, TarakoneshID, VemakID, NoeVemakID, Date, MoaserDate, TarafeSanadID, EDVemakID, Tozih, Vaziyat, IUserId)
SELECT x.SanadSN, x.TarakoneshID, x.VemakID, x.NoeVemakID, x.Day, x.Day, x.TarafeSanadID, x.EDVemakID, x.Tozih, 4, x.IUserId
FROM (SELECT d.*,
             CASE WHEN LEFT(dbo.JToday(CONVERT(char(10), DATEADD(day, -d.Ago, GETDATE()), 20), 'SHORT'), 2)
                       = LEFT(dbo.JToday(CONVERT(char(10), GETDATE(), 20), 'SHORT'), 2)
                  THEN dbo.JToday(CONVERT(char(10), DATEADD(day, -d.Ago, GETDATE()), 20), 'SHORT')
                  ELSE LEFT(dbo.JToday(CONVERT(char(10), GETDATE(), 20), 'SHORT'), 2) + '0101' END AS Day
      FROM (SELECT 83000.101 AS SanadSN, 1 AS TarakoneshID, 1.101 AS VemakID, 1.101 AS NoeVemakID, 8 AS Ago,
                   5.101 AS TarafeSanadID, CAST(NULL AS decimal(18,3)) AS EDVemakID, N'خريد پودر تالك و رزين اپوكسي' AS Tozih,
                   2 AS IUserId
            UNION ALL SELECT 83001.101, 1, 1.101, 1.101, 7, 5.101, NULL, N'خريد سود سوزآور', 2
            UNION ALL SELECT 83002.101, 116, 5.101, 3.101, 6, 8.101, 1.102, N'ارسال به پخش سراسري البرز - بار يك', 1
            UNION ALL SELECT 83003.101, 116, 5.101, 3.101, 5, 8.101, 1.102, N'ارسال به پخش سراسري البرز - بار دو', 1
            UNION ALL SELECT 83004.101, 116, 5.101, 3.101, 4, 8.101, 1.102, N'ارسال به پخش سراسري البرز - بار سه', 1
            UNION ALL SELECT 83005.101, 104, 1.101, 1.101, 3, 1.101, NULL, N'مصرف خط دو اسيد سيتريك وارداتي', 2
            UNION ALL SELECT 83006.101, 109, 1.101, 1.101, 2, 12.101, NULL, N'مواد پيمانكار توليد سپهر', 2) d) x
GO
INSERT INTO aRadifeSanad (RadifeSanadSN, SanadID, KalaID, GorooheKalaID, MeghdareVaredeh, MeghdareSadereh, IUserId)
SELECT r.RadifeSanadSN, r.SanadID, k.KalaSN, k.GorooheKalaID, r.MeghdareVaredeh, r.MeghdareSadereh, s.IUserId
FROM (SELECT 83000.101 AS RadifeSanadSN, 83000.101 AS SanadID, 7.101 AS KalaID, CAST(40 AS decimal(18,3)) AS MeghdareVaredeh,
             CAST(NULL AS decimal(18,3)) AS MeghdareSadereh
      UNION ALL SELECT 83001.101, 83000.101, 10.101, 20, NULL
      UNION ALL SELECT 83002.101, 83001.101, 4.101, 30, NULL
      UNION ALL SELECT 83003.101, 83002.101, 215.101, NULL, 100
      UNION ALL SELECT 83004.101, 83002.101, 216.101, NULL, 50
      UNION ALL SELECT 83005.101, 83003.101, 215.101, NULL, 60
      UNION ALL SELECT 83006.101, 83004.101, 216.101, NULL, 40
      UNION ALL SELECT 83007.101, 83005.101, 3.101, NULL, 20
      UNION ALL SELECT 83008.101, 83006.101, 2.101, NULL, 25) r
INNER JOIN aKala k ON k.KalaSN = r.KalaID
INNER JOIN aSanad s ON s.SanadSN = r.SanadID
GO
INSERT INTO aRialeSanad (RialeSanadSN, SanadID, RadifeSanadID, GheymateVaredeh, GheymateSadereh, GheymateDededizer, isfix, Tozih, IUserId)
VALUES (83000.101, 83000.101, 83000.101, 16000000, NULL, 16000000, 0, NULL, 1),
       (83001.101, 83000.101, 83001.101, 9000000, NULL, 9000000, 0, NULL, 1),
       (83002.101, 83001.101, 83002.101, 12000000, NULL, 12000000, 0, NULL, 1)
GO
INSERT INTO PakhshResid (PakhshResidSN, ResidNo, ResidDate, SanadID, KalaID, Amount)
SELECT p.PakhshResidSN, p.ResidNo, s.Date, p.SanadID, p.KalaID, p.Amount
FROM (SELECT 83000.101 AS PakhshResidSN, 8301 AS ResidNo, 83002.101 AS SanadID, 215.101 AS KalaID, CAST(96 AS decimal(18,3)) AS Amount
      UNION ALL SELECT 83001.101, 8301, 83002.101, 216.101, 50
      UNION ALL SELECT 83002.101, 8302, 83003.101, 215.101, 60) p
INNER JOIN aSanad s ON s.SanadSN = p.SanadID
GO
-- The stand-alone report screens' rows. The head office's warehouse receives four goods by final
-- foreign purchase receipts of today numbered 1, 2, 4 and 5 of their series (number 3 unused), each
-- with a desired level of that warehouse (set from its stock by the monitoring demo); an
-- internal request of the head office with a row partly issued and a row untouched; an external
-- order with a line partly received by a final notice.
USE Vemak
GO
INSERT INTO aSanad (SanadSN, TarakoneshID, VemakID, NoeVemakID, Shomareh, Date, MoaserDate, Tozih, Vaziyat, IUserId)
SELECT d.SanadSN, 2, 1.102, 1.101, ((CONVERT(bigint, LEFT(r.Date, 2)) + 20) % 100) * 100000000 + 21000000 + d.Serial, r.Date, r.Date,
       N'رسيد خريد خارجي دفتر مركزي', 4, 1
FROM (SELECT 98900.101 AS SanadSN, 1 AS Serial UNION ALL SELECT 98901.101, 2 UNION ALL SELECT 98902.101, 4
      UNION ALL SELECT 98903.101, 5) d
CROSS JOIN (SELECT dbo.JToday(CONVERT(char(10), GETDATE(), 20), 'SHORT') AS Date) r
GO
INSERT INTO aRadifeSanad (RadifeSanadSN, SanadID, KalaID, GorooheKalaID, MeghdareVaredeh, IUserId)
SELECT x.RadifeSanadSN, x.SanadID, k.KalaSN, k.GorooheKalaID, x.Meghdar, 1
FROM (SELECT 98900.101 AS RadifeSanadSN, 98900.101 AS SanadID, 4.101 AS KalaID, CAST(30 AS decimal(18,3)) AS Meghdar
      UNION ALL SELECT 98901.101, 98901.101, 8.101, 45
      UNION ALL SELECT 98902.101, 98902.101, 12.101, 100
      UNION ALL SELECT 98903.101, 98903.101, 16.101, 200) x
INNER JOIN aKala k ON k.KalaSN = x.KalaID
GO
INSERT INTO aSefareshParam (SefareshParamSN, VemakID, KalaID, SefareshDate, Matlob)
SELECT x.SefareshParamSN, 1.102, x.KalaID, LEFT(dbo.JToday(CONVERT(char(10), GETDATE(), 20), 'SHORT'), 2) + '0101', 100
FROM (SELECT 98900.101 AS SefareshParamSN, 4.101 AS KalaID UNION ALL SELECT 98901.101, 8.101
      UNION ALL SELECT 98902.101, 12.101 UNION ALL SELECT 98903.101, 16.101) x
GO
INSERT INTO tDarkhast (DarkhastSN, DarkhastNo, Date, DepID, FVemakID, NoeVemakID, Tozih, Vaziat)
SELECT 98900.101, 98900, dbo.JToday(CONVERT(char(10), GETDATE(), 20), 'SHORT'), d.DepID, 1.102, 1.101,
       N'درخواست دفتر مركزي', 4
FROM (SELECT MIN(DepID) AS DepID FROM TDeparteman) d
GO
INSERT INTO tDarkhastHa (DarkhastHaSN, DarkhastID, GorooheKalaID, KalaID, Tedad)
SELECT x.DarkhastHaSN, 98900.101, k.GorooheKalaID, k.KalaSN, x.Tedad
FROM (SELECT 98900.101 AS DarkhastHaSN, 4.101 AS KalaID, CAST(20 AS decimal(18,3)) AS Tedad
      UNION ALL SELECT 98901.101, 8.101, 10) x
INNER JOIN aKala k ON k.KalaSN = x.KalaID
GO
INSERT INTO aSanad (SanadSN, TarakoneshID, VemakID, NoeVemakID, Date, MoaserDate, DarkhastID, Tozih, Vaziyat, IUserId)
SELECT 98904.101, 104, 1.102, 1.101, r.Date, r.Date, 98900.101, N'حواله درخواست دفتر مركزي', 4, 1
FROM (SELECT dbo.JToday(CONVERT(char(10), GETDATE(), 20), 'SHORT') AS Date) r
GO
INSERT INTO aRadifeSanad (RadifeSanadSN, SanadID, KalaID, GorooheKalaID, MeghdareSadereh, DarkhastHaID, IUserId)
SELECT 98904.101, 98904.101, k.KalaSN, k.GorooheKalaID, 8, 98900.101, 1 FROM aKala k WHERE k.KalaSN = 4.101
GO
USE Dededizer
GO
INSERT INTO tSefaresh (originreqid, originreqno, Date, TarafeSanadID) VALUES (98900.111, 'PO-98900', NULL, 5.101)
INSERT INTO tSefareshKala (orkalaid, originreqid, KalaID, Tedad) VALUES (98900.111, 98900.111, 8.101, 60)
INSERT INTO tSefareshKala (orkalaid, originreqid, KalaID, Tedad) VALUES (98901.111, 98900.111, 12.101, 25)
GO
USE Vemak
GO
INSERT INTO aBarnameh (BarnamehSN, Shomareh, Date, VemakID, TarafeSanadID, originreqid, Vaziyat, Tozih)
SELECT 98900.101, 98900, dbo.JToday(CONVERT(char(10), GETDATE(), 20), 'SHORT'), 1.102, 5.101, 98900.111, 4, N'اعلام ورود سفارش خارجي'
GO
INSERT INTO aRadifeBarnameh (RadifeBarnamehSN, BarnamehID, KalaID, MeghdareVaredeh, orkalaid)
VALUES (98900.101, 98900.101, 8.101, 35, 98900.111)
GO
