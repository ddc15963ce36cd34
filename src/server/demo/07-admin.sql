-- The demo's administration data: what the documents, arrival notices and gate exits of the
-- factory's warehouses require, the arrival notice's permit switches, the correction
-- switches of the transaction types that need them, the permits' registration periods,
-- the card switch of the settings screen, the company's initial information, and the
-- servers of the usage-log report: the head office's is this data folder itself, factory 1's
-- the folder "sites/fact1" inside it, which scripts/run makes beside the demo.
USE Vemak
GO
-- Receipts need an arrival notice; consumption issues a request and a permit of request
-- type 3; transfers a permit; production receipts a reference document; the arrival
-- notice (9001) and the gate exit permit (9002) an entry-exit record. The rows name the
-- raw-materials type only, which every warehouse of the demo keeps.
INSERT INTO aAccessVemak (AccessVemakSN, VemakID, NoeVemakID, TarakoneshID, Barnameh, Darkhast, Mojavez, Marja, VoroodKhorooj, DarkhastForMojavez)
    VALUES (1.101, 1.101, 1.101, 1, 1, 0, 0, 0, 0, NULL)
INSERT INTO aAccessVemak (AccessVemakSN, VemakID, NoeVemakID, TarakoneshID, Barnameh, Darkhast, Mojavez, Marja, VoroodKhorooj, DarkhastForMojavez)
    VALUES (2.101, 1.101, 1.101, 104, 0, 1, 1, 0, 1, 3)
INSERT INTO aAccessVemak (AccessVemakSN, VemakID, NoeVemakID, TarakoneshID, Barnameh, Darkhast, Mojavez, Marja, VoroodKhorooj, DarkhastForMojavez)
    VALUES (3.101, 1.101, 1.101, 105, 0, 0, 1, 0, 0, 1)
INSERT INTO aAccessVemak (AccessVemakSN, VemakID, NoeVemakID, TarakoneshID, Barnameh, Darkhast, Mojavez, Marja, VoroodKhorooj, DarkhastForMojavez)
    VALUES (4.101, 5.101, 1.101, 10, 0, 0, 0, 1, 0, NULL)
INSERT INTO aAccessVemak (AccessVemakSN, VemakID, NoeVemakID, TarakoneshID, Barnameh, Darkhast, Mojavez, Marja, VoroodKhorooj, DarkhastForMojavez)
    VALUES (5.101, 1.101, 1.101, 9001, 0, 0, 0, 0, 1, NULL)
INSERT INTO aAccessVemak (AccessVemakSN, VemakID, NoeVemakID, TarakoneshID, Barnameh, Darkhast, Mojavez, Marja, VoroodKhorooj, DarkhastForMojavez)
    VALUES (6.101, 1.101, 1.101, 9002, 0, 0, 0, 0, 1, NULL)
INSERT INTO aAccessVemak (AccessVemakSN, VemakID, NoeVemakID, TarakoneshID, Barnameh, Darkhast, Mojavez, Marja, VoroodKhorooj, DarkhastForMojavez)
    VALUES (7.101, 5.101, 1.101, 104, 0, 1, 0, 1, 0, 4)
