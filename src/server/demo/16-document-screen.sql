-- The document screen's access items: the card screen and the five print items, which the
-- screen demands with view alone (exactly 8), and the state-change button, which it demands
-- with every right (exactly 15). The administrators hold exactly those; the factory's clerks
-- may look at cards and prints but not change a document's state. The five document menus
-- are the menu tree's items, with the clerks' rights on them (receipts and issues without
-- delete, the corrections to look at).
USE Common
GO
INSERT INTO uAccess (AccessSN, SystemID, AccessNO, Name, Sharh, Type, DefaultEnable)
    SELECT 960.101, 1.101, 960, 'FrmaKarteShenasaee', N'كارت شناسايي', 'Opt', 0
    WHERE NOT EXISTS (SELECT 1 FROM uAccess WHERE SystemID = 1.101 AND Name = 'FrmaKarteShenasaee')
INSERT INTO uAccess (AccessSN, SystemID, AccessNO, Name, Sharh, Type, DefaultEnable)
    SELECT 961.101, 1.101, 961, 'PrintResid', N'چاپ رسيد', 'Opt', 0
    WHERE NOT EXISTS (SELECT 1 FROM uAccess WHERE SystemID = 1.101 AND Name = 'PrintResid')
INSERT INTO uAccess (AccessSN, SystemID, AccessNO, Name, Sharh, Type, DefaultEnable)
    SELECT 962.101, 1.101, 962, 'PrintHavaleh', N'چاپ حواله', 'Opt', 0
    WHERE NOT EXISTS (SELECT 1 FROM uAccess WHERE SystemID = 1.101 AND Name = 'PrintHavaleh')
INSERT INTO uAccess (AccessSN, SystemID, AccessNO, Name, Sharh, Type, DefaultEnable)
    SELECT 963.101, 1.101, 963, 'PrintMojoodieAvaleDoreh', N'چاپ موجودي اول دوره', 'Opt', 0
    WHERE NOT EXISTS (SELECT 1 FROM uAccess WHERE SystemID = 1.101 AND Name = 'PrintMojoodieAvaleDoreh')
INSERT INTO uAccess (AccessSN, SystemID, AccessNO, Name, Sharh, Type, DefaultEnable)
    SELECT 964.101, 1.101, 964, 'PrintEslahiehHavaleh', N'چاپ اصلاحيه حواله', 'Opt', 0
    WHERE NOT EXISTS (SELECT 1 FROM uAccess WHERE SystemID = 1.101 AND Name = 'PrintEslahiehHavaleh')
INSERT INTO uAccess (AccessSN, SystemID, AccessNO, Name, Sharh, Type, DefaultEnable)
    SELECT 965.101, 1.101, 965, 'PrintEslahiehResid', N'چاپ اصلاحيه رسيد', 'Opt', 0
    WHERE NOT EXISTS (SELECT 1 FROM uAccess WHERE SystemID = 1.101 AND Name = 'PrintEslahiehResid')
INSERT INTO uAccess (AccessSN, SystemID, AccessNO, Name, Sharh, Type, DefaultEnable)
    SELECT 966.101, 1.101, 966, 'cmdChangeVaziat', N'نهايي كردن سند', 'Cmd', 0
    WHERE NOT EXISTS (SELECT 1 FROM uAccess WHERE SystemID = 1.101 AND Name = 'cmdChangeVaziat')
GO
-- Administrators of both locations: view alone on the card and print items, every right on
-- the state change.
INSERT INTO uGroupAccess (GroupAccessSN, UserGroupID, AccessID, Enable, Ins, Upd, Del, Value)
    SELECT a.AccessSN + CASE WHEN g.UserGroupSN = 1.101 THEN 41000 ELSE 42000 END, g.UserGroupSN, a.AccessSN, 1,
           a.AllRights, a.AllRights, a.AllRights, 0
    FROM (SELECT AccessSN, AccessNO, SystemID, CASE WHEN Name = 'cmdChangeVaziat' THEN 1 ELSE 0 END AS AllRights FROM uAccess) a
    CROSS JOIN uUserGroup g
    WHERE a.SystemID = 1.101 AND a.AccessNO BETWEEN 960 AND 966 AND g.UserGroupSN IN (1.101, 3.101)
    AND NOT EXISTS (SELECT 1 FROM uGroupAccess x WHERE x.UserGroupID = g.UserGroupSN AND x.AccessID = a.AccessSN)
GO
-- The factory's clerks: cards and prints to look at.
INSERT INTO uGroupAccess (GroupAccessSN, UserGroupID, AccessID, Enable, Ins, Upd, Del, Value)
    SELECT a.AccessSN + 43000, 2.101, a.AccessSN, 1, 0, 0, 0, 0 FROM uAccess a
    WHERE a.SystemID = 1.101 AND a.AccessNO BETWEEN 960 AND 965
    AND NOT EXISTS (SELECT 1 FROM uGroupAccess x WHERE x.UserGroupID = 2.101 AND x.AccessID = a.AccessSN)
GO
-- The correction screens' print items, demanded with view alone (exactly 8) as the other
-- print items are; the menu tree's script gives their rights (99-menutree.sql, end).
USE Common
GO
INSERT INTO uAccess (AccessSN, SystemID, AccessNO, Name, Sharh, Type, DefaultEnable)
    SELECT 1780.101, 1.101, 1780, 'PrintEslahiehKasri', N'چاپ اصلاحيه كسري', 'Opt', 0
    WHERE NOT EXISTS (SELECT 1 FROM uAccess WHERE SystemID = 1.101 AND Name = 'PrintEslahiehKasri')
INSERT INTO uAccess (AccessSN, SystemID, AccessNO, Name, Sharh, Type, DefaultEnable)
    SELECT 1781.101, 1.101, 1781, 'PrintEslahiehSarak', N'چاپ اصلاحيه سرك', 'Opt', 0
    WHERE NOT EXISTS (SELECT 1 FROM uAccess WHERE SystemID = 1.101 AND Name = 'PrintEslahiehSarak')
GO
