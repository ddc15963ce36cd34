-- The demo's second share of base data: a value centre with a long name, value centres on
-- a few counterparties, the procurement database's units and contractors (the two
-- contractors and three sellers behind the demo counterparties) with more of their links
-- to the units, the procurement connection of the factory (the head office has none), and
-- the access items of the base-information screen, the carriers, the company record and
-- the procurement access. The factory's clerks may look at the base tables and change only
-- the counterparties' finance codes.
USE Vemak
GO
-- A value centre whose name is longer than any code column.
INSERT INTO aMarkazeArzesh (MarkazeArzeshSN, MarkazeArzeshCode, Dsc) VALUES (5.101, 401, N'مركز ارزش خدمات پشتيباني، نگهداري و تعميرات تجهيزات خطوط توليد كارخانه')
GO
UPDATE aTarafeSanad SET Cost_CODE = '101' WHERE TarafeSanadSN = 1.101
UPDATE aTarafeSanad SET Cost_CODE = '201' WHERE TarafeSanadSN = 2.101
UPDATE aTarafeSanad SET Cost_CODE = '301' WHERE TarafeSanadSN = 4.101
UPDATE aTarafeSanad SET Cost_CODE = '102' WHERE TarafeSanadSN = 12.101
GO
USE Dededizer
GO
INSERT INTO tDededizer (DededizerSN, Sharh, DededizerCode) VALUES (1.111, N'تداركات مركزي', 1)
INSERT INTO tDededizer (DededizerSN, Sharh, DededizerCode) VALUES (2.111, N'تداركات كارخانه', 2)
INSERT INTO tDededizer (DededizerSN, Sharh, DededizerCode) VALUES (3.111, N'خريد خارجي', 3)
GO
INSERT INTO tPeymankar (PeymankarSN, PeymankarNo, Sharh, TarafeSanadID, IsPeymankar, IsForooshandeh, IsECoder, MasoolName, MasoolFamily, Telephone, Fax, Mobile, CodeEghtesadi, TedadeDastgah, Daftar, Karkhaneh, Res1f)
    VALUES (11.111, 4001, N'پيمانكار بسته بندي مهر', 11.101, 1, 0, 1, N'علي', N'رضايي', '021-44556677', '021-44556678', '09121234567', '411122223333', 4, N'تهران، خيابان ولي عصر، پلاك 12', N'كرج، شهرك صنعتي', '020515')
INSERT INTO tPeymankar (PeymankarSN, PeymankarNo, Sharh, TarafeSanadID, IsPeymankar, IsForooshandeh, IsECoder, MasoolName, MasoolFamily, Telephone, Fax, Mobile, CodeEghtesadi, TedadeDastgah, Daftar, Karkhaneh, Res1f)
    VALUES (12.111, 4002, N'پيمانكار توليد سپهر', 12.101, 1, 0, 0, NULL, NULL, NULL, NULL, NULL, NULL, 2, NULL, N'قزوين، منطقه صنعتي', '030210')
INSERT INTO tPeymankar (PeymankarSN, PeymankarNo, Sharh, TarafeSanadID, IsPeymankar, IsForooshandeh, IsECoder, MasoolName, MasoolFamily, Telephone, Fax, Mobile, CodeEghtesadi, TedadeDastgah, Daftar, Karkhaneh, Res1f)
    VALUES (5.111, 2001, N'شركت پارس شيمي', 5.101, 0, 1, 1, N'مريم', N'احمدي', '021-88990011', NULL, '09129876543', '411144445555', NULL, N'تهران، ميدان ونك', NULL, '011105')
INSERT INTO tPeymankar (PeymankarSN, PeymankarNo, Sharh, TarafeSanadID, IsPeymankar, IsForooshandeh, IsECoder, MasoolName, MasoolFamily, Telephone, Fax, Mobile, CodeEghtesadi, TedadeDastgah, Daftar, Karkhaneh, Res1f)
    VALUES (6.111, 2002, N'بازرگاني نوين قطعه', 6.101, 0, 1, 0, N'حسن', N'كريمي', '021-33445566', NULL, NULL, NULL, NULL, N'تهران، بازار آهن', NULL, '020820')
