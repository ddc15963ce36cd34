-- The demo site: this program (system 28) of one company at two sites, the factory (site
-- 0.101) and the head office (site 0.102), each a system location whose warehouse database
-- is the demo folder's own. User 1 administers (every right), user 2 is a clerk at the
-- factory with a few rights, user 3 works at both locations.
USE Common
GO
INSERT INTO uSystem (SystemSN, SystemNO, Sharh) VALUES (1.101, 28, N'سيستم وماک')
INSERT INTO uSystem (SystemSN, SystemNO, Sharh) VALUES (2.101, 12, N'سيستم مالي')
GO
INSERT INTO uCompany (CompanySN, CompanyNO, Sharh) VALUES (1.101, 12, N'نمونه صنعتي')
GO
INSERT INTO uSystemLocation (SystemLocationSN, SystemID, SystemLocationNo, Sharh, CompanyID, Identifier, ServerIP, ServerName)
    VALUES (1.101, 1.101, 1, N'وماک كارخانه', 1.101, 0.101, '127.0.0.1', 'embedded')
INSERT INTO uSystemLocation (SystemLocationSN, SystemID, SystemLocationNo, Sharh, CompanyID, Identifier, ServerIP, ServerName)
    VALUES (2.101, 1.101, 2, N'وماک دفتر مركزي', 1.101, 0.102, '127.0.0.1', 'embedded')
-- The accounting system's location: its groups and rights must never reach this program.
INSERT INTO uSystemLocation (SystemLocationSN, SystemID, SystemLocationNo, Sharh, CompanyID, Identifier, ServerIP, ServerName)
    VALUES (3.101, 2.101, 1, N'مالي كارخانه', 1.101, 0.101, '127.0.0.1', 'embedded')
