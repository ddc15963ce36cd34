-- The demo's ordering parameters: a few raw materials, each with the levels in force from
-- the start of 1402 and, for two of them, a later row from 1403 on.
USE Vemak
GO
INSERT INTO aSefareshParam (SefareshParamSN, KalaID, SefareshDate, Etminan, MojoodiMin, SefareshPoint, MojoodiMax, SefareshOpt, Matlob, LeadTime)
    VALUES (1.101, 2.101, '020101', 5, 10, 20, 60, 40, 30, 15)
INSERT INTO aSefareshParam (SefareshParamSN, KalaID, SefareshDate, Etminan, MojoodiMin, SefareshPoint, MojoodiMax, SefareshOpt, Matlob, LeadTime)
    VALUES (2.101, 2.101, '030101', 8, 12, 25, 80, 50, 40, 20)
INSERT INTO aSefareshParam (SefareshParamSN, KalaID, SefareshDate, Etminan, MojoodiMin, SefareshPoint, MojoodiMax, SefareshOpt, Matlob, LeadTime)
    VALUES (3.101, 4.101, '020101', 100, 200, 350, 1000, 500, 600, 30)
INSERT INTO aSefareshParam (SefareshParamSN, KalaID, SefareshDate, Etminan, MojoodiMin, SefareshPoint, MojoodiMax, SefareshOpt, Matlob, LeadTime)
    VALUES (4.101, 5.101, '020101', 2, 4, 6, 15, 9, 10, 45)
INSERT INTO aSefareshParam (SefareshParamSN, KalaID, SefareshDate, Etminan, MojoodiMin, SefareshPoint, MojoodiMax, SefareshOpt, Matlob, LeadTime)
    VALUES (5.101, 5.101, '030601', 3, 5, 8, 20, 12, 12, 45)
INSERT INTO aSefareshParam (SefareshParamSN, KalaID, SefareshDate, Etminan, MojoodiMin, SefareshPoint, MojoodiMax, SefareshOpt, Matlob, LeadTime)
    VALUES (6.101, 7.101, '020101', 0, 50, 120, 400, 250, 200, 10)
GO
-- Ordering parameters of the planning screens: further dated rows of raw materials, the
-- packaging materials' rows (cartons, shrink film), and the desired levels of products,
-- fixed (ISFix 1), variable (ISFix 0) and one row whose kind was never set.
USE Vemak
GO
INSERT INTO aSefareshParam (SefareshParamSN, KalaID, SefareshDate, Etminan, MojoodiMin, SefareshPoint, MojoodiMax, SefareshOpt, Matlob, LeadTime)
    VALUES (69001.101, 2.101, '030601', 10, 15, 30, 90, 60, 45, 20)
INSERT INTO aSefareshParam (SefareshParamSN, KalaID, SefareshDate, Etminan, MojoodiMin, SefareshPoint, MojoodiMax, SefareshOpt, Matlob, LeadTime)
    VALUES (69002.101, 4.101, '030401', 120, 220, 400, 1100, 550, 650, 30)
INSERT INTO aSefareshParam (SefareshParamSN, KalaID, SefareshDate, Etminan, MojoodiMin, SefareshPoint, MojoodiMax, SefareshOpt, Matlob, LeadTime)
    VALUES (69003.101, 191.101, '020101', 100, 300, 500, 2000, 1500, 1000, 7)
INSERT INTO aSefareshParam (SefareshParamSN, KalaID, SefareshDate, Etminan, MojoodiMin, SefareshPoint, MojoodiMax, SefareshOpt, Matlob, LeadTime)
    VALUES (69004.101, 191.101, '021001', 150, 350, 600, 2500, 1800, 1200, 7)
INSERT INTO aSefareshParam (SefareshParamSN, KalaID, SefareshDate, Etminan, MojoodiMin, SefareshPoint, MojoodiMax, SefareshOpt, Matlob, LeadTime)
    VALUES (69005.101, 191.101, '030201', 200, 400, 700, 3000, 2000, 1500, 10)
INSERT INTO aSefareshParam (SefareshParamSN, KalaID, SefareshDate, Etminan, MojoodiMin, SefareshPoint, MojoodiMax, SefareshOpt, Matlob, LeadTime)
    VALUES (69006.101, 195.101, '020101', 50, 80, 120, 500, 300, 250, 14)
