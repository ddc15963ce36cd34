-- The contractor kardex of the demo: five contractor types (three tied to the issue to a
-- contractor and the return from him, two typed by hand), a third contractor who no longer
-- works for the factory, final issues to and returns from the two working contractors dated
-- back from the day the folder is made (a temporary issue stays out of every import), and a
-- kardex of the folder's year for each contractor holding one imported and one typed row, so
-- that an import still finds rows to add.
USE Vemak
GO
INSERT INTO aTarafeSanad (TarafeSanadSN, TarafeSanadCode, Dsc, IsVahedeSherkat, IsForooshandeh, IsTabadol, IsMoshtari, IsForExport,
                          IsProjeh, AgentCode, Unqstr, IUserId)
    VALUES (65001.101, '4003', N'پيمانكار رنگ آميزي ساحل', 0, 0, 1, 0, 0, 0, '4101', N'پيمانكاررنگآميزيساحل', 1)
GO
INSERT INTO aPayTarakonesh (PayTarakoneshSn, Dsc, DisplayName, input, output, Olaviyat) VALUES (1.101, N'ارسال مواد به پيمانكار', N'ارسال مواد', 0, 1, 1)
INSERT INTO aPayTarakonesh (PayTarakoneshSn, Dsc, DisplayName, input, output, Olaviyat) VALUES (2.101, N'برگشت مواد از پيمانكار', NULL, 1, 0, 2)
INSERT INTO aPayTarakonesh (PayTarakoneshSn, Dsc, DisplayName, input, output, Olaviyat) VALUES (3.101, N'دريافت محصول از پيمانكار', N'دريافت محصول', 1, 0, 3)
INSERT INTO aPayTarakonesh (PayTarakoneshSn, Dsc, DisplayName, input, output, Olaviyat) VALUES (4.101, N'مانده اول دوره نزد پيمانكار', NULL, 0, 1, 4)
INSERT INTO aPayTarakonesh (PayTarakoneshSn, Dsc, DisplayName, input, output, Olaviyat) VALUES (5.101, N'ضايعات مواد نزد پيمانكار', N'ضايعات', 1, 0, 5)
GO
INSERT INTO aPayRadifeTarakonesh (aPayRadifeTarakoneshSn, PayTarakoneshID, TarakoneshID) VALUES (1.101, 1.101, 109)
INSERT INTO aPayRadifeTarakonesh (aPayRadifeTarakoneshSn, PayTarakoneshID, TarakoneshID) VALUES (2.101, 2.101, 9)
INSERT INTO aPayRadifeTarakonesh (aPayRadifeTarakoneshSn, PayTarakoneshID, TarakoneshID) VALUES (3.101, 3.101, 9)
GO
INSERT INTO aSanad (SanadSN, TarakoneshID, VemakID, NoeVemakID, Date, MoaserDate, TarafeSanadID, SanadJaygozin, Shomareh1, Tozih,
                    Vaziyat, IUserId)
SELECT x.SanadSN, x.TarakoneshID, 1.101, 1.101, x.Day, x.Day, x.TarafeSanadID, 0, x.Shomareh1, x.Tozih, x.Vaziyat, 2
FROM (SELECT d.*,
             CASE WHEN LEFT(dbo.JToday(CONVERT(char(10), DATEADD(day, -d.Ago, GETDATE()), 20), 'SHORT'), 2)
                       = LEFT(dbo.JToday(CONVERT(char(10), GETDATE(), 20), 'SHORT'), 2)
                  THEN dbo.JToday(CONVERT(char(10), DATEADD(day, -d.Ago, GETDATE()), 20), 'SHORT')
                  ELSE LEFT(dbo.JToday(CONVERT(char(10), GETDATE(), 20), 'SHORT'), 2) + '0101' END AS Day
      FROM (SELECT 65001.101 AS SanadSN, 109 AS TarakoneshID, 9 AS Ago, 11.101 AS TarafeSanadID,
                   CAST(N'ق-410' AS nvarchar(50)) AS Shomareh1, N'ارسال مواد به پيمانكار بسته بندي' AS Tozih, 4 AS Vaziyat
            UNION ALL SELECT 65002.101, 9, 6, 11.101, N'ق-410', N'برگشت مواد از پيمانكار بسته بندي', 4
            UNION ALL SELECT 65003.101, 109, 8, 12.101, N'ق-522', N'ارسال مواد به پيمانكار توليد', 4
            UNION ALL SELECT 65004.101, 9, 4, 12.101, N'ق-522', N'دريافت از پيمانكار توليد', 4
            UNION ALL SELECT 65005.101, 109, 2, 11.101, NULL, N'ارسال موقت به پيمانكار بسته بندي', 1) d) x
