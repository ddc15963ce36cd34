-- The gate's demo: the vehicle register of the factory's central warehouse and of the
-- production warehouse over the last four weeks, dated from the day the demo folder is made
-- (the server's clock), most vehicles gone again, the last few still inside; and the access
-- item of the register, which the administrators hold in full and the clerks may look at,
-- add to and correct, but not delete from.
USE Vemak
GO
INSERT INTO aVoroodKhorooj (VoroodKhoroojId, VemakId, Shomareh, NameRanandeh, Tozih, TimeVorood, DateVorood, TimeKorooj, DateKorooj)
    VALUES (1.101, 1.101, N'۱۲ ع ۳۴۵ ايران ۱۱', N'علي رضايي', N'بار آهن آلات', '07:40', dbo.JToday(DATEADD(day, -27, GETDATE()), 'SHORT'), '11:15', dbo.JToday(DATEADD(day, -27, GETDATE()), 'SHORT'))
INSERT INTO aVoroodKhorooj (VoroodKhoroojId, VemakId, Shomareh, NameRanandeh, Tozih, TimeVorood, DateVorood, TimeKorooj, DateKorooj)
    VALUES (2.101, 1.101, N'۴۵ ب ۶۷۸ ايران ۲۲', N'حسن كريمي', NULL, '08:10', dbo.JToday(DATEADD(day, -20, GETDATE()), 'SHORT'), '13:30', dbo.JToday(DATEADD(day, -20, GETDATE()), 'SHORT'))
INSERT INTO aVoroodKhorooj (VoroodKhoroojId, VemakId, Shomareh, NameRanandeh, Tozih, TimeVorood, DateVorood, TimeKorooj, DateKorooj)
    VALUES (3.101, 5.101, N'۷۸ د ۹۱۲ ايران ۳۳', N'محمد احمدي', N'مواد اوليه توليد', '09:25', dbo.JToday(DATEADD(day, -16, GETDATE()), 'SHORT'), '08:05', dbo.JToday(DATEADD(day, -15, GETDATE()), 'SHORT'))
INSERT INTO aVoroodKhorooj (VoroodKhoroojId, VemakId, Shomareh, NameRanandeh, Tozih, TimeVorood, DateVorood, TimeKorooj, DateKorooj)
    VALUES (4.101, 1.101, N'۲۳ ج ۴۵۶ ايران ۴۴', N'رضا موسوي', NULL, '10:05', dbo.JToday(DATEADD(day, -11, GETDATE()), 'SHORT'), '12:40', dbo.JToday(DATEADD(day, -11, GETDATE()), 'SHORT'))
INSERT INTO aVoroodKhorooj (VoroodKhoroojId, VemakId, Shomareh, NameRanandeh, Tozih, TimeVorood, DateVorood, TimeKorooj, DateKorooj)
    VALUES (5.101, 5.101, N'۵۶ س ۷۸۹ ايران ۵۵', N'مهدي حسيني', N'تحويل قطعات', '07:55', dbo.JToday(DATEADD(day, -8, GETDATE()), 'SHORT'), '10:20', dbo.JToday(DATEADD(day, -8, GETDATE()), 'SHORT'))
INSERT INTO aVoroodKhorooj (VoroodKhoroojId, VemakId, Shomareh, NameRanandeh, Tozih, TimeVorood, DateVorood, TimeKorooj, DateKorooj)
    VALUES (6.101, 1.101, N'۳۴ ل ۵۶۷ ايران ۶۶', N'جواد نوري', NULL, '11:30', dbo.JToday(DATEADD(day, -5, GETDATE()), 'SHORT'), NULL, NULL)
INSERT INTO aVoroodKhorooj (VoroodKhoroojId, VemakId, Shomareh, NameRanandeh, Tozih, TimeVorood, DateVorood, TimeKorooj, DateKorooj)
    VALUES (7.101, 5.101, N'۶۷ م ۸۹۱ ايران ۷۷', N'سعيد كاظمي', NULL, '08:45', dbo.JToday(DATEADD(day, -3, GETDATE()), 'SHORT'), NULL, NULL)
INSERT INTO aVoroodKhorooj (VoroodKhoroojId, VemakId, Shomareh, NameRanandeh, Tozih, TimeVorood, DateVorood, TimeKorooj, DateKorooj)
    VALUES (8.101, 1.101, N'۸۹ ن ۱۲۳ ايران ۸۸', N'امير صادقي', N'خودروي پيمانكار', '14:20', dbo.JToday(DATEADD(day, -1, GETDATE()), 'SHORT'), NULL, NULL)
INSERT INTO aVoroodKhorooj (VoroodKhoroojId, VemakId, Shomareh, NameRanandeh, Tozih, TimeVorood, DateVorood, TimeKorooj, DateKorooj)
    VALUES (9.101, 1.101, N'۹۱ ه ۲۳۴ ايران ۹۹', N'كاظم جعفري', NULL, '08:00', dbo.JToday(DATEADD(day, -0, GETDATE()), 'SHORT'), NULL, NULL)
GO
USE Common
GO
INSERT INTO uAccess (AccessSN, SystemID, AccessNO, Name, Sharh, Type, DefaultEnable) VALUES (940.101, 1.101, 940, 'aVoroodKhorooj', N'ورود و خروج ماشين', 'Tbl', 0)
GO
INSERT INTO uGroupAccess (GroupAccessSN, UserGroupID, AccessID, Enable, Ins, Upd, Del, Value) VALUES (9401.101, 1.101, 940.101, 1, 1, 1, 1, 1)
INSERT INTO uGroupAccess (GroupAccessSN, UserGroupID, AccessID, Enable, Ins, Upd, Del, Value) VALUES (9402.101, 3.101, 940.101, 1, 1, 1, 1, 1)
INSERT INTO uGroupAccess (GroupAccessSN, UserGroupID, AccessID, Enable, Ins, Upd, Del, Value) VALUES (9403.101, 2.101, 940.101, 1, 1, 1, 0, 0)
GO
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
-- The rest of the arrival notices' demo: the carriers of the first notices, a notice of the production warehouse, a
-- temporary notice of the central warehouse on this year's consumption permit whose goods row
-- the permit wrote (its open quantity limits it), notices that follow an internal request and an
-- external order of the procurement side (their goods rows come with the header's commands),
-- samples of the final notices' goods rows with and without results, and an expiry in 1404.
USE Vemak
GO
UPDATE aBarnameh SET PeymankarID = 1.101 WHERE BarnamehSN = 1.101
UPDATE aBarnameh SET PeymankarID = 2.101 WHERE BarnamehSN = 2.101
UPDATE aRadifeBarnameh SET ProSerial = N'CT-1404-118', EnghezaDate = '041215' WHERE RadifeBarnamehSN = 1.101
GO
INSERT INTO aBarnameh (BarnamehSN, Date, VemakID, TarafeSanadID, MojavezID, darkhastid, originreqid, NameRanandeh, PeymankarID,
                       ShomarehMashin, TimeVorood, ShomarehGovahinameh, Vaziyat, Tozih, NoevemakSN, IUserId)
SELECT n.BarnamehSN, dbo.JToday(CONVERT(char(10), GETDATE(), 20), 'SHORT'), n.VemakID, n.TarafeSanadID, n.MojavezID, n.darkhastid,
       n.originreqid, n.NameRanandeh, n.PeymankarID, n.ShomarehMashin, n.TimeVorood, n.ShomarehGovahinameh, n.Vaziyat, n.Tozih,
       1.101, 2
FROM (SELECT 4.101 AS BarnamehSN, 5.101 AS VemakID, 6.101 AS TarafeSanadID, NULL AS MojavezID, NULL AS darkhastid,
             NULL AS originreqid, N'مهدي حسيني' AS NameRanandeh, 2.101 AS PeymankarID, N'56 س 789 ايران 55' AS ShomarehMashin,
             '07:55' AS TimeVorood, N'5521478' AS ShomarehGovahinameh, 1 AS Vaziyat, N'قطعات يدكي خط توليد' AS Tozih
      UNION ALL
      SELECT 5.101, 1.101, 1.101, 5.101, NULL, NULL, N'جواد نوري', 1.101, N'34 ل 567 ايران 66', '11:30', N'7812365', 1,
             N'بر اساس مجوز مصرف خط يك'
      UNION ALL
      SELECT 6.101, 1.101, 5.101, NULL, NULL, 1.111, N'امير صادقي', 2.101, N'89 ن 123 ايران 88', '14:20', N'6632145', 1,
             N'سفارش خارجي اسيد سيتريك'
      UNION ALL
      SELECT 7.101, 1.101, 6.101, NULL, 1.101, NULL, N'كاظم جعفري', 1.101, N'91 ه 234 ايران 99', '08:00', NULL, 1,
             N'درخواست داخلي واحد توليد') n
GO
INSERT INTO aRadifeBarnameh (RadifeBarnamehSN, BarnamehID, KalaID, MeghdareVaredeh, IUserId) VALUES (6.101, 4.101, 5.101, 12, 2)
INSERT INTO aRadifeBarnameh (RadifeBarnamehSN, BarnamehID, KalaID, MeghdareVaredeh, MojavezHaID, IUserId) VALUES (7.101, 5.101, 1.101, 40, 6.101, 2)
INSERT INTO aRadifeBarnameh (RadifeBarnamehSN, BarnamehID, KalaID, MeghdareVaredeh, MojavezHaID, IUserId) VALUES (8.101, 5.101, 2.101, 20, 7.101, 2)
GO
INSERT INTO aAzmayesh (AzmayeshSN, RadifeBarnamehID, ErsalDate, MeghdareErsal, Natijeh, NatijehDate, Tozih, IUserId)
SELECT 1.101, 1.101, b.Date, 2, 1, b.Date, N'مطابق استاندارد', 2 FROM aBarnameh b WHERE b.BarnamehSN = 1.101
INSERT INTO aAzmayesh (AzmayeshSN, RadifeBarnamehID, ErsalDate, MeghdareErsal, IUserId)
SELECT 2.101, 3.101, b.Date, 1.5, 2 FROM aBarnameh b WHERE b.BarnamehSN = 2.101
GO
USE Dededizer
GO
INSERT INTO tSefaresh (originreqid, originreqno, Date, TarafeSanadID) VALUES (1.111, 'PO-1405-0042', NULL, 5.101)
INSERT INTO tSefaresh (originreqid, originreqno, Date, TarafeSanadID) VALUES (2.111, 'PO-1405-0057', NULL, 6.101)
GO
INSERT INTO tSefareshKala (orkalaid, originreqid, KalaID, Tedad) VALUES (1.111, 1.111, 1.101, 200)
INSERT INTO tSefareshKala (orkalaid, originreqid, KalaID, Tedad) VALUES (2.111, 1.111, 3.101, 50)
INSERT INTO tSefareshKala (orkalaid, originreqid, KalaID, Tedad) VALUES (3.111, 2.111, 4.101, 30)
GO
USE Common
GO
INSERT INTO uAccess (AccessSN, SystemID, AccessNO, Name, Sharh, Type, DefaultEnable) VALUES (970.101, 1.101, 970, 'aRadifeBarnameh', N'رديف اطلاعيه ورود', 'Tbl', 0)
INSERT INTO uAccess (AccessSN, SystemID, AccessNO, Name, Sharh, Type, DefaultEnable) VALUES (971.101, 1.101, 971, 'aAzmayesh', N'نمونه آزمايشگاه اطلاعيه ورود', 'Tbl', 0)
INSERT INTO uAccess (AccessSN, SystemID, AccessNO, Name, Sharh, Type, DefaultEnable) VALUES (972.101, 1.101, 972, 'cmdMakeTempDocument', N'ايجاد سند در بارانداز', 'Cmd', 0)
GO
INSERT INTO uGroupAccess (GroupAccessSN, UserGroupID, AccessID, Enable, Ins, Upd, Del, Value) VALUES (90970.101, 1.101, 970.101, 1, 1, 1, 1, 1)
INSERT INTO uGroupAccess (GroupAccessSN, UserGroupID, AccessID, Enable, Ins, Upd, Del, Value) VALUES (90971.101, 1.101, 971.101, 1, 1, 1, 1, 1)
INSERT INTO uGroupAccess (GroupAccessSN, UserGroupID, AccessID, Enable, Ins, Upd, Del, Value) VALUES (90972.101, 1.101, 972.101, 1, 1, 1, 1, 1)
INSERT INTO uGroupAccess (GroupAccessSN, UserGroupID, AccessID, Enable, Ins, Upd, Del, Value) VALUES (92970.101, 3.101, 970.101, 1, 1, 1, 1, 1)
INSERT INTO uGroupAccess (GroupAccessSN, UserGroupID, AccessID, Enable, Ins, Upd, Del, Value) VALUES (92971.101, 3.101, 971.101, 1, 1, 1, 1, 1)
INSERT INTO uGroupAccess (GroupAccessSN, UserGroupID, AccessID, Enable, Ins, Upd, Del, Value) VALUES (92972.101, 3.101, 972.101, 1, 1, 1, 1, 1)
INSERT INTO uGroupAccess (GroupAccessSN, UserGroupID, AccessID, Enable, Ins, Upd, Del, Value) VALUES (91970.101, 2.101, 970.101, 1, 1, 1, 0, 0)
INSERT INTO uGroupAccess (GroupAccessSN, UserGroupID, AccessID, Enable, Ins, Upd, Del, Value) VALUES (91971.101, 2.101, 971.101, 1, 1, 1, 0, 0)
GO
-- The older notice screen asks the header's rights of its own name; the administrators hold
-- them all (99-menutree.sql), the clerk enters and changes notices but neither deletes,
-- finalises nor cancels them there.
INSERT INTO uAccess (AccessSN, SystemID, AccessNO, Name, Sharh, Type, DefaultEnable) VALUES (2050.101, 1.101, 2050, 'aBarnameh', N'اطلاعيه ورود', 'Tbl', 0)
GO
INSERT INTO uGroupAccess (GroupAccessSN, UserGroupID, AccessID, Enable, Ins, Upd, Del, Value) VALUES (93050.101, 2.101, 2050.101, 1, 1, 1, 0, 0)
GO
-- The notices' header rules in the demo: the central warehouse requires a permit and a gate
-- record on its notices (07-admin.sql), the production warehouse neither; the temporary
-- notice still being weighed has a sample sent without a result yet, so it cannot be made
-- final until the laboratory answers, and the goods of the permit's notice need samples that
-- were never sent. The clerk finalises and cancels through the notice screen's own mask.
USE Vemak
GO
INSERT INTO aAzmayesh (AzmayeshSN, RadifeBarnamehID, ErsalDate, MeghdareErsal, IUserId)
SELECT 42000.101, 5.101, b.Date, 0.5, 2 FROM aBarnameh b WHERE b.BarnamehSN = 3.101
GO
-- The laboratory's result rights: a user may enter the chemical ("Az_Shimi") or the
-- microbiological ("Az_Mic") results only with exactly the view right on its name. The demo's
-- clerk is the laboratory user (view alone on both); the administrators' full rights, which
-- the menu tree's script gives them, keep them from entering results.
USE Common
GO
INSERT INTO uAccess (AccessSN, SystemID, AccessNO, Name, Sharh, Type, DefaultEnable) VALUES (1410.101, 1.101, 1410, 'Az_Shimi', N'نتيجه شيميايي آزمايشگاه', 'Opt', 0)
INSERT INTO uAccess (AccessSN, SystemID, AccessNO, Name, Sharh, Type, DefaultEnable) VALUES (1411.101, 1.101, 1411, 'Az_Mic', N'نتيجه ميكروبيولوژي آزمايشگاه', 'Opt', 0)
GO
INSERT INTO uGroupAccess (GroupAccessSN, UserGroupID, AccessID, Enable, Ins, Upd, Del, Value) VALUES (92410.101, 2.101, 1410.101, 1, 0, 0, 0, 0)
INSERT INTO uGroupAccess (GroupAccessSN, UserGroupID, AccessID, Enable, Ins, Upd, Del, Value) VALUES (92411.101, 2.101, 1411.101, 1, 0, 0, 0, 0)
GO
-- The arrival-notice report's registration data: shown only to a user with exactly every
-- right on "frmSystemfld_VBarnamehHa", the administrators (the menu tree's script gives them
-- every item numbered above 1000); the clerks hold the view right alone and never see it.
USE Common
GO
INSERT INTO uAccess (AccessSN, SystemID, AccessNO, Name, Sharh, Type, DefaultEnable)
    SELECT 1760.101, 1.101, 1760, 'frmSystemfld_VBarnamehHa', N'اطلاعات ثبت گزارش اطلاعيه ورود', 'Opt', 0
    WHERE NOT EXISTS (SELECT 1 FROM uAccess WHERE SystemID = 1.101 AND Name = 'frmSystemfld_VBarnamehHa')
GO
INSERT INTO uGroupAccess (GroupAccessSN, UserGroupID, AccessID, Enable, Ins, Upd, Del, Value)
    SELECT a.AccessSN + 91000, 2.101, a.AccessSN, 1, 0, 0, 0, 0 FROM uAccess a
    WHERE a.SystemID = 1.101 AND a.Name = 'frmSystemfld_VBarnamehHa'
    AND NOT EXISTS (SELECT 1 FROM uGroupAccess g WHERE g.UserGroupID = 2.101 AND g.AccessID = a.AccessSN)
GO
-- The card screen's right to make and delete the cards of a receipt: any right on
-- "cmdAddKartShenasaee" will do. The administrators hold every right (the menu tree's script
-- gives them every item numbered above 1000), the clerks the view right, so both can card
-- the final notice receipt's rows.
USE Common
GO
INSERT INTO uAccess (AccessSN, SystemID, AccessNO, Name, Sharh, Type, DefaultEnable)
    SELECT 1830.101, 1.101, 1830, 'cmdAddKartShenasaee', N'درج كارت شناسايي', 'Cmd', 0
    WHERE NOT EXISTS (SELECT 1 FROM uAccess WHERE SystemID = 1.101 AND Name = 'cmdAddKartShenasaee')
GO
INSERT INTO uGroupAccess (GroupAccessSN, UserGroupID, AccessID, Enable, Ins, Upd, Del, Value)
    SELECT a.AccessSN + 91000, 2.101, a.AccessSN, 1, 0, 0, 0, 0 FROM uAccess a
    WHERE a.SystemID = 1.101 AND a.Name = 'cmdAddKartShenasaee'
    AND NOT EXISTS (SELECT 1 FROM uGroupAccess g WHERE g.UserGroupID = 2.101 AND g.AccessID = a.AccessSN)
GO