INSERT INTO aSefareshParam (SefareshParamSN, KalaID, SefareshDate, Etminan, MojoodiMin, SefareshPoint, MojoodiMax, SefareshOpt, Matlob, LeadTime)
    VALUES (69007.101, 195.101, '030101', 60, 90, 150, 600, 350, 300, 14)
INSERT INTO aSefareshParam (SefareshParamSN, KalaID, SefareshDate, ISFix, Matlob)
    VALUES (69011.101, 215.101, '020101', 1, 800)
INSERT INTO aSefareshParam (SefareshParamSN, KalaID, SefareshDate, ISFix, Matlob)
    VALUES (69012.101, 215.101, '030101', 1, 950)
INSERT INTO aSefareshParam (SefareshParamSN, KalaID, SefareshDate, ISFix, Matlob)
    VALUES (69013.101, 219.101, '030201', 1, 1200)
INSERT INTO aSefareshParam (SefareshParamSN, KalaID, SefareshDate, ISFix, Darsad_Sale, Roz_Sale, M, K, L, MinL, PFlow)
    VALUES (69014.101, 216.101, '020701', 0, 12.5, 30, 1.2, 0.8, 1.1, 0.9, 45)
INSERT INTO aSefareshParam (SefareshParamSN, KalaID, SefareshDate, ISFix, Darsad_Sale, Roz_Sale, M, K, L, MinL, PFlow)
    VALUES (69015.101, 216.101, '030101', 0, 14, 30, 1.3, 0.7, 1.2, 0.9, 40)
INSERT INTO aSefareshParam (SefareshParamSN, KalaID, SefareshDate, ISFix, M, K, MinL, PFlow)
    VALUES (69016.101, 223.101, '030115', NULL, 1.5, 0.6, 1, 30)
GO
-- The ordering parameters are changed by the administrators (every right, from the menu-tree
-- script) and looked at by the clerks.
USE Common
GO
INSERT INTO uAccess (AccessSN, SystemID, AccessNO, Name, Sharh, Type, DefaultEnable)
    SELECT 1430.101, 1.101, 1430, 'aSefareshParam', N'پارامترهاي سفارش دهي', 'Tbl', 0
    WHERE NOT EXISTS (SELECT 1 FROM uAccess WHERE SystemID = 1.101 AND Name = 'aSefareshParam')
GO
INSERT INTO uGroupAccess (GroupAccessSN, UserGroupID, AccessID, Enable, Ins, Upd, Del, Value)
    SELECT a.AccessSN + 91000, 2.101, a.AccessSN, 1, 0, 0, 0, 0 FROM uAccess a
    WHERE a.SystemID = 1.101 AND a.Name = 'aSefareshParam'
    AND NOT EXISTS (SELECT 1 FROM uGroupAccess x WHERE x.UserGroupID = 2.101 AND x.AccessID = a.AccessSN)
GO
-- Production ordering parameters of a few goods of two warehouse-and-type pairs (the
-- factory's raw materials, the production warehouse's products), the users who keep the
-- parameters of two warehouses, and the desired levels of exported products.
USE Vemak
GO
INSERT INTO AproductionParameter (ProductionParameterSN, KalavemakID, PPdate, SaftyStock, SaftyRatio, TransportationPart, MinStock, MaxStock, DayForTransportation, IsTransportOk, Insert_userID, Insert_Date)
    VALUES (1.101, 1.101, '030101', 500, 1.2, 100, 200, 1500, 3, 1, 1, '030101')
INSERT INTO AproductionParameter (ProductionParameterSN, KalavemakID, PPdate, SaftyStock, SaftyRatio, TransportationPart, MinStock, MaxStock, DayForTransportation, IsTransportOk, Insert_userID, Insert_Date)
    VALUES (2.101, 1.101, '030201', 600, 1.25, 120, 250, 1800, 3, 1, 1, '030128')
INSERT INTO AproductionParameter (ProductionParameterSN, KalavemakID, PPdate, SaftyStock, SaftyRatio, TransportationPart, MinStock, MaxStock, DayForTransportation, IsTransportOk, Insert_userID, Insert_Date)
    VALUES (3.101, 2.101, '030101', 300, 1.1, 50, 100, 900, 5, 2, 1, '030101')
INSERT INTO AproductionParameter (ProductionParameterSN, KalavemakID, PPdate, SaftyStock, SaftyRatio, TransportationPart, MinStock, MaxStock, DayForTransportation, IsTransportOk, Insert_userID, Insert_Date)
    VALUES (4.101, 209.101, '030101', 2000, 1.5, 400, 800, 5000, 2, 1, 1, '030101')