GO
INSERT INTO aRadifeSanad (RadifeSanadSN, SanadID, KalaID, GorooheKalaID, MeghdareVaredeh, MeghdareSadereh, IUserId)
SELECT r.RadifeSanadSN, r.SanadID, r.KalaID, k.GorooheKalaID, r.MeghdareVaredeh, r.MeghdareSadereh, 2
FROM (SELECT 65001.101 AS RadifeSanadSN, 65001.101 AS SanadID, 1.101 AS KalaID, CAST(NULL AS decimal(18,3)) AS MeghdareVaredeh,
             CAST(20 AS decimal(18,3)) AS MeghdareSadereh
      UNION ALL SELECT 65002.101, 65001.101, 2.101, NULL, 10
      UNION ALL SELECT 65003.101, 65002.101, 1.101, 4, NULL
      UNION ALL SELECT 65004.101, 65003.101, 2.101, NULL, 15
      UNION ALL SELECT 65005.101, 65004.101, 2.101, 3, NULL
      UNION ALL SELECT 65006.101, 65005.101, 1.101, NULL, 7) r
INNER JOIN aKala k ON k.KalaSN = r.KalaID
GO
INSERT INTO aRialeSanad (RialeSanadSN, SanadID, RadifeSanadID, GheymateVaredeh, GheymateSadereh, isfix, IUserId)
    VALUES (65001.101, 65001.101, 65001.101, NULL, 4600000, 0, 1)
INSERT INTO aRialeSanad (RialeSanadSN, SanadID, RadifeSanadID, GheymateVaredeh, GheymateSadereh, isfix, IUserId)
    VALUES (65002.101, 65001.101, 65002.101, NULL, 2100000, 0, 1)
INSERT INTO aRialeSanad (RialeSanadSN, SanadID, RadifeSanadID, GheymateVaredeh, GheymateSadereh, isfix, IUserId)
    VALUES (65003.101, 65002.101, 65003.101, 920000, NULL, 0, 1)
GO
-- The kardexes of the folder's year, from its first day; each holds its contractor's first
-- issue row, imported before, and a typed opening balance.
INSERT INTO aPaykardex (PaykardexSn, TarafeSanadID, sal, DateStart, With_MohasebehMazad, UserID)
SELECT k.PaykardexSn, k.TarafeSanadID, 1400 + CAST(LEFT(y.Today, 2) AS int), LEFT(y.Today, 2) + '0101', k.Mazad, 1
FROM (SELECT dbo.JToday(CONVERT(char(10), GETDATE(), 20), 'SHORT') AS Today) y
CROSS JOIN (SELECT 1.101 AS PaykardexSn, 11.101 AS TarafeSanadID, 1 AS Mazad UNION ALL SELECT 2.101, 12.101, 0) k
GO
INSERT INTO aPayRadifekardex (PayRadifekardexSn, PaykardexID, KalaID, PayTarakoneshID, Date, ShomarehSanad, shomarehMarja,
                              MeghdareSadereh, RialSadereh, Status, RadifeSanadID, SakhtarID, UserID)
SELECT k.Sn, k.Kardex, r.KalaID, 1.101, r.SanadMoaserDate, s.Shomareh, s.Shomareh1, r.MeghdareSadereh, 
       (SELECT x.GheymateSadereh FROM aRialeSanad x WHERE x.RadifeSanadID = r.RadifeSanadSN), 2, r.RadifeSanadSN, NULL, 1