INSERT INTO tPeymankar (PeymankarSN, PeymankarNo, Sharh, TarafeSanadID, IsPeymankar, IsForooshandeh, IsECoder, MasoolName, MasoolFamily, Telephone, Fax, Mobile, CodeEghtesadi, TedadeDastgah, Daftar, Karkhaneh, Res1f)
    VALUES (7.111, 2003, N'صنايع برق آريا', 7.101, 0, 1, 1, NULL, N'محمدي', '026-32221100', '026-32221101', NULL, '411166667777', NULL, NULL, N'كرج، جاده ملارد', '030101')
GO
INSERT INTO tDededizerXPeymankar (DededizerXPeymankarSN, PeymankarID, DededizerID, Res2f, Tozih) VALUES (3.111, 11.111, 2.111, 1, N'بسته بندي محصولات نهايي')
INSERT INTO tDededizerXPeymankar (DededizerXPeymankarSN, PeymankarID, DededizerID, Res2f, Tozih) VALUES (4.111, 11.111, 3.111, 2, N'قرارداد پايان يافته')
INSERT INTO tDededizerXPeymankar (DededizerXPeymankarSN, PeymankarID, DededizerID, Res2f, Tozih) VALUES (5.111, 5.111, 1.111, 1, NULL)
INSERT INTO tDededizerXPeymankar (DededizerXPeymankarSN, PeymankarID, DededizerID, Res2f, Tozih) VALUES (6.111, 7.111, 2.111, 1, NULL)
GO
USE Common
GO
-- The factory reaches the procurement database in this folder; the head office does not.
INSERT INTO uConnection (ConnectionSN, SystemLocationID, ConnectionKey, ServerName, Provider, DatabaseName, SqlUser, SqlPassword, ConnectTimeout, CommandTimeout)
    VALUES (600.101, 1.101, 'Dededizer', 'embedded:', 'embedded', 'Dededizer', 'kuzprogrammer', '1890119CD486BB7BE7191DD6CC870E8E', 60, 300)
GO
INSERT INTO uAccess (AccessSN, SystemID, AccessNO, Name, Sharh, Type, DefaultEnable) VALUES (600.101, 1.101, 600, 'aGorooheKala', N'گروه كالا', 'Tbl', 0)
INSERT INTO uAccess (AccessSN, SystemID, AccessNO, Name, Sharh, Type, DefaultEnable) VALUES (601.101, 1.101, 601, 'aNoeKala', N'نوع كالا', 'Tbl', 0)
INSERT INTO uAccess (AccessSN, SystemID, AccessNO, Name, Sharh, Type, DefaultEnable) VALUES (602.101, 1.101, 602, 'aNoeMahsool', N'نوع محصول', 'Tbl', 0)
INSERT INTO uAccess (AccessSN, SystemID, AccessNO, Name, Sharh, Type, DefaultEnable) VALUES (603.101, 1.101, 603, 'aVahedeSanjesh', N'واحد سنجش', 'Tbl', 0)
INSERT INTO uAccess (AccessSN, SystemID, AccessNO, Name, Sharh, Type, DefaultEnable) VALUES (604.101, 1.101, 604, 'aNoeZayeat', N'نوع ضايعات', 'Tbl', 0)
INSERT INTO uAccess (AccessSN, SystemID, AccessNO, Name, Sharh, Type, DefaultEnable) VALUES (605.101, 1.101, 605, 'aTarafeSanad', N'طرف حساب', 'Tbl', 0)
INSERT INTO uAccess (AccessSN, SystemID, AccessNO, Name, Sharh, Type, DefaultEnable) VALUES (606.101, 1.101, 606, 'aNoeVahed', N'نوع واحد شركت', 'Tbl', 0)
INSERT INTO uAccess (AccessSN, SystemID, AccessNO, Name, Sharh, Type, DefaultEnable) VALUES (607.101, 1.101, 607, 'ACC_DET_CODE', N'اصلاح كد تفصيلي و مركز ارزش طرف حساب', 'Opt', 0)
INSERT INTO uAccess (AccessSN, SystemID, AccessNO, Name, Sharh, Type, DefaultEnable) VALUES (608.101, 1.101, 608, 'Sys_aTarafeSanad', N'نمايش ثبت كننده و اصلاح كننده طرف حساب', 'Opt', 0)
INSERT INTO uAccess (AccessSN, SystemID, AccessNO, Name, Sharh, Type, DefaultEnable) VALUES (609.101, 1.101, 609, 'aPeymanKar', N'بنگاه باربري', 'Tbl', 0)
INSERT INTO uAccess (AccessSN, SystemID, AccessNO, Name, Sharh, Type, DefaultEnable) VALUES (610.101, 1.101, 610, 'aMainCompany', N'مشخصات شرکت', 'Tbl', 0)
INSERT INTO uAccess (AccessSN, SystemID, AccessNO, Name, Sharh, Type, DefaultEnable) VALUES (611.101, 1.101, 611, 'tDededizerXPeymankar', N'دسترسي طرف سند وماک به تداركات', 'Tbl', 0)
GO
-- The administrators of both locations hold every right on them.
INSERT INTO uGroupAccess (GroupAccessSN, UserGroupID, AccessID, Enable, Ins, Upd, Del, Value)
    SELECT AccessSN + 5000, 1.101, AccessSN, 1, 1, 1, 1, 1 FROM uAccess WHERE SystemID = 1.101 AND AccessNO BETWEEN 600 AND 699
