-- The demo's stocktaking periods: the raw materials of the central warehouse were counted at
-- the start of the demo folder's year and their opening document issued (its number is set
-- by the documents' script, which makes that document); the raw materials of the head
-- office's warehouse are being counted now, so the document screen there leaves that type
-- out of its list.
USE Vemak
GO
INSERT INTO aVemakGardani (VemakGardaniSN, VemakGardaniCode, Dsc, VemakID, NoeVemakID, Date, Vaziyat, Vaziyat1, Vaziyat2,
                           Vaziyat3, Vaziyat4, SarakShomareh, KasriShomareh, St1)
VALUES (1.101, '1', N'انبارگرداني ابتداي سال مواد اوليه', 1.101, 1.101,
        LEFT(dbo.JToday(CONVERT(char(10), GETDATE(), 20), 'SHORT'), 2) + '0101', 4, 4, 4, 4, 6, '9999999999', '9999999999', '')
INSERT INTO aVemakGardani (VemakGardaniSN, VemakGardaniCode, Dsc, VemakID, NoeVemakID, Date, Vaziyat, Vaziyat1, Vaziyat2,
                           Vaziyat3, Vaziyat4, SarakShomareh, KasriShomareh, St1)
VALUES (2.101, '2', N'انبارگرداني دفتر مركزي', 1.102, 1.101, dbo.JToday(CONVERT(char(10), GETDATE(), 20), 'SHORT'), 1, 1, 1, 1, 2,
        '', '', '')
GO
-- The product warehouse's periods over its documents: one counted at the start of the year
-- and ended (its correction documents not yet issued), one running today with its first
-- count typed, and one being prepared (lines and book stock, nothing counted) as of the day
-- before. The book stock is what the documents give on each period's date.
INSERT INTO aVemakGardani (VemakGardaniSN, VemakGardaniCode, Dsc, VemakID, NoeVemakID, Date, Vaziyat, Vaziyat1, Vaziyat2,
                           Vaziyat3, Vaziyat4)
VALUES (3.101, '3', N'وماک گرداني ابتداي سال محصول', 5.101, 3.101,
        LEFT(dbo.JToday(CONVERT(char(10), GETDATE(), 20), 'SHORT'), 2) + '0101', 4, 4, 4, 4, 4)
INSERT INTO aVemakGardani (VemakGardaniSN, VemakGardaniCode, Dsc, VemakID, NoeVemakID, Date, Vaziyat, Vaziyat1, Vaziyat2,
                           Vaziyat3, Vaziyat4)
VALUES (4.101, '4', N'وماک گرداني جاري محصول', 5.101, 3.101, dbo.JToday(CONVERT(char(10), GETDATE(), 20), 'SHORT'), 4, 1, 1, 1, 2)
INSERT INTO aVemakGardani (VemakGardaniSN, VemakGardaniCode, Dsc, VemakID, NoeVemakID, Date, Vaziyat, Vaziyat1, Vaziyat2,
                           Vaziyat3, Vaziyat4)
SELECT 5.101, '5', N'وماک گرداني آزمايشي محصول', 5.101, 3.101,
       CASE WHEN LEFT(dbo.JToday(CONVERT(char(10), DATEADD(day, -1, GETDATE()), 20), 'SHORT'), 2)
                 = LEFT(dbo.JToday(CONVERT(char(10), GETDATE(), 20), 'SHORT'), 2)
            THEN dbo.JToday(CONVERT(char(10), DATEADD(day, -1, GETDATE()), 20), 'SHORT')
            ELSE LEFT(dbo.JToday(CONVERT(char(10), GETDATE(), 20), 'SHORT'), 2) + '0102' END, 1, 1, 1, 1, 1
GO
INSERT INTO aShomaresh (ShomareshSN, VemakGardaniID, ShomarehBarg, KalaID, Mojoodi, Shomaresh1, Shomaresh2, Shomaresh3)
VALUES (1.101, 3.101, 1, 215.101, 1000, 1000, 1000, 1000)
INSERT INTO aShomaresh (ShomareshSN, VemakGardaniID, ShomarehBarg, KalaID, Mojoodi, Shomaresh1, Shomaresh2, Shomaresh3)
VALUES (2.101, 3.101, 2, 216.101, 600, 596, 598, 598)
INSERT INTO aShomaresh (ShomareshSN, VemakGardaniID, ShomarehBarg, KalaID, Mojoodi, Shomaresh1, Shomaresh2, Shomaresh3)
VALUES (3.101, 4.101, 1, 215.101, 500, 500, NULL, NULL)
INSERT INTO aShomaresh (ShomareshSN, VemakGardaniID, ShomarehBarg, KalaID, Mojoodi, Shomaresh1, Shomaresh2, Shomaresh3)
VALUES (4.101, 4.101, 2, 216.101, 400, 395, NULL, NULL)
INSERT INTO aShomaresh (ShomareshSN, VemakGardaniID, ShomarehBarg, KalaID, Mojoodi, Shomaresh1, Shomaresh2, Shomaresh3)
VALUES (5.101, 5.101, 1, 215.101, 500, NULL, NULL, NULL)
INSERT INTO aShomaresh (ShomareshSN, VemakGardaniID, ShomarehBarg, KalaID, Mojoodi, Shomaresh1, Shomaresh2, Shomaresh3)
VALUES (6.101, 5.101, 2, 216.101, 400, NULL, NULL, NULL)
GO
-- The count lines' access item; the period screen's is the menu tree's. The administrators
-- hold every right on both; the factory's clerks type the lines of a period but neither
-- define nor change periods, so they look at the period screen only.
USE Common
GO
INSERT INTO uAccess (AccessSN, SystemID, AccessNO, Name, Sharh, Type, DefaultEnable)
    SELECT 967.101, 1.101, 967, 'aShomaresh', N'كالاهاي مورد شمارش', 'Tbl', 0
    WHERE NOT EXISTS (SELECT 1 FROM uAccess WHERE SystemID = 1.101 AND Name = 'aShomaresh')
