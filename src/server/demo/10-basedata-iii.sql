-- The per-warehouse assignments' demo: the head office's warehouse also takes opening stock
-- and the two corrections, so every document family can be entered at every warehouse and
-- type the demo's users work with (the base data's script assigns the rest); and the access
-- items of the three assignment screens.
USE Vemak
GO
INSERT INTO aVemakTarakonesh (VemakTarakoneshId, TarakoneshId, VemakID, NoeVemakID, MinDate, MaxDate, MohlatVorood, MohlatNahaee, Status) VALUES (55.101, 80, 1.102, 1.101, '030101', '031229', 15, 15, 1)
INSERT INTO aVemakTarakonesh (VemakTarakoneshId, TarakoneshId, VemakID, NoeVemakID, MinDate, MaxDate, MohlatVorood, MohlatNahaee, Status) VALUES (56.101, 81, 1.102, 1.101, '030101', '031229', 15, 15, 1)
INSERT INTO aVemakTarakonesh (VemakTarakoneshId, TarakoneshId, VemakID, NoeVemakID, MinDate, MaxDate, MohlatVorood, MohlatNahaee, Status) VALUES (57.101, 181, 1.102, 1.101, '030101', '031229', 15, 15, 1)
GO
-- The tables of the transactions and the counterparties per warehouse and type, and the
-- four insert buttons (each enabled by the insert right on its own name). The menu items
-- are the menu tree's. The administrators hold every right; the clerks open the goods per
-- warehouse and look at the three lists, without a button.
USE Common
GO
INSERT INTO uAccess (AccessSN, SystemID, AccessNO, Name, Sharh, Type, DefaultEnable) VALUES (700.101, 1.101, 700, 'aVemakTarakonesh', N'تراكنشهاي هر وماک - نوع وماک', 'Tbl', 0)
INSERT INTO uAccess (AccessSN, SystemID, AccessNO, Name, Sharh, Type, DefaultEnable) VALUES (701.101, 1.101, 701, 'aTarafeVemak', N'طرف حساب هر وماک', 'Tbl', 0)
INSERT INTO uAccess (AccessSN, SystemID, AccessNO, Name, Sharh, Type, DefaultEnable) VALUES (702.101, 1.101, 702, 'cmdDarjKala_frmaKalaVemak', N'درج كالا', 'Cmd', 0)
INSERT INTO uAccess (AccessSN, SystemID, AccessNO, Name, Sharh, Type, DefaultEnable) VALUES (703.101, 1.101, 703, 'cmdDarjKalaHa_frmaKalaVemak', N'درج تمامي كالاها', 'Cmd', 0)
INSERT INTO uAccess (AccessSN, SystemID, AccessNO, Name, Sharh, Type, DefaultEnable) VALUES (704.101, 1.101, 704, 'cmdDarjTaraf_frmaTarafeVemak', N'درج طرف حساب', 'Cmd', 0)
INSERT INTO uAccess (AccessSN, SystemID, AccessNO, Name, Sharh, Type, DefaultEnable) VALUES (705.101, 1.101, 705, 'cmdDarjTarafHa_frmaTarafeVemak', N'درج تمامي طرف حسابها', 'Cmd', 0)
GO
INSERT INTO uGroupAccess (GroupAccessSN, UserGroupID, AccessID, Enable, Ins, Upd, Del, Value)
    SELECT AccessSN + 5000, 1.101, AccessSN, 1, 1, 1, 1, 1 FROM uAccess WHERE SystemID = 1.101 AND AccessNO BETWEEN 700 AND 799
INSERT INTO uGroupAccess (GroupAccessSN, UserGroupID, AccessID, Enable, Ins, Upd, Del, Value)
    SELECT AccessSN + 6000, 3.101, AccessSN, 1, 1, 1, 1, 1 FROM uAccess WHERE SystemID = 1.101 AND AccessNO BETWEEN 700 AND 799
GO
INSERT INTO uGroupAccess (GroupAccessSN, UserGroupID, AccessID, Enable, Ins, Upd, Del, Value) VALUES (7700.101, 2.101, 700.101, 1, 0, 0, 0, 0)
INSERT INTO uGroupAccess (GroupAccessSN, UserGroupID, AccessID, Enable, Ins, Upd, Del, Value) VALUES (7701.101, 2.101, 701.101, 1, 0, 0, 0, 0)
INSERT INTO uGroupAccess (GroupAccessSN, UserGroupID, AccessID, Enable, Ins, Upd, Del, Value) VALUES (7799.101, 2.101, 10.101, 1, 0, 0, 0, 0)
GO
