-- The demo's approved permits for the approved-permits report, dated back from the day the
-- demo folder is made (a day of the year before is the first day of the folder's year, so the
-- report's default dates hold them): a spare-parts consumption permit of the central warehouse
-- and a sales permit of the product warehouse, neither drawn on by any document yet (a
-- temporary document in the product warehouse would stop its year-end count of the stocktaking
-- demo). With the permits of the permit demo they span two warehouses, three types and three
-- transactions.
USE Vemak
GO
INSERT INTO tMojavez (MojavezSN, MojavezNo, DepID, FVemakID, NoeVemakID, TarakoneshID, Date, Fdate, Tdate, TarafeSanadID,
                      TanzimKonandehID, TaeedKonandehID, TasvibKonandehID, Tozih, Vaziat, OR_Mojavez)
SELECT x.MojavezSN, CONVERT(bigint, d.Date) * 1000 + x.Serial, x.DepID, x.FVemakID, x.NoeVemakID, x.TarakoneshID, d.Date,
       d.Date, LEFT(d.Date, 2) + '1229', x.TarafeSanadID, x.Tanzim, x.Taeed, x.Tasvib, x.Tozih, 4, NULL
FROM (SELECT 76000.101 AS MojavezSN, 761 AS Serial, 1.101 AS DepID, 1.101 AS FVemakID, 2.101 AS NoeVemakID, 104 AS TarakoneshID,
             CAST(NULL AS decimal(18,3)) AS TarafeSanadID, 2 AS Tanzim, 1 AS Taeed, 3 AS Tasvib, N'مصرف قطعات تعميرات' AS Tozih
      UNION ALL SELECT 76001.101, 762, 3.101, 5.101, 3.101, 116, 8.101, 1, 1, 1, N'فروش به پخش سراسري البرز') x
CROSS JOIN (SELECT CASE WHEN LEFT(dbo.JToday(CONVERT(char(10), DATEADD(day, -20, GETDATE()), 20), 'SHORT'), 2)
                            = LEFT(dbo.JToday(CONVERT(char(10), GETDATE(), 20), 'SHORT'), 2)
                       THEN dbo.JToday(CONVERT(char(10), DATEADD(day, -20, GETDATE()), 20), 'SHORT')
                       ELSE LEFT(dbo.JToday(CONVERT(char(10), GETDATE(), 20), 'SHORT'), 2) + '0101' END AS Date) d
GO
INSERT INTO tMojavezHa (MojavezHaSN, MojavezID, GorooheKalaID, KalaID, Tedad, TedadTasvib, Res1f, Tozih)
SELECT x.MojavezHaSN, x.MojavezID, k.GorooheKalaID, x.KalaID, x.Tedad, x.TedadTasvib, NULL, NULL
FROM (SELECT 76000.101 AS MojavezHaSN, 76000.101 AS MojavezID, 37.101 AS KalaID, 12 AS Tedad, 10 AS TedadTasvib
      UNION ALL SELECT 76001.101, 76000.101, 38.101, 6, 6
      UNION ALL SELECT 76002.101, 76001.101, 215.101, 200, 150
      UNION ALL SELECT 76003.101, 76001.101, 216.101, 80, 80) x
INNER JOIN aKala k ON k.KalaSN = x.KalaID
GO
-- The alerts tree's demo: transfers of the product warehouse are prepared by the
-- administrator, confirmed by the clerk and approved by the administrator again (roles of
-- their own beside the administration demo's), so each of the two has permits waiting; with two consumption permits the clerk prepared for the
-- administrator's confirmation, dated back from the day the folder is made.
USE Vemak
GO
INSERT INTO tDastresiDarkhast (DastresiDarkhastSN, UserID, DepID, VemakID, NoeVemakID, TarakoneshID, DarkhastKonandeh, TaeedKonandeh,
                               TasvibKonandeh, Disabled, res2f)
    VALUES (73000.101, 2, 1.101, 5.101, 1.101, 105, 0, 1, 0, 0, 0)
INSERT INTO tDastresiDarkhast (DastresiDarkhastSN, UserID, DepID, VemakID, NoeVemakID, TarakoneshID, DarkhastKonandeh, TaeedKonandeh,
                               TasvibKonandeh, Disabled, res2f)
    VALUES (73001.101, 1, 3.101, 5.101, 1.101, 105, 1, 0, 1, 0, 0)
GO
INSERT INTO TDastresiDarkhastUser2 (DastresiDarkhastUserSn, DastresiDarkhastID, DastresiDarkhastID2, FlgMojavez) VALUES (73000.101, 73000.101, 73001.101, 1)
INSERT INTO TDastresiDarkhastUser2 (DastresiDarkhastUserSn, DastresiDarkhastID, DastresiDarkhastID2, FlgMojavez) VALUES (73001.101, 73001.101, 73000.101, 2)
GO
INSERT INTO tMojavez (MojavezSN, MojavezNo, DepID, FVemakID, NoeVemakID, TarakoneshID, Date, TVemakID, Fdate, Tdate,
                      TanzimKonandehID, TaeedKonandehID, Tozih, Vaziat, OR_Mojavez)
SELECT d.MojavezSN, ((CONVERT(bigint, d.Date) - 500000) % 1000000 + 1000000) % 1000000 * 1000 + d.Serial, d.DepID, d.FVemakID,
       1.101, d.TarakoneshID, d.Date, d.TVemakID, d.Date, LEFT(d.Date, 2) + '1229', d.Tanzim, d.Taeed, d.Tozih, d.Vaziat, NULL
FROM (SELECT r.*,
             CASE WHEN LEFT(dbo.JToday(CONVERT(char(10), DATEADD(day, -r.Ago, GETDATE()), 20), 'SHORT'), 2)
                       = LEFT(dbo.JToday(CONVERT(char(10), GETDATE(), 20), 'SHORT'), 2)
                  THEN dbo.JToday(CONVERT(char(10), DATEADD(day, -r.Ago, GETDATE()), 20), 'SHORT')
                  ELSE LEFT(dbo.JToday(CONVERT(char(10), GETDATE(), 20), 'SHORT'), 2) + '0101' END AS Date
      FROM (SELECT 73000.101 AS MojavezSN, 731 AS Serial, 1.101 AS DepID, 1.101 AS FVemakID, 104 AS TarakoneshID,
                   CAST(NULL AS decimal(18,3)) AS TVemakID, 2 AS Tanzim, CAST(NULL AS int) AS Taeed, N'مصرف خط يك - هفته جاري' AS Tozih,
                   1 AS Vaziat, 3 AS Ago
            UNION ALL SELECT 73001.101, 732, 1.101, 1.101, 104, NULL, 2, NULL, N'مصرف خط دو - هفته جاري', 1, 1
            UNION ALL SELECT 73002.101, 733, 3.101, 5.101, 105, 1.101, 1, NULL, N'انتقال محصول به وماک مركزي', 1, 4
            UNION ALL SELECT 73003.101, 734, 3.101, 5.101, 105, 1.101, 1, 2, N'انتقال دوم محصول به وماک مركزي', 2, 2) r) d
GO
INSERT INTO tMojavezHa (MojavezHaSN, MojavezID, GorooheKalaID, KalaID, Tedad, TedadTasvib, Res1f, Tozih)
SELECT x.MojavezHaSN, x.MojavezID, k.GorooheKalaID, x.KalaID, x.Tedad, x.Tedad, NULL, NULL
FROM (SELECT 73000.101 AS MojavezHaSN, 73000.101 AS MojavezID, 2.101 AS KalaID, 30 AS Tedad
      UNION ALL SELECT 73001.101, 73001.101, 3.101, 12
      UNION ALL SELECT 73002.101, 73002.101, 4.101, 5
      UNION ALL SELECT 73003.101, 73003.101, 4.101, 3) x
INNER JOIN aKala k ON k.KalaSN = x.KalaID
GO
-- The open-request reports: the demo branch belongs to the first firm.
USE Vemak
GO
INSERT INTO aBranchFirm (BranchID, FirmCode) VALUES (1.102, 1)
GO
-- The firm boxes of the stock-net-of-requests report: the administrators hold every right on
-- them (the menu tree's grant of items above 1000), the factory's clerks only the first firm.
USE Common
GO
INSERT INTO uAccess (AccessSN, SystemID, AccessNO, Name, Sharh, Type, DefaultEnable)
    SELECT a.AccessSN, 1.101, a.AccessNO, a.Name, a.Sharh, 'Chk', 0
    FROM (SELECT 1930.101 AS AccessSN, 1930 AS AccessNO, 'ChkSembor' AS Name, N'سمبور اول' AS Sharh
          UNION ALL SELECT 1931.101, 1931, 'ChkTirvan', N'تیروان پخش'
          UNION ALL SELECT 1932.101, 1932, 'Chk_all', N'همه') a
    WHERE NOT EXISTS (SELECT 1 FROM uAccess x WHERE x.SystemID = 1.101 AND x.Name = a.Name)
GO
INSERT INTO uGroupAccess (GroupAccessSN, UserGroupID, AccessID, Enable, Ins, Upd, Del, Value)
    SELECT a.AccessSN + 91000, 2.101, a.AccessSN, 1, 0, 0, 0, 0 FROM uAccess a
    WHERE a.SystemID = 1.101 AND a.Name = 'ChkSembor'
    AND NOT EXISTS (SELECT 1 FROM uGroupAccess g WHERE g.UserGroupID = 2.101 AND g.AccessID = a.AccessSN)
GO
-- The open-request reports' requests to both firms: a branch of the second firm (no site of
-- ours), and two approved sales requests of the product warehouse dated ten days back (or
-- the first day of the year), one to the head office (first firm) with a row partly issued
-- and a closed row, one to the second firm's branch with a row partly issued and a row issued
-- in full; the sales issues naming those rows five days back.
USE Vemak
GO
INSERT INTO aVemak (VemakSN, VemakCode, Dsc, Identifier, Address, IsActive, Unqstr, InvAccDetails) VALUES (81000.101, 81, N'شعبه تيروان', NULL, N'تيروان', 1, N'شعبهتيروان', '210081')
INSERT INTO aVemakOR (VemakID, IsIssuer, IsBranch) VALUES (81000.101, 0, 1)
INSERT INTO aBranchFirm (BranchID, FirmCode) VALUES (81000.101, 2)
GO
INSERT INTO tMojavez (MojavezSN, MojavezNo, DepID, FVemakID, NoeVemakID, TarakoneshID, Date, TarafeSanadID, Fdate, Tdate,
                      VemakID_Interface, TanzimKonandehID, TaeedKonandehID, TasvibKonandehID, Tozih, Vaziat, OR_Mojavez)
SELECT d.MojavezSN, ((CONVERT(bigint, r.Date) - 800000) % 1000000 + 1000000) % 1000000 * 1000 + d.Serial, 34001.101, 5.101, 3.101,
       116, r.Date, 8.101, r.Date, LEFT(r.Date, 2) + '1229', d.Branch, 2, 3, 1, d.Tozih, 4, 1
FROM (SELECT 81000.101 AS MojavezSN, 811 AS Serial, 1.102 AS Branch, N'ارسال به دفتر مركزي' AS Tozih
      UNION ALL SELECT 81001.101, 812, 81000.101, N'ارسال به شعبه تيروان') d
CROSS JOIN (SELECT CASE WHEN LEFT(dbo.JToday(CONVERT(char(10), DATEADD(day, -10, GETDATE()), 20), 'SHORT'), 2)
                                 = LEFT(dbo.JToday(CONVERT(char(10), GETDATE(), 20), 'SHORT'), 2)
                            THEN dbo.JToday(CONVERT(char(10), DATEADD(day, -10, GETDATE()), 20), 'SHORT')
                            ELSE LEFT(dbo.JToday(CONVERT(char(10), GETDATE(), 20), 'SHORT'), 2) + '0101' END AS Date) r
GO
INSERT INTO tMojavezHa (MojavezHaSN, MojavezID, GorooheKalaID, KalaID, Tedad, TedadTasvib, Res1f, Tozih)
SELECT x.MojavezHaSN, x.MojavezID, k.GorooheKalaID, x.KalaID, x.Tedad, x.Tedad, x.Res1f, x.Tozih
FROM (SELECT 81000.101 AS MojavezHaSN, 81000.101 AS MojavezID, 215.101 AS KalaID, 120 AS Tedad, CAST(NULL AS int) AS Res1f,
             CAST(NULL AS nvarchar(100)) AS Tozih
      UNION ALL SELECT 81001.101, 81000.101, 216.101, 40, 1, N'بسته شد'
      UNION ALL SELECT 81002.101, 81001.101, 215.101, 60, NULL, NULL
      UNION ALL SELECT 81003.101, 81001.101, 216.101, 30, NULL, NULL) x
INNER JOIN aKala k ON k.KalaSN = x.KalaID
GO
INSERT INTO aSanad (SanadSN, TarakoneshID, VemakID, NoeVemakID, Date, MoaserDate, TarafeSanadID, MojavezID, Tozih, Vaziyat, IUserId)
SELECT d.SanadSN, 116, 5.101, 3.101, r.Date, r.Date, 8.101, d.MojavezID, d.Tozih, 4, 1
FROM (SELECT 81000.101 AS SanadSN, 81000.101 AS MojavezID, N'ارسال به دفتر مركزي' AS Tozih
      UNION ALL SELECT 81001.101, 81001.101, N'ارسال به شعبه تيروان') d
CROSS JOIN (SELECT CASE WHEN LEFT(dbo.JToday(CONVERT(char(10), DATEADD(day, -5, GETDATE()), 20), 'SHORT'), 2)
                                 = LEFT(dbo.JToday(CONVERT(char(10), GETDATE(), 20), 'SHORT'), 2)
                            THEN dbo.JToday(CONVERT(char(10), DATEADD(day, -5, GETDATE()), 20), 'SHORT')
                            ELSE LEFT(dbo.JToday(CONVERT(char(10), GETDATE(), 20), 'SHORT'), 2) + '0101' END AS Date) r
GO
INSERT INTO aRadifeSanad (RadifeSanadSN, SanadID, KalaID, GorooheKalaID, MeghdareSadereh, MojavezHaID, IUserId)
SELECT x.RadifeSanadSN, x.SanadID, k.KalaSN, k.GorooheKalaID, x.Meghdar, x.MojavezHaID, 1
FROM (SELECT 81000.101 AS RadifeSanadSN, 81000.101 AS SanadID, 215.101 AS KalaID, CAST(50 AS decimal(18,3)) AS Meghdar,
             81000.101 AS MojavezHaID
      UNION ALL SELECT 81001.101, 81001.101, 215.101, 20, 81002.101
      UNION ALL SELECT 81002.101, 81001.101, 216.101, 30, 81003.101) x
INNER JOIN aKala k ON k.KalaSN = x.KalaID
GO
-- The open permits and requests screen's hand-over button: the administrators hold every
-- right on it (the menu tree's grant of items above 1000), the factory's clerks only view, so
-- the button shows but stays disabled.
USE Common
GO
INSERT INTO uAccess (AccessSN, SystemID, AccessNO, Name, Sharh, Type, DefaultEnable)
    SELECT 1960.101, 1.101, 1960, 'CmdInsTransportation', N'درج اطلاعات بارنامه در فرم ارتباطي', 'Cmd', 0
    WHERE NOT EXISTS (SELECT 1 FROM uAccess WHERE SystemID = 1.101 AND Name = 'CmdInsTransportation')
GO
INSERT INTO uGroupAccess (GroupAccessSN, UserGroupID, AccessID, Enable, Ins, Upd, Del, Value)
    SELECT a.AccessSN + 91000, 2.101, a.AccessSN, 1, 0, 0, 0, 0 FROM uAccess a
    WHERE a.SystemID = 1.101 AND a.Name = 'CmdInsTransportation'
    AND NOT EXISTS (SELECT 1 FROM uGroupAccess g WHERE g.UserGroupID = 2.101 AND g.AccessID = a.AccessSN)
GO
-- The stand-alone report screens: the open requests viewer's four lists (the administrators
-- look at them; the menu tree's grant is narrowed to viewing at its end) and the users' rights
-- list's export button (the administrators'), and the class names of the alarm and unused
-- numbers screens, which check no right of their own (the administrators'). The factory's
-- clerks hold none of them.
USE Common
GO
INSERT INTO uAccess (AccessSN, SystemID, AccessNO, Name, Sharh, Type, DefaultEnable)
    SELECT a.AccessSN, 1.101, a.AccessNO, a.Name, a.Sharh, a.Type, 0
    FROM (SELECT 2080.101 AS AccessSN, 2080 AS AccessNO, 'V_Darkhast_Baz_Shomareh' AS Name, N'درخواستهاي داخلي باز' AS Sharh,
                 'Tbl' AS Type
          UNION ALL SELECT 2081.101, 2081, 'V_Darkhast_Baz', N'رديفهاي درخواستهاي داخلي باز', 'Tbl'
          UNION ALL SELECT 2082.101, 2082, 'V_Darkhast_Baz_Khareji_Shomareh', N'درخواستهاي خارجي باز', 'Tbl'
          UNION ALL SELECT 2083.101, 2083, 'V_RadifeDarkhast_Khareji_Baz', N'رديفهاي درخواستهاي خارجي باز', 'Tbl'
          UNION ALL SELECT 2084.101, 2084, 'cmdReportToExcel', N'ارسال فهرست دسترسيها به اکسل', 'Cmd'
          UNION ALL SELECT 2096.101, 2096, 'Frm_DisplayAlarm', N'هشدار كالاها نسبت به سطح مطلوب', 'Frm'
          UNION ALL SELECT 2097.101, 2097, 'FrmSpeItems', N'شماره هاي استفاده نشده اسناد', 'Frm') a
    WHERE NOT EXISTS (SELECT 1 FROM uAccess x WHERE x.SystemID = 1.101 AND x.Name = a.Name)
GO
-- The stand-alone alarm report's levels of the head office's four goods (documents demo): set
-- from the stock the warehouse holds now, so that each lands in another band (20, 40, 100 and 200
-- percent).
USE Vemak
GO
UPDATE aSefareshParam SET Matlob = (SELECT v.Mojoodi FROM V_aSefareshParam_ForMatlob v
                                    WHERE v.VemakID = 1.102 AND v.KalaID = aSefareshParam.KalaID) * 100
                                   / CASE WHEN KalaID = 4.101 THEN 20 WHEN KalaID = 8.101 THEN 40
                                          WHEN KalaID = 12.101 THEN 100 ELSE 200 END
    WHERE SefareshParamSN IN (98900.101, 98901.101, 98902.101, 98903.101)
GO