FROM (SELECT 1.101 AS Sn, 1.101 AS Kardex, 65001.101 AS Radif UNION ALL SELECT 3.101, 2.101, 65004.101) k
INNER JOIN aRadifeSanad r ON r.RadifeSanadSN = k.Radif
INNER JOIN aSanad s ON s.SanadSN = r.SanadID
GO
INSERT INTO aPayRadifekardex (PayRadifekardexSn, PaykardexID, KalaID, PayTarakoneshID, Date, MeghdareSadereh, RialSadereh, Status, UserID)
SELECT k.Sn, k.Kardex, k.KalaID, 4.101, p.DateStart, k.Meghdar, k.Rial, 1, 1
FROM (SELECT 2.101 AS Sn, 1.101 AS Kardex, 4.101 AS KalaID, CAST(12 AS decimal(18,3)) AS Meghdar, CAST(960000 AS decimal(18,3)) AS Rial
      UNION ALL SELECT 4.101, 2.101, 3.101, 8, 1440000) k
INNER JOIN aPaykardex p ON p.PaykardexSn = k.Kardex
GO
-- The kardex items: the administrators hold every right (menu-tree script, above 1000); the
-- factory's clerks look at the types and kardexes, add and change kardex rows, import from
-- documents for one kardex, see the import for all without running it, and may not remove
-- imported rows.
USE Common
GO
INSERT INTO uAccess (AccessSN, SystemID, AccessNO, Name, Sharh, Type, DefaultEnable)
    SELECT 1550.101, 1.101, 1550, 'aPayRadifeTarakonesh', N'تراكنشهاي انبار هر نوع تراكنش پيمانكار', 'Tbl', 0
    WHERE NOT EXISTS (SELECT 1 FROM uAccess WHERE SystemID = 1.101 AND Name = 'aPayRadifeTarakonesh')
INSERT INTO uAccess (AccessSN, SystemID, AccessNO, Name, Sharh, Type, DefaultEnable)
    SELECT 1551.101, 1.101, 1551, 'aPaykardex', N'كاردكس پيمانكاران', 'Tbl', 0
    WHERE NOT EXISTS (SELECT 1 FROM uAccess WHERE SystemID = 1.101 AND Name = 'aPaykardex')
INSERT INTO uAccess (AccessSN, SystemID, AccessNO, Name, Sharh, Type, DefaultEnable)
    SELECT 1552.101, 1.101, 1552, 'aPayRadifekardex', N'رديفهاي كاردكس پيمانكاران', 'Tbl', 0
    WHERE NOT EXISTS (SELECT 1 FROM uAccess WHERE SystemID = 1.101 AND Name = 'aPayRadifekardex')
INSERT INTO uAccess (AccessSN, SystemID, AccessNO, Name, Sharh, Type, DefaultEnable)
    SELECT 1553.101, 1.101, 1553, 'apayMavadMasrafi', N'مواد مصرفي پيمانكاران', 'Tbl', 0
    WHERE NOT EXISTS (SELECT 1 FROM uAccess WHERE SystemID = 1.101 AND Name = 'apayMavadMasrafi')
INSERT INTO uAccess (AccessSN, SystemID, AccessNO, Name, Sharh, Type, DefaultEnable)
    SELECT 1554.101, 1.101, 1554, 'Cmd_darjAll', N'درج اطلاعات براي تمامي پيمانكاران از اسناد وماک', 'Cmd', 0
    WHERE NOT EXISTS (SELECT 1 FROM uAccess WHERE SystemID = 1.101 AND Name = 'Cmd_darjAll')
INSERT INTO uAccess (AccessSN, SystemID, AccessNO, Name, Sharh, Type, DefaultEnable)
    SELECT 1555.101, 1.101, 1555, 'Cmd_Pay_DarjSanadToPayradifekardex', N'درج اطلاعات از اسناد وماک', 'Cmd', 0
    WHERE NOT EXISTS (SELECT 1 FROM uAccess WHERE SystemID = 1.101 AND Name = 'Cmd_Pay_DarjSanadToPayradifekardex')