GO
INSERT INTO uUserGroup (UserGroupSN, SystemID, SystemLocationID, UserGroupNO, Sharh) VALUES (1.101, 1.101, 1.101, 1, N'مديران سيستم')
INSERT INTO uUserGroup (UserGroupSN, SystemID, SystemLocationID, UserGroupNO, Sharh) VALUES (2.101, 1.101, 1.101, 2, N'انبارداران')
INSERT INTO uUserGroup (UserGroupSN, SystemID, SystemLocationID, UserGroupNO, Sharh) VALUES (3.101, 1.101, 2.101, 1, N'مديران سيستم')
INSERT INTO uUserGroup (UserGroupSN, SystemID, SystemLocationID, UserGroupNO, Sharh) VALUES (4.101, 1.101, 2.101, 2, N'كارشناسان')
INSERT INTO uUserGroup (UserGroupSN, SystemID, SystemLocationID, UserGroupNO, Sharh) VALUES (5.101, 2.101, 3.101, 1, N'حسابداران')
GO
-- Access items: the top menus, the menu items the session's own Parts name, the tables
-- whose names the base-data and administration screens ask for, and the two options.
INSERT INTO uAccess (AccessSN, SystemID, AccessNO, Name, Sharh, Type, DefaultEnable) VALUES (1.101, 1.101, 1, 'mnuBaseInfo', N'اطلاعات پايه', 'Mnu', 1)
INSERT INTO uAccess (AccessSN, SystemID, AccessNO, Name, Sharh, Type, DefaultEnable) VALUES (2.101, 1.101, 2, 'mnuAmaliat', N'عمليات مقداري', 'Mnu', 1)
INSERT INTO uAccess (AccessSN, SystemID, AccessNO, Name, Sharh, Type, DefaultEnable) VALUES (3.101, 1.101, 3, 'mnuAmaliatMali', N'عمليات ريالي', 'Mnu', 0)
INSERT INTO uAccess (AccessSN, SystemID, AccessNO, Name, Sharh, Type, DefaultEnable) VALUES (4.101, 1.101, 4, 'mnuReport', N'گزارشات', 'Mnu', 1)
INSERT INTO uAccess (AccessSN, SystemID, AccessNO, Name, Sharh, Type, DefaultEnable) VALUES (5.101, 1.101, 5, 'mnuVemakGardani', N'وماک گرداني', 'Mnu', 0)
INSERT INTO uAccess (AccessSN, SystemID, AccessNO, Name, Sharh, Type, DefaultEnable) VALUES (6.101, 1.101, 6, 'mnuSystemManage', N'مديريت سيستم', 'Mnu', 1)
INSERT INTO uAccess (AccessSN, SystemID, AccessNO, Name, Sharh, Type, DefaultEnable) VALUES (7.101, 1.101, 7, 'mnuWindows', N'فرم هاي باز', 'Mnu', 1)
INSERT INTO uAccess (AccessSN, SystemID, AccessNO, Name, Sharh, Type, DefaultEnable) VALUES (8.101, 1.101, 8, 'mnuExit', N'خروج', 'Mnu', 1)
INSERT INTO uAccess (AccessSN, SystemID, AccessNO, Name, Sharh, Type, DefaultEnable) VALUES (9.101, 1.101, 9, 'mnuakala', N'كالا', 'Mnu', 1)
INSERT INTO uAccess (AccessSN, SystemID, AccessNO, Name, Sharh, Type, DefaultEnable) VALUES (10.101, 1.101, 10, 'mnuKalaVemak', N'كالاهاي هر  وماک - نوع وماک', 'Mnu', 0)
INSERT INTO uAccess (AccessSN, SystemID, AccessNO, Name, Sharh, Type, DefaultEnable) VALUES (11.101, 1.101, 11, 'mnuCompany', N'شركتها', 'Mnu', 0)
INSERT INTO uAccess (AccessSN, SystemID, AccessNO, Name, Sharh, Type, DefaultEnable) VALUES (12.101, 1.101, 12, 'mnuBarnameh', N'برنامه ورود', 'Mnu', 1)
INSERT INTO uAccess (AccessSN, SystemID, AccessNO, Name, Sharh, Type, DefaultEnable) VALUES (13.101, 1.101, 13, 'mnuMojavezAsVemak', N'مجوز خروج از وماک', 'Mnu', 1)
INSERT INTO uAccess (AccessSN, SystemID, AccessNO, Name, Sharh, Type, DefaultEnable) VALUES (14.101, 1.101, 14, 'mnuSelectLocation', N'انتخاب مكان وماک', 'Mnu', 1)
INSERT INTO uAccess (AccessSN, SystemID, AccessNO, Name, Sharh, Type, DefaultEnable) VALUES (15.101, 1.101, 15, 'mnuVemakSelect', N'انتخاب وماک', 'Mnu', 1)
INSERT INTO uAccess (AccessSN, SystemID, AccessNO, Name, Sharh, Type, DefaultEnable) VALUES (16.101, 1.101, 16, 'mnuLogin', N'ورود كاربر', 'Mnu', 1)
INSERT INTO uAccess (AccessSN, SystemID, AccessNO, Name, Sharh, Type, DefaultEnable) VALUES (17.101, 1.101, 17, 'mnuChangePassword', N'تغيير رمز ورود', 'Mnu', 1)
INSERT INTO uAccess (AccessSN, SystemID, AccessNO, Name, Sharh, Type, DefaultEnable) VALUES (18.101, 1.101, 18, 'mnuAccessView', N'مشاهده دسترسي كاربران', 'Mnu', 0)
INSERT INTO uAccess (AccessSN, SystemID, AccessNO, Name, Sharh, Type, DefaultEnable) VALUES (19.101, 1.101, 19, 'mnuUserVemak', N'كاربران وماک', 'Mnu', 0)
INSERT INTO uAccess (AccessSN, SystemID, AccessNO, Name, Sharh, Type, DefaultEnable) VALUES (20.101, 1.101, 20, 'mnuLogs', N'گزارش كار سيستم وماک', 'Mnu', 0)
INSERT INTO uAccess (AccessSN, SystemID, AccessNO, Name, Sharh, Type, DefaultEnable) VALUES (21.101, 1.101, 21, 'mnuLastVaziyat', N'آخرين وضعيت وماک', 'Mnu', 1)
INSERT INTO uAccess (AccessSN, SystemID, AccessNO, Name, Sharh, Type, DefaultEnable) VALUES (22.101, 1.101, 22, 'Mnu_TotalReport', N'گزارش كلي', 'Mnu', 0)
INSERT INTO uAccess (AccessSN, SystemID, AccessNO, Name, Sharh, Type, DefaultEnable) VALUES (23.101, 1.101, 23, 'mnuGheymatGozari', N'قيمت گذاري', 'Mnu', 0)
INSERT INTO uAccess (AccessSN, SystemID, AccessNO, Name, Sharh, Type, DefaultEnable) VALUES (24.101, 1.101, 24, 'mnuAG_TarifeMoshakhasate', N'تعريف مشخصات وماک گرداني', 'Mnu', 0)
INSERT INTO uAccess (AccessSN, SystemID, AccessNO, Name, Sharh, Type, DefaultEnable) VALUES (25.101, 1.101, 25, 'aVemak', N'وماک', 'Tbl', 0)
INSERT INTO uAccess (AccessSN, SystemID, AccessNO, Name, Sharh, Type, DefaultEnable) VALUES (26.101, 1.101, 26, 'aNoeVemak', N'نوع وماک', 'Tbl', 0)
INSERT INTO uAccess (AccessSN, SystemID, AccessNO, Name, Sharh, Type, DefaultEnable) VALUES (27.101, 1.101, 27, 'aKalaVemak', N'كالاهاي وماک', 'Tbl', 0)
INSERT INTO uAccess (AccessSN, SystemID, AccessNO, Name, Sharh, Type, DefaultEnable) VALUES (28.101, 1.101, 28, 'aAccessVemak', N'الزامات وماک', 'Tbl', 0)
INSERT INTO uAccess (AccessSN, SystemID, AccessNO, Name, Sharh, Type, DefaultEnable) VALUES (29.101, 1.101, 29, 'AccessPrint', N'چاپ گزارشات', 'Opt', 0)
INSERT INTO uAccess (AccessSN, SystemID, AccessNO, Name, Sharh, Type, DefaultEnable) VALUES (30.101, 1.101, 30, 'gSNFieldOption', N'نمايش كليد رديفها', 'Opt', 0)
-- An item of the accounting system with the name of one of ours: it must not count here.
INSERT INTO uAccess (AccessSN, SystemID, AccessNO, Name, Sharh, Type, DefaultEnable) VALUES (31.101, 2.101, 1, 'mnuLogs', N'گزارش كار سيستم مالي', 'Mnu', 1)
GO
-- The administrators of both locations hold every right of this system.
INSERT INTO uGroupAccess (GroupAccessSN, UserGroupID, AccessID, Enable, Ins, Upd, Del, Value)
    SELECT AccessSN + 1000, 1.101, AccessSN, 1, 1, 1, 1, 1 FROM uAccess WHERE SystemID = 1.101
