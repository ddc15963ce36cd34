-- The menu tree's access items: every item of the main window's menus (sub-menus and
-- separators included) under its access name and caption. This script runs after every
-- subsystem's demo and adds only the names none of them has listed, numbered on from 1001.
-- The administrators of both locations hold every right on them; the factory's clerks get
-- the receipts, issues and gate of the quantity menu, the kardex control, the corrections and
-- the base codes to look at, so their menus show the day's work.
USE Common
GO
INSERT INTO uAccess (AccessSN, SystemID, AccessNO, Name, Sharh, Type, DefaultEnable)
    SELECT 1001.101, 1.101, 1001, 'mnuCodes', N'&كدها', 'Mnu', 0
    WHERE NOT EXISTS (SELECT 1 FROM uAccess WHERE SystemID = 1.101 AND Name = 'mnuCodes')
INSERT INTO uAccess (AccessSN, SystemID, AccessNO, Name, Sharh, Type, DefaultEnable)
    SELECT 1002.101, 1.101, 1002, 'Mnu_aVemakTarakonesh', N'تراكنشهاي هر وماک - نوع وماک', 'Mnu', 0
    WHERE NOT EXISTS (SELECT 1 FROM uAccess WHERE SystemID = 1.101 AND Name = 'Mnu_aVemakTarakonesh')
INSERT INTO uAccess (AccessSN, SystemID, AccessNO, Name, Sharh, Type, DefaultEnable)
    SELECT 1003.101, 1.101, 1003, 'mnuTarafeVemak', N'طرف حساب هر وماک - نوع وماک', 'Mnu', 0
    WHERE NOT EXISTS (SELECT 1 FROM uAccess WHERE SystemID = 1.101 AND Name = 'mnuTarafeVemak')
INSERT INTO uAccess (AccessSN, SystemID, AccessNO, Name, Sharh, Type, DefaultEnable)
    SELECT 1004.101, 1.101, 1004, 'mnu_aPayVemakKala', N'كالاهاي تداركاتي هر وماک', 'Mnu', 0
    WHERE NOT EXISTS (SELECT 1 FROM uAccess WHERE SystemID = 1.101 AND Name = 'mnu_aPayVemakKala')
INSERT INTO uAccess (AccessSN, SystemID, AccessNO, Name, Sharh, Type, DefaultEnable)
    SELECT 1005.101, 1.101, 1005, 'mnuPeymankaran', N'بنگاه باربري', 'Mnu', 0
    WHERE NOT EXISTS (SELECT 1 FROM uAccess WHERE SystemID = 1.101 AND Name = 'mnuPeymankaran')
INSERT INTO uAccess (AccessSN, SystemID, AccessNO, Name, Sharh, Type, DefaultEnable)
    SELECT 1006.101, 1.101, 1006, 'mnuMaliakala', N'کد فروش / جامع مالي کالا', 'Mnu', 0
    WHERE NOT EXISTS (SELECT 1 FROM uAccess WHERE SystemID = 1.101 AND Name = 'mnuMaliakala')
INSERT INTO uAccess (AccessSN, SystemID, AccessNO, Name, Sharh, Type, DefaultEnable)
    SELECT 1007.101, 1.101, 1007, 'Mnu_aKala_Amval', N'كد اموال كالا', 'Mnu', 0
    WHERE NOT EXISTS (SELECT 1 FROM uAccess WHERE SystemID = 1.101 AND Name = 'Mnu_aKala_Amval')
INSERT INTO uAccess (AccessSN, SystemID, AccessNO, Name, Sharh, Type, DefaultEnable)
    SELECT 1008.101, 1.101, 1008, 'mnuVemakSefaresh', N'پارامترهاي سفارش دهي', 'Mnu', 0
    WHERE NOT EXISTS (SELECT 1 FROM uAccess WHERE SystemID = 1.101 AND Name = 'mnuVemakSefaresh')
INSERT INTO uAccess (AccessSN, SystemID, AccessNO, Name, Sharh, Type, DefaultEnable)
    SELECT 1009.101, 1.101, 1009, 'mnuVemakSefaresh_Mavad', N'پارامترهاي سفارش دهي -  تمام كالاها غير از محصول', 'Mnu', 0
    WHERE NOT EXISTS (SELECT 1 FROM uAccess WHERE SystemID = 1.101 AND Name = 'mnuVemakSefaresh_Mavad')
INSERT INTO uAccess (AccessSN, SystemID, AccessNO, Name, Sharh, Type, DefaultEnable)
    SELECT 1010.101, 1.101, 1010, 'mnuVemakSefaresh_Darkhast', N'پارامترهاي سفارش دهي - بر اساس درخواست كالا', 'Mnu', 0
    WHERE NOT EXISTS (SELECT 1 FROM uAccess WHERE SystemID = 1.101 AND Name = 'mnuVemakSefaresh_Darkhast')
INSERT INTO uAccess (AccessSN, SystemID, AccessNO, Name, Sharh, Type, DefaultEnable)
    SELECT 1011.101, 1.101, 1011, 'mnuVemakSefaresh_Mahsol', N'پارامترهاي سفارش دهي - محصولات', 'Mnu', 0
    WHERE NOT EXISTS (SELECT 1 FROM uAccess WHERE SystemID = 1.101 AND Name = 'mnuVemakSefaresh_Mahsol')
INSERT INTO uAccess (AccessSN, SystemID, AccessNO, Name, Sharh, Type, DefaultEnable)
    SELECT 1012.101, 1.101, 1012, 'mnuVemakSefaresh_MahsolI', N'سطح مطلوب ثابت', 'Mnu', 0
    WHERE NOT EXISTS (SELECT 1 FROM uAccess WHERE SystemID = 1.101 AND Name = 'mnuVemakSefaresh_MahsolI')
INSERT INTO uAccess (AccessSN, SystemID, AccessNO, Name, Sharh, Type, DefaultEnable)
    SELECT 1013.101, 1.101, 1013, 'mnuVemakSefaresh_MahsolII', N'سطح مطلوب متغير', 'Mnu', 0
    WHERE NOT EXISTS (SELECT 1 FROM uAccess WHERE SystemID = 1.101 AND Name = 'mnuVemakSefaresh_MahsolII')
INSERT INTO uAccess (AccessSN, SystemID, AccessNO, Name, Sharh, Type, DefaultEnable)
    SELECT 1014.101, 1.101, 1014, 'Mnu_KalaExportMatlob', N'سطح مطلوب محصولات صادراتي', 'Mnu', 0
    WHERE NOT EXISTS (SELECT 1 FROM uAccess WHERE SystemID = 1.101 AND Name = 'Mnu_KalaExportMatlob')
INSERT INTO uAccess (AccessSN, SystemID, AccessNO, Name, Sharh, Type, DefaultEnable)
    SELECT 1015.101, 1.101, 1015, 'Mnu_OrderingParameter', N'پارامترسفارش دهي در توليد', 'Mnu', 0
    WHERE NOT EXISTS (SELECT 1 FROM uAccess WHERE SystemID = 1.101 AND Name = 'Mnu_OrderingParameter')
INSERT INTO uAccess (AccessSN, SystemID, AccessNO, Name, Sharh, Type, DefaultEnable)
    SELECT 1016.101, 1.101, 1016, 'Mnu_RialEstandard', N'فرم قيمت استاندارد', 'Mnu', 0
    WHERE NOT EXISTS (SELECT 1 FROM uAccess WHERE SystemID = 1.101 AND Name = 'Mnu_RialEstandard')
INSERT INTO uAccess (AccessSN, SystemID, AccessNO, Name, Sharh, Type, DefaultEnable)
    SELECT 1017.101, 1.101, 1017, 'MnuNoehazine', N'انواع هزينه', 'Mnu', 0
    WHERE NOT EXISTS (SELECT 1 FROM uAccess WHERE SystemID = 1.101 AND Name = 'MnuNoehazine')
INSERT INTO uAccess (AccessSN, SystemID, AccessNO, Name, Sharh, Type, DefaultEnable)
    SELECT 1018.101, 1.101, 1018, 'Mun_aKalaNoInpackage', N'ظرفيت هر بسته از كالا', 'Mnu', 0
    WHERE NOT EXISTS (SELECT 1 FROM uAccess WHERE SystemID = 1.101 AND Name = 'Mun_aKalaNoInpackage')
INSERT INTO uAccess (AccessSN, SystemID, AccessNO, Name, Sharh, Type, DefaultEnable)
    SELECT 1019.101, 1.101, 1019, 'Mnu_NoekalaRial', N'قيمتهاي نوع كالا', 'Mnu', 0
    WHERE NOT EXISTS (SELECT 1 FROM uAccess WHERE SystemID = 1.101 AND Name = 'Mnu_NoekalaRial')
INSERT INTO uAccess (AccessSN, SystemID, AccessNO, Name, Sharh, Type, DefaultEnable)
    SELECT 1020.101, 1.101, 1020, 'mnuSpace', N'-', 'Mnu', 0
    WHERE NOT EXISTS (SELECT 1 FROM uAccess WHERE SystemID = 1.101 AND Name = 'mnuSpace')
INSERT INTO uAccess (AccessSN, SystemID, AccessNO, Name, Sharh, Type, DefaultEnable)
    SELECT 1021.101, 1.101, 1021, 'Mnu_CostType', N'انواع مبلغ', 'Mnu', 0
    WHERE NOT EXISTS (SELECT 1 FROM uAccess WHERE SystemID = 1.101 AND Name = 'Mnu_CostType')
INSERT INTO uAccess (AccessSN, SystemID, AccessNO, Name, Sharh, Type, DefaultEnable)
    SELECT 1022.101, 1.101, 1022, 'mnuKarmozd', N'كارمزد', 'Mnu', 0
    WHERE NOT EXISTS (SELECT 1 FROM uAccess WHERE SystemID = 1.101 AND Name = 'mnuKarmozd')
INSERT INTO uAccess (AccessSN, SystemID, AccessNO, Name, Sharh, Type, DefaultEnable)
    SELECT 1023.101, 1.101, 1023, 'mnuCodingAsnad', N'کدينگ اسناد ', 'Mnu', 0
    WHERE NOT EXISTS (SELECT 1 FROM uAccess WHERE SystemID = 1.101 AND Name = 'mnuCodingAsnad')
INSERT INTO uAccess (AccessSN, SystemID, AccessNO, Name, Sharh, Type, DefaultEnable)
    SELECT 1024.101, 1.101, 1024, 'mnuCodingAsnadMaster', N'کدينگ اسناد جامع مالي', 'Mnu', 0
    WHERE NOT EXISTS (SELECT 1 FROM uAccess WHERE SystemID = 1.101 AND Name = 'mnuCodingAsnadMaster')
INSERT INTO uAccess (AccessSN, SystemID, AccessNO, Name, Sharh, Type, DefaultEnable)
    SELECT 1025.101, 1.101, 1025, 'mnuKalaImportant', N'ضريب اهميت کالا', 'Mnu', 0
    WHERE NOT EXISTS (SELECT 1 FROM uAccess WHERE SystemID = 1.101 AND Name = 'mnuKalaImportant')
INSERT INTO uAccess (AccessSN, SystemID, AccessNO, Name, Sharh, Type, DefaultEnable)
    SELECT 1026.101, 1.101, 1026, 'mnuMojoodieAvaleDoreh', N'موجودي اول دوره', 'Mnu', 0
    WHERE NOT EXISTS (SELECT 1 FROM uAccess WHERE SystemID = 1.101 AND Name = 'mnuMojoodieAvaleDoreh')
INSERT INTO uAccess (AccessSN, SystemID, AccessNO, Name, Sharh, Type, DefaultEnable)
    SELECT 1027.101, 1.101, 1027, 'mnuAmaliatSep1', N'-', 'Mnu', 0
    WHERE NOT EXISTS (SELECT 1 FROM uAccess WHERE SystemID = 1.101 AND Name = 'mnuAmaliatSep1')
INSERT INTO uAccess (AccessSN, SystemID, AccessNO, Name, Sharh, Type, DefaultEnable)
    SELECT 1028.101, 1.101, 1028, 'Mnu_VoroodKhorooj', N'ورود و خروج', 'Mnu', 0
    WHERE NOT EXISTS (SELECT 1 FROM uAccess WHERE SystemID = 1.101 AND Name = 'Mnu_VoroodKhorooj')
INSERT INTO uAccess (AccessSN, SystemID, AccessNO, Name, Sharh, Type, DefaultEnable)
    SELECT 1029.101, 1.101, 1029, 'mnu_Sep103', N'-', 'Mnu', 0
    WHERE NOT EXISTS (SELECT 1 FROM uAccess WHERE SystemID = 1.101 AND Name = 'mnu_Sep103')
INSERT INTO uAccess (AccessSN, SystemID, AccessNO, Name, Sharh, Type, DefaultEnable)
    SELECT 1030.101, 1.101, 1030, 'mnuResid', N'رسيد', 'Mnu', 0
    WHERE NOT EXISTS (SELECT 1 FROM uAccess WHERE SystemID = 1.101 AND Name = 'mnuResid')
INSERT INTO uAccess (AccessSN, SystemID, AccessNO, Name, Sharh, Type, DefaultEnable)
    SELECT 1031.101, 1.101, 1031, 'mnuHavaleh', N'حواله', 'Mnu', 0
    WHERE NOT EXISTS (SELECT 1 FROM uAccess WHERE SystemID = 1.101 AND Name = 'mnuHavaleh')
INSERT INTO uAccess (AccessSN, SystemID, AccessNO, Name, Sharh, Type, DefaultEnable)
    SELECT 1032.101, 1.101, 1032, 'mnuCardexCtrl', N'كنترل كاردكس', 'Mnu', 0
    WHERE NOT EXISTS (SELECT 1 FROM uAccess WHERE SystemID = 1.101 AND Name = 'mnuCardexCtrl')
INSERT INTO uAccess (AccessSN, SystemID, AccessNO, Name, Sharh, Type, DefaultEnable)
    SELECT 1033.101, 1.101, 1033, 'mnuAmaliatSep4', N'-', 'Mnu', 0
    WHERE NOT EXISTS (SELECT 1 FROM uAccess WHERE SystemID = 1.101 AND Name = 'mnuAmaliatSep4')
INSERT INTO uAccess (AccessSN, SystemID, AccessNO, Name, Sharh, Type, DefaultEnable)
    SELECT 1034.101, 1.101, 1034, 'mnuMojavezKhorooj', N'مجوز خروج كالاي غير وماکي', 'Mnu', 0
    WHERE NOT EXISTS (SELECT 1 FROM uAccess WHERE SystemID = 1.101 AND Name = 'mnuMojavezKhorooj')
INSERT INTO uAccess (AccessSN, SystemID, AccessNO, Name, Sharh, Type, DefaultEnable)
    SELECT 1035.101, 1.101, 1035, 'mnuAmaliatSep6', N'-', 'Mnu', 0
    WHERE NOT EXISTS (SELECT 1 FROM uAccess WHERE SystemID = 1.101 AND Name = 'mnuAmaliatSep6')
INSERT INTO uAccess (AccessSN, SystemID, AccessNO, Name, Sharh, Type, DefaultEnable)
    SELECT 1036.101, 1.101, 1036, 'mnuEslahiehResid', N'اصلاحيه رسيد', 'Mnu', 0
    WHERE NOT EXISTS (SELECT 1 FROM uAccess WHERE SystemID = 1.101 AND Name = 'mnuEslahiehResid')
