-- The stand-alone editors' demo: the rights on their four tables (the administrators get all
-- four rights with every item above 1000, the clerks look), a numbered dispatch of the
-- factory's raw materials carrying two final documents and an open one carrying a third,
-- two invoice kinds with invoices of both procurement units, and the transport codes of two
-- goods and a warehouse.
USE Common
GO
INSERT INTO uAccess (AccessSN, SystemID, AccessNO, Name, Sharh, Type, DefaultEnable)
    SELECT x.AccessSN, 1.101, x.AccessNO, x.Name, x.Sharh, 'Tbl', 0
    FROM (SELECT 2090.101 AS AccessSN, 2090 AS AccessNO, 'aErsal' AS Name, N'ارسال اسناد' AS Sharh
          UNION ALL SELECT 2091.101, 2091, 'aRadifeErsal', N'اسناد ارسال'
          UNION ALL SELECT 2092.101, 2092, 'akalaConvert', N'کانورت کالا'
          UNION ALL SELECT 2093.101, 2093, 'VemakTarabarMAP', N'کانورت وماک') x
    WHERE NOT EXISTS (SELECT 1 FROM uAccess a WHERE a.SystemID = 1.101 AND a.Name = x.Name)
GO
-- The two screens that check no right of their own open for holders of a right on their
-- class names: the administrators (every item above 1000), not the clerks.
INSERT INTO uAccess (AccessSN, SystemID, AccessNO, Name, Sharh, Type, DefaultEnable)
    SELECT x.AccessSN, 1.101, x.AccessNO, x.Name, x.Sharh, 'Frm', 0
    FROM (SELECT 2094.101 AS AccessSN, 2094 AS AccessNO, 'frmErsalKharidBeMali' AS Name,
                 N'ارسال اسناد خريد به حسابداري' AS Sharh
          UNION ALL SELECT 2095.101, 2095, 'frmPopupStorage', N'انتخاب زيرگروه') x
    WHERE NOT EXISTS (SELECT 1 FROM uAccess a WHERE a.SystemID = 1.101 AND a.Name = x.Name)
GO
INSERT INTO uGroupAccess (GroupAccessSN, UserGroupID, AccessID, Enable, Ins, Upd, Del, Value)
    SELECT a.AccessSN + 91000, 2.101, a.AccessSN, 1, 0, 0, 0, 0 FROM uAccess a
    WHERE a.SystemID = 1.101 AND a.Name IN ('aErsal', 'aRadifeErsal', 'akalaConvert', 'VemakTarabarMAP')
    AND NOT EXISTS (SELECT 1 FROM uGroupAccess g WHERE g.UserGroupID = 2.101 AND g.AccessID = a.AccessSN)
GO
USE Vemak
GO
INSERT INTO aErsal (ErsalId, VemakId, TarafeSanadId, ShomarehErsal, ErsalDate, ErsalTime, UserID_Name)
SELECT 99001.101, 1.101, 1.101, 1, dbo.JToday(CONVERT(char(10), GETDATE(), 20), 'SHORT'), '09:15', N'1 - admin'
UNION ALL
SELECT 99002.101, 1.101, 2.101, NULL, dbo.JToday(CONVERT(char(10), GETDATE(), 20), 'SHORT'), '10:40', N'2 - clerk'
GO
INSERT INTO aRadifeErsal (RadifeErsalId, ErsalId, SanadId, UserID_Name, NoeVemakId, TarakoneshID)
SELECT x.RadifeErsalId, x.ErsalId, s.SanadSN, x.UserID_Name, s.NoeVemakID, s.TarakoneshID
FROM (SELECT 99001.101 AS RadifeErsalId, 99001.101 AS ErsalId, 4.101 AS SanadSN, N'1 - admin' AS UserID_Name
      UNION ALL SELECT 99002.101, 99001.101, 7.101, N'1 - admin'
      UNION ALL SELECT 99003.101, 99002.101, 8.101, N'2 - clerk') x
INNER JOIN aSanad s ON s.SanadSN = x.SanadSN
GO
INSERT INTO akalaConvert (kalaConvertSN, kalaID, goodID, Description, Insert_userID, Insert_Date)
SELECT 99001.101, 3.101, 'TR-1003', N'كالا در سامانه حمل', 1, dbo.JToday(CONVERT(char(10), GETDATE(), 20), 'SHORT')
UNION ALL
SELECT 99002.101, 2.101, 'TR-1002', NULL, 1, dbo.JToday(CONVERT(char(10), GETDATE(), 20), 'SHORT')
GO
INSERT INTO VemakTarabarMAP (vemaktarabarSN, vemakID, vemakTarabarID) VALUES (99001.101, 1.101, 'W-01')
GO
USE Dededizer
GO
INSERT INTO tNoeFactor (NoeFactorSN, Sharh) VALUES (99001.111, N'فاكتور خريد داخلي')
INSERT INTO tNoeFactor (NoeFactorSN, Sharh) VALUES (99002.111, N'فاكتور خريد خارجي')
GO
UPDATE tFactor SET NoeFactorID = 99001.111, DededizerID = 1.111 WHERE FactorSN IN (1.111, 2.111)
UPDATE tFactor SET NoeFactorID = 99002.111, DededizerID = 3.111 WHERE FactorSN = 3.111
UPDATE tFactor SET NoeFactorID = 99001.111, DededizerID = 2.111 WHERE FactorSN = 57000.111
GO
-- The export counterparties of the older document screen: two of the warehouse's project
-- counterparties.
USE Vemak
GO
INSERT INTO aTarafeSanad117 (TarafeSanadSN) VALUES (3.101)
GO
INSERT INTO aTarafeSanad117 (TarafeSanadSN) VALUES (5.101)
GO