INSERT INTO uAccess (AccessSN, SystemID, AccessNO, Name, Sharh, Type, DefaultEnable)
    SELECT 1556.101, 1.101, 1556, 'Cmd_PayMavadmasrafi', N'درج مواد مصرفي', 'Cmd', 0
    WHERE NOT EXISTS (SELECT 1 FROM uAccess WHERE SystemID = 1.101 AND Name = 'Cmd_PayMavadmasrafi')
INSERT INTO uAccess (AccessSN, SystemID, AccessNO, Name, Sharh, Type, DefaultEnable)
    SELECT 1557.101, 1.101, 1557, 'CmdDeletePayRadifKardex', N'حذف رديف وارده از اسناد در كاردكس پيمانكاران', 'Cmd', 0
    WHERE NOT EXISTS (SELECT 1 FROM uAccess WHERE SystemID = 1.101 AND Name = 'CmdDeletePayRadifKardex')
GO
INSERT INTO uGroupAccess (GroupAccessSN, UserGroupID, AccessID, Enable, Ins, Upd, Del, Value)
    SELECT a.AccessSN + 91000, 2.101, a.AccessSN,
           CASE WHEN a.Name = 'Cmd_PayMavadmasrafi' THEN 0 ELSE 1 END,
           CASE WHEN a.Name IN ('aPayRadifekardex', 'Cmd_Pay_DarjSanadToPayradifekardex', 'Cmd_PayMavadmasrafi') THEN 1 ELSE 0 END,
           CASE WHEN a.Name IN ('aPayRadifekardex', 'Cmd_Pay_DarjSanadToPayradifekardex', 'Cmd_PayMavadmasrafi') THEN 1 ELSE 0 END,
           CASE WHEN a.Name IN ('Cmd_Pay_DarjSanadToPayradifekardex', 'Cmd_PayMavadmasrafi') THEN 1 ELSE 0 END, 0
    FROM uAccess a
    WHERE a.SystemID = 1.101
    AND a.Name IN ('aPayRadifeTarakonesh', 'aPaykardex', 'aPayRadifekardex', 'apayMavadMasrafi', 'Cmd_darjAll',
                   'Cmd_Pay_DarjSanadToPayradifekardex', 'Cmd_PayMavadmasrafi')
    AND NOT EXISTS (SELECT 1 FROM uGroupAccess x WHERE x.UserGroupID = 2.101 AND x.AccessID = a.AccessSN)
GO
-- The kardex figures of the demo: production structures of two products with the materials
-- one unit takes; in the packing contractor's kardex (savings figured) an item whose first
-- row came without rials, and a product returned lighter than its standard weight with the
-- materials it consumed as "sp_Insert_apayMavadMasrafi" figures them (100001 at 230,000 and
-- 100004 at 80,000 rials a unit in this kardex), so that every kardex report shows balances,
-- a rial-less start and savings.
USE Dededizer
GO
INSERT INTO tSakhtar (SakhtarSN, KalaID, Sharh) VALUES (66001.101, 215.101, N'ساختار توليد شوينده مايع 500 گرمي')
INSERT INTO tSakhtar (SakhtarSN, KalaID, Sharh) VALUES (66002.101, 216.101, N'ساختار توليد شوينده مايع 1 كيلوگرمي')
GO
INSERT INTO tSakhtarRadif (SakhtarRadifSN, SakhtarID, KalaID, Meghdar) VALUES (1.101, 66001.101, 1.101, 0.5)
INSERT INTO tSakhtarRadif (SakhtarRadifSN, SakhtarID, KalaID, Meghdar) VALUES (2.101, 66001.101, 4.101, 0.25)
INSERT INTO tSakhtarRadif (SakhtarRadifSN, SakhtarID, KalaID, Meghdar) VALUES (3.101, 66002.101, 1.101, 1)
INSERT INTO tSakhtarRadif (SakhtarRadifSN, SakhtarID, KalaID, Meghdar) VALUES (4.101, 66002.101, 2.101, 0.5)
GO
USE Vemak
GO
INSERT INTO aPayRadifekardex (PayRadifekardexSn, PaykardexID, KalaID, PayTarakoneshID, Date, MeghdareSadereh, RialSadereh,
                              MeghdareVaredeh, VaznAzmayesh, vaznStd, Status, SakhtarID, UserID)