INSERT INTO uAccess (AccessSN, SystemID, AccessNO, Name, Sharh, Type, DefaultEnable)
    SELECT 1037.101, 1.101, 1037, 'mnuEslahiehHavaleh', N'اصلاحيه حواله', 'Mnu', 0
    WHERE NOT EXISTS (SELECT 1 FROM uAccess WHERE SystemID = 1.101 AND Name = 'mnuEslahiehHavaleh')
INSERT INTO uAccess (AccessSN, SystemID, AccessNO, Name, Sharh, Type, DefaultEnable)
    SELECT 1038.101, 1.101, 1038, 'mnuEslahiehSarak', N'اصلاحيه سرك', 'Mnu', 0
    WHERE NOT EXISTS (SELECT 1 FROM uAccess WHERE SystemID = 1.101 AND Name = 'mnuEslahiehSarak')
INSERT INTO uAccess (AccessSN, SystemID, AccessNO, Name, Sharh, Type, DefaultEnable)
    SELECT 1039.101, 1.101, 1039, 'mnuEslahiehKasri', N'اصلاحيه كسري', 'Mnu', 0
    WHERE NOT EXISTS (SELECT 1 FROM uAccess WHERE SystemID = 1.101 AND Name = 'mnuEslahiehKasri')
INSERT INTO uAccess (AccessSN, SystemID, AccessNO, Name, Sharh, Type, DefaultEnable)
    SELECT 1040.101, 1.101, 1040, 'mnuAllAsnad', N'همه اسناد', 'Mnu', 0
    WHERE NOT EXISTS (SELECT 1 FROM uAccess WHERE SystemID = 1.101 AND Name = 'mnuAllAsnad')
INSERT INTO uAccess (AccessSN, SystemID, AccessNO, Name, Sharh, Type, DefaultEnable)
    SELECT 1041.101, 1.101, 1041, 'mnuAmaliatSep2', N'-', 'Mnu', 0
    WHERE NOT EXISTS (SELECT 1 FROM uAccess WHERE SystemID = 1.101 AND Name = 'mnuAmaliatSep2')
INSERT INTO uAccess (AccessSN, SystemID, AccessNO, Name, Sharh, Type, DefaultEnable)
    SELECT 1042.101, 1.101, 1042, 'mnuElameNiaz', N'اعلام نياز', 'Mnu', 0
    WHERE NOT EXISTS (SELECT 1 FROM uAccess WHERE SystemID = 1.101 AND Name = 'mnuElameNiaz')
INSERT INTO uAccess (AccessSN, SystemID, AccessNO, Name, Sharh, Type, DefaultEnable)
    SELECT 1043.101, 1.101, 1043, 'mnuAmaliatSep3', N'-', 'Mnu', 0
    WHERE NOT EXISTS (SELECT 1 FROM uAccess WHERE SystemID = 1.101 AND Name = 'mnuAmaliatSep3')
INSERT INTO uAccess (AccessSN, SystemID, AccessNO, Name, Sharh, Type, DefaultEnable)
    SELECT 1044.101, 1.101, 1044, 'mnuAzmayesh', N'آزمايشگاه', 'Mnu', 0
    WHERE NOT EXISTS (SELECT 1 FROM uAccess WHERE SystemID = 1.101 AND Name = 'mnuAzmayesh')
INSERT INTO uAccess (AccessSN, SystemID, AccessNO, Name, Sharh, Type, DefaultEnable)
    SELECT 1045.101, 1.101, 1045, 'mnuAmaliatSep10', N'-', 'Mnu', 0
    WHERE NOT EXISTS (SELECT 1 FROM uAccess WHERE SystemID = 1.101 AND Name = 'mnuAmaliatSep10')
INSERT INTO uAccess (AccessSN, SystemID, AccessNO, Name, Sharh, Type, DefaultEnable)
    SELECT 1046.101, 1.101, 1046, 'MnuMojavezHa', N'مجوزها', 'Mnu', 0
    WHERE NOT EXISTS (SELECT 1 FROM uAccess WHERE SystemID = 1.101 AND Name = 'MnuMojavezHa')
INSERT INTO uAccess (AccessSN, SystemID, AccessNO, Name, Sharh, Type, DefaultEnable)
    SELECT 1047.101, 1.101, 1047, 'MnuMojavez_Tanzim', N'منوي تنظيم مجوز', 'Mnu', 0
    WHERE NOT EXISTS (SELECT 1 FROM uAccess WHERE SystemID = 1.101 AND Name = 'MnuMojavez_Tanzim')
INSERT INTO uAccess (AccessSN, SystemID, AccessNO, Name, Sharh, Type, DefaultEnable)
    SELECT 1048.101, 1.101, 1048, 'MnuMojavez_Taeeid', N'منوي تاييد مجوز', 'Mnu', 0
    WHERE NOT EXISTS (SELECT 1 FROM uAccess WHERE SystemID = 1.101 AND Name = 'MnuMojavez_Taeeid')
INSERT INTO uAccess (AccessSN, SystemID, AccessNO, Name, Sharh, Type, DefaultEnable)
    SELECT 1049.101, 1.101, 1049, 'MnuMojavez_Tasvib', N'منوي تصويب مجوز', 'Mnu', 0
    WHERE NOT EXISTS (SELECT 1 FROM uAccess WHERE SystemID = 1.101 AND Name = 'MnuMojavez_Tasvib')
INSERT INTO uAccess (AccessSN, SystemID, AccessNO, Name, Sharh, Type, DefaultEnable)
    SELECT 1050.101, 1.101, 1050, 'MnuOpenMojavez', N'نمايش مجوزهاي باز', 'Mnu', 0
    WHERE NOT EXISTS (SELECT 1 FROM uAccess WHERE SystemID = 1.101 AND Name = 'MnuOpenMojavez')
INSERT INTO uAccess (AccessSN, SystemID, AccessNO, Name, Sharh, Type, DefaultEnable)
    SELECT 1051.101, 1.101, 1051, 'OR_Requests', N'درخواست هاي پخش از توليد', 'Mnu', 0
    WHERE NOT EXISTS (SELECT 1 FROM uAccess WHERE SystemID = 1.101 AND Name = 'OR_Requests')
INSERT INTO uAccess (AccessSN, SystemID, AccessNO, Name, Sharh, Type, DefaultEnable)
    SELECT 1052.101, 1.101, 1052, 'OR_Requests_Tanzim', N'تنظيم درخواست', 'Mnu', 0
    WHERE NOT EXISTS (SELECT 1 FROM uAccess WHERE SystemID = 1.101 AND Name = 'OR_Requests_Tanzim')
INSERT INTO uAccess (AccessSN, SystemID, AccessNO, Name, Sharh, Type, DefaultEnable)
    SELECT 1053.101, 1.101, 1053, 'OR_Requests_Taeed', N'تاييد درخواست', 'Mnu', 0
    WHERE NOT EXISTS (SELECT 1 FROM uAccess WHERE SystemID = 1.101 AND Name = 'OR_Requests_Taeed')
INSERT INTO uAccess (AccessSN, SystemID, AccessNO, Name, Sharh, Type, DefaultEnable)
    SELECT 1054.101, 1.101, 1054, 'OR_Requests_Tasvib', N'تصويب درخواست', 'Mnu', 0
    WHERE NOT EXISTS (SELECT 1 FROM uAccess WHERE SystemID = 1.101 AND Name = 'OR_Requests_Tasvib')
INSERT INTO uAccess (AccessSN, SystemID, AccessNO, Name, Sharh, Type, DefaultEnable)
    SELECT 1055.101, 1.101, 1055, 'Mnu_VEMAK_OR', N'فرم ارتباطي توليد و پخش', 'Mnu', 0
    WHERE NOT EXISTS (SELECT 1 FROM uAccess WHERE SystemID = 1.101 AND Name = 'Mnu_VEMAK_OR')
INSERT INTO uAccess (AccessSN, SystemID, AccessNO, Name, Sharh, Type, DefaultEnable)
    SELECT 1056.101, 1.101, 1056, 'Mnu_TransportationRequest', N'درخواست انتقال کالا', 'Mnu', 0
    WHERE NOT EXISTS (SELECT 1 FROM uAccess WHERE SystemID = 1.101 AND Name = 'Mnu_TransportationRequest')
INSERT INTO uAccess (AccessSN, SystemID, AccessNO, Name, Sharh, Type, DefaultEnable)
    SELECT 1057.101, 1.101, 1057, 'mnuAmaliatSep11_1', N'-', 'Mnu', 0
    WHERE NOT EXISTS (SELECT 1 FROM uAccess WHERE SystemID = 1.101 AND Name = 'mnuAmaliatSep11_1')
INSERT INTO uAccess (AccessSN, SystemID, AccessNO, Name, Sharh, Type, DefaultEnable)
    SELECT 1058.101, 1.101, 1058, 'mnuMojavezEslah', N'صدور مجوز اصلاحيه اسناد', 'Mnu', 0
    WHERE NOT EXISTS (SELECT 1 FROM uAccess WHERE SystemID = 1.101 AND Name = 'mnuMojavezEslah')
INSERT INTO uAccess (AccessSN, SystemID, AccessNO, Name, Sharh, Type, DefaultEnable)
    SELECT 1059.101, 1.101, 1059, 'Mnu_Dash', N'-', 'Mnu', 0
    WHERE NOT EXISTS (SELECT 1 FROM uAccess WHERE SystemID = 1.101 AND Name = 'Mnu_Dash')
INSERT INTO uAccess (AccessSN, SystemID, AccessNO, Name, Sharh, Type, DefaultEnable)
    SELECT 1060.101, 1.101, 1060, 'Mnu_Accept_Edit', N'تاييد اصلاح سند', 'Mnu', 0
    WHERE NOT EXISTS (SELECT 1 FROM uAccess WHERE SystemID = 1.101 AND Name = 'Mnu_Accept_Edit')
INSERT INTO uAccess (AccessSN, SystemID, AccessNO, Name, Sharh, Type, DefaultEnable)
    SELECT 1061.101, 1.101, 1061, 'Mnu_Sanad_Edit', N'اصلاح سند', 'Mnu', 0
    WHERE NOT EXISTS (SELECT 1 FROM uAccess WHERE SystemID = 1.101 AND Name = 'Mnu_Sanad_Edit')
INSERT INTO uAccess (AccessSN, SystemID, AccessNO, Name, Sharh, Type, DefaultEnable)
    SELECT 1062.101, 1.101, 1062, 'mnuKalaSearch', N'جستجوي كالا', 'Mnu', 0
    WHERE NOT EXISTS (SELECT 1 FROM uAccess WHERE SystemID = 1.101 AND Name = 'mnuKalaSearch')
INSERT INTO uAccess (AccessSN, SystemID, AccessNO, Name, Sharh, Type, DefaultEnable)
    SELECT 1063.101, 1.101, 1063, 'mnuRialMojoodieAvaleDoreh', N'موجودي اول دوره', 'Mnu', 0
    WHERE NOT EXISTS (SELECT 1 FROM uAccess WHERE SystemID = 1.101 AND Name = 'mnuRialMojoodieAvaleDoreh')
INSERT INTO uAccess (AccessSN, SystemID, AccessNO, Name, Sharh, Type, DefaultEnable)
    SELECT 1064.101, 1.101, 1064, 'mnuAmaliatSep5', N'-', 'Mnu', 0
    WHERE NOT EXISTS (SELECT 1 FROM uAccess WHERE SystemID = 1.101 AND Name = 'mnuAmaliatSep5')
INSERT INTO uAccess (AccessSN, SystemID, AccessNO, Name, Sharh, Type, DefaultEnable)
    SELECT 1065.101, 1.101, 1065, 'mnuRialResid', N'رسيد', 'Mnu', 0
    WHERE NOT EXISTS (SELECT 1 FROM uAccess WHERE SystemID = 1.101 AND Name = 'mnuRialResid')
INSERT INTO uAccess (AccessSN, SystemID, AccessNO, Name, Sharh, Type, DefaultEnable)
    SELECT 1066.101, 1.101, 1066, 'mnuRialHavaleh', N'حواله', 'Mnu', 0
    WHERE NOT EXISTS (SELECT 1 FROM uAccess WHERE SystemID = 1.101 AND Name = 'mnuRialHavaleh')
INSERT INTO uAccess (AccessSN, SystemID, AccessNO, Name, Sharh, Type, DefaultEnable)
    SELECT 1067.101, 1.101, 1067, 'menu_frmSetRialeAsnad', N'ثبت ريال كالاهاي خاص', 'Mnu', 0
    WHERE NOT EXISTS (SELECT 1 FROM uAccess WHERE SystemID = 1.101 AND Name = 'menu_frmSetRialeAsnad')
INSERT INTO uAccess (AccessSN, SystemID, AccessNO, Name, Sharh, Type, DefaultEnable)
    SELECT 1068.101, 1.101, 1068, 'mnuAmaliatMaliSep1', N'-', 'Mnu', 0
    WHERE NOT EXISTS (SELECT 1 FROM uAccess WHERE SystemID = 1.101 AND Name = 'mnuAmaliatMaliSep1')
INSERT INTO uAccess (AccessSN, SystemID, AccessNO, Name, Sharh, Type, DefaultEnable)
    SELECT 1069.101, 1.101, 1069, 'mnu_RialeDededizer', N'دريافت ريال از سيستم تداركات', 'Mnu', 0
    WHERE NOT EXISTS (SELECT 1 FROM uAccess WHERE SystemID = 1.101 AND Name = 'mnu_RialeDededizer')
INSERT INTO uAccess (AccessSN, SystemID, AccessNO, Name, Sharh, Type, DefaultEnable)
    SELECT 1070.101, 1.101, 1070, 'mnu_Sep101', N'-', 'Mnu', 0
    WHERE NOT EXISTS (SELECT 1 FROM uAccess WHERE SystemID = 1.101 AND Name = 'mnu_Sep101')
INSERT INTO uAccess (AccessSN, SystemID, AccessNO, Name, Sharh, Type, DefaultEnable)
    SELECT 1071.101, 1.101, 1071, 'mnuAmaliatMaliSep2', N'-', 'Mnu', 0
    WHERE NOT EXISTS (SELECT 1 FROM uAccess WHERE SystemID = 1.101 AND Name = 'mnuAmaliatMaliSep2')
INSERT INTO uAccess (AccessSN, SystemID, AccessNO, Name, Sharh, Type, DefaultEnable)
    SELECT 1072.101, 1.101, 1072, 'mnuSanadMasraf', N'ارسال اسناد به حسابداري', 'Mnu', 0
    WHERE NOT EXISTS (SELECT 1 FROM uAccess WHERE SystemID = 1.101 AND Name = 'mnuSanadMasraf')
INSERT INTO uAccess (AccessSN, SystemID, AccessNO, Name, Sharh, Type, DefaultEnable)
    SELECT 1073.101, 1.101, 1073, 'mnuAsnadErsali', N'اسناد ارسال شده به مالي', 'Mnu', 0
    WHERE NOT EXISTS (SELECT 1 FROM uAccess WHERE SystemID = 1.101 AND Name = 'mnuAsnadErsali')
INSERT INTO uAccess (AccessSN, SystemID, AccessNO, Name, Sharh, Type, DefaultEnable)
    SELECT 1074.101, 1.101, 1074, 'mnuResidha', N'رسيد', 'Mnu', 0
    WHERE NOT EXISTS (SELECT 1 FROM uAccess WHERE SystemID = 1.101 AND Name = 'mnuResidha')
