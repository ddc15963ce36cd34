-- The accounting coding a new user finds: a debit and a credit ledger code for every goods
-- kind of every own warehouse and every transaction type whose documents are valued, the
-- templates of the comprehensive finance system for those types with their accounts, and a
-- few automatic-invoice settings.
USE Vemak
GO
-- Codes: debit 11xxxxx, credit 21xxxxx, then the kind's code and the transaction type, so
-- each line of a transfer can be traced back to its coding. Keys keep the same parts apart:
-- transaction, warehouse code, kind code and side.
INSERT INTO aCodingAsnad (CodingSanadSN, TarakoneshId, NoeKalaID, VemakId, CodMoein, BedBes)
SELECT t.TarakoneshID * 10000 + v.VemakCode * 100 + n.NoeKalaCode * 2 + b.BedBes + 0.101,
       t.TarakoneshID, n.NoeKalaSN, v.VemakSN,
       CONVERT(varchar(20), (CASE WHEN b.BedBes = 1 THEN 1100000 ELSE 2100000 END) + n.NoeKalaCode * 1000 + t.TarakoneshID),
       b.BedBes
FROM V_VemakNoeKala k
INNER JOIN aVemak v ON v.VemakSN = k.HiddenVemakSN
INNER JOIN aNoeKala n ON n.NoeKalaSN = k.HiddenNoeKalaSN
CROSS JOIN aTarakonesh t
CROSS JOIN (SELECT 0 AS BedBes UNION ALL SELECT 1) b
WHERE v.IsActive = 1 AND v.Identifier IS NOT NULL
  AND t.TarakoneshID IN (1, 2, 4, 5, 6, 9, 10, 14, 80, 81, 101, 104, 105, 106, 109, 114, 116, 181)