INSERT INTO uGroupAccess (GroupAccessSN, UserGroupID, AccessID, Enable, Ins, Upd, Del, Value)
    SELECT AccessSN + 2000, 3.101, AccessSN, 1, 1, 1, 1, 1 FROM uAccess WHERE SystemID = 1.101
GO
-- The clerks: their menus, the receipts plan in full, exit permits without delete, the
-- warehouse choice and goods per warehouse only to look at, and print only to view.
INSERT INTO uGroupAccess (GroupAccessSN, UserGroupID, AccessID, Enable, Ins, Upd, Del, Value) VALUES (3001.101, 2.101, 1.101, 1, 0, 0, 0, 0)
INSERT INTO uGroupAccess (GroupAccessSN, UserGroupID, AccessID, Enable, Ins, Upd, Del, Value) VALUES (3002.101, 2.101, 2.101, 1, 0, 0, 0, 0)
INSERT INTO uGroupAccess (GroupAccessSN, UserGroupID, AccessID, Enable, Ins, Upd, Del, Value) VALUES (3003.101, 2.101, 6.101, 1, 0, 0, 0, 0)
INSERT INTO uGroupAccess (GroupAccessSN, UserGroupID, AccessID, Enable, Ins, Upd, Del, Value) VALUES (3004.101, 2.101, 7.101, 1, 0, 0, 0, 0)
INSERT INTO uGroupAccess (GroupAccessSN, UserGroupID, AccessID, Enable, Ins, Upd, Del, Value) VALUES (3005.101, 2.101, 8.101, 1, 0, 0, 0, 0)
INSERT INTO uGroupAccess (GroupAccessSN, UserGroupID, AccessID, Enable, Ins, Upd, Del, Value) VALUES (3006.101, 2.101, 9.101, 1, 0, 0, 0, 0)
INSERT INTO uGroupAccess (GroupAccessSN, UserGroupID, AccessID, Enable, Ins, Upd, Del, Value) VALUES (3007.101, 2.101, 12.101, 1, 1, 1, 1, 0)
INSERT INTO uGroupAccess (GroupAccessSN, UserGroupID, AccessID, Enable, Ins, Upd, Del, Value) VALUES (3008.101, 2.101, 13.101, 1, 1, 1, 0, 0)
INSERT INTO uGroupAccess (GroupAccessSN, UserGroupID, AccessID, Enable, Ins, Upd, Del, Value) VALUES (3009.101, 2.101, 15.101, 1, 0, 0, 0, 0)
INSERT INTO uGroupAccess (GroupAccessSN, UserGroupID, AccessID, Enable, Ins, Upd, Del, Value) VALUES (3010.101, 2.101, 16.101, 1, 0, 0, 0, 0)
INSERT INTO uGroupAccess (GroupAccessSN, UserGroupID, AccessID, Enable, Ins, Upd, Del, Value) VALUES (3011.101, 2.101, 17.101, 1, 0, 0, 0, 0)
INSERT INTO uGroupAccess (GroupAccessSN, UserGroupID, AccessID, Enable, Ins, Upd, Del, Value) VALUES (3012.101, 2.101, 21.101, 1, 0, 0, 0, 0)
INSERT INTO uGroupAccess (GroupAccessSN, UserGroupID, AccessID, Enable, Ins, Upd, Del, Value) VALUES (3013.101, 2.101, 27.101, 1, 0, 0, 0, 0)
INSERT INTO uGroupAccess (GroupAccessSN, UserGroupID, AccessID, Enable, Ins, Upd, Del, Value) VALUES (3014.101, 2.101, 29.101, 1, 0, 0, 0, 0)
GO
-- The head office's experts: reports and the two choices; a flagless row hides its menu.
INSERT INTO uGroupAccess (GroupAccessSN, UserGroupID, AccessID, Enable, Ins, Upd, Del, Value) VALUES (4001.101, 4.101, 4.101, 1, 0, 0, 0, 0)
INSERT INTO uGroupAccess (GroupAccessSN, UserGroupID, AccessID, Enable, Ins, Upd, Del, Value) VALUES (4002.101, 4.101, 6.101, 1, 0, 0, 0, 0)
INSERT INTO uGroupAccess (GroupAccessSN, UserGroupID, AccessID, Enable, Ins, Upd, Del, Value) VALUES (4003.101, 4.101, 8.101, 1, 0, 0, 0, 0)
INSERT INTO uGroupAccess (GroupAccessSN, UserGroupID, AccessID, Enable, Ins, Upd, Del, Value) VALUES (4004.101, 4.101, 14.101, 1, 0, 0, 0, 0)
INSERT INTO uGroupAccess (GroupAccessSN, UserGroupID, AccessID, Enable, Ins, Upd, Del, Value) VALUES (4005.101, 4.101, 15.101, 1, 1, 1, 1, 0)
INSERT INTO uGroupAccess (GroupAccessSN, UserGroupID, AccessID, Enable, Ins, Upd, Del, Value) VALUES (4006.101, 4.101, 16.101, 1, 0, 0, 0, 0)
INSERT INTO uGroupAccess (GroupAccessSN, UserGroupID, AccessID, Enable, Ins, Upd, Del, Value) VALUES (4007.101, 4.101, 22.101, 1, 0, 0, 0, 0)
INSERT INTO uGroupAccess (GroupAccessSN, UserGroupID, AccessID, Enable, Ins, Upd, Del, Value) VALUES (4008.101, 4.101, 23.101, 0, 0, 0, 0, 0)
INSERT INTO uGroupAccess (GroupAccessSN, UserGroupID, AccessID, Enable, Ins, Upd, Del, Value) VALUES (4009.101, 4.101, 30.101, 1, 0, 0, 0, 0)
GO
INSERT INTO uUserAccess (UserAccessSN, UserID, SystemLocationID, UserGroupID) VALUES (1.101, 1, 1.101, 1.101)
INSERT INTO uUserAccess (UserAccessSN, UserID, SystemLocationID, UserGroupID) VALUES (2.101, 2, 1.101, 2.101)
INSERT INTO uUserAccess (UserAccessSN, UserID, SystemLocationID, UserGroupID) VALUES (3.101, 3, 1.101, 2.101)
INSERT INTO uUserAccess (UserAccessSN, UserID, SystemLocationID, UserGroupID) VALUES (4.101, 3, 2.101, 4.101)
-- The clerk also keeps the books in the accounting system: one location of another system.
INSERT INTO uUserAccess (UserAccessSN, UserID, SystemLocationID, UserGroupID) VALUES (5.101, 2, 3.101, 5.101)
GO
INSERT INTO uUserInfo (UserID, IsProgrammer) VALUES (1, 1)
INSERT INTO uUserInfo (UserID, IsProgrammer) VALUES (2, 0)
INSERT INTO uUserInfo (UserID, IsProgrammer) VALUES (3, 0)
GO
-- Both locations' warehouse database is this folder's; the password decrypts to the demo
-- SQL password (the embedded server does not ask for one).
INSERT INTO uConnection (ConnectionSN, SystemLocationID, ConnectionKey, ServerName, Provider, DatabaseName, SqlUser, SqlPassword, ConnectTimeout, CommandTimeout)
    VALUES (1.101, 1.101, 'Main', 'embedded:', 'embedded', 'Vemak', 'kuzprogrammer', '1890119CD486BB7BE7191DD6CC870E8E', 60, 300)