GO
INSERT INTO aBarnamehMojavez (BarnameMojavezSn, VemakID, NoevemakId, MOjavezBarnameh) VALUES (1.101, 1.101, 1.101, 1)
INSERT INTO aBarnamehMojavez (BarnameMojavezSn, VemakID, NoevemakId, MOjavezBarnameh) VALUES (2.101, 5.101, 1.101, 0)
INSERT INTO aBarnamehMojavez (BarnameMojavezSn, VemakID, NoevemakId, MOjavezBarnameh) VALUES (3.101, 1.102, 1.101, 1)
GO
INSERT INTO aTarakonesh_NeedAllowEdit (tarakoneshid) VALUES (1)
INSERT INTO aTarakonesh_NeedAllowEdit (tarakoneshid) VALUES (104)
INSERT INTO aTarakonesh_NeedAllowEdit (tarakoneshid) VALUES (105)
INSERT INTO aTarakonesh_NeedAllowEdit (tarakoneshid) VALUES (116)
GO
INSERT INTO ATAllowEdit (AtAllowEditSn, VemakID, NoeVemakID, TarakoneshID, AllowEdit) VALUES (1.101, 1.101, 1.101, 1, 1)
INSERT INTO ATAllowEdit (AtAllowEditSn, VemakID, NoeVemakID, TarakoneshID, AllowEdit) VALUES (2.101, 1.101, 1.101, 104, 0)
INSERT INTO ATAllowEdit (AtAllowEditSn, VemakID, NoeVemakID, TarakoneshID, AllowEdit) VALUES (3.101, 5.101, 1.101, 104, 1)
GO
-- Consumption permits stayed open 30 days until the end of 1402, 15 days since; transfers 10.
INSERT INTO TMojavezTarakoneshRoz (MojavezTarakoneshRozSn, TarakoneshID, Fdate, Roz) VALUES (1.101, 104, '020101', 30)
INSERT INTO TMojavezTarakoneshRoz (MojavezTarakoneshRozSn, TarakoneshID, Fdate, Roz) VALUES (2.101, 104, '030101', 15)
INSERT INTO TMojavezTarakoneshRoz (MojavezTarakoneshRozSn, TarakoneshID, Fdate, Roz) VALUES (3.101, 105, '991201', 10)
GO
INSERT INTO Setting (SettingID, Dsc) VALUES (1, N'صدور كارت شناسايي فقط براي اسناد قابل نهايي')
GO
INSERT INTO VemakSetting (VemakSettingSn, SettingId, VemakId, NoeVemakId, Task) VALUES (1.101, 1, 1.101, 1.101, 1)
INSERT INTO VemakSetting (VemakSettingSn, SettingId, VemakId, NoeVemakId, Task) VALUES (2.101, 1, 5.101, 1.101, 0)
INSERT INTO VemakSetting (VemakSettingSn, SettingId, VemakId, NoeVemakId, Task) VALUES (3.101, 1, 1.102, 1.101, 1)
GO
INSERT INTO xInitialize (InitializeID, NameSherkat) VALUES (10100234567, N'شركت نمونه صنعتي')
GO
-- The usage-log report's sites: "embedded:" is this data folder, a relative folder lies in it.
INSERT INTO Preferences (PreferenceKey, PrefInt1Value, PrefVarCharValue, PrefState) VALUES ('LogServer_Opt_center', NULL, 'embedded:', 1)
INSERT INTO Preferences (PreferenceKey, PrefInt1Value, PrefVarCharValue, PrefState) VALUES ('LogServer_Opt_fact1', NULL, 'embedded:sites/fact1', 1)
GO
-- The rights of the administration screens that are not menu items: the correction
-- switches and the two workflow-role tables. The administrators hold every right; the
-- clerks look at the rules, switches and roles and change none of them. The administration's
-- menu items are not the clerks'.
USE Common
GO
INSERT INTO uAccess (AccessSN, SystemID, AccessNO, Name, Sharh, Type, DefaultEnable) VALUES (500.101, 1.101, 500, 'ATAllowEdit', N'اجازه اصلاح اسناد', 'Tbl', 0)
INSERT INTO uAccess (AccessSN, SystemID, AccessNO, Name, Sharh, Type, DefaultEnable) VALUES (501.101, 1.101, 501, 'tDastresiDarkhast', N'دسترسي درخواست كنندگان', 'Tbl', 0)
INSERT INTO uAccess (AccessSN, SystemID, AccessNO, Name, Sharh, Type, DefaultEnable) VALUES (502.101, 1.101, 502, 'tDastresiDarkhastKala', N'دسترسي گروه كالا', 'Tbl', 0)
GO
INSERT INTO uGroupAccess (GroupAccessSN, UserGroupID, AccessID, Enable, Ins, Upd, Del, Value) VALUES (5500.101, 1.101, 500.101, 1, 1, 1, 1, 1)
INSERT INTO uGroupAccess (GroupAccessSN, UserGroupID, AccessID, Enable, Ins, Upd, Del, Value) VALUES (6500.101, 3.101, 500.101, 1, 1, 1, 1, 1)
INSERT INTO uGroupAccess (GroupAccessSN, UserGroupID, AccessID, Enable, Ins, Upd, Del, Value) VALUES (5501.101, 1.101, 501.101, 1, 1, 1, 1, 1)
INSERT INTO uGroupAccess (GroupAccessSN, UserGroupID, AccessID, Enable, Ins, Upd, Del, Value) VALUES (6501.101, 3.101, 501.101, 1, 1, 1, 1, 1)
INSERT INTO uGroupAccess (GroupAccessSN, UserGroupID, AccessID, Enable, Ins, Upd, Del, Value) VALUES (5502.101, 1.101, 502.101, 1, 1, 1, 1, 1)
INSERT INTO uGroupAccess (GroupAccessSN, UserGroupID, AccessID, Enable, Ins, Upd, Del, Value) VALUES (6502.101, 3.101, 502.101, 1, 1, 1, 1, 1)
INSERT INTO uGroupAccess (GroupAccessSN, UserGroupID, AccessID, Enable, Ins, Upd, Del, Value) VALUES (7500.101, 2.101, 500.101, 1, 0, 0, 0, 0)
INSERT INTO uGroupAccess (GroupAccessSN, UserGroupID, AccessID, Enable, Ins, Upd, Del, Value) VALUES (7501.101, 2.101, 501.101, 1, 0, 0, 0, 0)
INSERT INTO uGroupAccess (GroupAccessSN, UserGroupID, AccessID, Enable, Ins, Upd, Del, Value) VALUES (7502.101, 2.101, 502.101, 1, 0, 0, 0, 0)
-- And the requirement rules, to look at only.
INSERT INTO uGroupAccess (GroupAccessSN, UserGroupID, AccessID, Enable, Ins, Upd, Del, Value) VALUES (7528.101, 2.101, 28.101, 1, 0, 0, 0, 0)
GO