GO
-- And every warehouse, kind and transaction of the demo's documents the rule above leaves
-- out (a transfer's receiving warehouse, goods not assigned to the warehouse they moved in).
INSERT INTO aCodingAsnad (CodingSanadSN, TarakoneshId, NoeKalaID, VemakId, CodMoein, BedBes)
SELECT d.TarakoneshID * 10000 + v.VemakCode * 100 + n.NoeKalaCode * 2 + b.BedBes + 0.101,
       d.TarakoneshID, n.NoeKalaSN, v.VemakSN,
       CONVERT(varchar(20), (CASE WHEN b.BedBes = 1 THEN 1100000 ELSE 2100000 END) + n.NoeKalaCode * 1000 + d.TarakoneshID),
       b.BedBes
FROM (SELECT DISTINCT s.TarakoneshID, s.VemakID, k.NoeKalaID
      FROM aRadifeSanad rs
      INNER JOIN aSanad s ON s.SanadSN = rs.SanadID
      INNER JOIN aKala k ON k.KalaSN = rs.KalaID) d
INNER JOIN aVemak v ON v.VemakSN = d.VemakID
INNER JOIN aNoeKala n ON n.NoeKalaSN = d.NoeKalaID
CROSS JOIN (SELECT 0 AS BedBes UNION ALL SELECT 1) b
WHERE NOT EXISTS (SELECT 1 FROM aCodingAsnad c WHERE c.TarakoneshId = d.TarakoneshID AND c.VemakId = d.VemakID
                  AND c.NoeKalaID = d.NoeKalaID AND c.BedBes = b.BedBes)
GO
-- Templates: receipts post the stock on the debit side, issues on the credit side; the
-- stock account is split by goods kind where the kinds go to different ledgers. The
-- surplus correction's split is not yet decided (NULL).
INSERT INTO aShablonAsnad (ShablonSN, TarakoneshID, Moin, BedBes, NeedNoeKala, Tafsili1, Tafsili2, Tafsili3, Tafsili4, Tafsili5, Tafsili6)
VALUES (1.101, 1, '11051', 1, 1, 'VemakCode', 'KalaCode', NULL, NULL, NULL, NULL)
INSERT INTO aShablonAsnad (ShablonSN, TarakoneshID, Moin, BedBes, NeedNoeKala, Tafsili1, Tafsili2, Tafsili3, Tafsili4, Tafsili5, Tafsili6)
VALUES (2.101, 1, '21011', 0, 0, 'TarafeSanadCode', NULL, NULL, NULL, NULL, NULL)
INSERT INTO aShablonAsnad (ShablonSN, TarakoneshID, Moin, BedBes, NeedNoeKala, Tafsili1, Tafsili2, Tafsili3, Tafsili4, Tafsili5, Tafsili6)
VALUES (3.101, 4, '11051', 1, 1, 'VemakCode', 'KalaCode', NULL, NULL, NULL, NULL)
INSERT INTO aShablonAsnad (ShablonSN, TarakoneshID, Moin, BedBes, NeedNoeKala, Tafsili1, Tafsili2, Tafsili3, Tafsili4, Tafsili5, Tafsili6)
VALUES (4.101, 4, '81011', 0, 0, 'CostCenter', NULL, NULL, NULL, NULL, NULL)
INSERT INTO aShablonAsnad (ShablonSN, TarakoneshID, Moin, BedBes, NeedNoeKala, Tafsili1, Tafsili2, Tafsili3, Tafsili4, Tafsili5, Tafsili6)
VALUES (5.101, 9, '11051', 1, 1, 'VemakCode', 'KalaCode', NULL, NULL, NULL, NULL)
INSERT INTO aShablonAsnad (ShablonSN, TarakoneshID, Moin, BedBes, NeedNoeKala, Tafsili1, Tafsili2, Tafsili3, Tafsili4, Tafsili5, Tafsili6)
VALUES (6.101, 9, '11081', 0, 0, 'TarafeSanadCode', NULL, NULL, NULL, NULL, NULL)
INSERT INTO aShablonAsnad (ShablonSN, TarakoneshID, Moin, BedBes, NeedNoeKala, Tafsili1, Tafsili2, Tafsili3, Tafsili4, Tafsili5, Tafsili6)
VALUES (7.101, 101, '21011', 1, 0, 'TarafeSanadCode', NULL, NULL, NULL, NULL, NULL)
INSERT INTO aShablonAsnad (ShablonSN, TarakoneshID, Moin, BedBes, NeedNoeKala, Tafsili1, Tafsili2, Tafsili3, Tafsili4, Tafsili5, Tafsili6)
VALUES (8.101, 101, '11051', 0, 1, 'VemakCode', 'KalaCode', NULL, NULL, NULL, NULL)
INSERT INTO aShablonAsnad (ShablonSN, TarakoneshID, Moin, BedBes, NeedNoeKala, Tafsili1, Tafsili2, Tafsili3, Tafsili4, Tafsili5, Tafsili6)
VALUES (9.101, 104, '81011', 1, 0, 'CostCenter', 'KalaCode', NULL, NULL, NULL, NULL)
INSERT INTO aShablonAsnad (ShablonSN, TarakoneshID, Moin, BedBes, NeedNoeKala, Tafsili1, Tafsili2, Tafsili3, Tafsili4, Tafsili5, Tafsili6)
VALUES (10.101, 104, '11051', 0, 1, 'VemakCode', 'KalaCode', NULL, NULL, NULL, NULL)
INSERT INTO aShablonAsnad (ShablonSN, TarakoneshID, Moin, BedBes, NeedNoeKala, Tafsili1, Tafsili2, Tafsili3, Tafsili4, Tafsili5, Tafsili6)
VALUES (11.101, 105, '11052', 1, 0, 'VemakCode', NULL, NULL, NULL, NULL, NULL)
INSERT INTO aShablonAsnad (ShablonSN, TarakoneshID, Moin, BedBes, NeedNoeKala, Tafsili1, Tafsili2, Tafsili3, Tafsili4, Tafsili5, Tafsili6)
VALUES (12.101, 105, '11051', 0, 1, 'VemakCode', 'KalaCode', NULL, NULL, NULL, NULL)
INSERT INTO aShablonAsnad (ShablonSN, TarakoneshID, Moin, BedBes, NeedNoeKala, Tafsili1, Tafsili2, Tafsili3, Tafsili4, Tafsili5, Tafsili6)
VALUES (13.101, 106, '11061', 1, 0, 'CostCenter', NULL, NULL, NULL, NULL, NULL)
INSERT INTO aShablonAsnad (ShablonSN, TarakoneshID, Moin, BedBes, NeedNoeKala, Tafsili1, Tafsili2, Tafsili3, Tafsili4, Tafsili5, Tafsili6)
VALUES (14.101, 106, '11051', 0, 1, 'VemakCode', 'KalaCode', NULL, NULL, NULL, NULL)
INSERT INTO aShablonAsnad (ShablonSN, TarakoneshID, Moin, BedBes, NeedNoeKala, Tafsili1, Tafsili2, Tafsili3, Tafsili4, Tafsili5, Tafsili6)
VALUES (15.101, 109, '11081', 1, 0, 'TarafeSanadCode', NULL, NULL, NULL, NULL, NULL)
INSERT INTO aShablonAsnad (ShablonSN, TarakoneshID, Moin, BedBes, NeedNoeKala, Tafsili1, Tafsili2, Tafsili3, Tafsili4, Tafsili5, Tafsili6)
VALUES (16.101, 109, '11051', 0, 1, 'VemakCode', 'KalaCode', NULL, NULL, NULL, NULL)
INSERT INTO aShablonAsnad (ShablonSN, TarakoneshID, Moin, BedBes, NeedNoeKala, Tafsili1, Tafsili2, Tafsili3, Tafsili4, Tafsili5, Tafsili6)
VALUES (17.101, 114, '81021', 1, 0, 'VemakCode', NULL, NULL, NULL, NULL, NULL)
INSERT INTO aShablonAsnad (ShablonSN, TarakoneshID, Moin, BedBes, NeedNoeKala, Tafsili1, Tafsili2, Tafsili3, Tafsili4, Tafsili5, Tafsili6)
VALUES (18.101, 114, '11051', 0, NULL, 'VemakCode', 'KalaCode', NULL, NULL, NULL, NULL)
INSERT INTO aShablonAsnad (ShablonSN, TarakoneshID, Moin, BedBes, NeedNoeKala, Tafsili1, Tafsili2, Tafsili3, Tafsili4, Tafsili5, Tafsili6)
VALUES (19.101, 116, '61011', 1, 0, 'TarafeSanadCode', 'KalaCode', NULL, NULL, NULL, NULL)
INSERT INTO aShablonAsnad (ShablonSN, TarakoneshID, Moin, BedBes, NeedNoeKala, Tafsili1, Tafsili2, Tafsili3, Tafsili4, Tafsili5, Tafsili6)
VALUES (20.101, 116, '11051', 0, 1, 'VemakCode', 'KalaCode', NULL, NULL, NULL, NULL)
-- A production receipt: the stock on the debit side, the production cost centre on the credit side.
INSERT INTO aShablonAsnad (ShablonSN, TarakoneshID, Moin, BedBes, NeedNoeKala, Tafsili1, Tafsili2, Tafsili3, Tafsili4, Tafsili5, Tafsili6)
VALUES (21.101, 10, '11051', 1, 1, 'VemakCode', 'KalaCode', NULL, NULL, NULL, NULL)
INSERT INTO aShablonAsnad (ShablonSN, TarakoneshID, Moin, BedBes, NeedNoeKala, Tafsili1, Tafsili2, Tafsili3, Tafsili4, Tafsili5, Tafsili6)
VALUES (22.101, 10, '81011', 0, 0, 'CostCenter', NULL, NULL, NULL, NULL, NULL)
GO
-- The templates name the warehouse's and the counterparty's detail codes, and a preview that
-- lacks one is not sent: every warehouse and counterparty of the demo has its code.
UPDATE aVemak SET InvAccDetails = '210021' WHERE VemakSN = 1.102
UPDATE aVemak SET InvAccDetails = '210091' WHERE VemakSN = 9.101
UPDATE aTarafeSanad SET PartyAccDetails = '540003', ACC_DET_CODE = '540003' WHERE TarafeSanadSN = 65001.101
UPDATE aTarafeSanad SET PartyAccDetails = '540501', ACC_DET_CODE = '540501' WHERE TarafeSanadSN = 96001.101
GO
-- The stock account of a split template is posted per goods kind: materials, spare parts,
-- products and consumables (assets are booked elsewhere).
INSERT INTO aNoeKalaMoin (NoeKalaMoinSN, shablonID, NoekalaID)
SELECT FLOOR(s.ShablonSN) * 10 + n.NoeKalaCode + 0.101,
       s.ShablonSN, n.NoeKalaSN
FROM aShablonAsnad s CROSS JOIN aNoeKala n
WHERE s.NeedNoeKala = 1 AND n.NoeKalaCode IN (1, 2, 3, 4)
GO
INSERT INTO aAutoInvoiceFromVemak (autovemaksn, vemakid, noevemakid, TarakoneshID, enabled) VALUES (1.101, 1.101, 1.101, 116, 1)
INSERT INTO aAutoInvoiceFromVemak (autovemaksn, vemakid, noevemakid, TarakoneshID, enabled) VALUES (2.101, 1.101, 1.101, 101, 0)
INSERT INTO aAutoInvoiceFromVemak (autovemaksn, vemakid, noevemakid, TarakoneshID, enabled) VALUES (3.101, 5.101, 1.101, 116, 1)
INSERT INTO aAutoInvoiceFromVemak (autovemaksn, vemakid, noevemakid, TarakoneshID, enabled) VALUES (4.101, 1.102, 1.101, 116, 1)
GO
-- The accounts of the templates in the comprehensive finance system.
USE MasterData
GO
INSERT INTO MDAgents (ACC_AGENT_CODE, ACC_AGENT_DESC) VALUES ('11051', N'موجودي مواد و كالا')
INSERT INTO MDAgents (ACC_AGENT_CODE, ACC_AGENT_DESC) VALUES ('11052', N'كالاي در راه بين وماکها')
INSERT INTO MDAgents (ACC_AGENT_CODE, ACC_AGENT_DESC) VALUES ('11061', N'كالاي در جريان ساخت')
INSERT INTO MDAgents (ACC_AGENT_CODE, ACC_AGENT_DESC) VALUES ('11081', N'مواد نزد پيمانكاران')
INSERT INTO MDAgents (ACC_AGENT_CODE, ACC_AGENT_DESC) VALUES ('21011', N'حسابهاي پرداختني تجاري')
INSERT INTO MDAgents (ACC_AGENT_CODE, ACC_AGENT_DESC) VALUES ('61011', N'بهاي تمام شده كالاي فروش رفته')
INSERT INTO MDAgents (ACC_AGENT_CODE, ACC_AGENT_DESC) VALUES ('81011', N'هزينه مواد مصرفي')
INSERT INTO MDAgents (ACC_AGENT_CODE, ACC_AGENT_DESC) VALUES ('81021', N'كسري و اضافات وماک')
GO
INSERT INTO MDAccDetails (ACC_DET_CODE, ACC_DET_DESC) VALUES ('210021', N'موجودي وماک دفتر مركزي')
INSERT INTO MDAccDetails (ACC_DET_CODE, ACC_DET_DESC) VALUES ('210081', N'موجودي شعبه تيروان')
INSERT INTO MDAccDetails (ACC_DET_CODE, ACC_DET_DESC) VALUES ('210091', N'موجودي وماک اماني تامين كننده')
INSERT INTO MDAccDetails (ACC_DET_CODE, ACC_DET_DESC) VALUES ('540003', N'پيمانكار رنگ آميزي ساحل')
INSERT INTO MDAccDetails (ACC_DET_CODE, ACC_DET_DESC) VALUES ('540501', N'پروژه توسعه خط بسته بندي')
GO
-- The screens' access items. The menu items are the menu tree's own numbers, made here
-- already so that the clerks' right can name them; the administrators get every right on
-- all of them from the menu tree's script. The clerks see the templates, unchanged.
USE Common
GO
INSERT INTO uAccess (AccessSN, SystemID, AccessNO, Name, Sharh, Type, DefaultEnable)
    SELECT 1024.101, 1.101, 1024, 'mnuCodingAsnadMaster', N'کدينگ اسناد جامع مالي', 'Mnu', 0
    WHERE NOT EXISTS (SELECT 1 FROM uAccess WHERE SystemID = 1.101 AND Name = 'mnuCodingAsnadMaster')
INSERT INTO uAccess (AccessSN, SystemID, AccessNO, Name, Sharh, Type, DefaultEnable) VALUES (1380.101, 1.101, 1380, 'aShablonAsnad', N'الگوي اسناد جامع مالي', 'Tbl', 0)
INSERT INTO uAccess (AccessSN, SystemID, AccessNO, Name, Sharh, Type, DefaultEnable) VALUES (1381.101, 1.101, 1381, 'aAutoInvoiceFromVemak', N'وماکهاي فاكتور فروش خودكار', 'Tbl', 0)
GO
INSERT INTO uGroupAccess (GroupAccessSN, UserGroupID, AccessID, Enable, Ins, Upd, Del, Value)
    SELECT 92024.101, 2.101, a.AccessSN, 1, 0, 0, 0, 0 FROM uAccess a
    WHERE a.SystemID = 1.101 AND a.Name = 'mnuCodingAsnadMaster'
INSERT INTO uGroupAccess (GroupAccessSN, UserGroupID, AccessID, Enable, Ins, Upd, Del, Value) VALUES (92380.101, 2.101, 1380.101, 1, 0, 0, 0, 0)
GO
-- The accounting transfer: a month of valued documents of warehouse 1.101 (receipts and
-- issues; the receipts on invoices are those of the procurement demo) and one receipt of
-- warehouse 5.101, a receipt with a row still without money value (the check mode lists it),
-- and the codings they need.
USE Vemak
GO
INSERT INTO aSanad (SanadSN, TarakoneshID, VemakID, NoeVemakID, Date, MoaserDate, TarafeSanadID, Tozih, Vaziyat, VaziyateMali, IUserId)
SELECT x.SN, x.T, x.V, x.NV, s.Date, s.Date, x.Taraf, N'سند نمونه انتقال به حسابداري', 4, 1, 1
FROM aSanad s CROSS JOIN (SELECT 62000.101 AS SN, 1 AS T, 1.101 AS V, 1.101 AS NV, 6.101 AS Taraf
                          UNION ALL SELECT 62002.101, 1, 1.101, 1.101, 5.101
                          UNION ALL SELECT 62003.101, 1, 5.101, 3.101, 5.101
                          UNION ALL SELECT 62004.101, 1, 1.101, 2.101, 6.101) x
WHERE s.SanadSN = 13.101
GO
INSERT INTO aRadifeSanad (RadifeSanadSN, SanadID, KalaID, GorooheKalaID, MeghdareVaredeh, MeghdareSadereh, IUserId)
SELECT x.SN, x.Sanad, k.KalaSN, k.GorooheKalaID, x.Vared, x.Sader, 1
FROM aKala k INNER JOIN (SELECT 62000.101 AS SN, 62000.101 AS Sanad, 1.101 AS Kala, 10 AS Vared, NULL AS Sader
                         UNION ALL SELECT 62001.101, 62000.101, 7.101, 5, NULL
                         UNION ALL SELECT 62003.101, 62002.101, 7.101, 4, NULL
                         UNION ALL SELECT 62004.101, 62003.101, 2.101, 2, NULL
                         UNION ALL SELECT 62005.101, 62004.101, 2.101, 6, NULL) x ON x.Kala = k.KalaSN
GO
INSERT INTO aRialeSanad (RialeSanadSN, SanadID, RadifeSanadID, GheymateVaredeh, GheymateSadereh, GheymateDededizer, aNoehazineID, isfix, IUserId)
SELECT x.SN, x.Sanad, x.Radif, x.Vared, x.Sader, x.Dededizer, 1.101, 0, 1
FROM (SELECT 62000.101 AS SN, 62000.101 AS Sanad, 62000.101 AS Radif, 4520000 AS Vared, NULL AS Sader, 4400000 AS Dededizer
      UNION ALL SELECT 62001.101, 62000.101, 62001.101, 1500000, NULL, 1450000
      UNION ALL SELECT 62003.101, 62003.101, 62004.101, 760000, NULL, 750000
      UNION ALL SELECT 62004.101, 62004.101, 62005.101, 2280000, NULL, 2200000) x
GO
INSERT INTO aCodingAsnad (CodingSanadSN, TarakoneshId, NoeKalaID, VemakId, CodMoein, BedBes)
SELECT d.TarakoneshID * 10000 + v.VemakCode * 100 + n.NoeKalaCode * 2 + b.BedBes + 0.101,
       d.TarakoneshID, n.NoeKalaSN, v.VemakSN,
       CONVERT(varchar(20), (CASE WHEN b.BedBes = 1 THEN 1100000 ELSE 2100000 END) + n.NoeKalaCode * 1000 + d.TarakoneshID),
       b.BedBes
FROM (SELECT DISTINCT s.TarakoneshID, s.VemakID, k.NoeKalaID
      FROM aRadifeSanad rs
      INNER JOIN aSanad s ON s.SanadSN = rs.SanadID
      INNER JOIN aKala k ON k.KalaSN = rs.KalaID
      WHERE s.SanadSN BETWEEN 62000 AND 62999.999) d
INNER JOIN aVemak v ON v.VemakSN = d.VemakID
INNER JOIN aNoeKala n ON n.NoeKalaSN = d.NoeKalaID
CROSS JOIN (SELECT 0 AS BedBes UNION ALL SELECT 1) b
WHERE NOT EXISTS (SELECT 1 FROM aCodingAsnad c WHERE c.TarakoneshId = d.TarakoneshID AND c.VemakId = d.VemakID
                  AND c.NoeKalaID = d.NoeKalaID AND c.BedBes = b.BedBes)
GO
-- The cost types (level-3 details) the comprehensive previews of types 109 and 9 offer.
USE MasterData
GO
INSERT INTO MDAccDetails (ACC_DET_CODE, ACC_DET_DESC) VALUES ('310001', N'هزينه توليد')
INSERT INTO MDAccDetails (ACC_DET_CODE, ACC_DET_DESC) VALUES ('310002', N'هزينه اداري')
INSERT INTO MDAccCostType (ACC_DET_CODE) VALUES ('310001')
INSERT INTO MDAccCostType (ACC_DET_CODE) VALUES ('310002')
GO
-- The send's right: the administrators get every right from the menu tree's script; the
-- clerks none.
USE Common
GO
INSERT INTO uAccess (AccessSN, SystemID, AccessNO, Name, Sharh, Type, DefaultEnable) VALUES (1630.101, 1.101, 1630, 'cmdInsertAsnadMali', N'ثبت اسناد در مالي', 'Cmd', 0)
GO
-- Sending to accounting: the factory reaches both accounting databases of this folder, the
-- head office the current system's only. Each accounting database holds one document sent
-- before (the current system's already given its final number); the warehouse documents
-- they were made of are not in the demo, whose document counts other screens' tests read.
USE Common
GO
INSERT INTO uConnection (ConnectionSN, SystemLocationID, ConnectionKey, ServerName, Provider, DatabaseName, SqlUser, SqlPassword, ConnectTimeout, CommandTimeout)
    VALUES (63001.101, 1.101, 'Mali', 'embedded:', 'embedded', 'Mali', 'kuzprogrammer', '1890119CD486BB7BE7191DD6CC870E8E', 60, 300)
INSERT INTO uConnection (ConnectionSN, SystemLocationID, ConnectionKey, ServerName, Provider, DatabaseName, SqlUser, SqlPassword, ConnectTimeout, CommandTimeout)
    VALUES (63002.101, 1.101, 'MasterData', 'embedded:', 'embedded', 'MasterData', 'kuzprogrammer', '1890119CD486BB7BE7191DD6CC870E8E', 60, 300)
INSERT INTO uConnection (ConnectionSN, SystemLocationID, ConnectionKey, ServerName, Provider, DatabaseName, SqlUser, SqlPassword, ConnectTimeout, CommandTimeout)
    VALUES (63003.101, 2.101, 'Mali', 'embedded:', 'embedded', 'Mali', 'kuzprogrammer', '1890119CD486BB7BE7191DD6CC870E8E', 30, 600)
GO
USE Mali
GO
INSERT INTO VemakAccDoc (uniqueid, Acc_Doc_Temp_no, acc_doc_no, DocDate, Sharh, SourceSystem, ReceiverUserID, SendDate, HostName, CompanyNo, Mode, SendKey)
    VALUES (2, 1, 1401, '030115', N'رسيد خريد از وماک مركزي كارخانه', N'وماک ', 1, '030115', 'ANBAR-PC1', NULL, 8, 'demo-63-1')
INSERT INTO VemakAccDocLine (uniqueid, LineNo, SanadSN, Shomareh, NoeKalaSN, LineDate, CodMoein, Tafsili, Sharh, Bedehkar, Bestankar, Orderi)
    VALUES (2, 1, 63001.101, 63001, 1.101, '03/01/15', '1101001', NULL, N'رسيد شماره 63001', 1200000, 0, 1)
INSERT INTO VemakAccDocLine (uniqueid, LineNo, SanadSN, Shomareh, NoeKalaSN, LineDate, CodMoein, Tafsili, Sharh, Bedehkar, Bestankar, Orderi)
    VALUES (2, 2, 63001.101, 63001, 1.101, '03/01/15', '2101001', NULL, N'رسيد شماره 63001', 0, 1200000, 2)
INSERT INTO VemakAccSendKey (SendKey, State, uniqueid) VALUES ('demo-63-1', 1, 2)
GO
USE MasterData
GO
INSERT INTO VemakAccDoc (uniqueid, Acc_Doc_Temp_no, acc_doc_no, DocDate, Sharh, SourceSystem, ReceiverUserID, SendDate, HostName, CompanyNo, Mode, SendKey)
    VALUES (1000000001, 1, NULL, '030120', N'حواله مصرف از وماک مركزي كارخانه', N'وماک ', 1, '030120', 'ANBAR-PC1', 12, 8, 'demo-63-2')
INSERT INTO VemakAccDocLine (uniqueid, LineNo, SanadSN, Shomareh, NoeKalaSN, LineDate, CodMoein, Tafsili, Sharh, Bedehkar, Bestankar, Orderi)
    VALUES (1000000001, 1, 63002.101, 63002, 1.101, '03/01/20', '11051', 'A', N'حواله شماره 63002', 800000, 0, 1)
INSERT INTO VemakAccDocLine (uniqueid, LineNo, SanadSN, Shomareh, NoeKalaSN, LineDate, CodMoein, Tafsili, Sharh, Bedehkar, Bestankar, Orderi)
    VALUES (1000000001, 2, 63002.101, 63002, 1.101, '03/01/20', '21011', 'B', N'حواله شماره 63002', 0, 800000, 2)
INSERT INTO VemakAccSendKey (SendKey, State, uniqueid) VALUES ('demo-63-2', 1, 1000000001)
GO
-- The opening documents' money values (transaction 80, the demo's year-end count issues one):
-- the stock on the debit side, split by goods kind as the receipts are, against the opening
-- balance account.
USE Vemak
GO
INSERT INTO aShablonAsnad (ShablonSN, TarakoneshID, Moin, BedBes, NeedNoeKala, Tafsili1, Tafsili2, Tafsili3, Tafsili4, Tafsili5, Tafsili6)
VALUES (50000.101, 80, '11051', 1, 1, 'VemakCode', 'KalaCode', NULL, NULL, NULL, NULL)
INSERT INTO aShablonAsnad (ShablonSN, TarakoneshID, Moin, BedBes, NeedNoeKala, Tafsili1, Tafsili2, Tafsili3, Tafsili4, Tafsili5, Tafsili6)
VALUES (50001.101, 80, '31011', 0, 0, 'VemakCode', NULL, NULL, NULL, NULL, NULL)
GO
-- The year-end count's documents in the product warehouse (the demo's procedure step issues
-- them after this script) hold every goods kind the warehouse's rows hold.
INSERT INTO aCodingAsnad (CodingSanadSN, TarakoneshId, NoeKalaID, VemakId, CodMoein, BedBes)
SELECT t.TarakoneshID * 10000 + v.VemakCode * 100 + n.NoeKalaCode * 2 + b.BedBes + 0.101,
       t.TarakoneshID, n.NoeKalaSN, v.VemakSN,
       CONVERT(varchar(20), (CASE WHEN b.BedBes = 1 THEN 1100000 ELSE 2100000 END) + n.NoeKalaCode * 1000 + t.TarakoneshID),
       b.BedBes