INSERT INTO AproductionParameter (ProductionParameterSN, KalavemakID, PPdate, SaftyStock, SaftyRatio, TransportationPart, MinStock, MaxStock, DayForTransportation, IsTransportOk, Insert_userID, Insert_Date)
    VALUES (5.101, 210.101, '030101', 1500, 1.4, 300, 600, 4000, 2, 2, 1, '030101')
GO
INSERT INTO aUserVemakForparameter (ID, VemakID, UserID) VALUES (1.101, 1.101, 1)
INSERT INTO aUserVemakForparameter (ID, VemakID, UserID) VALUES (2.101, 1.101, 2)
INSERT INTO aUserVemakForparameter (ID, VemakID, UserID) VALUES (3.101, 5.101, 1)
GO
INSERT INTO aKalaExportMatlob (KalaExportMatlobSn, kalaID, Matlob) VALUES (1.101, 215.101, 1200)
INSERT INTO aKalaExportMatlob (KalaExportMatlobSn, kalaID, Matlob) VALUES (2.101, 216.101, 900)
INSERT INTO aKalaExportMatlob (KalaExportMatlobSn, kalaID, Matlob) VALUES (3.101, 219.101, 2500)
GO
-- The production parameters and the export levels are the administrators' (every right, from
-- the menu-tree script) and the clerks look at them; the parameter editors are the
-- administrators' alone: the clerk holds no row on them.
USE Common
GO
INSERT INTO uAccess (AccessSN, SystemID, AccessNO, Name, Sharh, Type, DefaultEnable)
    SELECT 1560.101, 1.101, 1560, 'AproductionParameter', N'پارامترهاي سفارش دهي جهت توليد', 'Tbl', 0
    WHERE NOT EXISTS (SELECT 1 FROM uAccess WHERE SystemID = 1.101 AND Name = 'AproductionParameter')
INSERT INTO uAccess (AccessSN, SystemID, AccessNO, Name, Sharh, Type, DefaultEnable)
    SELECT 1561.101, 1.101, 1561, 'aKalaExportMatlob', N'سطح مطلوب محصولات صادراتي', 'Tbl', 0
    WHERE NOT EXISTS (SELECT 1 FROM uAccess WHERE SystemID = 1.101 AND Name = 'aKalaExportMatlob')
INSERT INTO uAccess (AccessSN, SystemID, AccessNO, Name, Sharh, Type, DefaultEnable)
    SELECT 1562.101, 1.101, 1562, 'aUserVemakForparameter', N'دسترسي وماک - پارامترهاي سفارش دهي', 'Tbl', 0
    WHERE NOT EXISTS (SELECT 1 FROM uAccess WHERE SystemID = 1.101 AND Name = 'aUserVemakForparameter')
GO
INSERT INTO uGroupAccess (GroupAccessSN, UserGroupID, AccessID, Enable, Ins, Upd, Del, Value)
    SELECT a.AccessSN + 91000, 2.101, a.AccessSN, 1, 0, 0, 0, 0 FROM uAccess a
    WHERE a.SystemID = 1.101 AND a.Name IN ('AproductionParameter', 'aKalaExportMatlob')
    AND NOT EXISTS (SELECT 1 FROM uGroupAccess x WHERE x.UserGroupID = 2.101 AND x.AccessID = a.AccessSN)
GO
-- Slow-moving goods: a fifth unit, the demo users' unit-person pairs with their roles (the
-- administrator starts in production and finishes with the cost price in purchasing; the
-- expert gives the market price in sales and the notice's state in maintenance; the clerk
-- decides what is slow-moving in planning, and an old pair of his is out of force), two
-- temporary notices of the central warehouse with their goods rows and one handed over.
USE Vemak
GO
INSERT INTO TDeparteman (DepID, DepName) VALUES (71001.101, N'واحد برنامه ريزي')
GO
INSERT INTO akalaRaked_Access (akalaRaked_AccessSn, DepID, UserID, DateAcitve, IsActive, Starter, Finisher, RialTamamShode, RialDededizer, Raked, Status2)
    VALUES (1.101, 1.101, 1, '030110', 1, 1, 0, 0, 0, 0, 0)
INSERT INTO akalaRaked_Access (akalaRaked_AccessSn, DepID, UserID, DateAcitve, IsActive, Starter, Finisher, RialTamamShode, RialDededizer, Raked, Status2)
    VALUES (2.101, 3.101, 1, '030110', 1, 0, 1, 1, 0, 0, 0)