INSERT INTO uAccess (AccessSN, SystemID, AccessNO, Name, Sharh, Type, DefaultEnable)
    SELECT 1075.101, 1.101, 1075, 'mnuReside01', N'01-رسيد خريد داخلي', 'Mnu', 0
    WHERE NOT EXISTS (SELECT 1 FROM uAccess WHERE SystemID = 1.101 AND Name = 'mnuReside01')
INSERT INTO uAccess (AccessSN, SystemID, AccessNO, Name, Sharh, Type, DefaultEnable)
    SELECT 1076.101, 1.101, 1076, 'mnuReside02', N'02-رسيد خريد خارجي', 'Mnu', 0
    WHERE NOT EXISTS (SELECT 1 FROM uAccess WHERE SystemID = 1.101 AND Name = 'mnuReside02')
INSERT INTO uAccess (AccessSN, SystemID, AccessNO, Name, Sharh, Type, DefaultEnable)
    SELECT 1077.101, 1.101, 1077, 'mnuReside03', N'03-رسيد دريافت كالاي اماني ديگران نزد ما', 'Mnu', 0
    WHERE NOT EXISTS (SELECT 1 FROM uAccess WHERE SystemID = 1.101 AND Name = 'mnuReside03')
INSERT INTO uAccess (AccessSN, SystemID, AccessNO, Name, Sharh, Type, DefaultEnable)
    SELECT 1078.101, 1.101, 1078, 'mnuReside04', N'04-رسيد برگشت كالاي اماني ما نزد ديگران', 'Mnu', 0
    WHERE NOT EXISTS (SELECT 1 FROM uAccess WHERE SystemID = 1.101 AND Name = 'mnuReside04')
INSERT INTO uAccess (AccessSN, SystemID, AccessNO, Name, Sharh, Type, DefaultEnable)
    SELECT 1079.101, 1.101, 1079, 'mnuReside05', N'05-رسيد انتقال از وماک به وماک', 'Mnu', 0
    WHERE NOT EXISTS (SELECT 1 FROM uAccess WHERE SystemID = 1.101 AND Name = 'mnuReside05')
INSERT INTO uAccess (AccessSN, SystemID, AccessNO, Name, Sharh, Type, DefaultEnable)
    SELECT 1080.101, 1.101, 1080, 'mnuReside06', N'06-رسيد برگشت از مصرف واحدهاي توليدي', 'Mnu', 0
    WHERE NOT EXISTS (SELECT 1 FROM uAccess WHERE SystemID = 1.101 AND Name = 'mnuReside06')
INSERT INTO uAccess (AccessSN, SystemID, AccessNO, Name, Sharh, Type, DefaultEnable)
    SELECT 1081.101, 1.101, 1081, 'mnuReside07', N'07-رسيد برگشت نمونه خريد', 'Mnu', 0
    WHERE NOT EXISTS (SELECT 1 FROM uAccess WHERE SystemID = 1.101 AND Name = 'mnuReside07')
INSERT INTO uAccess (AccessSN, SystemID, AccessNO, Name, Sharh, Type, DefaultEnable)
    SELECT 1082.101, 1.101, 1082, 'mnuReside08', N'08-رسيد دريافت محصول نيمه ساخته از توليد', 'Mnu', 0
    WHERE NOT EXISTS (SELECT 1 FROM uAccess WHERE SystemID = 1.101 AND Name = 'mnuReside08')
INSERT INTO uAccess (AccessSN, SystemID, AccessNO, Name, Sharh, Type, DefaultEnable)
    SELECT 1083.101, 1.101, 1083, 'mnuReside09', N'09-رسيد برگشت از مصرف واحدهاي غيرتوليدي', 'Mnu', 0
    WHERE NOT EXISTS (SELECT 1 FROM uAccess WHERE SystemID = 1.101 AND Name = 'mnuReside09')
INSERT INTO uAccess (AccessSN, SystemID, AccessNO, Name, Sharh, Type, DefaultEnable)
    SELECT 1084.101, 1.101, 1084, 'mnuReside10', N'10-رسيد دريافت محصول از توليد', 'Mnu', 0
    WHERE NOT EXISTS (SELECT 1 FROM uAccess WHERE SystemID = 1.101 AND Name = 'mnuReside10')
INSERT INTO uAccess (AccessSN, SystemID, AccessNO, Name, Sharh, Type, DefaultEnable)
    SELECT 1085.101, 1.101, 1085, 'mnuReside11', N'11-رسيد دريافت ضايعات', 'Mnu', 0
    WHERE NOT EXISTS (SELECT 1 FROM uAccess WHERE SystemID = 1.101 AND Name = 'mnuReside11')
INSERT INTO uAccess (AccessSN, SystemID, AccessNO, Name, Sharh, Type, DefaultEnable)
    SELECT 1086.101, 1.101, 1086, 'mnuHavalehha', N'حواله', 'Mnu', 0
    WHERE NOT EXISTS (SELECT 1 FROM uAccess WHERE SystemID = 1.101 AND Name = 'mnuHavalehha')
INSERT INTO uAccess (AccessSN, SystemID, AccessNO, Name, Sharh, Type, DefaultEnable)
    SELECT 1087.101, 1.101, 1087, 'mnuHavaleh101', N'101-حواله برگشت از خريد داخلي', 'Mnu', 0
    WHERE NOT EXISTS (SELECT 1 FROM uAccess WHERE SystemID = 1.101 AND Name = 'mnuHavaleh101')
INSERT INTO uAccess (AccessSN, SystemID, AccessNO, Name, Sharh, Type, DefaultEnable)
    SELECT 1088.101, 1.101, 1088, 'mnuHavaleh102', N'102-حواله برگشت از خريد خارجي', 'Mnu', 0
    WHERE NOT EXISTS (SELECT 1 FROM uAccess WHERE SystemID = 1.101 AND Name = 'mnuHavaleh102')
INSERT INTO uAccess (AccessSN, SystemID, AccessNO, Name, Sharh, Type, DefaultEnable)
    SELECT 1089.101, 1.101, 1089, 'mnuHavaleh103', N'103-حواله عودت كالاي اماني ديگران نزد ما', 'Mnu', 0
    WHERE NOT EXISTS (SELECT 1 FROM uAccess WHERE SystemID = 1.101 AND Name = 'mnuHavaleh103')
INSERT INTO uAccess (AccessSN, SystemID, AccessNO, Name, Sharh, Type, DefaultEnable)
    SELECT 1090.101, 1.101, 1090, 'mnuHavaleh104', N'104-حواله تحويل بصورت اماني', 'Mnu', 0
    WHERE NOT EXISTS (SELECT 1 FROM uAccess WHERE SystemID = 1.101 AND Name = 'mnuHavaleh104')
INSERT INTO uAccess (AccessSN, SystemID, AccessNO, Name, Sharh, Type, DefaultEnable)
    SELECT 1091.101, 1.101, 1091, 'mnuHavaleh105', N'105-حواله انتقال ازوماک به وماک', 'Mnu', 0
    WHERE NOT EXISTS (SELECT 1 FROM uAccess WHERE SystemID = 1.101 AND Name = 'mnuHavaleh105')
INSERT INTO uAccess (AccessSN, SystemID, AccessNO, Name, Sharh, Type, DefaultEnable)
    SELECT 1092.101, 1.101, 1092, 'mnuHavaleh106', N'106-حواله تحويل به واحدهاي توليدي', 'Mnu', 0
    WHERE NOT EXISTS (SELECT 1 FROM uAccess WHERE SystemID = 1.101 AND Name = 'mnuHavaleh106')
INSERT INTO uAccess (AccessSN, SystemID, AccessNO, Name, Sharh, Type, DefaultEnable)
    SELECT 1093.101, 1.101, 1093, 'mnuHavaleh107', N'107-حواله تحويل بصورت قطعي', 'Mnu', 0
    WHERE NOT EXISTS (SELECT 1 FROM uAccess WHERE SystemID = 1.101 AND Name = 'mnuHavaleh107')
INSERT INTO uAccess (AccessSN, SystemID, AccessNO, Name, Sharh, Type, DefaultEnable)
    SELECT 1094.101, 1.101, 1094, 'mnuHavaleh108', N'108-حواله تحويل محصول نيمه ساخته به واحدهاي توليدي', 'Mnu', 0
    WHERE NOT EXISTS (SELECT 1 FROM uAccess WHERE SystemID = 1.101 AND Name = 'mnuHavaleh108')
INSERT INTO uAccess (AccessSN, SystemID, AccessNO, Name, Sharh, Type, DefaultEnable)
    SELECT 1095.101, 1.101, 1095, 'mnuHavaleh109', N'109-حواله تحويل مواد به واحدهاي غيرتوليدي', 'Mnu', 0
    WHERE NOT EXISTS (SELECT 1 FROM uAccess WHERE SystemID = 1.101 AND Name = 'mnuHavaleh109')
INSERT INTO uAccess (AccessSN, SystemID, AccessNO, Name, Sharh, Type, DefaultEnable)
    SELECT 1096.101, 1.101, 1096, 'mnuHavaleh110', N'110-حواله انتقال به وماک ضايعات', 'Mnu', 0
    WHERE NOT EXISTS (SELECT 1 FROM uAccess WHERE SystemID = 1.101 AND Name = 'mnuHavaleh110')
INSERT INTO uAccess (AccessSN, SystemID, AccessNO, Name, Sharh, Type, DefaultEnable)
    SELECT 1097.101, 1.101, 1097, 'Mnu_akalaRaked', N'كالاهاي راكد', 'Mnu', 0
    WHERE NOT EXISTS (SELECT 1 FROM uAccess WHERE SystemID = 1.101 AND Name = 'Mnu_akalaRaked')
INSERT INTO uAccess (AccessSN, SystemID, AccessNO, Name, Sharh, Type, DefaultEnable)
    SELECT 1098.101, 1.101, 1098, 'Mnu_kalaRaked_Access', N'تعيين دسترسيهاي مربوط به كالاهاي راكد', 'Mnu', 0
    WHERE NOT EXISTS (SELECT 1 FROM uAccess WHERE SystemID = 1.101 AND Name = 'Mnu_kalaRaked_Access')
INSERT INTO uAccess (AccessSN, SystemID, AccessNO, Name, Sharh, Type, DefaultEnable)
    SELECT 1099.101, 1.101, 1099, 'Mnu_Tanzim_KalaRaked', N'تنظيم كالاهاي راكد', 'Mnu', 0
    WHERE NOT EXISTS (SELECT 1 FROM uAccess WHERE SystemID = 1.101 AND Name = 'Mnu_Tanzim_KalaRaked')
INSERT INTO uAccess (AccessSN, SystemID, AccessNO, Name, Sharh, Type, DefaultEnable)
    SELECT 1100.101, 1.101, 1100, 'Mnu_TaeenTaklifKalaRaked', N'تعيين تكليف كالاهاي راكد', 'Mnu', 0
    WHERE NOT EXISTS (SELECT 1 FROM uAccess WHERE SystemID = 1.101 AND Name = 'Mnu_TaeenTaklifKalaRaked')
INSERT INTO uAccess (AccessSN, SystemID, AccessNO, Name, Sharh, Type, DefaultEnable)
    SELECT 1101.101, 1.101, 1101, 'Mnu_ElamNazarKalaRaked', N'اعلام نظر كالاهاي راكد', 'Mnu', 0
    WHERE NOT EXISTS (SELECT 1 FROM uAccess WHERE SystemID = 1.101 AND Name = 'Mnu_ElamNazarKalaRaked')
INSERT INTO uAccess (AccessSN, SystemID, AccessNO, Name, Sharh, Type, DefaultEnable)
    SELECT 1102.101, 1.101, 1102, 'Mnu_PayKardexMain', N'كاردكس پيمانكاران', 'Mnu', 0
    WHERE NOT EXISTS (SELECT 1 FROM uAccess WHERE SystemID = 1.101 AND Name = 'Mnu_PayKardexMain')
INSERT INTO uAccess (AccessSN, SystemID, AccessNO, Name, Sharh, Type, DefaultEnable)
    SELECT 1103.101, 1.101, 1103, 'Mnu_Paytarakonesh', N'انواع ورود و خروج  پيمانكاري (تراكنش)', 'Mnu', 0
    WHERE NOT EXISTS (SELECT 1 FROM uAccess WHERE SystemID = 1.101 AND Name = 'Mnu_Paytarakonesh')
INSERT INTO uAccess (AccessSN, SystemID, AccessNO, Name, Sharh, Type, DefaultEnable)
    SELECT 1104.101, 1.101, 1104, 'Mnu_PayKardex', N'كاردكس پيمانكاران', 'Mnu', 0
    WHERE NOT EXISTS (SELECT 1 FROM uAccess WHERE SystemID = 1.101 AND Name = 'Mnu_PayKardex')
INSERT INTO uAccess (AccessSN, SystemID, AccessNO, Name, Sharh, Type, DefaultEnable)
    SELECT 1105.101, 1.101, 1105, 'mnuSep20', N'-', 'Mnu', 0
    WHERE NOT EXISTS (SELECT 1 FROM uAccess WHERE SystemID = 1.101 AND Name = 'mnuSep20')
INSERT INTO uAccess (AccessSN, SystemID, AccessNO, Name, Sharh, Type, DefaultEnable)
    SELECT 1106.101, 1.101, 1106, 'Mnu_RptPay_Meghdar', N'گزارشات مقداري  پيمانكاران', 'Mnu', 0
    WHERE NOT EXISTS (SELECT 1 FROM uAccess WHERE SystemID = 1.101 AND Name = 'Mnu_RptPay_Meghdar')
INSERT INTO uAccess (AccessSN, SystemID, AccessNO, Name, Sharh, Type, DefaultEnable)
    SELECT 1107.101, 1.101, 1107, 'MnuRptKardex', N'گزارش كاردكس پيمانكاران', 'Mnu', 0
    WHERE NOT EXISTS (SELECT 1 FROM uAccess WHERE SystemID = 1.101 AND Name = 'MnuRptKardex')
INSERT INTO uAccess (AccessSN, SystemID, AccessNO, Name, Sharh, Type, DefaultEnable)
    SELECT 1108.101, 1.101, 1108, 'MnuRptSarjamTafzli', N'گزارش سرجمع و تفصيلي پيمانكاران', 'Mnu', 0
    WHERE NOT EXISTS (SELECT 1 FROM uAccess WHERE SystemID = 1.101 AND Name = 'MnuRptSarjamTafzli')
INSERT INTO uAccess (AccessSN, SystemID, AccessNO, Name, Sharh, Type, DefaultEnable)
    SELECT 1109.101, 1.101, 1109, 'MnuRptMppay', N'گزارش صرفه جويي / مازاد پيمانكاران', 'Mnu', 0
    WHERE NOT EXISTS (SELECT 1 FROM uAccess WHERE SystemID = 1.101 AND Name = 'MnuRptMppay')
INSERT INTO uAccess (AccessSN, SystemID, AccessNO, Name, Sharh, Type, DefaultEnable)
    SELECT 1110.101, 1.101, 1110, 'Mnu_RptPay_Rial', N'گزارشات ريالي پيمانكاران', 'Mnu', 0
    WHERE NOT EXISTS (SELECT 1 FROM uAccess WHERE SystemID = 1.101 AND Name = 'Mnu_RptPay_Rial')
