-- The demo's permit data: the issuing units, the request types, the workflow roles of the
-- three demo users (the administration's tables, whose rows name the units), permits in every
-- state and distribution requests with their goods rows, the internal requests and OR
-- documents they follow, the warehouses of the distribution chain and the standard prices of
-- some goods. The close button of the workflow-roles screen has open rows to close: the early
-- consumption permit and the 1399 transfer are past their registration periods, the later
-- consumption permit is not yet, and the one sent for confirmation is never closed.
--
-- Numbers follow the numbering rule: the date digits (less 500000 for a permit not yet
-- approved, 800000 for a request) in six digits and a serial; the records dated back from
-- the day the folder is made take serials of their own, so they never meet whatever their
-- dates.
USE Vemak
GO
INSERT INTO TDeparteman (DepID, DepName) VALUES (1.101, N'واحد توليد')
INSERT INTO TDeparteman (DepID, DepName) VALUES (2.101, N'واحد تعميرات')
INSERT INTO TDeparteman (DepID, DepName) VALUES (3.101, N'واحد خريد')
GO
INSERT INTO tDarkhastType (DarkhastType, DarkhastTypeSharh) VALUES (1, N'درخواست انتقال')
INSERT INTO tDarkhastType (DarkhastType, DarkhastTypeSharh) VALUES (2, N'درخواست پيمانكار')
INSERT INTO tDarkhastType (DarkhastType, DarkhastTypeSharh) VALUES (3, N'درخواست مصرف')
INSERT INTO tDarkhastType (DarkhastType, DarkhastTypeSharh) VALUES (4, N'درخواست توليد')
GO
-- Consumption issues of the factory's raw materials: the clerk prepares, the administrator
-- confirms what the clerk prepared, user 3 approves what the administrator confirmed. The
-- clerk's role for the central warehouse's transfers is switched off. Transfers from the
-- production warehouse: the administrator alone.
INSERT INTO tDastresiDarkhast (DastresiDarkhastSN, UserID, DepID, VemakID, NoeVemakID, TarakoneshID, DarkhastKonandeh, TaeedKonandeh, TasvibKonandeh, Disabled, res2f)
    VALUES (1.101, 2, 1.101, 1.101, 1.101, 104, 1, 0, 0, 0, 0)
INSERT INTO tDastresiDarkhast (DastresiDarkhastSN, UserID, DepID, VemakID, NoeVemakID, TarakoneshID, DarkhastKonandeh, TaeedKonandeh, TasvibKonandeh, Disabled, res2f)
    VALUES (2.101, 1, 1.101, 1.101, 1.101, 104, 0, 1, 0, 0, 1)
INSERT INTO tDastresiDarkhast (DastresiDarkhastSN, UserID, DepID, VemakID, NoeVemakID, TarakoneshID, DarkhastKonandeh, TaeedKonandeh, TasvibKonandeh, Disabled, res2f)
    VALUES (3.101, 3, 2.101, 1.101, 1.101, 104, 0, 0, 1, 0, 1)
INSERT INTO tDastresiDarkhast (DastresiDarkhastSN, UserID, DepID, VemakID, NoeVemakID, TarakoneshID, DarkhastKonandeh, TaeedKonandeh, TasvibKonandeh, Disabled, res2f)
    VALUES (4.101, 2, 1.101, 1.101, 1.101, 105, 1, 1, 0, 1, 0)
INSERT INTO tDastresiDarkhast (DastresiDarkhastSN, UserID, DepID, VemakID, NoeVemakID, TarakoneshID, DarkhastKonandeh, TaeedKonandeh, TasvibKonandeh, Disabled, res2f)
    VALUES (5.101, 1, 3.101, 5.101, 1.101, 105, 1, 1, 1, 0, 1)
GO
INSERT INTO TDastresiDarkhastUser2 (DastresiDarkhastUserSn, DastresiDarkhastID, DastresiDarkhastID2, FlgMojavez) VALUES (1.101, 2.101, 1.101, 1)
INSERT INTO TDastresiDarkhastUser2 (DastresiDarkhastUserSn, DastresiDarkhastID, DastresiDarkhastID2, FlgMojavez) VALUES (2.101, 3.101, 2.101, 2)
GO
-- The clerk's role reaches the chemical raw materials but not the mechanical spare parts.
INSERT INTO tDastresiDarkhastKala (DastresiDarkhastKalaSN, DastresiDarkhastID, NoeKalaID, GorooheKalaID, HavetAccess, Tozih)
    VALUES (1.101, 1.101, 1.101, 1.101, 1, N'مواد اوليه مصرفي خط توليد')
INSERT INTO tDastresiDarkhastKala (DastresiDarkhastKalaSN, DastresiDarkhastID, NoeKalaID, GorooheKalaID, HavetAccess, Tozih)
    VALUES (2.101, 1.101, 2.101, 2.101, 0, NULL)
GO
INSERT INTO tMojavez (MojavezSN, MojavezNo, DepID, FVemakID, NoeVemakID, TarakoneshID, Date, Fdate, Tdate, TanzimKonandehID, TaeedKonandehID, TasvibKonandehID, Tozih, Vaziat, OR_Mojavez)
    VALUES (1.101, 30105001, 1.101, 1.101, 1.101, 104, '030105', '030105', '030131', 2, 1, 3, N'مصرف خط يك', 4, NULL)
INSERT INTO tMojavez (MojavezSN, MojavezNo, DepID, FVemakID, NoeVemakID, TarakoneshID, Date, Fdate, Tdate, TanzimKonandehID, TaeedKonandehID, TasvibKonandehID, Tozih, Vaziat, OR_Mojavez)
    VALUES (2.101, 30225001, 1.101, 1.101, 1.101, 104, '030225', '030225', '030325', 2, 1, 3, N'مصرف خط دو', 4, NULL)
INSERT INTO tMojavez (MojavezSN, MojavezNo, DepID, FVemakID, NoeVemakID, TarakoneshID, Date, Fdate, Tdate, TanzimKonandehID, TaeedKonandehID, TasvibKonandehID, Tozih, Vaziat, OR_Mojavez)
    VALUES (3.101, 530110001, 1.101, 1.101, 1.101, 104, '030110', '030110', '030210', 2, NULL, NULL, N'در انتظار تاييد', 1, NULL)
INSERT INTO tMojavez (MojavezSN, MojavezNo, DepID, FVemakID, NoeVemakID, TarakoneshID, Date, TVemakID, Fdate, Tdate, TanzimKonandehID, TaeedKonandehID, TasvibKonandehID, Tozih, Vaziat, OR_Mojavez)
    VALUES (4.101, 991225001, 3.101, 5.101, 1.101, 105, '991225', 1.101, '991225', '000115', 1, 1, 1, N'انتقال به وماک مركزي', 4, NULL)
GO
INSERT INTO tMojavezHa (MojavezHaSN, MojavezID, GorooheKalaID, KalaID, Tedad, TedadTasvib, Res1f, Tozih) VALUES (1.101, 1.101, 1.101, 2.101, 120, 100, NULL, NULL)
INSERT INTO tMojavezHa (MojavezHaSN, MojavezID, GorooheKalaID, KalaID, Tedad, TedadTasvib, Res1f, Tozih) VALUES (2.101, 1.101, 1.101, 3.101, 40, 40, 1, N'تحويل كامل')
INSERT INTO tMojavezHa (MojavezHaSN, MojavezID, GorooheKalaID, KalaID, Tedad, TedadTasvib, Res1f, Tozih) VALUES (3.101, 2.101, 1.101, 2.101, 60, 60, NULL, NULL)
INSERT INTO tMojavezHa (MojavezHaSN, MojavezID, GorooheKalaID, KalaID, Tedad, TedadTasvib, Res1f, Tozih) VALUES (4.101, 3.101, 1.101, 4.101, 15, 15, NULL, NULL)
INSERT INTO tMojavezHa (MojavezHaSN, MojavezID, GorooheKalaID, KalaID, Tedad, TedadTasvib, Res1f, Tozih) VALUES (5.101, 4.101, 1.101, 4.101, 8, 8, 0, NULL)
GO
-- A consumption permit of this year, dated back from the day the demo folder is made: an
-- issue drew on it (30 of its first row still open, the second issued in full), so the
-- document screen still offers it.
INSERT INTO tMojavez (MojavezSN, MojavezNo, DepID, FVemakID, NoeVemakID, TarakoneshID, Date, Fdate, Tdate, TarafeSanadID,
                      TanzimKonandehID, TaeedKonandehID, TasvibKonandehID, Tozih, Vaziat, OR_Mojavez)
SELECT 5.101, CONVERT(bigint, d.Date) * 1000 + 1, 1.101, 1.101, 1.101, 104, d.Date, d.Date, LEFT(d.Date, 2) + '1229', 1.101, 2, 1, 3, N'مصرف خط يك در سال جاري', 4, NULL
FROM (SELECT CASE WHEN LEFT(dbo.JToday(CONVERT(char(10), DATEADD(day, -35, GETDATE()), 20), 'SHORT'), 2)
                       = LEFT(dbo.JToday(CONVERT(char(10), GETDATE(), 20), 'SHORT'), 2)
                  THEN dbo.JToday(CONVERT(char(10), DATEADD(day, -35, GETDATE()), 20), 'SHORT')
                  ELSE LEFT(dbo.JToday(CONVERT(char(10), GETDATE(), 20), 'SHORT'), 2) + '0101' END AS Date) d
GO
INSERT INTO tMojavezHa (MojavezHaSN, MojavezID, GorooheKalaID, KalaID, Tedad, TedadTasvib, Res1f, Tozih) VALUES (6.101, 5.101, 1.101, 1.101, 160, 150, NULL, NULL)
INSERT INTO tMojavezHa (MojavezHaSN, MojavezID, GorooheKalaID, KalaID, Tedad, TedadTasvib, Res1f, Tozih) VALUES (7.101, 5.101, 1.101, 2.101, 60, 60, NULL, NULL)
GO
-- Internal requests of the production unit from the central warehouse: one a production
-- issue drew on (50 of its first row open, the second issued in full, the third closed),
-- one not yet drawn on.
INSERT INTO tDarkhast (DarkhastSN, DarkhastNo, Date, DarkhastType, DepID, FVemakID, TVemakID, NoeVemakID, TarakoneshID,
                       TarafeSanadID, Vaziat, Tozih)
SELECT r.DarkhastSN, r.DarkhastNo,
       CASE WHEN LEFT(dbo.JToday(CONVERT(char(10), DATEADD(day, -r.Ago, GETDATE()), 20), 'SHORT'), 2)
                 = LEFT(dbo.JToday(CONVERT(char(10), GETDATE(), 20), 'SHORT'), 2)
            THEN dbo.JToday(CONVERT(char(10), DATEADD(day, -r.Ago, GETDATE()), 20), 'SHORT')
            ELSE LEFT(dbo.JToday(CONVERT(char(10), GETDATE(), 20), 'SHORT'), 2) + '0101' END,
       4, 1.101, 1.101, 5.101, 1.101, 106, 1.101, 4, r.Tozih
FROM (SELECT 1.101 AS DarkhastSN, 7001 AS DarkhastNo, 22 AS Ago, N'مواد توليد سفارش يك' AS Tozih
      UNION ALL
      SELECT 2.101, 7002, 4, N'مواد توليد سفارش دو') r
GO
INSERT INTO tDarkhastHa (DarkhastHaSN, DarkhastID, GorooheKalaID, KalaID, Tedad, Res1f, Tozih) VALUES (1.101, 1.101, 1.101, 1.101, 150, NULL, NULL)
INSERT INTO tDarkhastHa (DarkhastHaSN, DarkhastID, GorooheKalaID, KalaID, Tedad, Res1f, Tozih) VALUES (2.101, 1.101, 1.101, 3.101, 50, NULL, NULL)
INSERT INTO tDarkhastHa (DarkhastHaSN, DarkhastID, GorooheKalaID, KalaID, Tedad, Res1f, Tozih) VALUES (3.101, 1.101, 1.101, 2.101, 30, 1, N'لغو شد')
INSERT INTO tDarkhastHa (DarkhastHaSN, DarkhastID, GorooheKalaID, KalaID, Tedad, Res1f, Tozih) VALUES (4.101, 2.101, 1.101, 4.101, 20, NULL, NULL)
GO
-- The distribution chain: the production warehouse issues requests, the central office's
-- warehouse is the branch they go to.
INSERT INTO aVemakOR (VemakID, IsIssuer, IsBranch) VALUES (5.101, 1, 0)
INSERT INTO aVemakOR (VemakID, IsIssuer, IsBranch) VALUES (1.102, 0, 1)
GO
-- The administrator prepares, confirms and approves the sales requests of the product
-- warehouse (a grant made at the central office's site).
INSERT INTO tDastresiDarkhast (DastresiDarkhastSN, UserID, DepID, VemakID, NoeVemakID, TarakoneshID, DarkhastKonandeh, TaeedKonandeh, TasvibKonandeh, Disabled, res2f)
    VALUES (1.102, 1, 3.101, 5.101, 3.101, 116, 1, 1, 1, 0, 1)
GO
-- A consumption request of the production unit, which the clerk's permit in preparation follows.
INSERT INTO tDarkhast (DarkhastSN, DarkhastNo, Date, DarkhastType, DepID, FVemakID, TVemakID, NoeVemakID, TarakoneshID,
                       TarafeSanadID, Vaziat, Tozih)
SELECT 3.101, 7003, CASE WHEN LEFT(dbo.JToday(CONVERT(char(10), DATEADD(day, -3, GETDATE()), 20), 'SHORT'), 2)
                              = LEFT(dbo.JToday(CONVERT(char(10), GETDATE(), 20), 'SHORT'), 2)
                         THEN dbo.JToday(CONVERT(char(10), DATEADD(day, -3, GETDATE()), 20), 'SHORT')
                         ELSE LEFT(dbo.JToday(CONVERT(char(10), GETDATE(), 20), 'SHORT'), 2) + '0101' END,
       3, 1.101, 1.101, NULL, 1.101, 104, 1.101, 4, N'مواد مصرفي خط دو'
GO
INSERT INTO tDarkhastHa (DarkhastHaSN, DarkhastID, GorooheKalaID, KalaID, Tedad, Res1f, Tozih) VALUES (5.101, 3.101, 1.101, 2.101, 25, NULL, NULL)
INSERT INTO tDarkhastHa (DarkhastHaSN, DarkhastID, GorooheKalaID, KalaID, Tedad, Res1f, Tozih) VALUES (6.101, 3.101, 1.101, 4.101, 10, NULL, NULL)
GO
-- OR documents of the product warehouse for the Alborz distributor: one a request follows,
-- one not yet taken.
INSERT INTO tORDoc (OrdocSN, OrDocCode, VemakID, TarafeSanadID, Date, Tozih) VALUES (1.101, 'OR-1001', 5.101, 8.101, NULL, N'سفارش پخش البرز')
INSERT INTO tORDoc (OrdocSN, OrDocCode, VemakID, TarafeSanadID, Date, Tozih) VALUES (2.101, 'OR-1002', 5.101, 8.101, NULL, N'سفارش دوم پخش البرز')
GO
INSERT INTO tORDocHa (OrdocHaSN, OrdocID, GorooheKalaID, KalaID, Tedad) VALUES (1.101, 1.101, 6.101, 215.101, 120)
INSERT INTO tORDocHa (OrdocHaSN, OrdocID, GorooheKalaID, KalaID, Tedad) VALUES (2.101, 1.101, 6.101, 216.101, 40)
INSERT INTO tORDocHa (OrdocHaSN, OrdocID, GorooheKalaID, KalaID, Tedad) VALUES (3.101, 2.101, 6.101, 215.101, 75)
GO
-- Permits and requests of this year in the other states: the clerk's permit in preparation
-- (copied from the consumption request), one confirmed whose first goods is approved above
-- its stock, one voided with its reason, and two requests to the branch, sent for
-- confirmation (copied from the first OR document) and confirmed.
INSERT INTO tMojavez (MojavezSN, MojavezNo, DepID, FVemakID, NoeVemakID, TarakoneshID, Date, TVemakID, TarafeSanadID, DarkhastID,
                      SefareshID, Fdate, Tdate, VemakID_Interface, TanzimKonandehID, TaeedKonandehID, TasvibKonandehID, DalilEbtal,
                      Tozih, Vaziat, OR_Mojavez)
SELECT d.MojavezSN, ((CONVERT(bigint, d.Date) - d.Offset) % 1000000 + 1000000) % 1000000 * 1000 + d.Serial, d.DepID, d.FVemakID,
       d.NoeVemakID, d.TarakoneshID, d.Date, NULL, d.TarafeSanadID, d.DarkhastID, d.SefareshID, d.Date, LEFT(d.Date, 2) + '1229',
       d.VemakID_Interface, d.TanzimKonandehID, d.TaeedKonandehID, NULL, d.DalilEbtal, d.Tozih, d.Vaziat, d.OR_Mojavez
FROM (SELECT r.*,
             CASE WHEN LEFT(dbo.JToday(CONVERT(char(10), DATEADD(day, -r.Ago, GETDATE()), 20), 'SHORT'), 2)
                       = LEFT(dbo.JToday(CONVERT(char(10), GETDATE(), 20), 'SHORT'), 2)
                  THEN dbo.JToday(CONVERT(char(10), DATEADD(day, -r.Ago, GETDATE()), 20), 'SHORT')
                  ELSE LEFT(dbo.JToday(CONVERT(char(10), GETDATE(), 20), 'SHORT'), 2) + '0101' END AS Date
      FROM (SELECT 6.101 AS MojavezSN, 500000 AS Offset, 2 AS Serial, 1.101 AS DepID, 1.101 AS FVemakID, 1.101 AS NoeVemakID,
                   104 AS TarakoneshID, CAST(NULL AS decimal(18,3)) AS TarafeSanadID, CAST(3.101 AS decimal(18,3)) AS DarkhastID,
                   CAST(NULL AS decimal(18,3)) AS SefareshID, CAST(NULL AS decimal(18,3)) AS VemakID_Interface, 2 AS TanzimKonandehID,
                   CAST(NULL AS int) AS TaeedKonandehID, CAST(NULL AS nvarchar(500)) AS DalilEbtal, N'مصرف خط دو' AS Tozih,
                   0 AS Vaziat, CAST(NULL AS int) AS OR_Mojavez, 2 AS Ago
            UNION ALL SELECT 7.101, 500000, 3, 1.101, 1.101, 1.101, 104, NULL, NULL, NULL, NULL, 2, 1, NULL, N'مصرف تعميرات اساسي', 2, NULL, 6
            UNION ALL SELECT 8.101, 500000, 4, 1.101, 1.101, 1.101, 104, NULL, NULL, NULL, NULL, 2, NULL, N'از وماک توليد تامين شد',
                             N'مصرف خط سه', 6, NULL, 9
            UNION ALL SELECT 9.101, 800000, 5, 3.101, 5.101, 3.101, 116, 8.101, NULL, 1.101, 1.102, 1, NULL, NULL, N'ارسال به شعبه',
                             1, 1, 1
            UNION ALL SELECT 10.101, 800000, 6, 3.101, 5.101, 3.101, 116, 8.101, NULL, NULL, 1.102, 1, 1, NULL, N'ارسال دوم به شعبه',
                             2, 1, 5) r) d
GO
INSERT INTO tMojavezHa (MojavezHaSN, MojavezID, GorooheKalaID, KalaID, Tedad, TedadTasvib, Res1f, Tozih, DarkhastHaID) VALUES (8.101, 6.101, 1.101, 2.101, 25, 25, NULL, NULL, 5.101)
INSERT INTO tMojavezHa (MojavezHaSN, MojavezID, GorooheKalaID, KalaID, Tedad, TedadTasvib, Res1f, Tozih, DarkhastHaID) VALUES (9.101, 6.101, 1.101, 4.101, 10, 10, NULL, NULL, 6.101)
INSERT INTO tMojavezHa (MojavezHaSN, MojavezID, GorooheKalaID, KalaID, Tedad, TedadTasvib, Res1f, Tozih) VALUES (10.101, 7.101, 1.101, 3.101, 5000, 5000, NULL, N'بيش از موجودي')
INSERT INTO tMojavezHa (MojavezHaSN, MojavezID, GorooheKalaID, KalaID, Tedad, TedadTasvib, Res1f, Tozih) VALUES (11.101, 7.101, 1.101, 1.101, 5, 5, NULL, NULL)
INSERT INTO tMojavezHa (MojavezHaSN, MojavezID, GorooheKalaID, KalaID, Tedad, TedadTasvib, Res1f, Tozih) VALUES (12.101, 8.101, 1.101, 1.101, 30, 30, NULL, NULL)
INSERT INTO tMojavezHa (MojavezHaSN, MojavezID, GorooheKalaID, KalaID, Tedad, TedadTasvib, Res1f, Tozih, DarkhastHaID) VALUES (13.101, 9.101, 6.101, 215.101, 120, 120, NULL, NULL, 1.101)
INSERT INTO tMojavezHa (MojavezHaSN, MojavezID, GorooheKalaID, KalaID, Tedad, TedadTasvib, Res1f, Tozih, DarkhastHaID) VALUES (14.101, 9.101, 6.101, 216.101, 40, 40, NULL, NULL, 2.101)
INSERT INTO tMojavezHa (MojavezHaSN, MojavezID, GorooheKalaID, KalaID, Tedad, TedadTasvib, Res1f, Tozih) VALUES (15.101, 10.101, 6.101, 215.101, 60, 60, NULL, NULL)
GO
-- Volumes of the goods the demo's permits and requests carry (their weights are the goods'
-- own), so the prints show a weight and a volume on their rows.
USE Vemak
GO
UPDATE aKala SET hajm = 0.8 WHERE KalaSN IN (1.101, 2.101)
UPDATE aKala SET hajm = 1.25 WHERE KalaSN IN (3.101, 4.101)
UPDATE aKala SET hajm = 0.5 WHERE KalaSN = 215.101
UPDATE aKala SET hajm = 1.1 WHERE KalaSN = 216.101
GO
-- Distribution requests of the sales unit from the product warehouse: the clerk prepares
-- sales requests (product type) and export requests (spare-parts type, whose carton total
-- the screen shows), user 3 confirms the sales requests and the administrator approves them;
-- the clerk also prepares consumption issues of the warehouse's raw materials, which follow
-- internal requests (the warehouse's rule) and take the goods lines of the production
-- contractor's approved request; the unit's counterparties, and the site's branch code
-- "0.151" for new request numbers.
USE Vemak
GO
INSERT INTO TDeparteman (DepID, DepName) VALUES (34001.101, N'واحد فروش')
GO
INSERT INTO tDastresiDarkhast (DastresiDarkhastSN, UserID, DepID, VemakID, NoeVemakID, TarakoneshID, DarkhastKonandeh, TaeedKonandeh, TasvibKonandeh, Disabled, res2f)
    VALUES (34001.101, 2, 34001.101, 5.101, 3.101, 116, 1, 0, 0, 0, 1)
INSERT INTO tDastresiDarkhast (DastresiDarkhastSN, UserID, DepID, VemakID, NoeVemakID, TarakoneshID, DarkhastKonandeh, TaeedKonandeh, TasvibKonandeh, Disabled, res2f)
    VALUES (34002.101, 2, 34001.101, 5.101, 2.101, 117, 1, 0, 0, 0, 1)
INSERT INTO tDastresiDarkhast (DastresiDarkhastSN, UserID, DepID, VemakID, NoeVemakID, TarakoneshID, DarkhastKonandeh, TaeedKonandeh, TasvibKonandeh, Disabled, res2f)
    VALUES (34003.101, 3, 34001.101, 5.101, 3.101, 116, 0, 1, 0, 0, 1)
INSERT INTO tDastresiDarkhast (DastresiDarkhastSN, UserID, DepID, VemakID, NoeVemakID, TarakoneshID, DarkhastKonandeh, TaeedKonandeh, TasvibKonandeh, Disabled, res2f)
    VALUES (34004.101, 1, 34001.101, 5.101, 3.101, 116, 0, 0, 1, 0, 1)
INSERT INTO tDastresiDarkhast (DastresiDarkhastSN, UserID, DepID, VemakID, NoeVemakID, TarakoneshID, DarkhastKonandeh, TaeedKonandeh, TasvibKonandeh, Disabled, res2f)
    VALUES (34005.101, 2, 34001.101, 5.101, 1.101, 104, 1, 0, 0, 0, 1)
GO
INSERT INTO TDastresiDarkhastUser2 (DastresiDarkhastUserSn, DastresiDarkhastID, DastresiDarkhastID2, FlgMojavez) VALUES (34001.101, 34003.101, 34001.101, 1)
INSERT INTO TDastresiDarkhastUser2 (DastresiDarkhastUserSn, DastresiDarkhastID, DastresiDarkhastID2, FlgMojavez) VALUES (34002.101, 34004.101, 34003.101, 2)
GO
-- Every chain the clerk prepares on ends with an approver: user 3 confirms the export requests
-- and the administrator approves them, as the sales requests; the administrator confirms the
-- consumption issues and user 3 approves them, as the central warehouse's. The sales requests
-- the administrator prepares himself (the purchase unit's) go to user 3 for confirmation as
-- the clerk's do, so no one confirms his own.
INSERT INTO tDastresiDarkhast (DastresiDarkhastSN, UserID, DepID, VemakID, NoeVemakID, TarakoneshID, DarkhastKonandeh, TaeedKonandeh, TasvibKonandeh, Disabled, res2f)
    VALUES (34006.101, 3, 34001.101, 5.101, 2.101, 117, 0, 1, 0, 0, 1)
INSERT INTO tDastresiDarkhast (DastresiDarkhastSN, UserID, DepID, VemakID, NoeVemakID, TarakoneshID, DarkhastKonandeh, TaeedKonandeh, TasvibKonandeh, Disabled, res2f)
    VALUES (34007.101, 1, 34001.101, 5.101, 2.101, 117, 0, 0, 1, 0, 1)
INSERT INTO tDastresiDarkhast (DastresiDarkhastSN, UserID, DepID, VemakID, NoeVemakID, TarakoneshID, DarkhastKonandeh, TaeedKonandeh, TasvibKonandeh, Disabled, res2f)
    VALUES (34008.101, 1, 34001.101, 5.101, 1.101, 104, 0, 1, 0, 0, 1)
INSERT INTO tDastresiDarkhast (DastresiDarkhastSN, UserID, DepID, VemakID, NoeVemakID, TarakoneshID, DarkhastKonandeh, TaeedKonandeh, TasvibKonandeh, Disabled, res2f)
    VALUES (34009.101, 3, 34001.101, 5.101, 1.101, 104, 0, 0, 1, 0, 1)
GO
INSERT INTO TDastresiDarkhastUser2 (DastresiDarkhastUserSn, DastresiDarkhastID, DastresiDarkhastID2, FlgMojavez) VALUES (34003.101, 34006.101, 34002.101, 1)
INSERT INTO TDastresiDarkhastUser2 (DastresiDarkhastUserSn, DastresiDarkhastID, DastresiDarkhastID2, FlgMojavez) VALUES (34004.101, 34007.101, 34006.101, 2)
INSERT INTO TDastresiDarkhastUser2 (DastresiDarkhastUserSn, DastresiDarkhastID, DastresiDarkhastID2, FlgMojavez) VALUES (34005.101, 34008.101, 34005.101, 1)
INSERT INTO TDastresiDarkhastUser2 (DastresiDarkhastUserSn, DastresiDarkhastID, DastresiDarkhastID2, FlgMojavez) VALUES (34006.101, 34009.101, 34008.101, 2)
INSERT INTO TDastresiDarkhastUser2 (DastresiDarkhastUserSn, DastresiDarkhastID, DastresiDarkhastID2, FlgMojavez) VALUES (34007.101, 34003.101, 1.102, 1)
GO
INSERT INTO tTarafeSanadDep (TarafeSanadDepSN, DepID, TarafeSanadID) VALUES (1.101, 34001.101, 8.101)
INSERT INTO tTarafeSanadDep (TarafeSanadDepSN, DepID, TarafeSanadID) VALUES (2.101, 34001.101, 9.101)
INSERT INTO tTarafeSanadDep (TarafeSanadDepSN, DepID, TarafeSanadID) VALUES (3.101, 3.101, 8.101)
INSERT INTO tTarafeSanadDep (TarafeSanadDepSN, DepID, TarafeSanadID) VALUES (4.101, 34001.101, 12.101)
INSERT INTO tTarafeSanadDep (TarafeSanadDepSN, DepID, TarafeSanadID) VALUES (5.101, 3.101, 12.101)
GO
-- The export customer is allowed in the product warehouse's spare-parts type as well.
INSERT INTO aTarafeVemak (TarafeVemakSN, TarafeSanadID, VemakID, NoeVemakID, Mojavez) VALUES (34001.101, 10.101, 5.101, 2.101, 1)
GO
INSERT INTO tDarkhast (DarkhastSN, DarkhastNo, Date, DarkhastType, DepID, FVemakID, TVemakID, NoeVemakID, TarakoneshID,
                       TarafeSanadID, Vaziat, Tozih)
SELECT 34001.101, 34001, CASE WHEN LEFT(dbo.JToday(CONVERT(char(10), DATEADD(day, -5, GETDATE()), 20), 'SHORT'), 2)
                                   = LEFT(dbo.JToday(CONVERT(char(10), GETDATE(), 20), 'SHORT'), 2)
                              THEN dbo.JToday(CONVERT(char(10), DATEADD(day, -5, GETDATE()), 20), 'SHORT')
                              ELSE LEFT(dbo.JToday(CONVERT(char(10), GETDATE(), 20), 'SHORT'), 2) + '0101' END,
       4, 34001.101, 5.101, NULL, 1.101, 104, 12.101, 4, N'مواد توليد پيمانكار سپهر'
GO
INSERT INTO tDarkhastHa (DarkhastHaSN, DarkhastID, GorooheKalaID, KalaID, Tedad, Res1f, Tozih) VALUES (34001.101, 34001.101, 1.101, 1.101, 240, NULL, NULL)
INSERT INTO tDarkhastHa (DarkhastHaSN, DarkhastID, GorooheKalaID, KalaID, Tedad, Res1f, Tozih) VALUES (34002.101, 34001.101, 1.101, 4.101, 60, NULL, NULL)
GO
UPDATE Preferences SET PrefVarCharValue = '0.151' WHERE PreferenceKey = 'CreateRequestNO'
GO
-- Rights of the request preparation screen. The administrators hold everything (the menu
-- tree's script gives them every item numbered above 1000), so their new requests carry the
-- OR flag; the clerks prepare requests and their rows but delete no header, and hold the
-- flag's access name without the delete right (mask 11), so theirs do not.
USE Common
GO
INSERT INTO uAccess (AccessSN, SystemID, AccessNO, Name, Sharh, Type, DefaultEnable) VALUES (1310.101, 1.101, 1310, 'tMojavez', N'مجوزها و درخواست ها', 'Tbl', 0)
INSERT INTO uAccess (AccessSN, SystemID, AccessNO, Name, Sharh, Type, DefaultEnable) VALUES (1311.101, 1.101, 1311, 'tMojavezHa', N'رديف هاي مجوزها و درخواست ها', 'Tbl', 0)
INSERT INTO uAccess (AccessSN, SystemID, AccessNO, Name, Sharh, Type, DefaultEnable) VALUES (1312.101, 1.101, 1312, 'Chk_OR', N'مجوز مربوط به OR است', 'Opt', 0)
GO
INSERT INTO uGroupAccess (GroupAccessSN, UserGroupID, AccessID, Enable, Ins, Upd, Del, Value) VALUES (92310.101, 2.101, 1310.101, 1, 1, 1, 0, 0)
INSERT INTO uGroupAccess (GroupAccessSN, UserGroupID, AccessID, Enable, Ins, Upd, Del, Value) VALUES (92311.101, 2.101, 1311.101, 1, 1, 1, 1, 0)
INSERT INTO uGroupAccess (GroupAccessSN, UserGroupID, AccessID, Enable, Ins, Upd, Del, Value) VALUES (92312.101, 2.101, 1312.101, 1, 1, 1, 0, 0)
GO
-- Distribution requests of the product warehouse in every state, dated back from the day the
-- folder is made: the clerk's sales requests being prepared, sent, confirmed (its second
-- goods approved above the warehouse's stock of it), approved and void, and the purchase
-- unit's request in preparation, a unit listed in "MojavezKalaPrice", one of whose goods has
-- no standard price, so sending it asks about that row.
USE Vemak
GO
INSERT INTO tMojavez (MojavezSN, MojavezNo, DepID, FVemakID, NoeVemakID, TarakoneshID, Date, TarafeSanadID, Fdate, Tdate,
                      VemakID_Interface, TanzimKonandehID, TaeedKonandehID, TasvibKonandehID, DalilEbtal, Tozih, Vaziat, OR_Mojavez)
SELECT d.MojavezSN, ((CONVERT(bigint, d.Date) - 800000) % 1000000 + 1000000) % 1000000 * 1000 + d.Serial, d.DepID, 5.101, 3.101,
       116, d.Date, 8.101, d.Date, LEFT(d.Date, 2) + '1229', 1.102, d.TanzimKonandehID, d.TaeedKonandehID, d.TasvibKonandehID,
       d.DalilEbtal, d.Tozih, d.Vaziat, 1
FROM (SELECT r.*,
             CASE WHEN LEFT(dbo.JToday(CONVERT(char(10), DATEADD(day, -r.Ago, GETDATE()), 20), 'SHORT'), 2)
                       = LEFT(dbo.JToday(CONVERT(char(10), GETDATE(), 20), 'SHORT'), 2)
                  THEN dbo.JToday(CONVERT(char(10), DATEADD(day, -r.Ago, GETDATE()), 20), 'SHORT')
                  ELSE LEFT(dbo.JToday(CONVERT(char(10), GETDATE(), 20), 'SHORT'), 2) + '0101' END AS Date
      FROM (SELECT 35001.101 AS MojavezSN, 351 AS Serial, 34001.101 AS DepID, 2 AS TanzimKonandehID,
                   CAST(NULL AS int) AS TaeedKonandehID, CAST(NULL AS int) AS TasvibKonandehID,
                   CAST(NULL AS nvarchar(500)) AS DalilEbtal, N'فروش پخش البرز در حال تنظيم' AS Tozih, 0 AS Vaziat, 1 AS Ago
            UNION ALL SELECT 35002.101, 352, 34001.101, 2, NULL, NULL, NULL, N'فروش پخش البرز ارسال شده', 1, 2
            UNION ALL SELECT 35003.101, 353, 34001.101, 2, 3, NULL, NULL, N'فروش پخش البرز تاييد شده', 2, 3
            UNION ALL SELECT 35004.101, 354, 34001.101, 2, 3, 1, NULL, N'فروش پخش البرز تصويب شده', 4, 4
            UNION ALL SELECT 35005.101, 355, 34001.101, 2, NULL, NULL, N'مشتري از خريد انصراف داد', N'فروش پخش البرز باطل شده', 6, 6
            UNION ALL SELECT 35006.101, 356, 3.101, 1, NULL, NULL, NULL, N'خريد واحد خريد در حال تنظيم', 0, 1) r) d
GO
INSERT INTO tMojavezHa (MojavezHaSN, MojavezID, GorooheKalaID, KalaID, Tedad, TedadTasvib, Res1f, Tozih) VALUES (35001.101, 35001.101, 6.101, 215.101, 40, 40, NULL, NULL)
INSERT INTO tMojavezHa (MojavezHaSN, MojavezID, GorooheKalaID, KalaID, Tedad, TedadTasvib, Res1f, Tozih) VALUES (35002.101, 35001.101, 6.101, 216.101, 20, 20, NULL, NULL)
INSERT INTO tMojavezHa (MojavezHaSN, MojavezID, GorooheKalaID, KalaID, Tedad, TedadTasvib, Res1f, Tozih) VALUES (35003.101, 35002.101, 6.101, 215.101, 30, 30, NULL, NULL)
INSERT INTO tMojavezHa (MojavezHaSN, MojavezID, GorooheKalaID, KalaID, Tedad, TedadTasvib, Res1f, Tozih) VALUES (35004.101, 35003.101, 6.101, 215.101, 50, 50, NULL, NULL)
INSERT INTO tMojavezHa (MojavezHaSN, MojavezID, GorooheKalaID, KalaID, Tedad, TedadTasvib, Res1f, Tozih) VALUES (35005.101, 35003.101, 6.101, 216.101, 500, 500, NULL, N'بيش از موجودي')
INSERT INTO tMojavezHa (MojavezHaSN, MojavezID, GorooheKalaID, KalaID, Tedad, TedadTasvib, Res1f, Tozih) VALUES (35006.101, 35004.101, 6.101, 215.101, 25, 25, NULL, NULL)
INSERT INTO tMojavezHa (MojavezHaSN, MojavezID, GorooheKalaID, KalaID, Tedad, TedadTasvib, Res1f, Tozih) VALUES (35007.101, 35005.101, 6.101, 216.101, 10, 10, NULL, NULL)
INSERT INTO tMojavezHa (MojavezHaSN, MojavezID, GorooheKalaID, KalaID, Tedad, TedadTasvib, Res1f, Tozih) VALUES (35008.101, 35006.101, 6.101, 215.101, 12, 12, NULL, NULL)
INSERT INTO tMojavezHa (MojavezHaSN, MojavezID, GorooheKalaID, KalaID, Tedad, TedadTasvib, Res1f, Tozih) VALUES (35009.101, 35006.101, 6.101, 216.101, 8, 8, NULL, N'بدون قيمت')
GO
-- The permit preparation screen: the clerk also prepares receipts of internal purchases
-- (transaction 1) of the central warehouse's raw materials for the production unit, which
-- the administrator confirms and user 3 approves.
USE Vemak
GO
INSERT INTO tDastresiDarkhast (DastresiDarkhastSN, UserID, DepID, VemakID, NoeVemakID, TarakoneshID, DarkhastKonandeh, TaeedKonandeh, TasvibKonandeh, Disabled, res2f)
    VALUES (37000.101, 2, 1.101, 1.101, 1.101, 1, 1, 0, 0, 0, 1)
INSERT INTO tDastresiDarkhast (DastresiDarkhastSN, UserID, DepID, VemakID, NoeVemakID, TarakoneshID, DarkhastKonandeh, TaeedKonandeh, TasvibKonandeh, Disabled, res2f)
    VALUES (37001.101, 1, 1.101, 1.101, 1.101, 1, 0, 1, 0, 0, 1)
INSERT INTO tDastresiDarkhast (DastresiDarkhastSN, UserID, DepID, VemakID, NoeVemakID, TarakoneshID, DarkhastKonandeh, TaeedKonandeh, TasvibKonandeh, Disabled, res2f)
    VALUES (37002.101, 3, 2.101, 1.101, 1.101, 1, 0, 0, 1, 0, 1)
GO
INSERT INTO TDastresiDarkhastUser2 (DastresiDarkhastUserSn, DastresiDarkhastID, DastresiDarkhastID2, FlgMojavez) VALUES (37000.101, 37001.101, 37000.101, 1)
INSERT INTO TDastresiDarkhastUser2 (DastresiDarkhastUserSn, DastresiDarkhastID, DastresiDarkhastID2, FlgMojavez) VALUES (37001.101, 37002.101, 37001.101, 2)
GO
-- For the approval and the request confirmation, dated yesterday (or the first day of the
-- year): a consumption permit the administrator confirmed whose approved count fits the
-- central warehouse's stock, beside the one above stock; and a sales request of the clerk
-- sent for confirmation, its one row of ten cartons.
USE Vemak
GO
INSERT INTO tMojavez (MojavezSN, MojavezNo, DepID, FVemakID, NoeVemakID, TarakoneshID, Date, TarafeSanadID, Fdate, Tdate,
                      VemakID_Interface, TanzimKonandehID, TaeedKonandehID, TasvibKonandehID, Tozih, Vaziat, OR_Mojavez)
SELECT d.MojavezSN, ((CONVERT(bigint, r.Date) - d.Offset) % 1000000 + 1000000) % 1000000 * 1000 + d.Serial, d.DepID, d.FVemakID,
       d.NoeVemakID, d.TarakoneshID, r.Date, d.TarafeSanadID, r.Date, LEFT(r.Date, 2) + '1229', d.VemakID_Interface,
       d.TanzimKonandehID, d.TaeedKonandehID, NULL, d.Tozih, d.Vaziat, d.OR_Mojavez
FROM (SELECT 38001.101 AS MojavezSN, 500000 AS Offset, 381 AS Serial, 1.101 AS DepID, 1.101 AS FVemakID, 1.101 AS NoeVemakID,
             104 AS TarakoneshID, CAST(1.101 AS decimal(18,3)) AS TarafeSanadID, CAST(NULL AS decimal(18,3)) AS VemakID_Interface,
             2 AS TanzimKonandehID, CAST(1 AS int) AS TaeedKonandehID, N'مصرف خط يك در انتظار تصويب' AS Tozih, 2 AS Vaziat,
             CAST(NULL AS int) AS OR_Mojavez
      UNION ALL SELECT 38002.101, 800000, 382, 34001.101, 5.101, 3.101, 116, 8.101, 1.102, 2, NULL, N'فروش پخش البرز در انتظار تاييد',
                       1, 1) d
CROSS JOIN (SELECT CASE WHEN LEFT(dbo.JToday(CONVERT(char(10), DATEADD(day, -1, GETDATE()), 20), 'SHORT'), 2)
                                 = LEFT(dbo.JToday(CONVERT(char(10), GETDATE(), 20), 'SHORT'), 2)
                            THEN dbo.JToday(CONVERT(char(10), DATEADD(day, -1, GETDATE()), 20), 'SHORT')
                            ELSE LEFT(dbo.JToday(CONVERT(char(10), GETDATE(), 20), 'SHORT'), 2) + '0101' END AS Date) r
GO
INSERT INTO tMojavezHa (MojavezHaSN, MojavezID, GorooheKalaID, KalaID, Tedad, TedadTasvib, Res1f, Tozih) VALUES (38001.101, 38001.101, 1.101, 1.101, 5, 5, NULL, NULL)
INSERT INTO tMojavezHa (MojavezHaSN, MojavezID, GorooheKalaID, KalaID, Tedad, TedadTasvib, Res1f, Tozih) VALUES (38002.101, 38002.101, 6.101, 215.101, 10, 10, NULL, NULL)
GO

-- For the request approval, dated yesterday (or the first day of the year): sales requests
-- of the clerk that user 3 confirmed, which the administrator approves: one whose approved
-- count is above stock, one within it, one approved with an open and a closed row; one sent
-- and not yet confirmed; and one the administrator confirmed himself (no approver supervises
-- that chain).
USE Vemak
GO
INSERT INTO tMojavez (MojavezSN, MojavezNo, DepID, FVemakID, NoeVemakID, TarakoneshID, Date, TarafeSanadID,
                      VemakID_Interface, TanzimKonandehID, TaeedKonandehID, TasvibKonandehID, Tozih, Vaziat, OR_Mojavez)
SELECT d.MojavezSN, ((CONVERT(bigint, r.Date) - 800000) % 1000000 + 1000000) % 1000000 * 1000 + d.Serial, 34001.101, 5.101, 3.101, 116, r.Date, 8.101, 1.102, 2, d.TaeedKonandehID, d.TasvibKonandehID, d.Tozih,
       d.Vaziat, 1
FROM (SELECT 39001.101 AS MojavezSN, 391 AS Serial, CAST(3 AS int) AS TaeedKonandehID, CAST(NULL AS int) AS TasvibKonandehID,
             N'فروش بيش از موجودي در انتظار تصويب' AS Tozih, 2 AS Vaziat
      UNION ALL SELECT 39002.101, 392, 3, NULL, N'فروش در انتظار تصويب', 2
      UNION ALL SELECT 39003.101, 393, NULL, NULL, N'فروش در انتظار تاييد', 1
      UNION ALL SELECT 39004.101, 394, 3, 1, N'فروش تصويب شده', 4
      UNION ALL SELECT 39005.101, 395, 1, NULL, N'فروش تاييد شده مدير', 2) d
CROSS JOIN (SELECT CASE WHEN LEFT(dbo.JToday(CONVERT(char(10), DATEADD(day, -1, GETDATE()), 20), 'SHORT'), 2)
                                 = LEFT(dbo.JToday(CONVERT(char(10), GETDATE(), 20), 'SHORT'), 2)
                            THEN dbo.JToday(CONVERT(char(10), DATEADD(day, -1, GETDATE()), 20), 'SHORT')
                            ELSE LEFT(dbo.JToday(CONVERT(char(10), GETDATE(), 20), 'SHORT'), 2) + '0101' END AS Date) r
GO
INSERT INTO tMojavezHa (MojavezHaSN, MojavezID, GorooheKalaID, KalaID, Tedad, TedadTasvib, Res1f, Tozih) VALUES (39001.101, 39001.101, 6.101, 215.101, 900000, 900000, NULL, NULL)
INSERT INTO tMojavezHa (MojavezHaSN, MojavezID, GorooheKalaID, KalaID, Tedad, TedadTasvib, Res1f, Tozih) VALUES (39002.101, 39002.101, 6.101, 215.101, 10, 0, NULL, NULL)
INSERT INTO tMojavezHa (MojavezHaSN, MojavezID, GorooheKalaID, KalaID, Tedad, TedadTasvib, Res1f, Tozih) VALUES (39003.101, 39003.101, 6.101, 215.101, 10, 10, NULL, NULL)
INSERT INTO tMojavezHa (MojavezHaSN, MojavezID, GorooheKalaID, KalaID, Tedad, TedadTasvib, Res1f, Tozih) VALUES (39004.101, 39004.101, 6.101, 215.101, 10, 0, NULL, NULL)
INSERT INTO tMojavezHa (MojavezHaSN, MojavezID, GorooheKalaID, KalaID, Tedad, TedadTasvib, Res1f, Tozih) VALUES (39005.101, 39004.101, 6.101, 215.101, 5, 0, 1, NULL)
INSERT INTO tMojavezHa (MojavezHaSN, MojavezID, GorooheKalaID, KalaID, Tedad, TedadTasvib, Res1f, Tozih) VALUES (39006.101, 39005.101, 6.101, 215.101, 10, 0, NULL, NULL)
GO

-- The older document screen's permits: one leaving the factory's warehouse for the central one
-- (type 8) and one entering the factory's warehouse from it (type 9), both approved and
-- numbered by the permit rule (date and serial).
USE Vemak
GO
INSERT INTO tMojavez (MojavezSN, MojavezNo, FVemakID, NoeVemakID, TarakoneshID, Date, TVemakID, Fdate, Tdate, TarafeSanadID,
                      Tozih, Vaziat, OR_Mojavez, MojavezType)
    VALUES (92001.101, 30201092, 1.101, 1.101, 105, '030201', 5.101, '030201', '031229', NULL, N'خروج به وماک مركزي', 4, NULL, 8)
INSERT INTO tMojavez (MojavezSN, MojavezNo, FVemakID, NoeVemakID, TarakoneshID, Date, TVemakID, Fdate, Tdate, TarafeSanadID,
                      Tozih, Vaziat, OR_Mojavez, MojavezType)
    VALUES (92002.101, 30202092, 5.101, 1.101, 5, '030202', 1.101, '030202', '031229', NULL, N'ورود از وماک مركزي', 4, NULL, 9)
GO