INSERT INTO akalaRaked_Access (akalaRaked_AccessSn, DepID, UserID, DateAcitve, IsActive, Starter, Finisher, RialTamamShode, RialDededizer, Raked, Status2)
    VALUES (3.101, 34001.101, 3, '030110', 1, 0, 0, 0, 1, 0, 0)
INSERT INTO akalaRaked_Access (akalaRaked_AccessSn, DepID, UserID, DateAcitve, IsActive, Starter, Finisher, RialTamamShode, RialDededizer, Raked, Status2)
    VALUES (4.101, 71001.101, 2, '030112', 1, 0, 0, 0, 0, 1, 0)
INSERT INTO akalaRaked_Access (akalaRaked_AccessSn, DepID, UserID, DateAcitve, IsActive, Starter, Finisher, RialTamamShode, RialDededizer, Raked, Status2)
    VALUES (5.101, 2.101, 3, '030112', 1, 0, 0, 0, 0, 0, 1)
INSERT INTO akalaRaked_Access (akalaRaked_AccessSn, DepID, UserID, DateAcitve, IsActive, Starter, Finisher, RialTamamShode, RialDededizer, Raked, Status2)
    VALUES (6.101, 1.101, 2, '021201', 0, 0, 1, 0, 0, 0, 1)
GO
INSERT INTO aKalaRaked (akalaRakedSn, Shomare, VemakID, NoeVemakID, Date, Status, Status2) VALUES (1.101, 1, 1.101, 1.101, '030215', 1, 1)
INSERT INTO aKalaRaked (akalaRakedSn, Shomare, VemakID, NoeVemakID, Date, Status, Status2) VALUES (2.101, 2, 1.101, 1.101, '030225', 0, 1)
INSERT INTO aKalaRaked (akalaRakedSn, Shomare, VemakID, NoeVemakID, Date, Status, Status2) VALUES (3.101, 3, 1.101, 1.101, '030301', 0, 1)
GO
INSERT INTO aKalaRakedHA (KalaRakedHaSn, KalaRakedID, KalaID, Mojodi, DateVorood, DateMasraf, DateExp) VALUES (1.101, 1.101, 4.101, 120, '021010', '030110', '040601')
INSERT INTO aKalaRakedHA (KalaRakedHaSn, KalaRakedID, KalaID, Mojodi, DateVorood, DateMasraf, DateExp) VALUES (2.101, 1.101, 2.101, 45.5, '020815', '021120', '031230')
INSERT INTO aKalaRakedHA (KalaRakedHaSn, KalaRakedID, KalaID, Mojodi, DateVorood, DateMasraf, DateExp) VALUES (3.101, 2.101, 3.101, 300, '020501', '020901', '040101')
INSERT INTO aKalaRakedHA (KalaRakedHaSn, KalaRakedID, KalaID, Mojodi, DateVorood, DateMasraf, DateExp) VALUES (4.101, 3.101, 5.101, 8, '011105', '020310', NULL)
INSERT INTO aKalaRakedHA (KalaRakedHaSn, KalaRakedID, KalaID, Mojodi, DateVorood, DateMasraf, DateExp) VALUES (5.101, 3.101, 6.101, 14, '020101', '020101', NULL)
GO
-- The slow-moving goods tables are open to the clerk too; the prepare right is his without
-- delete, so it is withheld (the administrators hold every right from the menu-tree script).
USE Common
GO
INSERT INTO uAccess (AccessSN, SystemID, AccessNO, Name, Sharh, Type, DefaultEnable)
    SELECT 1570.101, 1.101, 1570, 'akalaRaked_Access', N'دسترسيهاي كالاهاي راكد', 'Tbl', 0
    WHERE NOT EXISTS (SELECT 1 FROM uAccess WHERE SystemID = 1.101 AND Name = 'akalaRaked_Access')
INSERT INTO uAccess (AccessSN, SystemID, AccessNO, Name, Sharh, Type, DefaultEnable)
    SELECT 1571.101, 1.101, 1571, 'aKalaRaked', N'اطلاعيه كالاهاي راكد', 'Tbl', 0
    WHERE NOT EXISTS (SELECT 1 FROM uAccess WHERE SystemID = 1.101 AND Name = 'aKalaRaked')