SELECT k.Sn, 1.101, k.KalaID, k.TypeID, p.DateStart, k.Sadereh, k.Rial, k.Varedeh, k.Lab, k.Std, 1, k.Sakhtar, 1
FROM (SELECT 66001.101 AS Sn, 7.101 AS KalaID, 4.101 AS TypeID, CAST(6 AS decimal(18,3)) AS Sadereh, CAST(NULL AS decimal(18,3)) AS Rial,
             CAST(NULL AS decimal(18,3)) AS Varedeh, CAST(NULL AS decimal(18,3)) AS Lab, CAST(NULL AS decimal(18,3)) AS Std,
             CAST(NULL AS decimal(18,3)) AS Sakhtar
      UNION ALL SELECT 66002.101, 7.101, 4.101, 4, 320000, NULL, NULL, NULL, NULL
      UNION ALL SELECT 66003.101, 215.101, 3.101, NULL, NULL, 8, 0.95, 1, 66001.101) k
INNER JOIN aPaykardex p ON p.PaykardexSn = 1.101
GO
INSERT INTO apayMavadMasrafi (payMavadMasrafiSn, PayRadifekardexID, KalaID, Meghdare, meghdareAll_m, meghdare_m, meghdare_P, Rial,
                              RialAll_m, Rial_m, Rial_p, Userid)
    VALUES (66001.101, 66003.101, 1.101, 3.8, 0.2, 0.1, 0, 874000, 46000, 23000, 0, 1)
INSERT INTO apayMavadMasrafi (payMavadMasrafiSn, PayRadifekardexID, KalaID, Meghdare, meghdareAll_m, meghdare_m, meghdare_P, Rial,
                              RialAll_m, Rial_m, Rial_p, Userid)
    VALUES (66002.101, 66003.101, 4.101, 1.9, 0.1, 0.05, 0, 152000, 8000, 4000, 0, 1)
GO
-- A receipt month of the office warehouse: on the month's first day and today the packing
-- contractor brings back products, each with the materials its structure consumed (100001 at
-- 230,000 and 100004 at 80,000 rials a unit), and on the first day the production
-- contractor returns leftover material; final receipts imported into this year's kardexes,
-- so that the per-warehouse computation and the material-use report have rows.
USE Vemak
GO
INSERT INTO aSanad (SanadSN, TarakoneshID, VemakID, NoeVemakID, Date, MoaserDate, TarafeSanadID, SanadJaygozin, Shomareh1, Tozih,
                    Vaziyat, IUserId)
SELECT x.SanadSN, 9, 1.102, 1.101, x.Day, x.Day, x.TarafeSanadID, 0, x.Shomareh1, x.Tozih, 4, 2
FROM (SELECT d.*, CASE WHEN d.FirstDay = 1 THEN LEFT(y.Today, LEN(y.Today) - 2) + '01' ELSE y.Today END AS Day
      FROM (SELECT dbo.JToday(CONVERT(char(10), GETDATE(), 20), 'SHORT') AS Today) y
      CROSS JOIN (SELECT 68001.101 AS SanadSN, 1 AS FirstDay, 11.101 AS TarafeSanadID,
                         CAST(N'ق-410' AS nvarchar(50)) AS Shomareh1, N'دريافت محصول از پيمانكار بسته بندي' AS Tozih
                  UNION ALL SELECT 68002.101, 0, 11.101, N'ق-410', N'دريافت محصول از پيمانكار بسته بندي'
                  UNION ALL SELECT 68003.101, 1, 12.101, N'ق-522', N'برگشت مواد از پيمانكار توليد') d) x
GO
INSERT INTO aRadifeSanad (RadifeSanadSN, SanadID, KalaID, GorooheKalaID, MeghdareVaredeh, IUserId)
SELECT r.RadifeSanadSN, r.SanadID, r.KalaID, k.GorooheKalaID, r.MeghdareVaredeh, 2
FROM (SELECT 68001.101 AS RadifeSanadSN, 68001.101 AS SanadID, 215.101 AS KalaID, CAST(40 AS decimal(18,3)) AS MeghdareVaredeh
      UNION ALL SELECT 68002.101, 68002.101, 215.101, 20
      UNION ALL SELECT 68003.101, 68003.101, 2.101, 4) r