INSERT INTO uGroupAccess (GroupAccessSN, UserGroupID, AccessID, Enable, Ins, Upd, Del, Value)
    SELECT AccessSN + 6000, 3.101, AccessSN, 1, 1, 1, 1, 1 FROM uAccess WHERE SystemID = 1.101 AND AccessNO BETWEEN 600 AND 699
GO
-- The factory's clerks: the goods and counterparty tables, carriers and the procurement
-- links to look at, and of the counterparties only their detail and value-centre codes to
-- change.
INSERT INTO uGroupAccess (GroupAccessSN, UserGroupID, AccessID, Enable, Ins, Upd, Del, Value) VALUES (7600.101, 2.101, 600.101, 1, 0, 0, 0, 0)
INSERT INTO uGroupAccess (GroupAccessSN, UserGroupID, AccessID, Enable, Ins, Upd, Del, Value) VALUES (7601.101, 2.101, 601.101, 1, 0, 0, 0, 0)
INSERT INTO uGroupAccess (GroupAccessSN, UserGroupID, AccessID, Enable, Ins, Upd, Del, Value) VALUES (7602.101, 2.101, 602.101, 1, 0, 0, 0, 0)
INSERT INTO uGroupAccess (GroupAccessSN, UserGroupID, AccessID, Enable, Ins, Upd, Del, Value) VALUES (7603.101, 2.101, 603.101, 1, 0, 0, 0, 0)
INSERT INTO uGroupAccess (GroupAccessSN, UserGroupID, AccessID, Enable, Ins, Upd, Del, Value) VALUES (7604.101, 2.101, 604.101, 1, 0, 0, 0, 0)
INSERT INTO uGroupAccess (GroupAccessSN, UserGroupID, AccessID, Enable, Ins, Upd, Del, Value) VALUES (7605.101, 2.101, 605.101, 1, 0, 0, 0, 0)
INSERT INTO uGroupAccess (GroupAccessSN, UserGroupID, AccessID, Enable, Ins, Upd, Del, Value) VALUES (7606.101, 2.101, 606.101, 1, 0, 0, 0, 0)
INSERT INTO uGroupAccess (GroupAccessSN, UserGroupID, AccessID, Enable, Ins, Upd, Del, Value) VALUES (7607.101, 2.101, 607.101, 1, 0, 1, 0, 0)
INSERT INTO uGroupAccess (GroupAccessSN, UserGroupID, AccessID, Enable, Ins, Upd, Del, Value) VALUES (7609.101, 2.101, 609.101, 1, 0, 0, 0, 0)
INSERT INTO uGroupAccess (GroupAccessSN, UserGroupID, AccessID, Enable, Ins, Upd, Del, Value) VALUES (7611.101, 2.101, 611.101, 1, 0, 0, 0, 0)
GO