INSERT INTO uAccess (AccessSN, SystemID, AccessNO, Name, Sharh, Type, DefaultEnable)
    SELECT 1572.101, 1.101, 1572, 'aKalaRakedHA', N'رديفهاي اطلاعيه كالاهاي راكد', 'Tbl', 0
    WHERE NOT EXISTS (SELECT 1 FROM uAccess WHERE SystemID = 1.101 AND Name = 'aKalaRakedHA')
INSERT INTO uAccess (AccessSN, SystemID, AccessNO, Name, Sharh, Type, DefaultEnable)
    SELECT 1573.101, 1.101, 1573, 'Permission_Tanzim', N'تنظيم اطلاعيه كالاهاي راكد', 'Cmd', 0
    WHERE NOT EXISTS (SELECT 1 FROM uAccess WHERE SystemID = 1.101 AND Name = 'Permission_Tanzim')
GO
INSERT INTO uGroupAccess (GroupAccessSN, UserGroupID, AccessID, Enable, Ins, Upd, Del, Value)
    SELECT a.AccessSN + 91000, 2.101, a.AccessSN, 1, 1, 1, CASE WHEN a.Name = 'Permission_Tanzim' THEN 0 ELSE 1 END, 0 FROM uAccess a
    WHERE a.SystemID = 1.101 AND a.Name IN ('akalaRaked_Access', 'aKalaRaked', 'aKalaRakedHA', 'Permission_Tanzim')
    AND NOT EXISTS (SELECT 1 FROM uGroupAccess x WHERE x.UserGroupID = 2.101 AND x.AccessID = a.AccessSN)
GO
-- Slow-moving goods in the decision stage: a handed-over notice of the central warehouse whose
-- rows stand in each state (no opinion; the administrator's temporary opinion; final and
-- forwarded to the expert's market-price pair; closed by the finisher; found not
-- slow-moving), a finalised notice, and a row of the central office's warehouse forwarded to the
-- expert.
USE Vemak
GO
INSERT INTO aKalaRaked (akalaRakedSn, Shomare, VemakID, NoeVemakID, Date, Status, Status2) VALUES (72001.101, 10, 1.101, 1.101, '030220', 1, 2)
INSERT INTO aKalaRaked (akalaRakedSn, Shomare, VemakID, NoeVemakID, Date, Status, Status2) VALUES (72002.101, 11, 1.101, 1.101, '030201', 1, 4)
INSERT INTO aKalaRaked (akalaRakedSn, Shomare, VemakID, NoeVemakID, Date, Status, Status2) VALUES (72003.101, 1, 1.102, 1.101, '030222', 1, 1)
GO
INSERT INTO aKalaRakedHA (KalaRakedHaSn, KalaRakedID, KalaID, Mojodi, DateVorood, DateMasraf, DateExp, NotIsRaked, CloseRecord) VALUES (72001.101, 72001.101, 2.101, 60, '021001', '021101', '040101', 0, 1)
INSERT INTO aKalaRakedHA (KalaRakedHaSn, KalaRakedID, KalaID, Mojodi, DateVorood, DateMasraf, DateExp, NotIsRaked, CloseRecord) VALUES (72002.101, 72001.101, 3.101, 25, '020901', '021001', NULL, 0, 1)
INSERT INTO aKalaRakedHA (KalaRakedHaSn, KalaRakedID, KalaID, Mojodi, DateVorood, DateMasraf, DateExp, NotIsRaked, CloseRecord) VALUES (72003.101, 72001.101, 4.101, 12, '020601', '020801', '031230', 0, 1)
INSERT INTO aKalaRakedHA (KalaRakedHaSn, KalaRakedID, KalaID, Mojodi, DateVorood, DateMasraf, DateExp, NotIsRaked, CloseRecord) VALUES (72004.101, 72001.101, 5.101, 7, '020301', '020401', NULL, 0, 4)
INSERT INTO aKalaRakedHA (KalaRakedHaSn, KalaRakedID, KalaID, Mojodi, DateVorood, DateMasraf, DateExp, NotIsRaked, CloseRecord) VALUES (72005.101, 72001.101, 6.101, 90, '021201', '030101', NULL, 1, 1)
INSERT INTO aKalaRakedHA (KalaRakedHaSn, KalaRakedID, KalaID, Mojodi, DateVorood, DateMasraf, DateExp, NotIsRaked, CloseRecord) VALUES (72006.101, 72002.101, 2.101, 15, '020101', '020201', NULL, 0, 4)
INSERT INTO aKalaRakedHA (KalaRakedHaSn, KalaRakedID, KalaID, Mojodi, DateVorood, DateMasraf, DateExp, NotIsRaked, CloseRecord) VALUES (72007.101, 72003.101, 3.101, 33, '020701', '020901', NULL, 0, 1)
GO
INSERT INTO akalaRaked_Nazariyat (kalaRaked_NazariyatSn, KalaRakedHaSn, kalaRaked_AccessSn, kalaRaked_AccessSn_Forward, RialBahayTamamShode, RialDededizer, Tozih, Date, DateErsal, Status, UserID)
    VALUES (1.101, 72002.101, 1.101, NULL, 250000, NULL, N'در انبار مركزي قابل مصرف است', '030228', NULL, 1, 1)
