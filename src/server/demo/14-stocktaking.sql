-- The demo's stocktaking periods: the raw materials of the central warehouse were counted at
-- the start of the demo folder's year and their opening document issued (its number is set
-- by the documents' script, which makes that document); the raw materials of the head
-- office's warehouse are being counted now (the demo's procedure steps take its lines and
-- book stock and start it), so the document screen there leaves that type out of its list.
USE Vemak
GO
INSERT INTO aVemakGardani (VemakGardaniSN, VemakGardaniCode, Dsc, VemakID, NoeVemakID, Date, Vaziyat, Vaziyat1, Vaziyat2,
                           Vaziyat3, Vaziyat4, SarakShomareh, KasriShomareh, St1)
VALUES (1.101, '1', N'انبارگرداني ابتداي سال مواد اوليه', 1.101, 1.101,
        LEFT(dbo.JToday(CONVERT(char(10), GETDATE(), 20), 'SHORT'), 2) + '0101', 4, 4, 4, 4, 6, '9999999999', '9999999999', '')
INSERT INTO aVemakGardani (VemakGardaniSN, VemakGardaniCode, Dsc, VemakID, NoeVemakID, Date, Vaziyat, Vaziyat1, Vaziyat2,
                           Vaziyat3, Vaziyat4, SarakShomareh, KasriShomareh, St1)