INSERT INTO uAccess (AccessSN, SystemID, AccessNO, Name, Sharh, Type, DefaultEnable)
    SELECT 1111.101, 1.101, 1111, 'MnuRptKardex_Rial', N'گزارش كاردكس پيمانكاران - ريالي', 'Mnu', 0
    WHERE NOT EXISTS (SELECT 1 FROM uAccess WHERE SystemID = 1.101 AND Name = 'MnuRptKardex_Rial')
INSERT INTO uAccess (AccessSN, SystemID, AccessNO, Name, Sharh, Type, DefaultEnable)
    SELECT 1112.101, 1.101, 1112, 'Mnu_KardexPaimankaranMavad', N'گزارش ميزان مصرف مواد به ازاي محصول براي پيمانکار', 'Mnu', 0
    WHERE NOT EXISTS (SELECT 1 FROM uAccess WHERE SystemID = 1.101 AND Name = 'Mnu_KardexPaimankaranMavad')
INSERT INTO uAccess (AccessSN, SystemID, AccessNO, Name, Sharh, Type, DefaultEnable)
    SELECT 1113.101, 1.101, 1113, 'mnuGozareshha', N'گزارشات مقداري', 'Mnu', 0
    WHERE NOT EXISTS (SELECT 1 FROM uAccess WHERE SystemID = 1.101 AND Name = 'mnuGozareshha')
INSERT INTO uAccess (AccessSN, SystemID, AccessNO, Name, Sharh, Type, DefaultEnable)
    SELECT 1114.101, 1.101, 1114, 'mnuAllReports', N'كليه گزارشات مقداري', 'Mnu', 0
    WHERE NOT EXISTS (SELECT 1 FROM uAccess WHERE SystemID = 1.101 AND Name = 'mnuAllReports')
INSERT INTO uAccess (AccessSN, SystemID, AccessNO, Name, Sharh, Type, DefaultEnable)
    SELECT 1115.101, 1.101, 1115, 'mnuSep', N'-', 'Mnu', 0
    WHERE NOT EXISTS (SELECT 1 FROM uAccess WHERE SystemID = 1.101 AND Name = 'mnuSep')
INSERT INTO uAccess (AccessSN, SystemID, AccessNO, Name, Sharh, Type, DefaultEnable)
    SELECT 1116.101, 1.101, 1116, 'ViewSarjam', N'1 -سرجمع موجودي كالا', 'Mnu', 0
    WHERE NOT EXISTS (SELECT 1 FROM uAccess WHERE SystemID = 1.101 AND Name = 'ViewSarjam')
INSERT INTO uAccess (AccessSN, SystemID, AccessNO, Name, Sharh, Type, DefaultEnable)
    SELECT 1117.101, 1.101, 1117, 'ViewKardexKalaNew', N'2 -گزارش كاردكس كالا', 'Mnu', 0
    WHERE NOT EXISTS (SELECT 1 FROM uAccess WHERE SystemID = 1.101 AND Name = 'ViewKardexKalaNew')
INSERT INTO uAccess (AccessSN, SystemID, AccessNO, Name, Sharh, Type, DefaultEnable)
    SELECT 1118.101, 1.101, 1118, 'ViewAllAsnad', N'3 -مرور تفصيلي اسناد ', 'Mnu', 0
    WHERE NOT EXISTS (SELECT 1 FROM uAccess WHERE SystemID = 1.101 AND Name = 'ViewAllAsnad')
INSERT INTO uAccess (AccessSN, SystemID, AccessNO, Name, Sharh, Type, DefaultEnable)
    SELECT 1119.101, 1.101, 1119, 'spr_ParameterSefaresh', N'4 -پارامترهاي سفارش دهي', 'Mnu', 0
    WHERE NOT EXISTS (SELECT 1 FROM uAccess WHERE SystemID = 1.101 AND Name = 'spr_ParameterSefaresh')
INSERT INTO uAccess (AccessSN, SystemID, AccessNO, Name, Sharh, Type, DefaultEnable)
    SELECT 1120.101, 1.101, 1120, 'MojoodiAVBSN', N'5 -وضعيت عملكرد(ورودي-خروجي-موجودي)', 'Mnu', 0
    WHERE NOT EXISTS (SELECT 1 FROM uAccess WHERE SystemID = 1.101 AND Name = 'MojoodiAVBSN')
INSERT INTO uAccess (AccessSN, SystemID, AccessNO, Name, Sharh, Type, DefaultEnable)
    SELECT 1121.101, 1.101, 1121, 'MoghaEnteVemaks', N'6 -انتقال بين وماکها', 'Mnu', 0
    WHERE NOT EXISTS (SELECT 1 FROM uAccess WHERE SystemID = 1.101 AND Name = 'MoghaEnteVemaks')
INSERT INTO uAccess (AccessSN, SystemID, AccessNO, Name, Sharh, Type, DefaultEnable)
    SELECT 1122.101, 1.101, 1122, 'ListKala', N'7 -ليست كالا و پارامترهاي سفارش دهي', 'Mnu', 0
    WHERE NOT EXISTS (SELECT 1 FROM uAccess WHERE SystemID = 1.101 AND Name = 'ListKala')
INSERT INTO uAccess (AccessSN, SystemID, AccessNO, Name, Sharh, Type, DefaultEnable)
    SELECT 1123.101, 1.101, 1123, 'Mnu_SefareshParam_DarkhastKala', N'7.1 _گزارش پارامترهاي سفارش دهي درخواست / كالا', 'Mnu', 0
    WHERE NOT EXISTS (SELECT 1 FROM uAccess WHERE SystemID = 1.101 AND Name = 'Mnu_SefareshParam_DarkhastKala')
INSERT INTO uAccess (AccessSN, SystemID, AccessNO, Name, Sharh, Type, DefaultEnable)
    SELECT 1124.101, 1.101, 1124, 'TahvilBeVemak', N'8 -انتقال وماک به وماک', 'Mnu', 0
    WHERE NOT EXISTS (SELECT 1 FROM uAccess WHERE SystemID = 1.101 AND Name = 'TahvilBeVemak')
INSERT INTO uAccess (AccessSN, SystemID, AccessNO, Name, Sharh, Type, DefaultEnable)
    SELECT 1125.101, 1.101, 1125, 'ViewCountSanad', N'9 -تعداد سند در روز', 'Mnu', 0
    WHERE NOT EXISTS (SELECT 1 FROM uAccess WHERE SystemID = 1.101 AND Name = 'ViewCountSanad')
INSERT INTO uAccess (AccessSN, SystemID, AccessNO, Name, Sharh, Type, DefaultEnable)
    SELECT 1126.101, 1.101, 1126, 'PrintAsnad', N'10-چاپ اسناد', 'Mnu', 0
    WHERE NOT EXISTS (SELECT 1 FROM uAccess WHERE SystemID = 1.101 AND Name = 'PrintAsnad')
INSERT INTO uAccess (AccessSN, SystemID, AccessNO, Name, Sharh, Type, DefaultEnable)
    SELECT 1127.101, 1.101, 1127, 'ListKala_2', N'11-ليست کالا به تفکيک نوع کالا', 'Mnu', 0
    WHERE NOT EXISTS (SELECT 1 FROM uAccess WHERE SystemID = 1.101 AND Name = 'ListKala_2')
INSERT INTO uAccess (AccessSN, SystemID, AccessNO, Name, Sharh, Type, DefaultEnable)
    SELECT 1128.101, 1.101, 1128, 'mnu_rptBarnameh', N'12-گزارش اطلاعيه ورود', 'Mnu', 0
    WHERE NOT EXISTS (SELECT 1 FROM uAccess WHERE SystemID = 1.101 AND Name = 'mnu_rptBarnameh')
INSERT INTO uAccess (AccessSN, SystemID, AccessNO, Name, Sharh, Type, DefaultEnable)
    SELECT 1129.101, 1.101, 1129, 'mnu_rptKalaRaked', N'13-گزارش كالاهاي راكد', 'Mnu', 0
    WHERE NOT EXISTS (SELECT 1 FROM uAccess WHERE SystemID = 1.101 AND Name = 'mnu_rptKalaRaked')
INSERT INTO uAccess (AccessSN, SystemID, AccessNO, Name, Sharh, Type, DefaultEnable)
    SELECT 1130.101, 1.101, 1130, 'Mnu_spr_ControlAsnad_Date', N'14-گزارش كنترل اسناد', 'Mnu', 0
    WHERE NOT EXISTS (SELECT 1 FROM uAccess WHERE SystemID = 1.101 AND Name = 'Mnu_spr_ControlAsnad_Date')
INSERT INTO uAccess (AccessSN, SystemID, AccessNO, Name, Sharh, Type, DefaultEnable)
    SELECT 1131.101, 1.101, 1131, 'Mnu_spr_SarjamVemakBeVemak', N'15-گزارش سرجمع انتقال بين وماکها', 'Mnu', 0
    WHERE NOT EXISTS (SELECT 1 FROM uAccess WHERE SystemID = 1.101 AND Name = 'Mnu_spr_SarjamVemakBeVemak')
INSERT INTO uAccess (AccessSN, SystemID, AccessNO, Name, Sharh, Type, DefaultEnable)
    SELECT 1132.101, 1.101, 1132, 'Mnu_spr_SarjamVemakBeVemakShomareh1', N'16-گزارش مغايرت انتقال بين وماکها', 'Mnu', 0
    WHERE NOT EXISTS (SELECT 1 FROM uAccess WHERE SystemID = 1.101 AND Name = 'Mnu_spr_SarjamVemakBeVemakShomareh1')
INSERT INTO uAccess (AccessSN, SystemID, AccessNO, Name, Sharh, Type, DefaultEnable)
    SELECT 1133.101, 1.101, 1133, 'mnu_spr_VoroodKhorooj', N'17-گزارش ورود خروج', 'Mnu', 0
    WHERE NOT EXISTS (SELECT 1 FROM uAccess WHERE SystemID = 1.101 AND Name = 'mnu_spr_VoroodKhorooj')
INSERT INTO uAccess (AccessSN, SystemID, AccessNO, Name, Sharh, Type, DefaultEnable)
    SELECT 1134.101, 1.101, 1134, 'mnu_prnAsnadErsal', N'18-گزارش چاپ ارسال اسناد', 'Mnu', 0
    WHERE NOT EXISTS (SELECT 1 FROM uAccess WHERE SystemID = 1.101 AND Name = 'mnu_prnAsnadErsal')
INSERT INTO uAccess (AccessSN, SystemID, AccessNO, Name, Sharh, Type, DefaultEnable)
    SELECT 1135.101, 1.101, 1135, 'mnu_rpt_Kala', N'19-گزارش مشخصات كالا', 'Mnu', 0
    WHERE NOT EXISTS (SELECT 1 FROM uAccess WHERE SystemID = 1.101 AND Name = 'mnu_rpt_Kala')
INSERT INTO uAccess (AccessSN, SystemID, AccessNO, Name, Sharh, Type, DefaultEnable)
    SELECT 1136.101, 1.101, 1136, 'mnu_LastDocs', N'20-گزارش آخرين اطلاعات ارسالي', 'Mnu', 0
    WHERE NOT EXISTS (SELECT 1 FROM uAccess WHERE SystemID = 1.101 AND Name = 'mnu_LastDocs')
INSERT INTO uAccess (AccessSN, SystemID, AccessNO, Name, Sharh, Type, DefaultEnable)
    SELECT 1137.101, 1.101, 1137, 'frmSarjamEnte', N'21-گزارش سرجمع انتخابي', 'Mnu', 0
    WHERE NOT EXISTS (SELECT 1 FROM uAccess WHERE SystemID = 1.101 AND Name = 'frmSarjamEnte')
INSERT INTO uAccess (AccessSN, SystemID, AccessNO, Name, Sharh, Type, DefaultEnable)
    SELECT 1138.101, 1.101, 1138, 'MnuRptDelayKalaRoz', N'22-گزارش تاخير ثبت', 'Mnu', 0
    WHERE NOT EXISTS (SELECT 1 FROM uAccess WHERE SystemID = 1.101 AND Name = 'MnuRptDelayKalaRoz')
INSERT INTO uAccess (AccessSN, SystemID, AccessNO, Name, Sharh, Type, DefaultEnable)
    SELECT 1139.101, 1.101, 1139, 'Mnu_SoratKholase', N'23-گزارش صورتخلاصه كالاي ورودي', 'Mnu', 0
    WHERE NOT EXISTS (SELECT 1 FROM uAccess WHERE SystemID = 1.101 AND Name = 'Mnu_SoratKholase')
INSERT INTO uAccess (AccessSN, SystemID, AccessNO, Name, Sharh, Type, DefaultEnable)
    SELECT 1140.101, 1.101, 1140, 'Mnu_rptMoghayeratWithPaksh', N'24-گزارش مغايرت حواله با رسيد شركتهاي پخش', 'Mnu', 0
    WHERE NOT EXISTS (SELECT 1 FROM uAccess WHERE SystemID = 1.101 AND Name = 'Mnu_rptMoghayeratWithPaksh')
INSERT INTO uAccess (AccessSN, SystemID, AccessNO, Name, Sharh, Type, DefaultEnable)
    SELECT 1141.101, 1.101, 1141, 'mnu_RepEnteghal', N'25-گزارش انتقال بين وماکها  با امکان انتخاب چندين وماک', 'Mnu', 0
    WHERE NOT EXISTS (SELECT 1 FROM uAccess WHERE SystemID = 1.101 AND Name = 'mnu_RepEnteghal')
INSERT INTO uAccess (AccessSN, SystemID, AccessNO, Name, Sharh, Type, DefaultEnable)
    SELECT 1142.101, 1.101, 1142, 'mnuRptMojavez', N'26-گزارش مجوزهاي تصويب شده', 'Mnu', 0
    WHERE NOT EXISTS (SELECT 1 FROM uAccess WHERE SystemID = 1.101 AND Name = 'mnuRptMojavez')
INSERT INTO uAccess (AccessSN, SystemID, AccessNO, Name, Sharh, Type, DefaultEnable)
    SELECT 1143.101, 1.101, 1143, 'mnu_G_VemakGardani', N'گزارشات  وماکگرداني', 'Mnu', 0
    WHERE NOT EXISTS (SELECT 1 FROM uAccess WHERE SystemID = 1.101 AND Name = 'mnu_G_VemakGardani')
INSERT INTO uAccess (AccessSN, SystemID, AccessNO, Name, Sharh, Type, DefaultEnable)
    SELECT 1144.101, 1.101, 1144, 'VemakGardani', N'1 - شمارش وماک گرداني با موجودي', 'Mnu', 0
    WHERE NOT EXISTS (SELECT 1 FROM uAccess WHERE SystemID = 1.101 AND Name = 'VemakGardani')
INSERT INTO uAccess (AccessSN, SystemID, AccessNO, Name, Sharh, Type, DefaultEnable)
    SELECT 1145.101, 1.101, 1145, 'mnu_VemakGardani_Riali', N'2 - شمارش ريالي وماک گرداني با موجودي', 'Mnu', 0
    WHERE NOT EXISTS (SELECT 1 FROM uAccess WHERE SystemID = 1.101 AND Name = 'mnu_VemakGardani_Riali')