INSERT INTO akalaRaked_Nazariyat (kalaRaked_NazariyatSn, KalaRakedHaSn, kalaRaked_AccessSn, kalaRaked_AccessSn_Forward, RialBahayTamamShode, RialDededizer, Tozih, Date, DateErsal, Status, UserID)
    VALUES (2.101, 72003.101, 1.101, 3.101, 180000, NULL, N'قيمت بازار را اعلام نماييد', '030225', '10:20:30 - 1403/02/25', 4, 1)
INSERT INTO akalaRaked_Nazariyat (kalaRaked_NazariyatSn, KalaRakedHaSn, kalaRaked_AccessSn, kalaRaked_AccessSn_Forward, RialBahayTamamShode, RialDededizer, Tozih, Date, DateErsal, Status, UserID)
    VALUES (3.101, 72004.101, 1.101, 2.101, 90000, NULL, N'فروش به ضايعات پيشنهاد ميشود', '030221', '09:00:00 - 1403/02/21', 4, 1)
INSERT INTO akalaRaked_Nazariyat (kalaRaked_NazariyatSn, KalaRakedHaSn, kalaRaked_AccessSn, kalaRaked_AccessSn_Forward, RialBahayTamamShode, RialDededizer, Tozih, Date, DateErsal, Status, UserID)
    VALUES (4.101, 72004.101, 2.101, NULL, 90000, NULL, N'فروخته شود', '030222', '11:15:00 - 1403/02/22', 4, 1)
INSERT INTO akalaRaked_Nazariyat (kalaRaked_NazariyatSn, KalaRakedHaSn, kalaRaked_AccessSn, kalaRaked_AccessSn_Forward, RialBahayTamamShode, RialDededizer, Tozih, Date, DateErsal, Status, UserID)
    VALUES (5.101, 72006.101, 2.101, NULL, 40000, NULL, N'به توليد منتقل شود', '030205', '08:30:00 - 1403/02/05', 4, 1)
INSERT INTO akalaRaked_Nazariyat (kalaRaked_NazariyatSn, KalaRakedHaSn, kalaRaked_AccessSn, kalaRaked_AccessSn_Forward, RialBahayTamamShode, RialDededizer, Tozih, Date, DateErsal, Status, UserID)
    VALUES (6.101, 72007.101, 1.101, 3.101, 70000, NULL, N'در وماک توليد بررسي شود', '030223', '12:00:00 - 1403/02/23', 4, 1)
GO
-- The opinions are open to the clerk as the notices are (the administrators hold every right
-- from the menu-tree script), and so are the two decision screens' menu items.
USE Common
GO
INSERT INTO uAccess (AccessSN, SystemID, AccessNO, Name, Sharh, Type, DefaultEnable)
    SELECT 1640.101, 1.101, 1640, 'akalaRaked_Nazariyat', N'نظريات كالاهاي راكد', 'Tbl', 0
    WHERE NOT EXISTS (SELECT 1 FROM uAccess WHERE SystemID = 1.101 AND Name = 'akalaRaked_Nazariyat')
GO
INSERT INTO uGroupAccess (GroupAccessSN, UserGroupID, AccessID, Enable, Ins, Upd, Del, Value)
    SELECT a.AccessSN + 91000, 2.101, a.AccessSN, 1, 1, 1, 1, 0 FROM uAccess a
    WHERE a.SystemID = 1.101 AND a.Name IN ('akalaRaked_Nazariyat', 'Mnu_TaeenTaklifKalaRaked', 'Mnu_ElamNazarKalaRaked')
    AND NOT EXISTS (SELECT 1 FROM uGroupAccess x WHERE x.UserGroupID = 2.101 AND x.AccessID = a.AccessSN)
GO
