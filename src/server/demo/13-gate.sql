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