INSERT INTO uAccess (AccessSN, SystemID, AccessNO, Name, Sharh, Type, DefaultEnable)
    SELECT 1146.101, 1.101, 1146, 'mnuGozareshhaMali', N'گزارشات  ريالي', 'Mnu', 0
    WHERE NOT EXISTS (SELECT 1 FROM uAccess WHERE SystemID = 1.101 AND Name = 'mnuGozareshhaMali')
INSERT INTO uAccess (AccessSN, SystemID, AccessNO, Name, Sharh, Type, DefaultEnable)
    SELECT 1147.101, 1.101, 1147, 'mnuAllReportsRiali', N'كليه گزارشات ريالي', 'Mnu', 0
    WHERE NOT EXISTS (SELECT 1 FROM uAccess WHERE SystemID = 1.101 AND Name = 'mnuAllReportsRiali')
INSERT INTO uAccess (AccessSN, SystemID, AccessNO, Name, Sharh, Type, DefaultEnable)
    SELECT 1148.101, 1.101, 1148, 'mnuSep130', N'-', 'Mnu', 0
    WHERE NOT EXISTS (SELECT 1 FROM uAccess WHERE SystemID = 1.101 AND Name = 'mnuSep130')
INSERT INTO uAccess (AccessSN, SystemID, AccessNO, Name, Sharh, Type, DefaultEnable)
    SELECT 1149.101, 1.101, 1149, 'ViewSarjamRiali', N'1 - سرجمع موجودي كالا  مقداري/ريالي', 'Mnu', 0
    WHERE NOT EXISTS (SELECT 1 FROM uAccess WHERE SystemID = 1.101 AND Name = 'ViewSarjamRiali')
INSERT INTO uAccess (AccessSN, SystemID, AccessNO, Name, Sharh, Type, DefaultEnable)
    SELECT 1150.101, 1.101, 1150, 'KardexRialiKala', N'2 -  كاردكس مقداري/ ريالي كالا', 'Mnu', 0
    WHERE NOT EXISTS (SELECT 1 FROM uAccess WHERE SystemID = 1.101 AND Name = 'KardexRialiKala')
INSERT INTO uAccess (AccessSN, SystemID, AccessNO, Name, Sharh, Type, DefaultEnable)
    SELECT 1151.101, 1.101, 1151, 'ViewAllAsnadRiali', N'3 - مرور تفصيلي اسناد   مقداري/ ريالي  ', 'Mnu', 0
    WHERE NOT EXISTS (SELECT 1 FROM uAccess WHERE SystemID = 1.101 AND Name = 'ViewAllAsnadRiali')
INSERT INTO uAccess (AccessSN, SystemID, AccessNO, Name, Sharh, Type, DefaultEnable)
    SELECT 1152.101, 1.101, 1152, 'GardeshAghlam_SarJam', N'5 - گردش اقلام وماکها(سرجمع)  ', 'Mnu', 0
    WHERE NOT EXISTS (SELECT 1 FROM uAccess WHERE SystemID = 1.101 AND Name = 'GardeshAghlam_SarJam')
INSERT INTO uAccess (AccessSN, SystemID, AccessNO, Name, Sharh, Type, DefaultEnable)
    SELECT 1153.101, 1.101, 1153, 'spr_GardeshAghlam_Tafsili', N'6 - گردش اقلام وماکها(تفصيلي)  ', 'Mnu', 0
    WHERE NOT EXISTS (SELECT 1 FROM uAccess WHERE SystemID = 1.101 AND Name = 'spr_GardeshAghlam_Tafsili')
INSERT INTO uAccess (AccessSN, SystemID, AccessNO, Name, Sharh, Type, DefaultEnable)
    SELECT 1154.101, 1.101, 1154, 'Spr_Sarjam_Last_Nerkh', N'7 - سرجمع آخرين مقدار و آخرين نرخ', 'Mnu', 0
    WHERE NOT EXISTS (SELECT 1 FROM uAccess WHERE SystemID = 1.101 AND Name = 'Spr_Sarjam_Last_Nerkh')
INSERT INTO uAccess (AccessSN, SystemID, AccessNO, Name, Sharh, Type, DefaultEnable)
    SELECT 1155.101, 1.101, 1155, 'TypeOfNerkh', N'8 - انواع نرخ', 'Mnu', 0
    WHERE NOT EXISTS (SELECT 1 FROM uAccess WHERE SystemID = 1.101 AND Name = 'TypeOfNerkh')
INSERT INTO uAccess (AccessSN, SystemID, AccessNO, Name, Sharh, Type, DefaultEnable)
    SELECT 1156.101, 1.101, 1156, 'mnu_AmalkardRiali', N'9 - عملكرد مقداري / ريالي', 'Mnu', 0
    WHERE NOT EXISTS (SELECT 1 FROM uAccess WHERE SystemID = 1.101 AND Name = 'mnu_AmalkardRiali')
INSERT INTO uAccess (AccessSN, SystemID, AccessNO, Name, Sharh, Type, DefaultEnable)
    SELECT 1157.101, 1.101, 1157, 'mnu_rptRialKalaRaked', N'10-گزارش ريالي كالاهاي راكد', 'Mnu', 0
    WHERE NOT EXISTS (SELECT 1 FROM uAccess WHERE SystemID = 1.101 AND Name = 'mnu_rptRialKalaRaked')
INSERT INTO uAccess (AccessSN, SystemID, AccessNO, Name, Sharh, Type, DefaultEnable)
    SELECT 1158.101, 1.101, 1158, 'mnu_rptDarsadMasraf', N'11-گزارش درصد مصرف مقداري / ريالي', 'Mnu', 0
    WHERE NOT EXISTS (SELECT 1 FROM uAccess WHERE SystemID = 1.101 AND Name = 'mnu_rptDarsadMasraf')
INSERT INTO uAccess (AccessSN, SystemID, AccessNO, Name, Sharh, Type, DefaultEnable)
    SELECT 1159.101, 1.101, 1159, 'mnu_spr_KhalesMasraf', N'12-گزارش خالص مصرف مقداري / ريالي', 'Mnu', 0
    WHERE NOT EXISTS (SELECT 1 FROM uAccess WHERE SystemID = 1.101 AND Name = 'mnu_spr_KhalesMasraf')
INSERT INTO uAccess (AccessSN, SystemID, AccessNO, Name, Sharh, Type, DefaultEnable)
    SELECT 1160.101, 1.101, 1160, 'TypeOfNerkhTafsili', N'13 - گزارش انواع نرخ تفصيلي', 'Mnu', 0
    WHERE NOT EXISTS (SELECT 1 FROM uAccess WHERE SystemID = 1.101 AND Name = 'TypeOfNerkhTafsili')
INSERT INTO uAccess (AccessSN, SystemID, AccessNO, Name, Sharh, Type, DefaultEnable)
    SELECT 1161.101, 1.101, 1161, 'mnuSep140', N'-', 'Mnu', 0
    WHERE NOT EXISTS (SELECT 1 FROM uAccess WHERE SystemID = 1.101 AND Name = 'mnuSep140')
INSERT INTO uAccess (AccessSN, SystemID, AccessNO, Name, Sharh, Type, DefaultEnable)
    SELECT 1162.101, 1.101, 1162, 'Mnu_RptSystemHesabdary', N'14 - گزارشات سيستم حسابداري', 'Mnu', 0
    WHERE NOT EXISTS (SELECT 1 FROM uAccess WHERE SystemID = 1.101 AND Name = 'Mnu_RptSystemHesabdary')
INSERT INTO uAccess (AccessSN, SystemID, AccessNO, Name, Sharh, Type, DefaultEnable)
    SELECT 1163.101, 1.101, 1163, 'Mnu_RptSystemHesabdary_RialBackList', N'15 - درج ريال پشت ليست براي محاسبات سود و زيان', 'Mnu', 0
    WHERE NOT EXISTS (SELECT 1 FROM uAccess WHERE SystemID = 1.101 AND Name = 'Mnu_RptSystemHesabdary_RialBackList')
INSERT INTO uAccess (AccessSN, SystemID, AccessNO, Name, Sharh, Type, DefaultEnable)
    SELECT 1164.101, 1.101, 1164, 'mnuSep150', N'-', 'Mnu', 0
    WHERE NOT EXISTS (SELECT 1 FROM uAccess WHERE SystemID = 1.101 AND Name = 'mnuSep150')
INSERT INTO uAccess (AccessSN, SystemID, AccessNO, Name, Sharh, Type, DefaultEnable)
    SELECT 1165.101, 1.101, 1165, 'Mnu_Rpt_MoghayeratVemakMali', N'16 - گزارش مغايرت ريالي اسناد مالي و وماک', 'Mnu', 0
    WHERE NOT EXISTS (SELECT 1 FROM uAccess WHERE SystemID = 1.101 AND Name = 'Mnu_Rpt_MoghayeratVemakMali')
INSERT INTO uAccess (AccessSN, SystemID, AccessNO, Name, Sharh, Type, DefaultEnable)
    SELECT 1166.101, 1.101, 1166, 'Mnu_RptDoreGharadeshMavad', N'17 - گزارش دوره گردش مواد', 'Mnu', 0
    WHERE NOT EXISTS (SELECT 1 FROM uAccess WHERE SystemID = 1.101 AND Name = 'Mnu_RptDoreGharadeshMavad')
INSERT INTO uAccess (AccessSN, SystemID, AccessNO, Name, Sharh, Type, DefaultEnable)
    SELECT 1167.101, 1.101, 1167, 'Mnu_RptGetGheymat', N'18 - گزارش محاسبه ميانگين قيمتي با در نظر گرفتن تراكنشها', 'Mnu', 0
    WHERE NOT EXISTS (SELECT 1 FROM uAccess WHERE SystemID = 1.101 AND Name = 'Mnu_RptGetGheymat')
INSERT INTO uAccess (AccessSN, SystemID, AccessNO, Name, Sharh, Type, DefaultEnable)
    SELECT 1168.101, 1.101, 1168, 'mnu_RptSoosAndZiyan', N'19 - گزارش سود و زيان روزانه', 'Mnu', 0
    WHERE NOT EXISTS (SELECT 1 FROM uAccess WHERE SystemID = 1.101 AND Name = 'mnu_RptSoosAndZiyan')
INSERT INTO uAccess (AccessSN, SystemID, AccessNO, Name, Sharh, Type, DefaultEnable)
    SELECT 1169.101, 1.101, 1169, 'Mnu_KardexPayVemakInfo', N'20 - گزارش محاسبات كاردكس پيمانكاري براي وماکها', 'Mnu', 0
    WHERE NOT EXISTS (SELECT 1 FROM uAccess WHERE SystemID = 1.101 AND Name = 'Mnu_KardexPayVemakInfo')
INSERT INTO uAccess (AccessSN, SystemID, AccessNO, Name, Sharh, Type, DefaultEnable)
    SELECT 1170.101, 1.101, 1170, 'mnu_getDiffDayBetweenSanadDateAndRialDate', N'21 - گزارش مقايسه تاريخ ثبت و ريالي اسناد خريد', 'Mnu', 0
    WHERE NOT EXISTS (SELECT 1 FROM uAccess WHERE SystemID = 1.101 AND Name = 'mnu_getDiffDayBetweenSanadDateAndRialDate')
INSERT INTO uAccess (AccessSN, SystemID, AccessNO, Name, Sharh, Type, DefaultEnable)
    SELECT 1171.101, 1.101, 1171, 'mnuSep160', N'-', 'Mnu', 0
    WHERE NOT EXISTS (SELECT 1 FROM uAccess WHERE SystemID = 1.101 AND Name = 'mnuSep160')
INSERT INTO uAccess (AccessSN, SystemID, AccessNO, Name, Sharh, Type, DefaultEnable)
    SELECT 1172.101, 1.101, 1172, 'mnuRptRialiTafkikBaha', N'22 - گزارش تفكيك بهاي تمام شده خريد', 'Mnu', 0
    WHERE NOT EXISTS (SELECT 1 FROM uAccess WHERE SystemID = 1.101 AND Name = 'mnuRptRialiTafkikBaha')
INSERT INTO uAccess (AccessSN, SystemID, AccessNO, Name, Sharh, Type, DefaultEnable)
    SELECT 1173.101, 1.101, 1173, 'mnuRptRialiHazineHaml', N'23 - گزارش هزينه حمل', 'Mnu', 0
    WHERE NOT EXISTS (SELECT 1 FROM uAccess WHERE SystemID = 1.101 AND Name = 'mnuRptRialiHazineHaml')
INSERT INTO uAccess (AccessSN, SystemID, AccessNO, Name, Sharh, Type, DefaultEnable)
    SELECT 1174.101, 1.101, 1174, 'Mnu_PriceKala_PerFormul', N'24- گزارش بهاي تمام شده كالا بر اساس فرمولاسيون', 'Mnu', 0
    WHERE NOT EXISTS (SELECT 1 FROM uAccess WHERE SystemID = 1.101 AND Name = 'Mnu_PriceKala_PerFormul')
INSERT INTO uAccess (AccessSN, SystemID, AccessNO, Name, Sharh, Type, DefaultEnable)
    SELECT 1175.101, 1.101, 1175, 'mnuDededizer', N'گزارشات تداركات', 'Mnu', 0
    WHERE NOT EXISTS (SELECT 1 FROM uAccess WHERE SystemID = 1.101 AND Name = 'mnuDededizer')
INSERT INTO uAccess (AccessSN, SystemID, AccessNO, Name, Sharh, Type, DefaultEnable)
    SELECT 1176.101, 1.101, 1176, 'ResidhaRozaneh', N'رسيدهاي روزانه', 'Mnu', 0
    WHERE NOT EXISTS (SELECT 1 FROM uAccess WHERE SystemID = 1.101 AND Name = 'ResidhaRozaneh')
INSERT INTO uAccess (AccessSN, SystemID, AccessNO, Name, Sharh, Type, DefaultEnable)
    SELECT 1177.101, 1.101, 1177, 'Mnu_repGenerator', N'گزارش ساز', 'Mnu', 0
    WHERE NOT EXISTS (SELECT 1 FROM uAccess WHERE SystemID = 1.101 AND Name = 'Mnu_repGenerator')
INSERT INTO uAccess (AccessSN, SystemID, AccessNO, Name, Sharh, Type, DefaultEnable)
    SELECT 1178.101, 1.101, 1178, 'mnuKartShenasaee', N'گزارش کارت شناسايي', 'Mnu', 0
    WHERE NOT EXISTS (SELECT 1 FROM uAccess WHERE SystemID = 1.101 AND Name = 'mnuKartShenasaee')
INSERT INTO uAccess (AccessSN, SystemID, AccessNO, Name, Sharh, Type, DefaultEnable)
    SELECT 1179.101, 1.101, 1179, 'Mnu_Tolid_Foroosh', N'گزارش برنامه توليد،توليد و فروش ماهيانه', 'Mnu', 0
    WHERE NOT EXISTS (SELECT 1 FROM uAccess WHERE SystemID = 1.101 AND Name = 'Mnu_Tolid_Foroosh')
INSERT INTO uAccess (AccessSN, SystemID, AccessNO, Name, Sharh, Type, DefaultEnable)
    SELECT 1180.101, 1.101, 1180, 'Mnu_OpenRequestsReport', N'گزارش محاسبه موجودي با احتساب درخواست هاي باز', 'Mnu', 0
    WHERE NOT EXISTS (SELECT 1 FROM uAccess WHERE SystemID = 1.101 AND Name = 'Mnu_OpenRequestsReport')