FROM (SELECT DISTINCT k.NoeKalaID FROM aRadifeSanad rs INNER JOIN aSanad s ON s.SanadSN = rs.SanadID
      INNER JOIN aKala k ON k.KalaSN = rs.KalaID WHERE s.VemakID = 5.101) d
INNER JOIN aNoeKala n ON n.NoeKalaSN = d.NoeKalaID
CROSS JOIN aVemak v
CROSS JOIN (SELECT 14 AS TarakoneshID UNION ALL SELECT 80 UNION ALL SELECT 114) t
CROSS JOIN (SELECT 0 AS BedBes UNION ALL SELECT 1) b
WHERE v.VemakSN = 5.101
  AND NOT EXISTS (SELECT 1 FROM aCodingAsnad c WHERE c.TarakoneshId = t.TarakoneshID AND c.VemakId = v.VemakSN
                  AND c.NoeKalaID = n.NoeKalaSN AND c.BedBes = b.BedBes)
GO
INSERT INTO aNoeKalaMoin (NoeKalaMoinSN, shablonID, NoekalaID)
SELECT 50000 + n.NoeKalaCode + 0.101, 50000.101, n.NoeKalaSN
FROM aNoeKala n
WHERE n.NoeKalaCode IN (1, 2, 3, 4)
GO
USE MasterData
GO
INSERT INTO MDAgents (ACC_AGENT_CODE, ACC_AGENT_DESC) VALUES ('31011', N'تراز افتتاحيه')
GO
-- The treasury step and the sent-document links. The treasury database of this folder is
-- Khazaneh: its steps run request, finance check, cheque writing, paid (the last has no next
-- step). Orders: 640001 movable (two orders with that number, the later cheque judged), 640002
-- already paid, 640003 void, 640004 without an invoice, 640005 of invoice kind 2, 640006 of
-- status 99, 640007 movable with no current step recorded (StatusID NULL).
USE Vemak
GO
UPDATE Preferences SET PrefVarCharValue = 'Khazaneh' WHERE PreferenceKey = 'khazanehDB'
GO
-- The payment-order step is offered on the site whose server this is: "embedded:" alone names
-- the data folder the program works on, so the demo folder offers it wherever it lies.
INSERT INTO Preferences (PreferenceKey, PrefInt1Value, PrefVarCharValue, PrefState) VALUES ('KhazanehServer', NULL, 'embedded:', 1)
GO
USE Khazaneh
GO
INSERT INTO PayOrderStep (StepID, StepName, LocationName, NextStepID) VALUES (1, N'ثبت درخواست', N'واحد تداركات', 2)
INSERT INTO PayOrderStep (StepID, StepName, LocationName, NextStepID) VALUES (2, N'بررسي مالي', N'امور مالي', 3)
INSERT INTO PayOrderStep (StepID, StepName, LocationName, NextStepID) VALUES (3, N'صدور چك', N'خزانه داري', 4)
INSERT INTO PayOrderStep (StepID, StepName, LocationName, NextStepID) VALUES (4, N'پرداخت شده', N'خزانه داري', NULL)
INSERT INTO PayOrder (OrderID, OrderNo, ChequeDate, PayOrderStatusID, Ebtaled, StatusID) VALUES (1, 640001, '030110', 1, 0, 1)
INSERT INTO PayOrder (OrderID, OrderNo, ChequeDate, PayOrderStatusID, Ebtaled, StatusID) VALUES (2, 640001, '030220', 1, 0, 2)
INSERT INTO PayOrder (OrderID, OrderNo, ChequeDate, PayOrderStatusID, Ebtaled, StatusID) VALUES (3, 640002, '030221', 2, 0, 4)
INSERT INTO PayOrder (OrderID, OrderNo, ChequeDate, PayOrderStatusID, Ebtaled, StatusID) VALUES (4, 640003, '030222', 1, 1, 2)
INSERT INTO PayOrder (OrderID, OrderNo, ChequeDate, PayOrderStatusID, Ebtaled, StatusID) VALUES (5, 640004, '030223', 1, 0, 2)
INSERT INTO PayOrder (OrderID, OrderNo, ChequeDate, PayOrderStatusID, Ebtaled, StatusID) VALUES (6, 640005, '030224', 1, 0, 2)
INSERT INTO PayOrder (OrderID, OrderNo, ChequeDate, PayOrderStatusID, Ebtaled, StatusID) VALUES (7, 640006, '030225', 99, 0, 2)
INSERT INTO PayOrder (OrderID, OrderNo, ChequeDate, PayOrderStatusID, Ebtaled, StatusID) VALUES (8, 640007, '030226', 1, 0, NULL)
INSERT INTO PayOrderFactor (OrderNo, vaziyat, NoeFactor) VALUES (640001, 2, 1)
INSERT INTO PayOrderFactor (OrderNo, vaziyat, NoeFactor) VALUES (640002, 2, 1)
INSERT INTO PayOrderFactor (OrderNo, vaziyat, NoeFactor) VALUES (640003, 2, 1)
INSERT INTO PayOrderFactor (OrderNo, vaziyat, NoeFactor) VALUES (640005, 2, 2)
INSERT INTO PayOrderFactor (OrderNo, vaziyat, NoeFactor) VALUES (640006, 2, 1)
INSERT INTO PayOrderFactor (OrderNo, vaziyat, NoeFactor) VALUES (640007, 2, 1)
GO
-- Links of sent rows: receipt 4.101's first row, invoiced on 1.111, went into the current
-- system's document 2 (still there); the same row's link to a document 64003 that the
-- accounting system has since removed is an orphan the browser may delete.
USE Vemak
GO
INSERT INTO atblasnadmali (AsnadErsalSN, accountid, sanadid, radifesanadid, factorsn) VALUES (64001.101, 2, 4.101, 9.101, 1.111)
INSERT INTO atblasnadmali (AsnadErsalSN, accountid, sanadid, radifesanadid, factorsn) VALUES (64002.101, 64003, 4.101, 9.101, 1.111)
GO
-- The link browser's menu item: the administrators get every right from the menu tree's
-- script; the clerks look at the links without deleting them.
USE Common
GO
INSERT INTO uAccess (AccessSN, SystemID, AccessNO, Name, Sharh, Type, DefaultEnable) VALUES (1790.101, 1.101, 1790, 'mnuAsnadErsali', N'اسناد ارسال شده به مالي', 'Mnu', 0)
INSERT INTO uGroupAccess (GroupAccessSN, UserGroupID, AccessID, Enable, Ins, Upd, Del, Value) VALUES (92790.101, 2.101, 1790.101, 1, 0, 0, 0, 0)
GO
-- The reconciliation reports' demo: the two purchases of the warehouse demo's last block as
-- finance booked them, the first in the current accounting system 500,000 rials under its
-- warehouse value (shared over its two rows in proportion to their values), the second in
-- the second system 600,000 over it; each linked to its whole document. Their keys and
-- temporary numbers are the next ones each system's importer would give.
USE Mali
GO
INSERT INTO VemakAccDoc (uniqueid, Acc_Doc_Temp_no, acc_doc_no, DocDate, Sharh, SourceSystem, ReceiverUserID, SendDate, HostName, CompanyNo, Mode)
SELECT 3, 2, 1402, s.Date, N'رسيد خريد پودر تالك و رزين اپوكسي', N'وماک ', 1, s.Date, 'ANBAR-PC1', NULL, 8
FROM Vemak..aSanad s WHERE s.SanadSN = 83000.101
INSERT INTO VemakAccDocLine (uniqueid, LineNo, SanadSN, Shomareh, NoeKalaSN, LineDate, CodMoein, Tafsili, Sharh, Bedehkar, Bestankar, Orderi)
SELECT 3, l.LineNo, s.SanadSN, s.Shomareh, 1.101, dbo.FormatDate(s.Date), l.CodMoein, NULL, N'رسيد خريد', l.Bedehkar, l.Bestankar, l.LineNo
FROM (SELECT 1 AS LineNo, '1101001' AS CodMoein, CAST(24500000 AS decimal(18,3)) AS Bedehkar, CAST(0 AS decimal(18,3)) AS Bestankar
      UNION ALL SELECT 2, '2101001', 0, 24500000) l