INNER JOIN aKala k ON k.KalaSN = r.KalaID
GO
INSERT INTO aPayRadifekardex (PayRadifekardexSn, PaykardexID, KalaID, PayTarakoneshID, Date, ShomarehSanad, shomarehMarja,
                              MeghdareVaredeh, VaznAzmayesh, vaznStd, Status, RadifeSanadID, SakhtarID, UserID)
SELECT k.Sn, k.Kardex, r.KalaID, k.TypeID, r.SanadMoaserDate, s.Shomareh, s.Shomareh1, r.MeghdareVaredeh, k.Lab, k.Std, 2,
       r.RadifeSanadSN, k.Sakhtar, 1
FROM (SELECT 68001.101 AS Sn, 1.101 AS Kardex, 3.101 AS TypeID, 68001.101 AS Radif, CAST(0.98 AS decimal(18,3)) AS Lab,
             CAST(1 AS decimal(18,3)) AS Std, CAST(66001.101 AS decimal(18,3)) AS Sakhtar
      UNION ALL SELECT 68002.101, 1.101, 3.101, 68002.101, 1, 1, 66001.101
      UNION ALL SELECT 68003.101, 2.101, 2.101, 68003.101, NULL, NULL, NULL) k
INNER JOIN aRadifeSanad r ON r.RadifeSanadSN = k.Radif
INNER JOIN aSanad s ON s.SanadSN = r.SanadID
GO
INSERT INTO apayMavadMasrafi (payMavadMasrafiSn, PayRadifekardexID, KalaID, Meghdare, Rial, Userid)
SELECT m.Sn, m.Row, m.KalaID, m.Meghdare, m.Meghdare * m.Rate, 1
FROM (SELECT 68001.101 AS Sn, 68001.101 AS Row, 1.101 AS KalaID, CAST(20 AS decimal(18,3)) AS Meghdare, 230000 AS Rate
      UNION ALL SELECT 68002.101, 68001.101, 4.101, 10, 80000
      UNION ALL SELECT 68003.101, 68002.101, 1.101, 10, 230000
      UNION ALL SELECT 68004.101, 68002.101, 4.101, 5, 80000) m
GO
-- A project the factory runs with its own team: a counterparty marked as a project only (the
-- older kardex lists it, the live one does not), three contractor types typed by hand under
-- the bare keys the older kardex names (3, 5 and 6), and two kardexes: this year's (savings
-- figured) with a typed opening balance of corn starch and a return of it to the office
-- warehouse imported from a final receipt, whose second row still waits for the import; last
-- year's (none figured) with a typed return of surplus.
USE Vemak
GO
INSERT INTO aTarafeSanad (TarafeSanadSN, TarafeSanadCode, Dsc, IsVahedeSherkat, IsForooshandeh, IsTabadol, IsMoshtari, IsForExport,
                          IsProjeh, AgentCode, Unqstr, IUserId)
    VALUES (96001.101, '4501', N'پروژه توسعه خط بسته بندي', 0, 0, 0, 0, 0, 1, '4101', N'پروژهتوسعهخطبستهبندي', 1)
GO
INSERT INTO aPayTarakonesh (PayTarakoneshSn, Dsc, DisplayName, input, output, Olaviyat) VALUES (3, N'مانده اول دوره پروژه', N'مانده پروژه', 0, 1, 6)
INSERT INTO aPayTarakonesh (PayTarakoneshSn, Dsc, DisplayName, input, output, Olaviyat) VALUES (5, N'افت مواد در پروژه', NULL, 1, 0, 7)
INSERT INTO aPayTarakonesh (PayTarakoneshSn, Dsc, DisplayName, input, output, Olaviyat) VALUES (6, N'برگشت مواد مازاد پروژه', N'برگشت مازاد', 1, 0, 8)
GO
INSERT INTO aSanad (SanadSN, TarakoneshID, VemakID, NoeVemakID, Date, MoaserDate, TarafeSanadID, SanadJaygozin, Shomareh1, Tozih,
                    Vaziyat, IUserId)