INSERT INTO uAccess (AccessSN, SystemID, AccessNO, Name, Sharh, Type, DefaultEnable)
    SELECT 1181.101, 1.101, 1181, 'Mnu_OpenRequestTotal', N'گزارش سرجمع درخواستهاي باز', 'Mnu', 0
    WHERE NOT EXISTS (SELECT 1 FROM uAccess WHERE SystemID = 1.101 AND Name = 'Mnu_OpenRequestTotal')
INSERT INTO uAccess (AccessSN, SystemID, AccessNO, Name, Sharh, Type, DefaultEnable)
    SELECT 1182.101, 1.101, 1182, 'Mnu_OpenRequestDetailed', N'گزارش تفصيلي درخواستهاي باز', 'Mnu', 0
    WHERE NOT EXISTS (SELECT 1 FROM uAccess WHERE SystemID = 1.101 AND Name = 'Mnu_OpenRequestDetailed')
INSERT INTO uAccess (AccessSN, SystemID, AccessNO, Name, Sharh, Type, DefaultEnable)
    SELECT 1183.101, 1.101, 1183, 'Mnu_SanadDarkhast_Conflicts', N'گزارش مغايرت درخواستهاي پخش با حواله توليدي', 'Mnu', 0
    WHERE NOT EXISTS (SELECT 1 FROM uAccess WHERE SystemID = 1.101 AND Name = 'Mnu_SanadDarkhast_Conflicts')
INSERT INTO uAccess (AccessSN, SystemID, AccessNO, Name, Sharh, Type, DefaultEnable)
    SELECT 1184.101, 1.101, 1184, 'Mnu_ErsalBeHesabdari', N'گزارش اسناد ارسال شده به حسابداري', 'Mnu', 0
    WHERE NOT EXISTS (SELECT 1 FROM uAccess WHERE SystemID = 1.101 AND Name = 'Mnu_ErsalBeHesabdari')
INSERT INTO uAccess (AccessSN, SystemID, AccessNO, Name, Sharh, Type, DefaultEnable)
    SELECT 1185.101, 1.101, 1185, 'Mnu_forooshBeShobeh', N'گزارش ارسال به شعب شرکتهاي پخش', 'Mnu', 0
    WHERE NOT EXISTS (SELECT 1 FROM uAccess WHERE SystemID = 1.101 AND Name = 'Mnu_forooshBeShobeh')
INSERT INTO uAccess (AccessSN, SystemID, AccessNO, Name, Sharh, Type, DefaultEnable)
    SELECT 1186.101, 1.101, 1186, 'mnu_ViewReportPrice', N'گزارش قيمت گذاري(غير قابل استناد)', 'Mnu', 0
    WHERE NOT EXISTS (SELECT 1 FROM uAccess WHERE SystemID = 1.101 AND Name = 'mnu_ViewReportPrice')
INSERT INTO uAccess (AccessSN, SystemID, AccessNO, Name, Sharh, Type, DefaultEnable)
    SELECT 1187.101, 1.101, 1187, 'mnuIni', N'****Make ini****', 'Mnu', 0
    WHERE NOT EXISTS (SELECT 1 FROM uAccess WHERE SystemID = 1.101 AND Name = 'mnuIni')
INSERT INTO uAccess (AccessSN, SystemID, AccessNO, Name, Sharh, Type, DefaultEnable)
    SELECT 1188.101, 1.101, 1188, 'mnuSart_End', N'اعلام شروع و خاتمه', 'Mnu', 0
    WHERE NOT EXISTS (SELECT 1 FROM uAccess WHERE SystemID = 1.101 AND Name = 'mnuSart_End')
INSERT INTO uAccess (AccessSN, SystemID, AccessNO, Name, Sharh, Type, DefaultEnable)
    SELECT 1189.101, 1.101, 1189, 'mnuAG_SabteShomareshe1', N'ثبت شمارش اول', 'Mnu', 0
    WHERE NOT EXISTS (SELECT 1 FROM uAccess WHERE SystemID = 1.101 AND Name = 'mnuAG_SabteShomareshe1')
INSERT INTO uAccess (AccessSN, SystemID, AccessNO, Name, Sharh, Type, DefaultEnable)
    SELECT 1190.101, 1.101, 1190, 'mnuAG_SabteShomareshe2', N'ثبت شمارش دوم', 'Mnu', 0
    WHERE NOT EXISTS (SELECT 1 FROM uAccess WHERE SystemID = 1.101 AND Name = 'mnuAG_SabteShomareshe2')
INSERT INTO uAccess (AccessSN, SystemID, AccessNO, Name, Sharh, Type, DefaultEnable)
    SELECT 1191.101, 1.101, 1191, 'mnuAG_SabteShomareshe3', N'ثبت شمارش نهايي', 'Mnu', 0
    WHERE NOT EXISTS (SELECT 1 FROM uAccess WHERE SystemID = 1.101 AND Name = 'mnuAG_SabteShomareshe3')
INSERT INTO uAccess (AccessSN, SystemID, AccessNO, Name, Sharh, Type, DefaultEnable)
    SELECT 1192.101, 1.101, 1192, 'mnuAG_SanadeEslahieh', N'سند اصلاحيه وماک گرداني', 'Mnu', 0
    WHERE NOT EXISTS (SELECT 1 FROM uAccess WHERE SystemID = 1.101 AND Name = 'mnuAG_SanadeEslahieh')
INSERT INTO uAccess (AccessSN, SystemID, AccessNO, Name, Sharh, Type, DefaultEnable)
    SELECT 1193.101, 1.101, 1193, 'mnuAG_SabteMojoodieAvaleDoreh', N'ثبت موجودي مقداري اول دوره', 'Mnu', 0
    WHERE NOT EXISTS (SELECT 1 FROM uAccess WHERE SystemID = 1.101 AND Name = 'mnuAG_SabteMojoodieAvaleDoreh')
INSERT INTO uAccess (AccessSN, SystemID, AccessNO, Name, Sharh, Type, DefaultEnable)
    SELECT 1194.101, 1.101, 1194, 'mnuAG_SabteMojoodieAvaleDorehRiali', N'ثبت ريال موجودي اول دوره', 'Mnu', 0
    WHERE NOT EXISTS (SELECT 1 FROM uAccess WHERE SystemID = 1.101 AND Name = 'mnuAG_SabteMojoodieAvaleDorehRiali')
INSERT INTO uAccess (AccessSN, SystemID, AccessNO, Name, Sharh, Type, DefaultEnable)
    SELECT 1195.101, 1.101, 1195, 'mnuSpe_Items', N'موارد خاص', 'Mnu', 0
    WHERE NOT EXISTS (SELECT 1 FROM uAccess WHERE SystemID = 1.101 AND Name = 'mnuSpe_Items')
INSERT INTO uAccess (AccessSN, SystemID, AccessNO, Name, Sharh, Type, DefaultEnable)
    SELECT 1196.101, 1.101, 1196, 'menu_spr_Logs', N'گزارش استفاده از سيستم', 'Mnu', 0
    WHERE NOT EXISTS (SELECT 1 FROM uAccess WHERE SystemID = 1.101 AND Name = 'menu_spr_Logs')
INSERT INTO uAccess (AccessSN, SystemID, AccessNO, Name, Sharh, Type, DefaultEnable)
    SELECT 1197.101, 1.101, 1197, 'mnuAccessVemak', N'الزامات هر وماک - نوع وماک - تراكنش', 'Mnu', 0
    WHERE NOT EXISTS (SELECT 1 FROM uAccess WHERE SystemID = 1.101 AND Name = 'mnuAccessVemak')
INSERT INTO uAccess (AccessSN, SystemID, AccessNO, Name, Sharh, Type, DefaultEnable)
    SELECT 1198.101, 1.101, 1198, 'mnuAutoInvoiceFromVemak', N'مشخص نمودن وماکها براي فاكتور فروش', 'Mnu', 0
    WHERE NOT EXISTS (SELECT 1 FROM uAccess WHERE SystemID = 1.101 AND Name = 'mnuAutoInvoiceFromVemak')
INSERT INTO uAccess (AccessSN, SystemID, AccessNO, Name, Sharh, Type, DefaultEnable)
    SELECT 1199.101, 1.101, 1199, 'mnuMojavez', N'دسترسي مجوزها', 'Mnu', 0
    WHERE NOT EXISTS (SELECT 1 FROM uAccess WHERE SystemID = 1.101 AND Name = 'mnuMojavez')
INSERT INTO uAccess (AccessSN, SystemID, AccessNO, Name, Sharh, Type, DefaultEnable)
    SELECT 1200.101, 1.101, 1200, 'Mnu_aUserVemakForparameter', N'دسترسي وماک - پارامتر سفارش دهي', 'Mnu', 0
    WHERE NOT EXISTS (SELECT 1 FROM uAccess WHERE SystemID = 1.101 AND Name = 'Mnu_aUserVemakForparameter')
INSERT INTO uAccess (AccessSN, SystemID, AccessNO, Name, Sharh, Type, DefaultEnable)
    SELECT 1201.101, 1.101, 1201, 'MnuaVemakWarehouse', N'فرم تطابق وماک عمومي و وماک محصول', 'Mnu', 0
    WHERE NOT EXISTS (SELECT 1 FROM uAccess WHERE SystemID = 1.101 AND Name = 'MnuaVemakWarehouse')
INSERT INTO uAccess (AccessSN, SystemID, AccessNO, Name, Sharh, Type, DefaultEnable)
    SELECT 1202.101, 1.101, 1202, 'Mnu_ATAllowEdit', N'محدوديت روي  وماک نوع وماک  تراکنش براي اصلاح اسناد وماک', 'Mnu', 0
    WHERE NOT EXISTS (SELECT 1 FROM uAccess WHERE SystemID = 1.101 AND Name = 'Mnu_ATAllowEdit')
INSERT INTO uAccess (AccessSN, SystemID, AccessNO, Name, Sharh, Type, DefaultEnable)
    SELECT 1203.101, 1.101, 1203, 'mnuSetting', N'تنظيمات', 'Mnu', 0
    WHERE NOT EXISTS (SELECT 1 FROM uAccess WHERE SystemID = 1.101 AND Name = 'mnuSetting')
INSERT INTO uAccess (AccessSN, SystemID, AccessNO, Name, Sharh, Type, DefaultEnable)
    SELECT 1204.101, 1.101, 1204, 'mnuSysManSep1', N'-', 'Mnu', 0
    WHERE NOT EXISTS (SELECT 1 FROM uAccess WHERE SystemID = 1.101 AND Name = 'mnuSysManSep1')
INSERT INTO uAccess (AccessSN, SystemID, AccessNO, Name, Sharh, Type, DefaultEnable)
    SELECT 1205.101, 1.101, 1205, 'mnuDefineUsers', N'تعريف كاربران', 'Mnu', 0
    WHERE NOT EXISTS (SELECT 1 FROM uAccess WHERE SystemID = 1.101 AND Name = 'mnuDefineUsers')
INSERT INTO uAccess (AccessSN, SystemID, AccessNO, Name, Sharh, Type, DefaultEnable)
    SELECT 1206.101, 1.101, 1206, 'mnuInitialize', N'تعريف اطلاعات پايه', 'Mnu', 0
    WHERE NOT EXISTS (SELECT 1 FROM uAccess WHERE SystemID = 1.101 AND Name = 'mnuInitialize')
INSERT INTO uAccess (AccessSN, SystemID, AccessNO, Name, Sharh, Type, DefaultEnable)
    SELECT 1207.101, 1.101, 1207, 'mnuDBManagement', N'مديريت بانك اطلاعات', 'Mnu', 0
    WHERE NOT EXISTS (SELECT 1 FROM uAccess WHERE SystemID = 1.101 AND Name = 'mnuDBManagement')
INSERT INTO uAccess (AccessSN, SystemID, AccessNO, Name, Sharh, Type, DefaultEnable)
    SELECT 1208.101, 1.101, 1208, 'mnuAccessQvx', N'ثبت منوها در فهرست دسترسيها', 'Mnu', 0
    WHERE NOT EXISTS (SELECT 1 FROM uAccess WHERE SystemID = 1.101 AND Name = 'mnuAccessQvx')
GO
-- "****Make ini****" is the programmers' item with an empty command: no group holds it, so
-- its top-level entry stays hidden as the window's design has it.
INSERT INTO uGroupAccess (GroupAccessSN, UserGroupID, AccessID, Enable, Ins, Upd, Del, Value)
    SELECT AccessSN + 10000, 1.101, AccessSN, 1, 1, 1, 1, 1 FROM uAccess WHERE SystemID = 1.101 AND AccessNO > 1000 AND Name <> 'mnuIni'
INSERT INTO uGroupAccess (GroupAccessSN, UserGroupID, AccessID, Enable, Ins, Upd, Del, Value)
    SELECT AccessSN + 20000, 3.101, AccessSN, 1, 1, 1, 1, 1 FROM uAccess WHERE SystemID = 1.101 AND AccessNO > 1000 AND Name <> 'mnuIni'
GO
INSERT INTO uGroupAccess (GroupAccessSN, UserGroupID, AccessID, Enable, Ins, Upd, Del, Value)
    SELECT 31001.101, 2.101, a.AccessSN, 1, 0, 0, 0, 0 FROM uAccess a
    WHERE a.SystemID = 1.101 AND a.Name = 'mnuCodes'
    AND NOT EXISTS (SELECT 1 FROM uGroupAccess g WHERE g.UserGroupID = 2.101 AND g.AccessID = a.AccessSN)
INSERT INTO uGroupAccess (GroupAccessSN, UserGroupID, AccessID, Enable, Ins, Upd, Del, Value)
    SELECT 31002.101, 2.101, a.AccessSN, 1, 1, 1, 0, 0 FROM uAccess a
    WHERE a.SystemID = 1.101 AND a.Name = 'Mnu_VoroodKhorooj'
    AND NOT EXISTS (SELECT 1 FROM uGroupAccess g WHERE g.UserGroupID = 2.101 AND g.AccessID = a.AccessSN)
INSERT INTO uGroupAccess (GroupAccessSN, UserGroupID, AccessID, Enable, Ins, Upd, Del, Value)
    SELECT 31003.101, 2.101, a.AccessSN, 1, 0, 0, 0, 0 FROM uAccess a
    WHERE a.SystemID = 1.101 AND a.Name = 'mnu_Sep103'
    AND NOT EXISTS (SELECT 1 FROM uGroupAccess g WHERE g.UserGroupID = 2.101 AND g.AccessID = a.AccessSN)
INSERT INTO uGroupAccess (GroupAccessSN, UserGroupID, AccessID, Enable, Ins, Upd, Del, Value)
    SELECT 31004.101, 2.101, a.AccessSN, 1, 1, 1, 0, 0 FROM uAccess a
    WHERE a.SystemID = 1.101 AND a.Name = 'mnuResid'
    AND NOT EXISTS (SELECT 1 FROM uGroupAccess g WHERE g.UserGroupID = 2.101 AND g.AccessID = a.AccessSN)
INSERT INTO uGroupAccess (GroupAccessSN, UserGroupID, AccessID, Enable, Ins, Upd, Del, Value)
    SELECT 31005.101, 2.101, a.AccessSN, 1, 1, 1, 0, 0 FROM uAccess a
    WHERE a.SystemID = 1.101 AND a.Name = 'mnuHavaleh'
    AND NOT EXISTS (SELECT 1 FROM uGroupAccess g WHERE g.UserGroupID = 2.101 AND g.AccessID = a.AccessSN)