CROSS JOIN Vemak..aSanad s WHERE s.SanadSN = 83000.101
GO
USE MasterData
GO
INSERT INTO VemakAccDoc (uniqueid, Acc_Doc_Temp_no, acc_doc_no, DocDate, Sharh, SourceSystem, ReceiverUserID, SendDate, HostName, CompanyNo, Mode)
SELECT 1000000002, 2, 1402, s.Date, N'رسيد خريد سود سوزآور', N'وماک ', 1, s.Date, 'ANBAR-PC1', 12, 8
FROM Vemak..aSanad s WHERE s.SanadSN = 83001.101
INSERT INTO VemakAccDocLine (uniqueid, LineNo, SanadSN, Shomareh, NoeKalaSN, LineDate, CodMoein, Tafsili, Sharh, Bedehkar, Bestankar, Orderi)
SELECT 1000000002, l.LineNo, s.SanadSN, s.Shomareh, 1.101, dbo.FormatDate(s.Date), l.CodMoein, NULL, N'رسيد خريد', l.Bedehkar, l.Bestankar, l.LineNo
FROM (SELECT 1 AS LineNo, '11051' AS CodMoein, CAST(12600000 AS decimal(18,3)) AS Bedehkar, CAST(0 AS decimal(18,3)) AS Bestankar
      UNION ALL SELECT 2, '21011', 0, 12600000) l
CROSS JOIN Vemak..aSanad s WHERE s.SanadSN = 83001.101
GO
USE Vemak
GO
INSERT INTO atblasnadmali (AsnadErsalSN, accountid, sanadid, radifesanadid, factorsn)
VALUES (83000.101, 3, 83000.101, NULL, NULL), (83001.101, 1000000002, 83001.101, NULL, NULL)
GO
-- A linked document is handed to accounting: no preview offers it again. Marked as made so,
-- not as a later edit (no update stamp).
UPDATE aSanad SET VaziyateMali = 4, UDate = 0x00 WHERE SanadSN IN (SELECT sanadid FROM atblasnadmali)
UPDATE aSanad SET UDate = NULL WHERE SanadSN IN (SELECT sanadid FROM atblasnadmali)
GO
