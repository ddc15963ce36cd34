-- The monthly wage and overhead amounts of the folder's previous year (every month) and of its
-- own year up to the current month, entered by the administrator.
USE Vemak
GO
INSERT INTO Std_BackList (Std_BackListID, Sal, Mah, Dastmozd, Sarbar, UserName)
SELECT y.Shift * 12 + m.Mah + 0.101,
       CONVERT(int, LEFT(dbo.JToday(CONVERT(char(10), GETDATE(), 20), 'LONG'), 4)) - 1 + y.Shift,
       m.Mah, 1800000000 + m.Mah * 25000000 + y.Shift * 150000000, 600000000 + m.Mah * 10000000 + y.Shift * 50000000,
       N'1_مدير سيستم'
FROM (SELECT 1 AS Mah UNION ALL SELECT 2 UNION ALL SELECT 3 UNION ALL SELECT 4 UNION ALL SELECT 5 UNION ALL SELECT 6
      UNION ALL SELECT 7 UNION ALL SELECT 8 UNION ALL SELECT 9 UNION ALL SELECT 10 UNION ALL SELECT 11 UNION ALL SELECT 12) m
CROSS JOIN (SELECT 0 AS Shift UNION ALL SELECT 1) y
WHERE y.Shift = 0 OR m.Mah <= CONVERT(int, SUBSTRING(dbo.JToday(CONVERT(char(10), GETDATE(), 20), 'LONG'), 5, 2))
GO
-- Who may keep them: the clerks of the factory look at them; the administrators of both
-- locations hold every right, as on every item numbered from 1001 (the menu tree's script).
USE Common
GO
INSERT INTO uAccess (AccessSN, SystemID, AccessNO, Name, Sharh, Type, DefaultEnable)
    SELECT 1400.101, 1.101, 1400, 'Std_BackList', N'ريالهاي پشت ليست', 'Tbl', 0
    WHERE NOT EXISTS (SELECT 1 FROM uAccess WHERE SystemID = 1.101 AND Name = 'Std_BackList')
GO
INSERT INTO uGroupAccess (GroupAccessSN, UserGroupID, AccessID, Enable, Ins, Upd, Del, Value)
    SELECT 92400.101, 2.101, a.AccessSN, 1, 0, 0, 0, 0 FROM uAccess a
    WHERE a.SystemID = 1.101 AND a.Name = 'Std_BackList'
    AND NOT EXISTS (SELECT 1 FROM uGroupAccess x WHERE x.UserGroupID = 2.101 AND x.AccessID = a.AccessSN)
GO
-- The finished-goods cost computation's data: the cost element of the raw materials' and the
-- packaging group (its cartons), the structures of two detergents of two raw materials and a
-- carton, and the statement line of each expense type. Their production, sales and expenses of
-- the previous month are made with the folder's dates (demo/procedures).
USE Vemak
GO
INSERT INTO Tsp_Std_GoroohMavad (GorooheKalaID, Onsor) VALUES (1.101, 0), (5.101, 1)
GO
INSERT INTO Tsp_Std_HazinehSatr (Costtypeid, Satr) VALUES (2.151, 2), (8.151, 1), (9.151, 2)
GO
INSERT INTO aCostTypes (Costtypesn, Dsc) VALUES (87001.151, N'هزينه هاي مالي'), (87002.151, N'هزينه تبليغات')
GO
INSERT INTO Tsp_Std_HazinehSatr (Costtypeid, Satr) VALUES (87001.151, 3), (87002.151, 4)
GO
-- The previous month's product receipt (stored date yymmdd of its 10th day), made with the
-- demo rows so that the product warehouse's year-end count (demo/procedures) counts it and the
-- next year opens with it. Numbered in its series: the year since 1380, the warehouse code,
-- then the next number of the warehouse's receipts of the year.
INSERT INTO aSanad (SanadSN, TarakoneshID, VemakID, NoeVemakID, Shomareh, Date, MoaserDate, TarafeSanadID, Tozih, Vaziyat, IUserId)
SELECT 87002.101, 10, v.VemakSN, 3.101,
       ((d.Y - 1380) * 100 + v.VemakCode) * 1000000 + 1 + (SELECT COUNT(*) FROM aSanad o WHERE o.VemakID = v.VemakSN
           AND o.TarakoneshID = 10 AND LEFT(o.Date, 2) = LEFT(d.P, 2)),
       d.P + '10', d.P + '10', 1.101, N'رسيد محصول شوينده از توليد', 4, 1
FROM aVemak v
CROSS JOIN (SELECT x.Y, RIGHT(CONVERT(varchar(4), x.Y), 2) + RIGHT('0' + CONVERT(varchar(2), x.M), 2) AS P
            FROM (SELECT CASE WHEN CONVERT(int, SUBSTRING(t.T, 5, 2)) = 1 THEN CONVERT(int, LEFT(t.T, 4)) - 1
                              ELSE CONVERT(int, LEFT(t.T, 4)) END AS Y,
                         CASE WHEN CONVERT(int, SUBSTRING(t.T, 5, 2)) = 1 THEN 12
                              ELSE CONVERT(int, SUBSTRING(t.T, 5, 2)) - 1 END AS M
                  FROM (SELECT dbo.JToday(CONVERT(char(10), GETDATE(), 20), 'LONG') AS T) t) x) d
WHERE v.VemakSN = 5.101
GO
INSERT INTO aRadifeSanad (RadifeSanadSN, SanadID, KalaID, GorooheKalaID, MeghdareVaredeh, IUserId)
SELECT r.K, 87002.101, r.KalaID, k.GorooheKalaID, r.Q, 1
FROM (SELECT 87007.101 AS K, 215.101 AS KalaID, 1200 AS Q UNION ALL SELECT 87008.101, 224.101, 600) r
INNER JOIN aKala k ON k.KalaSN = r.KalaID
GO
-- The product receipt of two months back (its 10th; the month of the sales of its 12th, which
-- demo/procedures adds): with the year's opening document and the previous month's receipt it
-- covers every demo sale of both products, so no month of the cost computation closes below
-- zero. Numbered as the receipt above.
INSERT INTO aSanad (SanadSN, TarakoneshID, VemakID, NoeVemakID, Shomareh, Date, MoaserDate, TarafeSanadID, Tozih, Vaziyat, IUserId)
SELECT 87003.101, 10, v.VemakSN, 3.101,
       ((d.Y - 1380) * 100 + v.VemakCode) * 1000000 + 1 + (SELECT COUNT(*) FROM aSanad o WHERE o.VemakID = v.VemakSN
           AND o.TarakoneshID = 10 AND LEFT(o.Date, 2) = LEFT(d.P, 2)),
       d.P + '10', d.P + '10', 1.101, N'رسيد محصول شوينده و ظرفشويي از توليد', 4, 1
FROM aVemak v
CROSS JOIN (SELECT x.Y, RIGHT(CONVERT(varchar(4), x.Y), 2) + RIGHT('0' + CONVERT(varchar(2), x.M), 2) AS P
            FROM (SELECT CASE WHEN CONVERT(int, SUBSTRING(t.T, 5, 2)) <= 2 THEN CONVERT(int, LEFT(t.T, 4)) - 1
                              ELSE CONVERT(int, LEFT(t.T, 4)) END AS Y,
                         CASE WHEN CONVERT(int, SUBSTRING(t.T, 5, 2)) <= 2 THEN CONVERT(int, SUBSTRING(t.T, 5, 2)) + 10
                              ELSE CONVERT(int, SUBSTRING(t.T, 5, 2)) - 2 END AS M
                  FROM (SELECT dbo.JToday(CONVERT(char(10), GETDATE(), 20), 'LONG') AS T) t) x) d
WHERE v.VemakSN = 5.101
GO
INSERT INTO aRadifeSanad (RadifeSanadSN, SanadID, KalaID, GorooheKalaID, MeghdareVaredeh, IUserId)
SELECT r.K, 87003.101, r.KalaID, k.GorooheKalaID, r.Q, 1
FROM (SELECT 87009.101 AS K, 215.101 AS KalaID, 600 AS Q UNION ALL SELECT 87010.101, 224.101, 600) r
INNER JOIN aKala k ON k.KalaSN = r.KalaID
GO
-- The pricing run has valued the dishwashing liquid's row (the year's only receipt of it, so the
-- next year's opening document takes its rate from it); the powder's waits for the next run.
INSERT INTO aRialeSanad (RialeSanadSN, SanadID, RadifeSanadID, GheymateVaredeh, isfix, IUserId)
VALUES (87008.101, 87002.101, 87008.101, 630000000, 0, 1)
GO
USE Dededizer
GO
INSERT INTO tSakhtar (SakhtarSN, KalaID, Sharh) VALUES (87001.111, 215.101, N'فرمول شوينده 500 گرمي'),
    (87002.111, 224.101, N'فرمول مايع ظرفشويي 1 كيلوگرمي')
GO
INSERT INTO tSakhtarRadif (SakhtarRadifSN, SakhtarID, KalaID, Meghdar) VALUES
    (87001.111, 87001.111, 1.101, 0.3), (87002.111, 87001.111, 2.101, 0.2), (87003.111, 87001.111, 191.101, 0.0833),
    (87004.111, 87002.111, 1.101, 0.6), (87005.111, 87002.111, 2.101, 0.4), (87006.111, 87002.111, 191.101, 0.0833)
GO
-- Who computes and sees the costs: the administrators hold every right on the window's items
-- (numbered from 1001, the menu tree's script); the clerk sees the three reports and neither
-- computes nor deletes a version.
USE Common
GO
INSERT INTO uAccess (AccessSN, SystemID, AccessNO, Name, Sharh, Type, DefaultEnable)
    SELECT a.AccessSN, 1.101, a.AccessNO, a.Name, a.Sharh, a.Type, 0
    FROM (SELECT 1900.101 AS AccessSN, 1900 AS AccessNO, 'Frm_Mohasebe' AS Name, N'محاسبه بهاي تمام شده' AS Sharh, 'Frm' AS Type
          UNION ALL SELECT 1901.101, 1901, 'Cmd_BahayTamamShode', N'گزارش بهاي تمام شده', 'Cmd'
          UNION ALL SELECT 1902.101, 1902, 'Cmd_KalaSakhteShodeh', N'گزارش كالاي ساخته شده', 'Cmd'
          UNION ALL SELECT 1903.101, 1903, 'Cmd_SodZiyan', N'گزارش سود و زيان', 'Cmd'
          UNION ALL SELECT 1904.101, 1904, 'Delete_BahayTamamshodeh_Danger', N'حذف نسخه بهاي تمام شده', 'Cmd') a
    WHERE NOT EXISTS (SELECT 1 FROM uAccess x WHERE x.SystemID = 1.101 AND x.Name = a.Name)
GO
INSERT INTO uGroupAccess (GroupAccessSN, UserGroupID, AccessID, Enable, Ins, Upd, Del, Value)
    SELECT a.AccessSN + 91000, 2.101, a.AccessSN, 1, 0, 0, 0, 0 FROM uAccess a
    WHERE a.SystemID = 1.101 AND a.Name IN ('Cmd_BahayTamamShode', 'Cmd_KalaSakhteShodeh', 'Cmd_SodZiyan')
    AND NOT EXISTS (SELECT 1 FROM uGroupAccess g WHERE g.UserGroupID = 2.101 AND g.AccessID = a.AccessSN)
GO
-- Purchases for the price comparison and the registration-versus-valuation report: the
-- central warehouse bought second-grade citric acid and caustic soda about ten weeks ago, and again about
-- six and three weeks ago at other rates; a purchase of three days ago is valued with the
-- rest of the year's receipts when the folder is made (90-pricing-year.sql).
-- Each was registered on its own day and valued some days later, as a folder in use holds
-- them: the demo writes both stamps back together with the server's insert mark, the one
-- write the stamp triggers let through.
USE Vemak
GO
INSERT INTO aSanad (SanadSN, TarakoneshID, VemakID, NoeVemakID, Date, MoaserDate, TarafeSanadID, Shomareh1, Tozih, Vaziyat,
                    VaziyateMali, IUserId)
SELECT x.SanadSN, 1, 1.101, 1.101, x.Day, x.Day, 5.101, x.Factor, N'خريد مواد اوليه', 4, x.Mali, 2
FROM (SELECT d.*,
             CASE WHEN LEFT(dbo.JToday(CONVERT(char(10), DATEADD(day, -d.Ago, GETDATE()), 20), 'SHORT'), 2)
                       = LEFT(dbo.JToday(CONVERT(char(10), GETDATE(), 20), 'SHORT'), 2)
                  THEN dbo.JToday(CONVERT(char(10), DATEADD(day, -d.Ago, GETDATE()), 20), 'SHORT')
                  ELSE LEFT(dbo.JToday(CONVERT(char(10), GETDATE(), 20), 'SHORT'), 2) + '0101' END AS Day
      FROM (SELECT 84001.101 AS SanadSN, 70 AS Ago, N'ف-8401' AS Factor, 1 AS Mali
            UNION ALL SELECT 84002.101, 40, N'ف-8402', 1
            UNION ALL SELECT 84003.101, 20, N'ف-8403', 1
            UNION ALL SELECT 84004.101, 3, N'ف-8404', NULL) d) x
GO
INSERT INTO aRadifeSanad (RadifeSanadSN, SanadID, KalaID, MeghdareVaredeh, IUserId)
SELECT 84001.101, 84001.101, 2.101, 100, 2
UNION ALL SELECT 84002.101, 84001.101, 4.101, 60, 2
UNION ALL SELECT 84003.101, 84002.101, 2.101, 80, 2
UNION ALL SELECT 84004.101, 84002.101, 4.101, 50, 2
UNION ALL SELECT 84005.101, 84003.101, 2.101, 40, 2
UNION ALL SELECT 84006.101, 84003.101, 4.101, 50, 2
UNION ALL SELECT 84007.101, 84004.101, 4.101, 30, 2
GO
INSERT INTO aRialeSanad (RialeSanadSN, SanadID, RadifeSanadID, GheymateVaredeh, isfix, IUserId)
SELECT 84001.101, 84001.101, 84001.101, 100000000, 0, 1
UNION ALL SELECT 84002.101, 84001.101, 84002.101, 33000000, 0, 1
UNION ALL SELECT 84003.101, 84002.101, 84003.101, 92000000, 0, 1
UNION ALL SELECT 84004.101, 84002.101, 84004.101, 30000000, 0, 1
UNION ALL SELECT 84005.101, 84003.101, 84005.101, 44000000, 0, 1
UNION ALL SELECT 84006.101, 84003.101, 84006.101, 27500000, 0, 1
GO
UPDATE aSanad SET IDate = DATEADD(day, -CASE WHEN SanadSN = 84001.101 THEN 70 WHEN SanadSN = 84002.101 THEN 40
                                             WHEN SanadSN = 84003.101 THEN 20 ELSE 3 END, IDate), UDate = 0x00
    WHERE SanadSN BETWEEN 84001.101 AND 84004.101
UPDATE aSanad SET UDate = NULL WHERE SanadSN BETWEEN 84001.101 AND 84004.101
UPDATE aRialeSanad SET IDate = DATEADD(day, -CASE WHEN SanadID = 84001.101 THEN 64 WHEN SanadID = 84002.101 THEN 37
                                                  ELSE 11 END, IDate), UDate = 0x00
    WHERE SanadID BETWEEN 84001.101 AND 84003.101
UPDATE aRialeSanad SET UDate = NULL WHERE SanadID BETWEEN 84001.101 AND 84003.101
GO
-- The grouped reports' demo: the supplier's consignment warehouse serves as a second
-- distribution branch, with a request of the product warehouse and today's voucher on it (a
-- receipt from production before it keeps the product's stock as it was). The voucher went to
-- accounting, its accounting lines 200,000 short of its money value, so the sent-documents
-- report shows a difference.
USE Vemak
GO
INSERT INTO aVemakOR (VemakID, IsIssuer, IsBranch) VALUES (9.101, 0, 1)
GO
INSERT INTO tMojavez (MojavezSN, MojavezNo, FVemakID, NoeVemakID, TarakoneshID, TarafeSanadID, VemakID_Interface, Date, Fdate,
                      Tdate, TanzimKonandehID, TaeedKonandehID, TasvibKonandehID, Tozih, Vaziat, OR_Mojavez)
SELECT 79000.101, ((CONVERT(bigint, t.Today) - 800000) % 1000000 + 1000000) % 1000000 * 1000 + 791, 5.101, 3.101, 116, 8.101,
       9.101, t.Today, t.Today, LEFT(t.Today, 2) + '1229', 1, 1, 1, N'درخواست پخش شعبه دوم', 4, 0
FROM (SELECT dbo.JToday(CONVERT(char(10), GETDATE(), 20), 'SHORT') AS Today) t
GO
INSERT INTO tMojavezHa (MojavezHaSN, MojavezID, GorooheKalaID, KalaID, Tedad, TedadTasvib, RialVahed, RialKol)
VALUES (79000.101, 79000.101, 6.101, 215.101, 8, 8, 1000000, 8000000)
GO
INSERT INTO aSanad (SanadSN, TarakoneshID, VemakID, NoeVemakID, Date, MoaserDate, TarafeSanadID, MojavezID, Tozih, Vaziyat,
                    VaziyateMali, IUserId)
SELECT d.SanadSN, d.T, 5.101, 3.101, t.Today, t.Today, d.Taraf, d.MojavezID, d.Tozih, 4, d.Mali, 1
FROM (SELECT dbo.JToday(CONVERT(char(10), GETDATE(), 20), 'SHORT') AS Today) t
CROSS JOIN (SELECT 79001.101 AS SanadSN, 10 AS T, 1.101 AS Taraf, CAST(NULL AS decimal(18,3)) AS MojavezID,
                   N'رسيد محصول از توليد براي شعبه دوم' AS Tozih, CAST(NULL AS smallint) AS Mali
            UNION ALL SELECT 79002.101, 116, 8.101, 79000.101, N'حواله پخش شعبه دوم', 1) d
GO
INSERT INTO aRadifeSanad (RadifeSanadSN, SanadID, KalaID, GorooheKalaID, MeghdareVaredeh, MeghdareDarkhasti, MeghdareSadereh,
                          MojavezHaID, IUserId)
VALUES (79001.101, 79001.101, 215.101, 6.101, 8, NULL, NULL, NULL, 1),
       (79002.101, 79002.101, 215.101, 6.101, NULL, 8, 8, 79000.101, 1)
GO
INSERT INTO aRialeSanad (RialeSanadSN, SanadID, RadifeSanadID, GheymateSadereh, isfix, IUserId)
VALUES (79002.101, 79002.101, 79002.101, 8000000, 0, 1)
GO
INSERT INTO atblasnadmali (AsnadErsalSN, accountid, sanadid, radifesanadid) VALUES (79002.101, 4, 79002.101, 79002.101)
GO
UPDATE aSanad SET VaziyateMali = 4, UDate = 0x00 WHERE SanadSN = 79002.101
UPDATE aSanad SET UDate = NULL WHERE SanadSN = 79002.101
GO
USE Mali
GO
INSERT INTO VemakAccDoc (uniqueid, Acc_Doc_Temp_no, acc_doc_no, DocDate, Sharh, SourceSystem, ReceiverUserID, Mode)
VALUES (4, 7902, NULL, '030115', N'حواله پخش شعبه دوم', N'وماک ', 1, 8)
GO
INSERT INTO VemakAccDocLine (uniqueid, LineNo, SanadSN, NoeKalaSN, CodMoein, Sharh, Bedehkar, Bestankar, Orderi)
VALUES (4, 1, 79002.101, 3.101, '1103116', N'حواله پخش شعبه دوم', 7800000, 0, 1),
       (4, 2, 79002.101, 3.101, '2103116', N'حواله پخش شعبه دوم', 0, 7800000, 2)
GO
