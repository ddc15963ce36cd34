-- The fourth share's demo: procurement structures for the procurement goods of the central
-- warehouse and two more goods (goods 100008 has none), the procurement database's copy of
-- its contractors' counterparties, the sales side's cartons, material ties and product
-- warehouses, the general warehouses matched with them, a standard package capacity, the
-- finance codes of one product, and the access items of the screens.
USE Dededizer
GO
INSERT INTO tSakhtar (SakhtarSN, KalaID, Sharh) VALUES (1.111, 1.101, N'ساختار خريد مواد اوليه')
INSERT INTO tSakhtar (SakhtarSN, KalaID, Sharh) VALUES (2.111, 2.101, N'ساختار خريد مواد اوليه')
INSERT INTO tSakhtar (SakhtarSN, KalaID, Sharh) VALUES (3.111, 3.101, N'ساختار خريد مواد اوليه')
INSERT INTO tSakhtar (SakhtarSN, KalaID, Sharh) VALUES (4.111, 4.101, N'ساختار خريد مواد اوليه')
INSERT INTO tSakhtar (SakhtarSN, KalaID, Sharh) VALUES (5.111, 5.101, N'ساختار خريد مواد اوليه')
INSERT INTO tSakhtar (SakhtarSN, KalaID, Sharh) VALUES (6.111, 6.101, N'ساختار خريد مواد اوليه')
INSERT INTO tSakhtar (SakhtarSN, KalaID, Sharh) VALUES (7.111, 7.101, N'ساختار خريد مواد اوليه')
INSERT INTO tSakhtar (SakhtarSN, KalaID, Sharh) VALUES (8.111, 40.101, N'ساختار خريد قطعات')
INSERT INTO tSakhtar (SakhtarSN, KalaID, Sharh) VALUES (9.111, 41.101, N'ساختار خريد قطعات')
GO
INSERT INTO tTarafeSanad (TarafeSanadSN, Sharh) SELECT TarafeSanadSN, Dsc FROM Vemak..aTarafeSanad WHERE TarafeSanadSN IN (5.101, 6.101, 7.101, 11.101, 12.101)
GO
USE MasterData
GO
INSERT INTO MDProductPackage (ProductCode, NoInPackage) VALUES ('P0001', 12)
INSERT INTO MDProductPackage (ProductCode, NoInPackage) VALUES ('P0002', 6)
INSERT INTO MDProductPackage (ProductCode, NoInPackage) VALUES ('P0003', 4)
INSERT INTO MDProductPackage (ProductCode, NoInPackage) VALUES ('P0004', 24)
INSERT INTO MDProductPackage (ProductCode, NoInPackage) VALUES ('P0005', 20)
GO
INSERT INTO MDProductMaterial (ProductCode, MaterialID) VALUES ('P0001', 5001)
INSERT INTO MDProductMaterial (ProductCode, MaterialID) VALUES ('P0002', 0)
INSERT INTO MDProductMaterial (ProductCode, MaterialID) VALUES ('P0003', 5003)
GO
INSERT INTO MDWarehouse (Warehouseid, whname) VALUES (1, N'انبار محصول كارخانه')
INSERT INTO MDWarehouse (Warehouseid, whname) VALUES (2, N'انبار محصول تهران')
INSERT INTO MDWarehouse (Warehouseid, whname) VALUES (3, N'انبار محصول صادراتي')
INSERT INTO MDWarehouse (Warehouseid, whname) VALUES (11, N'انبار محصول پخش سراسري')
INSERT INTO MDWarehouse (Warehouseid, whname) VALUES (12, N'انبار محصول فروشگاهها')
GO
USE Vemak
GO
INSERT INTO aTarafesanadWarehouse (VemakWarehouseSn, TarafesanadID, WarehouseID) VALUES (3.101, 1.101, 1)
INSERT INTO aTarafesanadWarehouse (VemakWarehouseSn, TarafesanadID, WarehouseID) VALUES (4.101, 1.101, 2)
INSERT INTO aTarafesanadWarehouse (VemakWarehouseSn, TarafesanadID, WarehouseID) VALUES (5.101, 2.101, 3)
GO
UPDATE aKala SET NoInpackage_Std = 6 WHERE KalaSN = 221.101
UPDATE aKala SET ACC_DET_CODE = '310060', Cost_CODE = '101', kalaaccdetails = '410001' WHERE KalaSN = 215.101
GO
-- The screens' tables. The administrators hold every right; the clerks look at the goods'
-- codes, capacities and factors and change nothing.
USE Common
GO
INSERT INTO uAccess (AccessSN, SystemID, AccessNO, Name, Sharh, Type, DefaultEnable) VALUES (800.101, 1.101, 800, 'MaliaKala', N'کد فروش / جامع مالي کالا', 'Tbl', 0)
INSERT INTO uAccess (AccessSN, SystemID, AccessNO, Name, Sharh, Type, DefaultEnable) VALUES (801.101, 1.101, 801, 'aKalaNoInpackageM', N'ظرفيت استاندارد بسته كالا', 'Tbl', 0)
INSERT INTO uAccess (AccessSN, SystemID, AccessNO, Name, Sharh, Type, DefaultEnable) VALUES (802.101, 1.101, 802, 'aKalaNoInpackage', N'ظرفيت بسته كالا براي طرف حساب', 'Tbl', 0)
INSERT INTO uAccess (AccessSN, SystemID, AccessNO, Name, Sharh, Type, DefaultEnable) VALUES (803.101, 1.101, 803, 'aKalaImportant', N'ضريب اهميت کالا', 'Tbl', 0)
INSERT INTO uAccess (AccessSN, SystemID, AccessNO, Name, Sharh, Type, DefaultEnable) VALUES (804.101, 1.101, 804, 'aPayVemakKala', N'كالاهاي تداركاتي هر وماک', 'Tbl', 0)
INSERT INTO uAccess (AccessSN, SystemID, AccessNO, Name, Sharh, Type, DefaultEnable) VALUES (805.101, 1.101, 805, 'aTarafesanadWarehouse', N'تطابق وماک عمومي و وماک محصول', 'Tbl', 0)
GO
INSERT INTO uGroupAccess (GroupAccessSN, UserGroupID, AccessID, Enable, Ins, Upd, Del, Value)
    SELECT AccessSN + 5000, 1.101, AccessSN, 1, 1, 1, 1, 1 FROM uAccess WHERE SystemID = 1.101 AND AccessNO BETWEEN 800 AND 899
INSERT INTO uGroupAccess (GroupAccessSN, UserGroupID, AccessID, Enable, Ins, Upd, Del, Value)
    SELECT AccessSN + 6000, 3.101, AccessSN, 1, 1, 1, 1, 1 FROM uAccess WHERE SystemID = 1.101 AND AccessNO BETWEEN 800 AND 899
GO
INSERT INTO uGroupAccess (GroupAccessSN, UserGroupID, AccessID, Enable, Ins, Upd, Del, Value) VALUES (7800.101, 2.101, 800.101, 1, 0, 0, 0, 0)
INSERT INTO uGroupAccess (GroupAccessSN, UserGroupID, AccessID, Enable, Ins, Upd, Del, Value) VALUES (7801.101, 2.101, 801.101, 1, 0, 0, 0, 0)
INSERT INTO uGroupAccess (GroupAccessSN, UserGroupID, AccessID, Enable, Ins, Upd, Del, Value) VALUES (7802.101, 2.101, 802.101, 1, 0, 0, 0, 0)
INSERT INTO uGroupAccess (GroupAccessSN, UserGroupID, AccessID, Enable, Ins, Upd, Del, Value) VALUES (7803.101, 2.101, 803.101, 1, 0, 0, 0, 0)
GO