GO
INSERT INTO uGroupAccess (GroupAccessSN, UserGroupID, AccessID, Enable, Ins, Upd, Del, Value)
    SELECT a.AccessSN + CASE WHEN g.UserGroupSN = 1.101 THEN 90000 ELSE 92000 END, g.UserGroupSN, a.AccessSN, 1, 1, 1, 1, 0
    FROM uAccess a CROSS JOIN uUserGroup g
    WHERE a.SystemID = 1.101 AND a.Name = 'aShomaresh' AND g.UserGroupSN IN (1.101, 3.101)
    AND NOT EXISTS (SELECT 1 FROM uGroupAccess x WHERE x.UserGroupID = g.UserGroupSN AND x.AccessID = a.AccessSN)
INSERT INTO uGroupAccess (GroupAccessSN, UserGroupID, AccessID, Enable, Ins, Upd, Del, Value)
    SELECT a.AccessSN + 91000, 2.101, a.AccessSN, 1, 0, CASE WHEN a.Name = 'aShomaresh' THEN 1 ELSE 0 END, 0, 0
    FROM uAccess a
    WHERE a.SystemID = 1.101 AND a.Name IN ('aShomaresh', 'mnuAG_TarifeMoshakhasate')
    AND NOT EXISTS (SELECT 1 FROM uGroupAccess x WHERE x.UserGroupID = 2.101 AND x.AccessID = a.AccessSN)
GO
-- The catalogue report "VemakGardani": the count lines of the current warehouse's periods of
-- the working year, grouped by period, with the three counts, the counted quantity and its
-- difference from the book stock, totalled per period.
USE Vemak
GO
INSERT INTO aReports (ReportSN, GroupNo, Name, Dsc, Disabled, Title, SourceText, SourceParams, Landscape)
    SELECT 12.101, 28, 'VemakGardani', N'شمارش وماک گرداني با موجودي', 0, N'شمارش وماک گرداني با موجودي',
           'spr_VemakGardaniShomaresh', 'Year,VemakSN', 1
    WHERE NOT EXISTS (SELECT 1 FROM aReports WHERE ReportSN = 12.101 OR Name = 'VemakGardani')
GO
INSERT INTO aReportColumns (ReportColumnSN, ReportID, ColumnNo, FieldName, Caption, Width, OutputFormat, Alignment, Total)
VALUES (48001.101, 12.101, 1, 'ShomarehBarg', N'تگ', 800, NULL, 'C', 0),
       (48002.101, 12.101, 2, 'KalaCode', N'كد كالا', 1500, NULL, 'R', 0),
       (48003.101, 12.101, 3, 'KalaDsc', N'نام كالا', 3400, NULL, 'R', 0),
       (48004.101, 12.101, 4, 'Vahed', N'واحد', 1100, NULL, 'R', 0),
       (48005.101, 12.101, 5, 'Mojoodi', N'موجودي', 1400, NULL, 'L', 1),
       (48006.101, 12.101, 6, 'Shomaresh1', N'شمارش اول', 1300, NULL, 'L', 1),
       (48007.101, 12.101, 7, 'Shomaresh2', N'شمارش دوم', 1300, NULL, 'L', 1),
       (48008.101, 12.101, 8, 'Shomaresh3', N'شمارش نهايي', 1300, NULL, 'L', 1),
       (48009.101, 12.101, 9, 'Shomaresh', N'مقدار شمارش شده', 1500, NULL, 'L', 1),
       (48010.101, 12.101, 10, 'Ekhtelaf', N'مغايرت', 1400, NULL, 'L', 1)
INSERT INTO aReportGroups (ReportGroupSN, ReportID, GroupLevel, FieldName, Caption)
VALUES (48011.101, 12.101, 1, 'Doreh', N'دوره')
GO
-- The surplus and shortage documents: the right to delete them belongs to the administrators
-- (the menu tree's script gives them every item numbered above 1000); the clerks hold none.
USE Common
GO
INSERT INTO uAccess (AccessSN, SystemID, AccessNO, Name, Sharh, Type, DefaultEnable)
    SELECT 1420.101, 1.101, 1420, 'CmdDeleteSanadSarakKasri', N'حذف سند سرك و كسري وماک گرداني', 'Cmd', 0
    WHERE NOT EXISTS (SELECT 1 FROM uAccess WHERE SystemID = 1.101 AND Name = 'CmdDeleteSanadSarakKasri')
GO
INSERT INTO uGroupAccess (GroupAccessSN, UserGroupID, AccessID, Enable, Ins, Upd, Del, Value)
    SELECT 92420.101, 2.101, a.AccessSN, 0, 0, 0, 0, 0 FROM uAccess a
    WHERE a.SystemID = 1.101 AND a.Name = 'CmdDeleteSanadSarakKasri'
    AND NOT EXISTS (SELECT 1 FROM uGroupAccess g WHERE g.UserGroupID = 2.101 AND g.AccessID = a.AccessSN)
GO