INSERT INTO uGroupAccess (GroupAccessSN, UserGroupID, AccessID, Enable, Ins, Upd, Del, Value)
    SELECT 31006.101, 2.101, a.AccessSN, 1, 0, 0, 0, 0 FROM uAccess a
    WHERE a.SystemID = 1.101 AND a.Name = 'mnuCardexCtrl'
    AND NOT EXISTS (SELECT 1 FROM uGroupAccess g WHERE g.UserGroupID = 2.101 AND g.AccessID = a.AccessSN)
INSERT INTO uGroupAccess (GroupAccessSN, UserGroupID, AccessID, Enable, Ins, Upd, Del, Value)
    SELECT 31007.101, 2.101, a.AccessSN, 1, 0, 0, 0, 0 FROM uAccess a
    WHERE a.SystemID = 1.101 AND a.Name = 'mnuAmaliatSep4'
    AND NOT EXISTS (SELECT 1 FROM uGroupAccess g WHERE g.UserGroupID = 2.101 AND g.AccessID = a.AccessSN)
INSERT INTO uGroupAccess (GroupAccessSN, UserGroupID, AccessID, Enable, Ins, Upd, Del, Value)
    SELECT 31008.101, 2.101, a.AccessSN, 1, 1, 1, 0, 0 FROM uAccess a
    WHERE a.SystemID = 1.101 AND a.Name = 'mnuMojavezKhorooj'
    AND NOT EXISTS (SELECT 1 FROM uGroupAccess g WHERE g.UserGroupID = 2.101 AND g.AccessID = a.AccessSN)
INSERT INTO uGroupAccess (GroupAccessSN, UserGroupID, AccessID, Enable, Ins, Upd, Del, Value)
    SELECT 31009.101, 2.101, a.AccessSN, 1, 0, 0, 0, 0 FROM uAccess a
    WHERE a.SystemID = 1.101 AND a.Name = 'mnuAmaliatSep3'
    AND NOT EXISTS (SELECT 1 FROM uGroupAccess g WHERE g.UserGroupID = 2.101 AND g.AccessID = a.AccessSN)
-- The corrections of receipts and issues: the clerks look at them.
INSERT INTO uGroupAccess (GroupAccessSN, UserGroupID, AccessID, Enable, Ins, Upd, Del, Value)
    SELECT 31010.101 + a.AccessNO - 1036, 2.101, a.AccessSN, 1, 0, 0, 0, 0 FROM uAccess a
    WHERE a.SystemID = 1.101 AND a.Name IN ('mnuEslahiehResid', 'mnuEslahiehHavaleh')
    AND NOT EXISTS (SELECT 1 FROM uGroupAccess g WHERE g.UserGroupID = 2.101 AND g.AccessID = a.AccessSN)
GO
-- The report catalogue of the demo: the quantity reports (group 28) and the money reports
-- (group 45) the report lists offer, described by the menu's own names for them (a report
-- the catalogue holds already keeps its row). Their
-- layouts are the report manager's; the day's purchase receipts read the invoices of the
-- procurement stand-in.
USE Vemak
GO
INSERT INTO aReports (ReportSN, GroupNo, Name, Dsc, Disabled)
    SELECT 1.101, 28, 'ViewSarjam', N'سرجمع موجودي كالا', 0
    WHERE NOT EXISTS (SELECT 1 FROM aReports WHERE ReportSN = 1.101 OR Name = 'ViewSarjam')
INSERT INTO aReports (ReportSN, GroupNo, Name, Dsc, Disabled)
    SELECT 2.101, 28, 'ViewKardexKalaNew', N'گزارش كاردكس كالا', 0
    WHERE NOT EXISTS (SELECT 1 FROM aReports WHERE ReportSN = 2.101 OR Name = 'ViewKardexKalaNew')
INSERT INTO aReports (ReportSN, GroupNo, Name, Dsc, Disabled)
    SELECT 3.101, 28, 'ViewAllAsnad', N'مرور تفصيلي اسناد', 0
    WHERE NOT EXISTS (SELECT 1 FROM aReports WHERE ReportSN = 3.101 OR Name = 'ViewAllAsnad')
INSERT INTO aReports (ReportSN, GroupNo, Name, Dsc, Disabled)
    SELECT 4.101, 28, 'spr_ParameterSefaresh', N'پارامترهاي سفارش دهي', 0
    WHERE NOT EXISTS (SELECT 1 FROM aReports WHERE ReportSN = 4.101 OR Name = 'spr_ParameterSefaresh')
INSERT INTO aReports (ReportSN, GroupNo, Name, Dsc, Disabled)
    SELECT 5.101, 28, 'MojoodiAVBSN', N'وضعيت عملكرد(ورودي-خروجي-موجودي)', 0
    WHERE NOT EXISTS (SELECT 1 FROM aReports WHERE ReportSN = 5.101 OR Name = 'MojoodiAVBSN')
INSERT INTO aReports (ReportSN, GroupNo, Name, Dsc, Disabled)
    SELECT 6.101, 28, 'MoghaEnteVemaks', N'انتقال بين وماکها', 0
    WHERE NOT EXISTS (SELECT 1 FROM aReports WHERE ReportSN = 6.101 OR Name = 'MoghaEnteVemaks')
INSERT INTO aReports (ReportSN, GroupNo, Name, Dsc, Disabled)
    SELECT 7.101, 28, 'ListKala', N'ليست كالا و پارامترهاي سفارش دهي', 0
    WHERE NOT EXISTS (SELECT 1 FROM aReports WHERE ReportSN = 7.101 OR Name = 'ListKala')
INSERT INTO aReports (ReportSN, GroupNo, Name, Dsc, Disabled)
    SELECT 8.101, 28, 'TahvilBeVemak', N'انتقال وماک به وماک', 0
    WHERE NOT EXISTS (SELECT 1 FROM aReports WHERE ReportSN = 8.101 OR Name = 'TahvilBeVemak')
INSERT INTO aReports (ReportSN, GroupNo, Name, Dsc, Disabled)
    SELECT 9.101, 28, 'ViewCountSanad', N'تعداد سند در روز', 0
    WHERE NOT EXISTS (SELECT 1 FROM aReports WHERE ReportSN = 9.101 OR Name = 'ViewCountSanad')
INSERT INTO aReports (ReportSN, GroupNo, Name, Dsc, Disabled)
    SELECT 10.101, 28, 'PrintAsnad', N'چاپ اسناد', 0
    WHERE NOT EXISTS (SELECT 1 FROM aReports WHERE ReportSN = 10.101 OR Name = 'PrintAsnad')
INSERT INTO aReports (ReportSN, GroupNo, Name, Dsc, Disabled)
    SELECT 11.101, 28, 'ListKala_Grp', N'گزارش مشخصات كالا', 0
    WHERE NOT EXISTS (SELECT 1 FROM aReports WHERE ReportSN = 11.101 OR Name = 'ListKala_Grp')
INSERT INTO aReports (ReportSN, GroupNo, Name, Dsc, Disabled)
    SELECT 12.101, 28, 'VemakGardani', N'شمارش وماک گرداني با موجودي', 0
    WHERE NOT EXISTS (SELECT 1 FROM aReports WHERE ReportSN = 12.101 OR Name = 'VemakGardani')
INSERT INTO aReports (ReportSN, GroupNo, Name, Dsc, Disabled)
    SELECT 13.101, 28, 'RptKartShenasaee', N'گزارش کارت شناسايي', 0
    WHERE NOT EXISTS (SELECT 1 FROM aReports WHERE ReportSN = 13.101 OR Name = 'RptKartShenasaee')
INSERT INTO aReports (ReportSN, GroupNo, Name, Dsc, Disabled)
    SELECT 14.101, 28, 'ResidhaRozaneh', N'رسيدهاي روزانه', 0
    WHERE NOT EXISTS (SELECT 1 FROM aReports WHERE ReportSN = 14.101 OR Name = 'ResidhaRozaneh')
INSERT INTO aReports (ReportSN, GroupNo, Name, Dsc, Disabled)
    SELECT 15.101, 45, 'ViewSarjamRiali', N'سرجمع موجودي كالا  مقداري/ريالي', 0
    WHERE NOT EXISTS (SELECT 1 FROM aReports WHERE ReportSN = 15.101 OR Name = 'ViewSarjamRiali')
INSERT INTO aReports (ReportSN, GroupNo, Name, Dsc, Disabled)
    SELECT 16.101, 45, 'KardexRialiKala', N'كاردكس مقداري/ ريالي كالا', 0
    WHERE NOT EXISTS (SELECT 1 FROM aReports WHERE ReportSN = 16.101 OR Name = 'KardexRialiKala')
INSERT INTO aReports (ReportSN, GroupNo, Name, Dsc, Disabled)
    SELECT 17.101, 45, 'ViewAllAsnadRiali', N'مرور تفصيلي اسناد   مقداري/ ريالي', 0
    WHERE NOT EXISTS (SELECT 1 FROM aReports WHERE ReportSN = 17.101 OR Name = 'ViewAllAsnadRiali')
INSERT INTO aReports (ReportSN, GroupNo, Name, Dsc, Disabled)
    SELECT 18.101, 45, 'GardeshAghlam_SarJam', N'گردش اقلام وماکها(سرجمع)', 0
    WHERE NOT EXISTS (SELECT 1 FROM aReports WHERE ReportSN = 18.101 OR Name = 'GardeshAghlam_SarJam')
INSERT INTO aReports (ReportSN, GroupNo, Name, Dsc, Disabled)
    SELECT 19.101, 45, 'spr_GardeshAghlam_Tafsili', N'گردش اقلام وماکها(تفصيلي)', 0
    WHERE NOT EXISTS (SELECT 1 FROM aReports WHERE ReportSN = 19.101 OR Name = 'spr_GardeshAghlam_Tafsili')
INSERT INTO aReports (ReportSN, GroupNo, Name, Dsc, Disabled)
    SELECT 20.101, 45, 'Spr_Sarjam_Last_Nerkh', N'سرجمع آخرين مقدار و آخرين نرخ', 0
    WHERE NOT EXISTS (SELECT 1 FROM aReports WHERE ReportSN = 20.101 OR Name = 'Spr_Sarjam_Last_Nerkh')
INSERT INTO aReports (ReportSN, GroupNo, Name, Dsc, Disabled)
    SELECT 21.101, 45, 'TypeOfNerkh', N'انواع نرخ', 0
    WHERE NOT EXISTS (SELECT 1 FROM aReports WHERE ReportSN = 21.101 OR Name = 'TypeOfNerkh')
INSERT INTO aReports (ReportSN, GroupNo, Name, Dsc, Disabled)
    SELECT 22.101, 45, 'spr_AmalkardRiali', N'عملكرد مقداري / ريالي', 0
    WHERE NOT EXISTS (SELECT 1 FROM aReports WHERE ReportSN = 22.101 OR Name = 'spr_AmalkardRiali')
INSERT INTO aReports (ReportSN, GroupNo, Name, Dsc, Disabled)
    SELECT 23.101, 45, 'HazineHaml', N'گزارش هزينه حمل', 0
    WHERE NOT EXISTS (SELECT 1 FROM aReports WHERE ReportSN = 23.101 OR Name = 'HazineHaml')
INSERT INTO aReports (ReportSN, GroupNo, Name, Dsc, Disabled)
    SELECT 24.101, 45, 'VemakGardaniRiali', N'شمارش ريالي وماک گرداني با موجودي', 0
    WHERE NOT EXISTS (SELECT 1 FROM aReports WHERE ReportSN = 24.101 OR Name = 'VemakGardaniRiali')
GO
-- The correction permits: the factory's clerks issue and withdraw their own as well.
USE Common
GO
INSERT INTO uGroupAccess (GroupAccessSN, UserGroupID, AccessID, Enable, Ins, Upd, Del, Value)
    SELECT a.AccessSN + 91000, 2.101, a.AccessSN, 1, 1, 0, 1, 0 FROM uAccess a
    WHERE a.SystemID = 1.101 AND a.Name = 'mnuMojavezEslah'
-- The factory's clerks apply the counterparty changes approved for their warehouse's
-- documents; approving them stays with the administrators.
USE Common
GO
INSERT INTO uGroupAccess (GroupAccessSN, UserGroupID, AccessID, Enable, Ins, Upd, Del, Value)
    SELECT 91956.101, 2.101, a.AccessSN, 1, 0, 0, 0, 0 FROM uAccess a
    WHERE a.SystemID = 1.101 AND a.Name = 'Mnu_Sanad_Edit'
    AND NOT EXISTS (SELECT 1 FROM uGroupAccess g WHERE g.UserGroupID = 2.101 AND g.AccessID = a.AccessSN)
GO
-- Count entry: the right to make a final count temporary again (the administrators only),
-- and the clerks' counts: they type the first and second counts and look at the final one.
USE Common
GO
INSERT INTO uAccess (AccessSN, SystemID, AccessNO, Name, Sharh, Type, DefaultEnable)
    SELECT 1330.101, 1.101, 1330, 'CmdMakeTemp', N'موقت كردن شمارش', 'Cmd', 0
    WHERE NOT EXISTS (SELECT 1 FROM uAccess WHERE SystemID = 1.101 AND Name = 'CmdMakeTemp')
GO
INSERT INTO uGroupAccess (GroupAccessSN, UserGroupID, AccessID, Enable, Ins, Upd, Del, Value)
    SELECT a.AccessSN + CASE WHEN g.UserGroupSN = 1.101 THEN 90000 ELSE 92000 END, g.UserGroupSN, a.AccessSN, 1, 1, 1, 1, 1
    FROM uAccess a CROSS JOIN uUserGroup g
    WHERE a.SystemID = 1.101 AND a.Name = 'CmdMakeTemp' AND g.UserGroupSN IN (1.101, 3.101)
    AND NOT EXISTS (SELECT 1 FROM uGroupAccess x WHERE x.UserGroupID = g.UserGroupSN AND x.AccessID = a.AccessSN)
INSERT INTO uGroupAccess (GroupAccessSN, UserGroupID, AccessID, Enable, Ins, Upd, Del, Value)
    SELECT 91331.101 + a.AccessNO - 1189, 2.101, a.AccessSN, 1, 0, 0, 0, 0 FROM uAccess a
    WHERE a.SystemID = 1.101 AND a.Name IN ('mnuAG_SabteShomareshe1', 'mnuAG_SabteShomareshe2', 'mnuAG_SabteShomareshe3')
    AND NOT EXISTS (SELECT 1 FROM uGroupAccess g WHERE g.UserGroupID = 2.101 AND g.AccessID = a.AccessSN)
UPDATE uGroupAccess SET Enable = 1, Upd = 1
    WHERE UserGroupID = 2.101 AND AccessID IN (SELECT AccessSN FROM uAccess WHERE SystemID = 1.101
                                               AND Name IN ('mnuAG_SabteShomareshe1', 'mnuAG_SabteShomareshe2'))
GO
-- The price base data: the factory's clerks open the four price screens and look.
USE Common
GO
INSERT INTO uGroupAccess (GroupAccessSN, UserGroupID, AccessID, Enable, Ins, Upd, Del, Value)
    SELECT a.AccessSN + 91000, 2.101, a.AccessSN, 1, 0, 0, 0, 0 FROM uAccess a
    WHERE a.SystemID = 1.101 AND a.Name IN ('Mnu_CostType', 'Mnu_RialEstandard', 'Mnu_NoekalaRial', 'mnuKarmozd')
    AND NOT EXISTS (SELECT 1 FROM uGroupAccess g WHERE g.UserGroupID = 2.101 AND g.AccessID = a.AccessSN)