INSERT INTO uConnection (ConnectionSN, SystemLocationID, ConnectionKey, ServerName, Provider, DatabaseName, SqlUser, SqlPassword, ConnectTimeout, CommandTimeout)
    VALUES (2.101, 2.101, 'Main', 'embedded:', 'embedded', 'Vemak', 'kuzprogrammer', '1890119CD486BB7BE7191DD6CC870E8E', 30, 600)
GO
USE Vemak
GO
INSERT INTO aNoeVemak (NoeVemakSN, NoeVemakCode, Dsc, KalaCheck, Unqstr) VALUES (1.101, 1, N'مواد اوليه', -1, N'مواداوليه')
INSERT INTO aNoeVemak (NoeVemakSN, NoeVemakCode, Dsc, KalaCheck, Unqstr) VALUES (2.101, 2, N'قطعات يدكي', 0, N'قطعاتيدكي')
INSERT INTO aNoeVemak (NoeVemakSN, NoeVemakCode, Dsc, KalaCheck, Unqstr) VALUES (3.101, 3, N'محصول', -1, N'محصول')
GO
INSERT INTO aVemak (VemakSN, VemakCode, Dsc, Identifier, Address, IsActive, Unqstr) VALUES (1.101, 11, N'وماک مركزي كارخانه', 0.101, N'كارخانه، سالن يك', 1, N'وماکمركزيكارخانه')
INSERT INTO aVemak (VemakSN, VemakCode, Dsc, Identifier, Address, IsActive, Unqstr) VALUES (5.101, 15, N'وماک توليد', 0.101, N'كارخانه، سالن توليد', 1, N'وماکتوليد')
INSERT INTO aVemak (VemakSN, VemakCode, Dsc, Identifier, Address, IsActive, Unqstr) VALUES (1.102, 21, N'وماک دفتر مركزي', 0.102, N'دفتر مركزي', 1, N'وماکدفترمركزي')
-- A supplier's warehouse: no site of ours, so it can never be the current warehouse.
INSERT INTO aVemak (VemakSN, VemakCode, Dsc, Identifier, Address, IsActive, Unqstr) VALUES (9.101, 91, N'وماک اماني تامين كننده', NULL, NULL, 1, N'وماکامانيتامينكننده')
GO
INSERT INTO aUserVemak (UserVemakSN, UserID, VemakID, NoeVemakID, Enabled, Ins, Upd, Del) VALUES (1.101, 1, 1.101, 1.101, 1, 1, 1, 1)
INSERT INTO aUserVemak (UserVemakSN, UserID, VemakID, NoeVemakID, Enabled, Ins, Upd, Del) VALUES (2.101, 1, 1.101, 2.101, 1, 1, 1, 1)
INSERT INTO aUserVemak (UserVemakSN, UserID, VemakID, NoeVemakID, Enabled, Ins, Upd, Del) VALUES (3.101, 1, 5.101, 3.101, 1, 1, 1, 1)
INSERT INTO aUserVemak (UserVemakSN, UserID, VemakID, NoeVemakID, Enabled, Ins, Upd, Del) VALUES (4.101, 1, 1.102, 1.101, 1, 1, 1, 1)
INSERT INTO aUserVemak (UserVemakSN, UserID, VemakID, NoeVemakID, Enabled, Ins, Upd, Del) VALUES (5.101, 2, 1.101, 1.101, 1, 1, 1, 0)
INSERT INTO aUserVemak (UserVemakSN, UserID, VemakID, NoeVemakID, Enabled, Ins, Upd, Del) VALUES (6.101, 2, 1.101, 2.101, 1, 1, 1, 0)
-- No longer the clerk's: kept, but not enabled.
INSERT INTO aUserVemak (UserVemakSN, UserID, VemakID, NoeVemakID, Enabled, Ins, Upd, Del) VALUES (7.101, 2, 5.101, 3.101, 0, 0, 0, 0)
INSERT INTO aUserVemak (UserVemakSN, UserID, VemakID, NoeVemakID, Enabled, Ins, Upd, Del) VALUES (8.101, 3, 1.101, 1.101, 1, 0, 0, 0)
INSERT INTO aUserVemak (UserVemakSN, UserID, VemakID, NoeVemakID, Enabled, Ins, Upd, Del) VALUES (9.101, 3, 1.102, 1.101, 1, 1, 1, 0)
GO