VALUES (2.101, '2', N'انبارگرداني دفتر مركزي', 1.102, 1.101, dbo.JToday(CONVERT(char(10), GETDATE(), 20), 'SHORT'), 1, 1, 1, 1, 1,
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
-- The distribution link: vehicle types and cities the distribution side chooses from; three
-- distribution requests of today from the product warehouse to the distribution company,
-- the first two issued by final vouchers. The first request's link record has been sent
-- (final, its copy in the outbox), the second's is temporary with its transport data and
-- waybill, and the third has no transport data yet.
USE Vemak
GO
INSERT INTO aVehicleGroup (VehicleGroupSN, VehicleGroupDsc) VALUES (1.101, N'وانت'), (2.101, N'کاميونت'), (3.101, N'کاميون تک'),
    (4.101, N'کاميون ده چرخ'), (5.101, N'تريلي'), (6.101, N'يخچالدار')
GO
INSERT INTO aCity (CitySN, CityName) VALUES (1.101, N'تهران'), (2.101, N'مشهد'), (3.101, N'اصفهان'), (4.101, N'کرج'),
    (5.101, N'شيراز'), (6.101, N'تبريز'), (7.101, N'قم'), (8.101, N'اهواز'), (9.101, N'کرمانشاه'), (10.101, N'اروميه'),
    (11.101, N'رشت'), (12.101, N'زاهدان'), (13.101, N'همدان'), (14.101, N'کرمان'), (15.101, N'يزد'), (16.101, N'اردبيل'),
    (17.101, N'بندرعباس'), (18.101, N'اراک'), (19.101, N'اسلامشهر'), (20.101, N'زنجان'), (21.101, N'سنندج'),
    (22.101, N'قزوين'), (23.101, N'خرم آباد'), (24.101, N'گرگان'), (25.101, N'ساري'), (26.101, N'بجنورد'),
    (27.101, N'بوشهر'), (28.101, N'بيرجند'), (29.101, N'ايلام'), (30.101, N'شهرکرد'), (31.101, N'ياسوج'),
    (32.101, N'سمنان'), (33.101, N'کاشان'), (34.101, N'دزفول'), (35.101, N'آمل'), (36.101, N'بابل')
GO
INSERT INTO tMojavez (MojavezSN, MojavezNo, FVemakID, NoeVemakID, TarakoneshID, TarafeSanadID, VemakID_Interface, Date, Fdate,
                      Tdate, TanzimKonandehID, TaeedKonandehID, TasvibKonandehID, Tozih, Vaziat, OR_Mojavez)
SELECT d.MojavezSN, ((CONVERT(bigint, t.Today) - 800000) % 1000000 + 1000000) % 1000000 * 1000 + d.Serial, 5.101, 3.101, 116, 8.101, 1.102, t.Today, t.Today,
       LEFT(t.Today, 2) + '1229', 1, 1, 1, d.Tozih, 4, 1
FROM (SELECT dbo.JToday(CONVERT(char(10), GETDATE(), 20), 'SHORT') AS Today) t
CROSS JOIN (SELECT 52000.101 AS MojavezSN, 521 AS Serial, N'درخواست پخش شعبه تهران' AS Tozih
            UNION ALL SELECT 52001.101, 522, N'درخواست پخش شعبه مشهد'
            UNION ALL SELECT 52002.101, 523, N'درخواست پخش شعبه اصفهان') d
GO
INSERT INTO tMojavezHa (MojavezHaSN, MojavezID, GorooheKalaID, KalaID, Tedad, TedadTasvib, RialVahed, RialKol)
VALUES (52000.101, 52000.101, 6.101, 215.101, 20, 20, 500000, 10000000),
       (52001.101, 52000.101, 6.101, 216.101, 10, 10, 900000, 9000000),
       (52002.101, 52001.101, 6.101, 215.101, 30, 30, 500000, 15000000),
       (52003.101, 52002.101, 6.101, 217.101, 12, 12, 2000000, 24000000)
GO
-- The vouchers are numbered by the server, in the series of the warehouse's sales.
INSERT INTO aSanad (SanadSN, TarakoneshID, VemakID, NoeVemakID, Date, MoaserDate, TarafeSanadID, MojavezID, Tozih, Vaziyat,
                    IUserId)
SELECT d.SanadSN, 116, 5.101, 3.101, t.Today, t.Today, 8.101, d.MojavezID, d.Tozih, 4, 1
FROM (SELECT dbo.JToday(CONVERT(char(10), GETDATE(), 20), 'SHORT') AS Today) t
CROSS JOIN (SELECT 52000.101 AS SanadSN, 52000.101 AS MojavezID, N'حواله پخش شعبه تهران' AS Tozih
            UNION ALL SELECT 52001.101, 52001.101, N'حواله پخش شعبه مشهد') d
GO
INSERT INTO aRadifeSanad (RadifeSanadSN, SanadID, KalaID, GorooheKalaID, MeghdareDarkhasti, MeghdareSadereh, MojavezHaID, IUserId)
VALUES (52000.101, 52000.101, 215.101, 6.101, 20, 20, 52000.101, 1),
       (52001.101, 52000.101, 216.101, 6.101, 10, 10, 52001.101, 1),
       (52002.101, 52001.101, 215.101, 6.101, 30, 30, 52002.101, 1)
GO
INSERT INTO VemakOR (AO_SN, AO_Date, AO_BarnamehNO, AO_Barnameh_Price, Sanadid, mojavezid, Status, AO_Description, RequestTypeID,
                     RequestDate, RequestTime, VehicleGroupID, SourceCityID, DestinationCityID, Weight1, Volume1, Price,
                     Description1, UserID, linkcode)
SELECT d.AO_SN, t.Today, d.Barnameh, d.BarnamehPrice, d.Sanadid, d.mojavezid, d.Status, d.Tozih, d.RequestTypeID, t.Today,
       d.RequestTime, d.VehicleGroupID, 33.101, d.Destination, d.Weight1, 0, d.Price, d.Description1, 1, d.linkcode
FROM (SELECT dbo.JToday(CONVERT(char(10), GETDATE(), 20), 'SHORT') AS Today) t
CROSS JOIN (SELECT 1.101 AS AO_SN, N'ب-4521' AS Barnameh, 12500000 AS BarnamehPrice, 52000.101 AS Sanadid,
                   52000.101 AS mojavezid, 1 AS Status, N'ارسال شده' AS Tozih, 1 AS RequestTypeID, '09:15:00' AS RequestTime,
                   3.101 AS VehicleGroupID, 1.101 AS Destination, 35 AS Weight1, 19000000 AS Price,
                   N'تحويل در انبار مركزي پخش' AS Description1, 1 AS linkcode
            UNION ALL SELECT 2.101, N'ب-4522', 18000000, 52001.101, 52001.101, 0, NULL, 2, '10:40:00', 4.101, 2.101, 30,
                   15000000, N'بارگيري فوري', 2) d
GO
INSERT INTO VemakOR_Sent (AO_SN, mojavezid, Sanadid, AO_Date, AO_BarnamehNO, AO_Barnameh_Price, AO_Description, RequestTypeID,
                          RequestDate, RequestTime, VehicleGroupID, SourceCityID, DestinationCityID, Weight1, Volume1, Price,
                          Description1, UserID, linkcode, SentTime)
SELECT AO_SN, mojavezid, Sanadid, AO_Date, AO_BarnamehNO, AO_Barnameh_Price, AO_Description, RequestTypeID, RequestDate,
       RequestTime, VehicleGroupID, SourceCityID, DestinationCityID, Weight1, Volume1, Price, Description1, UserID, linkcode,
       GETDATE()
FROM VemakOR WHERE Status = 1
GO
-- The link screen's access item and its send button: the administrators hold every right on
-- both; the clerks keep and edit link records but do not send them.
USE Common
GO
INSERT INTO uAccess (AccessSN, SystemID, AccessNO, Name, Sharh, Type, DefaultEnable)
    SELECT 1350.101, 1.101, 350, 'VemakOR', N'فرم ارتباطي وماک توليدي و شرکت پخش', 'Tbl', 0
    WHERE NOT EXISTS (SELECT 1 FROM uAccess WHERE SystemID = 1.101 AND Name = 'VemakOR')
INSERT INTO uAccess (AccessSN, SystemID, AccessNO, Name, Sharh, Type, DefaultEnable)
    SELECT 1351.101, 1.101, 351, 'Cmd_SendToOr', N'نهايي و ارسال به OR', 'Cmd', 0
    WHERE NOT EXISTS (SELECT 1 FROM uAccess WHERE SystemID = 1.101 AND Name = 'Cmd_SendToOr')
GO
INSERT INTO uGroupAccess (GroupAccessSN, UserGroupID, AccessID, Enable, Ins, Upd, Del, Value)
    SELECT a.AccessSN + CASE WHEN g.UserGroupSN = 1.101 THEN 90000 ELSE 92000 END, g.UserGroupSN, a.AccessSN, 1, 1, 1, 1, 0
    FROM uAccess a CROSS JOIN uUserGroup g
    WHERE a.SystemID = 1.101 AND a.Name IN ('VemakOR', 'Cmd_SendToOr') AND g.UserGroupSN IN (1.101, 3.101)
    AND NOT EXISTS (SELECT 1 FROM uGroupAccess x WHERE x.UserGroupID = g.UserGroupSN AND x.AccessID = a.AccessSN)
INSERT INTO uGroupAccess (GroupAccessSN, UserGroupID, AccessID, Enable, Ins, Upd, Del, Value)
    SELECT a.AccessSN + 91000, 2.101, a.AccessSN, 1, CASE WHEN a.Name = 'VemakOR' THEN 1 ELSE 0 END,
           CASE WHEN a.Name = 'VemakOR' THEN 1 ELSE 0 END, 0, 0
    FROM uAccess a
    WHERE a.SystemID = 1.101 AND a.Name IN ('VemakOR', 'Cmd_SendToOr')
    AND NOT EXISTS (SELECT 1 FROM uGroupAccess x WHERE x.UserGroupID = 2.101 AND x.AccessID = a.AccessSN)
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
-- Transport requests: the look-ups, a company for each department the clerk files requests
-- for (production and sales) and one for the repairs unit, where he files none; a few
-- requests, one without an urgency.
USE Vemak
GO
INSERT INTO aProvince (Provincesn, Provincename) VALUES (1.101, N'تهران'), (2.101, N'خراسان رضوي'), (3.101, N'اصفهان'),
    (4.101, N'فارس')
GO
INSERT INTO aVehicleType (VehicleTypeSN, VehicleTypeDsc) VALUES (1.101, N'وانت'), (2.101, N'کاميون'), (3.101, N'تريلي')
GO
INSERT INTO aUrgency (UrgencySN, UrgencyDsc) VALUES (1.101, N'عادي'), (2.101, N'فوري')
GO
INSERT INTO aSender (SenderSN, SenderDsc) VALUES (1.101, N'انبار مرکزي کارخانه'), (2.101, N'انبار محصول')
GO
INSERT INTO aReciever (RecieverSN, RecieverDsc) VALUES (1.101, N'شرکت پخش شعبه تهران'), (2.101, N'شرکت پخش شعبه مشهد')
GO
INSERT INTO aProductType (ProductTypeSN, ProductTypeDsc) VALUES (1.101, N'محصول نهايي'), (2.101, N'مواد اوليه')
GO
INSERT INTO aCompany (DepID) VALUES (1.101)
INSERT INTO aCompany (DepID) VALUES (34001.101)
INSERT INTO aCompany (DepID) VALUES (2.101)
GO
INSERT INTO aTransportationRequest (CompanyID, ApplicatorName, RequestDate, LadingDate, SanadID, SourceProvinceID, SourceCityID,
                                    DestinationProvinceID, DestinationCityID, NumberOfVehicle, VehicleTypeID, SenderID, SenderPhone,
                                    RecieverID, RecieverPhone, loadVolume, ProductTypeID, Weight, ProductPrice, UrgencyID,
                                    DeliveryInTwoPlaces)
SELECT c.CompanySN, d.Applicator, t.Today, t.Today, d.SanadID, 1.101, 1.101, d.Province, d.City, d.Vehicles, 2.101, 2.101,
       '021-44556677', d.Reciever, d.Phone, d.Volume, 1.101, d.Weight, d.Price, d.Urgency, d.TwoPlaces
FROM (SELECT dbo.JToday(CONVERT(char(10), GETDATE(), 20), 'SHORT') AS Today) t
CROSS JOIN (SELECT 1.101 AS DepID, N'رضا احمدي' AS Applicator, 52000.101 AS SanadID, 2.101 AS Province, 2.101 AS City,
                   2 AS Vehicles, 1.101 AS Reciever, '021-88776655' AS Phone, 40 AS Volume, 12.5 AS Weight,
                   2500000000 AS Price, 2.101 AS Urgency, 1 AS TwoPlaces
            UNION ALL SELECT 1.101, N'مريم کريمي', NULL, 3.101, 3.101, 1, 2.101, '051-33445566', 15, 4, 800000000, NULL, 2
            UNION ALL SELECT 34001.101, N'علي رضايي', NULL, 4.101, 5.101, 3, 1.101, '021-88776655', 60, 30, 5000000000,
                             1.101, 2) d
INNER JOIN aCompany c ON c.DepID = d.DepID
GO
USE Common
GO
INSERT INTO uAccess (AccessSN, SystemID, AccessNO, Name, Sharh, Type, DefaultEnable)
    SELECT 1470.101, 1.101, 470, 'aCompany', N'شرکتهاي درخواست انتقال کالا', 'Tbl', 0
    WHERE NOT EXISTS (SELECT 1 FROM uAccess WHERE SystemID = 1.101 AND Name = 'aCompany')
INSERT INTO uAccess (AccessSN, SystemID, AccessNO, Name, Sharh, Type, DefaultEnable)
    SELECT 1471.101, 1.101, 471, 'aTransportationRequest', N'درخواست انتقال کالا', 'Tbl', 0
    WHERE NOT EXISTS (SELECT 1 FROM uAccess WHERE SystemID = 1.101 AND Name = 'aTransportationRequest')
GO
INSERT INTO uGroupAccess (GroupAccessSN, UserGroupID, AccessID, Enable, Ins, Upd, Del, Value)
    SELECT a.AccessSN + CASE WHEN g.UserGroupSN = 1.101 THEN 90000 ELSE 92000 END, g.UserGroupSN, a.AccessSN, 1, 1, 1, 1, 0
    FROM uAccess a CROSS JOIN uUserGroup g
    WHERE a.SystemID = 1.101 AND a.Name IN ('aCompany', 'aTransportationRequest') AND g.UserGroupSN IN (1.101, 3.101)
    AND NOT EXISTS (SELECT 1 FROM uGroupAccess x WHERE x.UserGroupID = g.UserGroupSN AND x.AccessID = a.AccessSN)
INSERT INTO uGroupAccess (GroupAccessSN, UserGroupID, AccessID, Enable, Ins, Upd, Del, Value)
    SELECT a.AccessSN + 91000, 2.101, a.AccessSN, 1, CASE WHEN a.Name = 'aTransportationRequest' THEN 1 ELSE 0 END,
           CASE WHEN a.Name = 'aTransportationRequest' THEN 1 ELSE 0 END,
           CASE WHEN a.Name = 'aTransportationRequest' THEN 1 ELSE 0 END, 0
    FROM uAccess a
    WHERE a.SystemID = 1.101 AND a.Name IN ('aCompany', 'aTransportationRequest')
    AND NOT EXISTS (SELECT 1 FROM uGroupAccess x WHERE x.UserGroupID = 2.101 AND x.AccessID = a.AccessSN)
GO
-- Requests against vouchers: a distribution request of the product warehouse that its final
-- voucher took short (beside those taken in full and the one without a voucher above), and
-- the transport unit's company, for which the clerk's requester row is switched off, so that
-- it stays out of his transport requests.
USE Vemak
GO
INSERT INTO tMojavez (MojavezSN, MojavezNo, FVemakID, NoeVemakID, TarakoneshID, TarafeSanadID, VemakID_Interface, Date, Fdate,
                      Tdate, TanzimKonandehID, TaeedKonandehID, TasvibKonandehID, Tozih, Vaziat, OR_Mojavez)
SELECT 53000.101, ((CONVERT(bigint, t.Today) - 800000) % 1000000 + 1000000) % 1000000 * 1000 + 524, 5.101, 3.101, 116, 8.101,
       1.102, t.Today, t.Today, LEFT(t.Today, 2) + '1229', 1, 1, 1, N'درخواست پخش شعبه شيراز', 4, 1
FROM (SELECT dbo.JToday(CONVERT(char(10), GETDATE(), 20), 'SHORT') AS Today) t
GO
INSERT INTO tMojavezHa (MojavezHaSN, MojavezID, GorooheKalaID, KalaID, Tedad, TedadTasvib, RialVahed, RialKol)
VALUES (53000.101, 53000.101, 6.101, 216.101, 10, 10, 900000, 9000000)
GO
INSERT INTO aSanad (SanadSN, TarakoneshID, VemakID, NoeVemakID, Date, MoaserDate, TarafeSanadID, MojavezID, Tozih, Vaziyat,
                    IUserId)
SELECT 53000.101, 116, 5.101, 3.101, t.Today, t.Today, 8.101, 53000.101, N'حواله پخش شعبه شيراز', 4, 1
FROM (SELECT dbo.JToday(CONVERT(char(10), GETDATE(), 20), 'SHORT') AS Today) t
GO
INSERT INTO aRadifeSanad (RadifeSanadSN, SanadID, KalaID, GorooheKalaID, MeghdareDarkhasti, MeghdareSadereh, MojavezHaID, IUserId)
VALUES (53000.101, 53000.101, 216.101, 6.101, 6, 6, 53000.101, 1)
GO
INSERT INTO TDeparteman (DepID, DepName) VALUES (53000.101, N'واحد حمل و نقل')
GO
INSERT INTO tDastresiDarkhast (DastresiDarkhastSN, UserID, DepID, VemakID, NoeVemakID, TarakoneshID, DarkhastKonandeh, TaeedKonandeh,
                               TasvibKonandeh, Disabled, res2f)
VALUES (53000.101, 2, 53000.101, 5.101, 3.101, 116, 1, 0, 0, 1, 0)
GO
INSERT INTO aCompany (DepID) VALUES (53000.101)
GO
-- The opening documents of a new year: deleting one belongs to the administrators (the menu
-- tree's script gives them every item numbered above 1000); the clerks hold none.
USE Common
GO
INSERT INTO uAccess (AccessSN, SystemID, AccessNO, Name, Sharh, Type, DefaultEnable)
    SELECT 1660.101, 1.101, 1660, 'CmdDelete', N'حذف سند اول دوره', 'Cmd', 0
    WHERE NOT EXISTS (SELECT 1 FROM uAccess WHERE SystemID = 1.101 AND Name = 'CmdDelete')
GO
INSERT INTO uGroupAccess (GroupAccessSN, UserGroupID, AccessID, Enable, Ins, Upd, Del, Value)
    SELECT 92660.101, 2.101, a.AccessSN, 0, 0, 0, 0, 0 FROM uAccess a
    WHERE a.SystemID = 1.101 AND a.Name = 'CmdDelete'
    AND NOT EXISTS (SELECT 1 FROM uGroupAccess g WHERE g.UserGroupID = 2.101 AND g.AccessID = a.AccessSN)
GO
-- The product warehouse's count of three days ago, whose documents the demo folder issues
-- through the server's procedures once every demo row is in (demo/procedures): its lines and
-- book stock as the period screen makes them, a surplus and a shortage counted, the surplus and
-- shortage documents issued, then the opening document of the next year with its money values.
USE Vemak
GO
INSERT INTO aVemakGardani (VemakGardaniSN, VemakGardaniCode, Dsc, VemakID, NoeVemakID, Date, Vaziyat, Vaziyat1, Vaziyat2,
                           Vaziyat3, Vaziyat4)
SELECT 6.101, '6', N'وماک گرداني پايان دوره محصول', 5.101, 3.101,
       CASE WHEN LEFT(dbo.JToday(CONVERT(char(10), DATEADD(day, -3, GETDATE()), 20), 'SHORT'), 2)
                 = LEFT(dbo.JToday(CONVERT(char(10), GETDATE(), 20), 'SHORT'), 2)
            THEN dbo.JToday(CONVERT(char(10), DATEADD(day, -3, GETDATE()), 20), 'SHORT')
            ELSE LEFT(dbo.JToday(CONVERT(char(10), GETDATE(), 20), 'SHORT'), 2) + '0101' END, 1, 1, 1, 1, 1
GO
