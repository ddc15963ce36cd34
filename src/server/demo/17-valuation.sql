-- The demo's standard prices: the second and the imported grade of citric acid have one for
-- the folder's own year and one for 1403; the other goods have none, so their rows show an
-- empty price.
USE Vemak
GO
INSERT INTO aGheymateStandard (GhaymatstndSn, KalaID, Sal, Gheymat)
SELECT 1.101, 2.101, CONVERT(int, LEFT(dbo.JToday(CONVERT(char(10), GETDATE(), 20), 'SHORT'), 2)), 450000
INSERT INTO aGheymateStandard (GhaymatstndSn, KalaID, Sal, Gheymat)
SELECT 2.101, 3.101, CONVERT(int, LEFT(dbo.JToday(CONVERT(char(10), GETDATE(), 20), 'SHORT'), 2)), 380000
INSERT INTO aGheymateStandard (GhaymatstndSn, KalaID, Sal, Gheymat) VALUES (3.101, 2.101, 3, 400000)
INSERT INTO aGheymateStandard (GhaymatstndSn, KalaID, Sal, Gheymat) VALUES (4.101, 3.101, 1403, 350000)
GO
-- The product warehouse's 500-gram detergent has a price of the folder's year, so a request
-- print shows a price on some of its rows.
USE Vemak
GO
INSERT INTO aGheymateStandard (GhaymatstndSn, KalaID, Sal, Gheymat)
SELECT 5.101, 215.101, CONVERT(int, LEFT(dbo.JToday(CONVERT(char(10), GETDATE(), 20), 'SHORT'), 2)), 125000
GO
-- Price base data. The nine cost types the amounts screen knows by key (the site fraction
-- .151), each with amounts of its own form: type 2.151 per range of dates, the others per
-- year and month.
USE Vemak
GO
INSERT INTO aCostTypes (Costtypesn, Dsc) VALUES (1.151, N'دستمزد مستقيم توليد')
INSERT INTO aCostTypes (Costtypesn, Dsc) VALUES (2.151, N'هزينه حمل')
INSERT INTO aCostTypes (Costtypesn, Dsc) VALUES (3.151, N'سربار توليد')
INSERT INTO aCostTypes (Costtypesn, Dsc) VALUES (4.151, N'استهلاك ماشين آلات')
INSERT INTO aCostTypes (Costtypesn, Dsc) VALUES (5.151, N'انرژي مصرفي')
INSERT INTO aCostTypes (Costtypesn, Dsc) VALUES (6.151, N'هزينه بسته بندي')
INSERT INTO aCostTypes (Costtypesn, Dsc) VALUES (7.151, N'تعميرات و نگهداري')
INSERT INTO aCostTypes (Costtypesn, Dsc) VALUES (8.151, N'هزينه هاي اداري')
INSERT INTO aCostTypes (Costtypesn, Dsc) VALUES (9.151, N'هزينه توزيع و فروش')
INSERT INTO aCostHistory (CostHistorysn, Costtypeid, sal, Mah, fDate, tDate, Cost) VALUES (1.101, 1.151, 1403, 11, NULL, NULL, 1850000000)
INSERT INTO aCostHistory (CostHistorysn, Costtypeid, sal, Mah, fDate, tDate, Cost) VALUES (2.101, 1.151, 1403, 12, NULL, NULL, 1920000000)
INSERT INTO aCostHistory (CostHistorysn, Costtypeid, sal, Mah, fDate, tDate, Cost) VALUES (3.101, 2.151, NULL, NULL, '030101', '030631', 640000000)
INSERT INTO aCostHistory (CostHistorysn, Costtypeid, sal, Mah, fDate, tDate, Cost) VALUES (4.101, 2.151, NULL, NULL, '030701', '031230', 715000000)
INSERT INTO aCostHistory (CostHistorysn, Costtypeid, sal, Mah, fDate, tDate, Cost) VALUES (5.101, 3.151, 1403, 12, NULL, NULL, 980000000)
INSERT INTO aCostHistory (CostHistorysn, Costtypeid, sal, Mah, fDate, tDate, Cost) VALUES (6.101, 5.151, 1404, 1, NULL, NULL, 410000000)
INSERT INTO aCostHistory (CostHistorysn, Costtypeid, sal, Mah, fDate, tDate, Cost) VALUES (7.101, 9.151, 1404, 1, NULL, NULL, 265000000)
GO
-- Standard prices of powders for two years (not of the detergents, whose prices the permit
-- print-outs take from the rows above); a second product kind, and the splits of both
-- product kinds with prices per unit and split; commissions of two project counterparties
-- (the distributors) on detergents, with a range that overlaps another as stored.
USE Vemak
GO
INSERT INTO aNoeKala (NoeKalaSN, NoeKalaCode, Dsc, NoeKalaType, Unqstr) VALUES (54001.101, 6, N'محصول صادراتي', 3, N'محصولصادراتي')
INSERT INTO aGheymateStandard (GhaymatstndSn, KalaID, Sal, Gheymat) VALUES (54001.101, 219.101, 1403, 96000)
INSERT INTO aGheymateStandard (GhaymatstndSn, KalaID, Sal, Gheymat) VALUES (54002.101, 219.101, 1404, 104000)
INSERT INTO aGheymateStandard (GhaymatstndSn, KalaID, Sal, Gheymat) VALUES (54003.101, 220.101, 1403, 187000)
INSERT INTO aGheymateStandard (GhaymatstndSn, KalaID, Sal, Gheymat) VALUES (54004.101, 220.101, 1404, 205000)
INSERT INTO aGheymateStandard (GhaymatstndSn, KalaID, Sal, Gheymat) VALUES (54005.101, 221.101, 1404, 330000)
INSERT INTO aNoekalaTafkik (NoekalaTafkikSn, NoekalaId, Name) VALUES (1.101, 3.101, N'شوينده ها')
INSERT INTO aNoekalaTafkik (NoekalaTafkikSn, NoekalaId, Name) VALUES (2.101, 3.101, N'بهداشتي')
INSERT INTO aNoekalaTafkik (NoekalaTafkikSn, NoekalaId, Name) VALUES (3.101, 54001.101, N'بازار خاورميانه')
INSERT INTO aNoekalaTafkik (NoekalaTafkikSn, NoekalaId, Name) VALUES (4.101, 54001.101, N'بازار آسياي ميانه')
INSERT INTO aNoekalaRial (NoekalaRialSn, NoekalaID, VahedeSanjeshID, DateRial, Rial, NoekalaTafkikID) VALUES (1.101, 3.101, 6.101, '030101', 1450000, 1.101)
INSERT INTO aNoekalaRial (NoekalaRialSn, NoekalaID, VahedeSanjeshID, DateRial, Rial, NoekalaTafkikID) VALUES (2.101, 3.101, 6.101, '030101', 1720000, 2.101)
INSERT INTO aNoekalaRial (NoekalaRialSn, NoekalaID, VahedeSanjeshID, DateRial, Rial, NoekalaTafkikID) VALUES (3.101, 3.101, 6.101, '040101', 1610000, 1.101)
INSERT INTO aNoekalaRial (NoekalaRialSn, NoekalaID, VahedeSanjeshID, DateRial, Rial, NoekalaTafkikID) VALUES (4.101, 54001.101, 6.101, '040101', 2100000, 3.101)
INSERT INTO aNoekalaRial (NoekalaRialSn, NoekalaID, VahedeSanjeshID, DateRial, Rial, NoekalaTafkikID) VALUES (5.101, 54001.101, 6.101, '040101', 2250000, 4.101)
INSERT INTO akarmozd (karmozdid, tarafesanadid, kalaid, fdate, tdate, Cost) VALUES (1.101, 8.101, 215.101, '030101', '031230', 4500)
INSERT INTO akarmozd (karmozdid, tarafesanadid, kalaid, fdate, tdate, Cost) VALUES (2.101, 8.101, 216.101, '030101', '031230', 8200)
INSERT INTO akarmozd (karmozdid, tarafesanadid, kalaid, fdate, tdate, Cost) VALUES (3.101, 8.101, 215.101, '031001', '040631', 5000)
INSERT INTO akarmozd (karmozdid, tarafesanadid, kalaid, fdate, tdate, Cost) VALUES (4.101, 9.101, 219.101, '040101', '041229', 3900)
GO
-- The access names of the price tables. Their numbers lie above 1000, so the menu tree's
-- script gives the administrators every right on them; the factory's clerks look only.
USE Common
GO
INSERT INTO uAccess (AccessSN, SystemID, AccessNO, Name, Sharh, Type, DefaultEnable) VALUES (1360.101, 1.101, 1360, 'aCostHistory', N'مبالغ انواع هزينه', 'Tbl', 0)
INSERT INTO uAccess (AccessSN, SystemID, AccessNO, Name, Sharh, Type, DefaultEnable) VALUES (1361.101, 1.101, 1361, 'aGheymateStandard', N'قيمت استاندارد كالا', 'Tbl', 0)
INSERT INTO uAccess (AccessSN, SystemID, AccessNO, Name, Sharh, Type, DefaultEnable) VALUES (1362.101, 1.101, 1362, 'aNoekalaRial', N'قيمتهاي نوع كالا', 'Tbl', 0)
INSERT INTO uAccess (AccessSN, SystemID, AccessNO, Name, Sharh, Type, DefaultEnable) VALUES (1363.101, 1.101, 1363, 'akarmozd', N'كارمزد', 'Tbl', 0)
INSERT INTO uGroupAccess (GroupAccessSN, UserGroupID, AccessID, Enable, Ins, Upd, Del, Value)
    SELECT a.AccessSN + 91000, 2.101, a.AccessSN, 1, 0, 0, 0, 0 FROM uAccess a
    WHERE a.SystemID = 1.101 AND a.AccessSN IN (1360.101, 1361.101, 1362.101, 1363.101)
GO
