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