SELECT 96001.101, 9, 1.102, 1.101, x.Day, x.Day, 96001.101, 0, N'پ-96', N'برگشت مواد از پروژه توسعه خط بسته بندي', 4, 2
FROM (SELECT CASE WHEN LEFT(dbo.JToday(CONVERT(char(10), DATEADD(day, -5, GETDATE()), 20), 'SHORT'), 2)
                       = LEFT(dbo.JToday(CONVERT(char(10), GETDATE(), 20), 'SHORT'), 2)
                  THEN dbo.JToday(CONVERT(char(10), DATEADD(day, -5, GETDATE()), 20), 'SHORT')
                  ELSE LEFT(dbo.JToday(CONVERT(char(10), GETDATE(), 20), 'SHORT'), 2) + '0101' END AS Day) x
GO
INSERT INTO aRadifeSanad (RadifeSanadSN, SanadID, KalaID, GorooheKalaID, MeghdareVaredeh, IUserId)
SELECT r.RadifeSanadSN, 96001.101, r.KalaID, k.GorooheKalaID, r.MeghdareVaredeh, 2
FROM (SELECT 96001.101 AS RadifeSanadSN, 16.101 AS KalaID, CAST(2 AS decimal(18,3)) AS MeghdareVaredeh
      UNION ALL SELECT 96002.101, 16.101, 1) r
INNER JOIN aKala k ON k.KalaSN = r.KalaID
GO
INSERT INTO aPaykardex (PaykardexSn, TarafeSanadID, sal, DateStart, With_MohasebehMazad, UserID)
SELECT k.PaykardexSn, 96001.101, 1400 + k.Year, RIGHT('0' + CAST(k.Year AS varchar(4)), 2) + '0101', k.Mazad, 1
FROM (SELECT 96001.101 AS PaykardexSn, CAST(LEFT(y.Today, 2) AS int) AS Year, 1 AS Mazad
      FROM (SELECT dbo.JToday(CONVERT(char(10), GETDATE(), 20), 'SHORT') AS Today) y
      UNION ALL SELECT 96002.101, CAST(LEFT(y.Today, 2) AS int) - 1, 0
      FROM (SELECT dbo.JToday(CONVERT(char(10), GETDATE(), 20), 'SHORT') AS Today) y) k
GO
INSERT INTO aPayRadifekardex (PayRadifekardexSn, PaykardexID, KalaID, PayTarakoneshID, Date, ShomarehSanad, shomarehMarja,
                              MeghdareVaredeh, Status, RadifeSanadID, SakhtarID, UserID)
SELECT 96001.101, 96001.101, r.KalaID, 2.101, r.SanadMoaserDate, s.Shomareh, s.Shomareh1, r.MeghdareVaredeh, 2, r.RadifeSanadSN, NULL, 1
FROM aRadifeSanad r
INNER JOIN aSanad s ON s.SanadSN = r.SanadID
WHERE r.RadifeSanadSN = 96001.101
GO
INSERT INTO aPayRadifekardex (PayRadifekardexSn, PaykardexID, KalaID, PayTarakoneshID, Date, MeghdareSadereh, MeghdareVaredeh, RialSadereh,
                              Status, UserID)
SELECT k.Sn, k.Kardex, 16.101, k.TypeID, p.DateStart, k.Sadereh, k.Varedeh, k.Rial, k.Status, 1
FROM (SELECT 96002.101 AS Sn, 96001.101 AS Kardex, CAST(3 AS decimal(18,3)) AS TypeID, CAST(5 AS decimal(18,3)) AS Sadereh,
             CAST(NULL AS decimal(18,3)) AS Varedeh, CAST(400000 AS decimal(18,3)) AS Rial, 1 AS Status
      UNION ALL SELECT 96003.101, 96002.101, 6, NULL, 1, NULL, 2) k
INNER JOIN aPaykardex p ON p.PaykardexSn = k.Kardex
GO