GO
-- The clerks open the request preparation screen.
USE Common
GO
INSERT INTO uGroupAccess (GroupAccessSN, UserGroupID, AccessID, Enable, Ins, Upd, Del, Value)
    SELECT 92318.101 + a.AccessNO - 1051, 2.101, a.AccessSN, 1, 0, 0, 0, 0 FROM uAccess a
    WHERE a.SystemID = 1.101 AND a.Name IN ('OR_Requests', 'OR_Requests_Tanzim')
    AND NOT EXISTS (SELECT 1 FROM uGroupAccess g WHERE g.UserGroupID = 2.101 AND g.AccessID = a.AccessSN)
GO

-- The three transfer reports: the factory's clerks run them too (the administrators hold
-- every menu item above).
USE Common
GO
INSERT INTO uGroupAccess (GroupAccessSN, UserGroupID, AccessID, Enable, Ins, Upd, Del, Value)
    SELECT a.AccessSN + 91000, 2.101, a.AccessSN, 1, 0, 0, 0, 0 FROM uAccess a
    WHERE a.SystemID = 1.101
    AND a.Name IN ('Mnu_spr_SarjamVemakBeVemak', 'Mnu_spr_SarjamVemakBeVemakShomareh1', 'mnu_RepEnteghal')
    AND NOT EXISTS (SELECT 1 FROM uGroupAccess g WHERE g.UserGroupID = 2.101 AND g.AccessID = a.AccessSN)
GO
-- The laboratory screen: the clerks look at, add and change laboratory rows, never delete them.
USE Common
GO
INSERT INTO uGroupAccess (GroupAccessSN, UserGroupID, AccessID, Enable, Ins, Upd, Del, Value)
    SELECT a.AccessSN + 91000, 2.101, a.AccessSN, 1, 1, 1, 0, 0 FROM uAccess a
    WHERE a.SystemID = 1.101 AND a.Name = 'mnuAzmayesh'
    AND NOT EXISTS (SELECT 1 FROM uGroupAccess g WHERE g.UserGroupID = 2.101 AND g.AccessID = a.AccessSN)
GO
-- Transport requests and the report of distribution requests against vouchers: the factory's
-- clerks open both (what they may do with the requests is the right on aTransportationRequest).
USE Common
GO
INSERT INTO uGroupAccess (GroupAccessSN, UserGroupID, AccessID, Enable, Ins, Upd, Del, Value)
    SELECT a.AccessSN + 91000, 2.101, a.AccessSN, 1, 0, 0, 0, 0 FROM uAccess a
    WHERE a.SystemID = 1.101 AND a.Name IN ('Mnu_TransportationRequest', 'Mnu_SanadDarkhast_Conflicts')
    AND NOT EXISTS (SELECT 1 FROM uGroupAccess g WHERE g.UserGroupID = 2.101 AND g.AccessID = a.AccessSN)
GO
-- The rial issues window: the factory's clerks look at its money rows and change nothing.
USE Common
GO
INSERT INTO uGroupAccess (GroupAccessSN, UserGroupID, AccessID, Enable, Ins, Upd, Del, Value)
    SELECT a.AccessSN + 91000, 2.101, a.AccessSN, 1, 0, 0, 0, 0 FROM uAccess a
    WHERE a.SystemID = 1.101 AND a.Name = 'mnuRialHavaleh'
    AND NOT EXISTS (SELECT 1 FROM uGroupAccess g WHERE g.UserGroupID = 2.101 AND g.AccessID = a.AccessSN)
GO
-- The document control report for the clerk (the administrators have every report item).
USE Common
GO
INSERT INTO uGroupAccess (GroupAccessSN, UserGroupID, AccessID, Enable, Ins, Upd, Del, Value)
    SELECT a.AccessSN + 91000, 2.101, a.AccessSN, 1, 0, 0, 0, 0 FROM uAccess a
    WHERE a.SystemID = 1.101 AND a.Name IN ('mnuGozareshha', 'Mnu_spr_ControlAsnad_Date')
    AND NOT EXISTS (SELECT 1 FROM uGroupAccess g WHERE g.UserGroupID = 2.101 AND g.AccessID = a.AccessSN)
GO
-- The contractor kardex: the factory's clerks open the types and the kardex screen.
USE Common
GO
INSERT INTO uGroupAccess (GroupAccessSN, UserGroupID, AccessID, Enable, Ins, Upd, Del, Value)
    SELECT a.AccessSN + 91000, 2.101, a.AccessSN, 1, 0, 0, 0, 0 FROM uAccess a
    WHERE a.SystemID = 1.101 AND a.Name IN ('Mnu_PayKardexMain', 'Mnu_Paytarakonesh', 'Mnu_PayKardex')
    AND NOT EXISTS (SELECT 1 FROM uGroupAccess g WHERE g.UserGroupID = 2.101 AND g.AccessID = a.AccessSN)
GO
-- The permit preparation screen for the clerk (its records' and the OR flag's rights are the
-- permit file's).
USE Common
GO
INSERT INTO uGroupAccess (GroupAccessSN, UserGroupID, AccessID, Enable, Ins, Upd, Del, Value)
    SELECT a.AccessSN + 91000, 2.101, a.AccessSN, 1, 0, 0, 0, 0 FROM uAccess a
    WHERE a.SystemID = 1.101 AND a.Name IN ('MnuMojavezHa', 'MnuMojavez_Tanzim')
    AND NOT EXISTS (SELECT 1 FROM uGroupAccess g WHERE g.UserGroupID = 2.101 AND g.AccessID = a.AccessSN)
GO
-- The permit approval and the request confirmation: user 3, a clerk at the factory, approves
-- the consumption permits the administrator confirms and confirms the sales unit's requests,
-- so the clerks open both screens (what they may change is their right on the records).
USE Common
GO
INSERT INTO uGroupAccess (GroupAccessSN, UserGroupID, AccessID, Enable, Ins, Upd, Del, Value)
    SELECT a.AccessSN + 91000, 2.101, a.AccessSN, 1, 0, 0, 0, 0 FROM uAccess a
    WHERE a.SystemID = 1.101 AND a.Name IN ('MnuMojavezHa', 'MnuMojavez_Tasvib', 'OR_Requests_Taeed')
    AND NOT EXISTS (SELECT 1 FROM uGroupAccess g WHERE g.UserGroupID = 2.101 AND g.AccessID = a.AccessSN)
GO
-- The receiving reports for the clerk: the arrival-notice report and the incoming-goods summary.
USE Common
GO
INSERT INTO uGroupAccess (GroupAccessSN, UserGroupID, AccessID, Enable, Ins, Upd, Del, Value)
    SELECT a.AccessSN + 91000, 2.101, a.AccessSN, 1, 0, 0, 0, 0 FROM uAccess a
    WHERE a.SystemID = 1.101 AND a.Name IN ('mnu_rptBarnameh', 'Mnu_SoratKholase')
    AND NOT EXISTS (SELECT 1 FROM uGroupAccess g WHERE g.UserGroupID = 2.101 AND g.AccessID = a.AccessSN)
GO
-- The correction screens' rights. The grant above gives the administrators every right on
-- the two print items as on every item numbered above 1000; the screens print only for view
-- alone, so the administrators keep view alone there. The factory's clerks enter shortage and
-- surplus corrections (view, insert, update; no delete, and finalising stays the
-- administrators' through "cmdChangeVaziat") and print them.
USE Common
GO
UPDATE uGroupAccess SET Ins = 0, Upd = 0, Del = 0
    WHERE UserGroupID IN (1.101, 3.101)
    AND AccessID IN (SELECT AccessSN FROM uAccess WHERE SystemID = 1.101 AND Name IN ('PrintEslahiehKasri', 'PrintEslahiehSarak'))
INSERT INTO uGroupAccess (GroupAccessSN, UserGroupID, AccessID, Enable, Ins, Upd, Del, Value)
    SELECT a.AccessSN + 91000, 2.101, a.AccessSN, 1, CASE WHEN a.Name LIKE 'mnu%' THEN 1 ELSE 0 END,
           CASE WHEN a.Name LIKE 'mnu%' THEN 1 ELSE 0 END, 0, 0
    FROM uAccess a
    WHERE a.SystemID = 1.101 AND a.Name IN ('mnuEslahiehKasri', 'mnuEslahiehSarak', 'PrintEslahiehKasri', 'PrintEslahiehSarak')
    AND NOT EXISTS (SELECT 1 FROM uGroupAccess g WHERE g.UserGroupID = 2.101 AND g.AccessID = a.AccessSN)
GO
-- The monitoring reports for the clerk: the last data sent, the approved permits (the
-- administrators have every report item; the last status of the warehouses is the session
-- file's).
USE Common
GO
INSERT INTO uGroupAccess (GroupAccessSN, UserGroupID, AccessID, Enable, Ins, Upd, Del, Value)
    SELECT a.AccessSN + 91000, 2.101, a.AccessSN, 1, 0, 0, 0, 0 FROM uAccess a
    WHERE a.SystemID = 1.101 AND a.Name IN ('mnu_LastDocs', 'mnuRptMojavez')
    AND NOT EXISTS (SELECT 1 FROM uGroupAccess g WHERE g.UserGroupID = 2.101 AND g.AccessID = a.AccessSN)
GO
-- The contractor kardex reports: the clerk prints the quantity kardex only (the savings and
-- the rial kardex stay the administrators').
USE Common
GO
INSERT INTO uGroupAccess (GroupAccessSN, UserGroupID, AccessID, Enable, Ins, Upd, Del, Value)
    SELECT a.AccessSN + 91000, 2.101, a.AccessSN, 1, 0, 0, 0, 0 FROM uAccess a
    WHERE a.SystemID = 1.101 AND a.Name IN ('Mnu_RptPay_Meghdar', 'MnuRptKardex')
    AND NOT EXISTS (SELECT 1 FROM uGroupAccess g WHERE g.UserGroupID = 2.101 AND g.AccessID = a.AccessSN)
GO
-- The registration-delay reports: the factory's clerks may open them too (the reports menu
-- above them is theirs already); the administrators hold every right from the lines above.
USE Common
GO
INSERT INTO uGroupAccess (GroupAccessSN, UserGroupID, AccessID, Enable, Ins, Upd, Del, Value)
    SELECT a.AccessSN + 91000, 2.101, a.AccessSN, 1, 0, 0, 0, 0 FROM uAccess a
    WHERE a.SystemID = 1.101 AND a.Name = 'MnuRptDelayKalaRoz'
    AND NOT EXISTS (SELECT 1 FROM uGroupAccess g WHERE g.UserGroupID = 2.101 AND g.AccessID = a.AccessSN)
GO
-- The finished-goods cost window for the clerk, who looks at its reports.
USE Common
GO
INSERT INTO uGroupAccess (GroupAccessSN, UserGroupID, AccessID, Enable, Ins, Upd, Del, Value)
    SELECT a.AccessSN + 91000, 2.101, a.AccessSN, 1, 0, 0, 0, 0 FROM uAccess a
    WHERE a.SystemID = 1.101 AND a.Name = 'Mnu_RptSystemHesabdary'
    AND NOT EXISTS (SELECT 1 FROM uGroupAccess g WHERE g.UserGroupID = 2.101 AND g.AccessID = a.AccessSN)
GO
-- The document dispatch list: the factory's clerks fill it too; the two money reports on
-- purchase prices and valuation dates stay the administrators' (who hold every menu item).
USE Common
GO
INSERT INTO uGroupAccess (GroupAccessSN, UserGroupID, AccessID, Enable, Ins, Upd, Del, Value)
    SELECT a.AccessSN + 91000, 2.101, a.AccessSN, 1, 0, 0, 0, 0 FROM uAccess a
    WHERE a.SystemID = 1.101 AND a.Name = 'mnu_prnAsnadErsal'
    AND NOT EXISTS (SELECT 1 FROM uGroupAccess g WHERE g.UserGroupID = 2.101 AND g.AccessID = a.AccessSN)
GO
-- The open permits and requests screen: the factory's clerks open it and look.
USE Common
GO
INSERT INTO uGroupAccess (GroupAccessSN, UserGroupID, AccessID, Enable, Ins, Upd, Del, Value)
    SELECT a.AccessSN + 91000, 2.101, a.AccessSN, 1, 0, 0, 0, 0 FROM uAccess a
    WHERE a.SystemID = 1.101 AND a.Name = 'MnuOpenMojavez'
    AND NOT EXISTS (SELECT 1 FROM uGroupAccess g WHERE g.UserGroupID = 2.101 AND g.AccessID = a.AccessSN)
GO
-- The stock-planning reports for the clerk: the ordering-parameter report and the slow-moving
-- goods in quantity (under the reports menu the clerk holds); the money report stays the
-- administrators', as the other money reports do.
USE Common
GO
INSERT INTO uGroupAccess (GroupAccessSN, UserGroupID, AccessID, Enable, Ins, Upd, Del, Value)
    SELECT a.AccessSN + 91000, 2.101, a.AccessSN, 1, 0, 0, 0, 0 FROM uAccess a
    WHERE a.SystemID = 1.101 AND a.Name IN ('Mnu_SefareshParam_DarkhastKala', 'mnu_rptKalaRaked')
    AND NOT EXISTS (SELECT 1 FROM uGroupAccess g WHERE g.UserGroupID = 2.101 AND g.AccessID = a.AccessSN)
GO
-- The reconciliation reports read through a session table (the rial discrepancies, the
-- vouchers against the distributors' receipts, the materials turnover): the factory's clerks
-- run them too; they write nothing, so opening is the whole right.
USE Common
GO
INSERT INTO uGroupAccess (GroupAccessSN, UserGroupID, AccessID, Enable, Ins, Upd, Del, Value)
    SELECT a.AccessSN + 91000, 2.101, a.AccessSN, 1, 0, 0, 0, 0 FROM uAccess a
    WHERE a.SystemID = 1.101 AND a.Name IN ('Mnu_rptMoghayeratWithPaksh', 'Mnu_Rpt_MoghayeratVemakMali', 'Mnu_RptDoreGharadeshMavad')
    AND NOT EXISTS (SELECT 1 FROM uGroupAccess g WHERE g.UserGroupID = 2.101 AND g.AccessID = a.AccessSN)
GO
-- The monthly plan, production and sales report: the factory's clerks follow it; the daily
-- profit and loss stays the administrators' (who hold every menu item).
USE Common
GO
INSERT INTO uGroupAccess (GroupAccessSN, UserGroupID, AccessID, Enable, Ins, Upd, Del, Value)
    SELECT a.AccessSN + 91000, 2.101, a.AccessSN, 1, 0, 0, 0, 0 FROM uAccess a
    WHERE a.SystemID = 1.101 AND a.Name = 'Mnu_Tolid_Foroosh'
    AND NOT EXISTS (SELECT 1 FROM uGroupAccess g WHERE g.UserGroupID = 2.101 AND g.AccessID = a.AccessSN)
GO
-- The open requests viewer's lists are server views: the administrators look at them only.
USE Common
GO
UPDATE uGroupAccess SET Ins = 0, Upd = 0, Del = 0
    WHERE AccessID IN (2080.101, 2081.101, 2082.101, 2083.101) AND UserGroupID IN (1.101, 3.101)
GO
