-- The monthly wage and overhead amounts of the folder's previous year (every month) and of its
-- own year up to the current month, entered by the administrator.
USE Vemak
GO
INSERT INTO Std_BackList (Std_BackListID, Sal, Mah, Dastmozd, Sarbar, UserName)
SELECT y.Shift * 12 + m.Mah + 0.101,
       CONVERT(int, LEFT(dbo.JToday(CONVERT(char(10), GETDATE(), 20), 'LONG'), 4)) - 1 + y.Shift,
       m.Mah, 1800000000 + m.Mah * 25000000 + y.Shift * 150000000, 600000000 + m.Mah * 10000000 + y.Shift * 50000000,
       N'1_مدير سيستم'
FROM (SELECT 1 AS Mah UNION ALL SELECT 2 UNION ALL SELECT 3 UNION ALL SELECT 4 UNION ALL SELECT 5 UNION ALL SELECT 6
      UNION ALL SELECT 7 UNION ALL SELECT 8 UNION ALL SELECT 9 UNION ALL SELECT 10 UNION ALL SELECT 11 UNION ALL SELECT 12) m
CROSS JOIN (SELECT 0 AS Shift UNION ALL SELECT 1) y
WHERE y.Shift = 0 OR m.Mah <= CONVERT(int, SUBSTRING(dbo.JToday(CONVERT(char(10), GETDATE(), 20), 'LONG'), 5, 2))
GO
-- Who may keep them: the clerks of the factory look at them; the administrators of both
-- locations hold every right, as on every item numbered from 1001 (the menu tree's script).
USE Common
GO
INSERT INTO uAccess (AccessSN, SystemID, AccessNO, Name, Sharh, Type, DefaultEnable)
    SELECT 1400.101, 1.101, 1400, 'Std_BackList', N'ريالهاي پشت ليست', 'Tbl', 0
    WHERE NOT EXISTS (SELECT 1 FROM uAccess WHERE SystemID = 1.101 AND Name = 'Std_BackList')
GO
INSERT INTO uGroupAccess (GroupAccessSN, UserGroupID, AccessID, Enable, Ins, Upd, Del, Value)
    SELECT 92400.101, 2.101, a.AccessSN, 1, 0, 0, 0, 0 FROM uAccess a
    WHERE a.SystemID = 1.101 AND a.Name = 'Std_BackList'
    AND NOT EXISTS (SELECT 1 FROM uGroupAccess x WHERE x.UserGroupID = 2.101 AND x.AccessID = a.AccessSN)
GO
