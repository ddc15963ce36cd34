-- The purchase price breakdown's demo: final purchase receipts of the folder's year valued
-- by cost kind, not yet handed to finance. In the central warehouse, under the spare-parts
-- type, a domestic purchase of raw materials (purchase, carriage and materials on one row,
-- purchase and carriage on the other) and a foreign purchase (purchase, materials, and a
-- money row without a kind, which counts as purchase); in the production warehouse, under
-- the raw-materials type, a domestic purchase of citric acid at another rate. No stocktaking
-- period of the demo counts these warehouse types. Dated as the documents' demo purchase
-- receipt (4.101).
USE Vemak
GO
INSERT INTO aSanad (SanadSN, TarakoneshID, VemakID, NoeVemakID, Date, MoaserDate, TarafeSanadID, SanadJaygozin, Shomareh1,
                    Tozih, Vaziyat, VaziyateMali, IUserId)
SELECT x.SanadSN, x.TarakoneshID, x.VemakID, x.NoeVemakID, s.Date, s.Date, 5.101, 0, x.Shomareh1, N'خريد با هزينه هاي تفكيك شده',
       4, NULL, 1
FROM aSanad s
CROSS JOIN (SELECT 85000.101 AS SanadSN, 1 AS TarakoneshID, 1.101 AS VemakID, 2.101 AS NoeVemakID, N'ف-8501' AS Shomareh1
            UNION ALL SELECT 85001.101, 2, 1.101, 2.101, N'ف-8502'
            UNION ALL SELECT 85002.101, 1, 5.101, 1.101, N'ف-8503') x
WHERE s.SanadSN = 4.101
INSERT INTO aRadifeSanad (RadifeSanadSN, SanadID, KalaID, GorooheKalaID, MeghdareVaredeh, IUserId)
SELECT x.RadifeSanadSN, x.SanadID, k.KalaSN, k.GorooheKalaID, x.Meghdar, 1
FROM (SELECT 85000.101 AS RadifeSanadSN, 85000.101 AS SanadID, 1.101 AS KalaID, 100 AS Meghdar
      UNION ALL SELECT 85001.101, 85000.101, 4.101, 40
      UNION ALL SELECT 85002.101, 85001.101, 2.101, 50
      UNION ALL SELECT 85003.101, 85002.101, 1.101, 60) x
INNER JOIN aKala k ON k.KalaSN = x.KalaID
INSERT INTO aRialeSanad (RialeSanadSN, SanadID, RadifeSanadID, GheymateVaredeh, GheymateDededizer, aNoehazineID, isfix, IUserId)
SELECT x.RialeSanadSN, x.SanadID, x.RadifeSanadID, x.Rial, x.Rial, x.Kind, 0, 1
FROM (SELECT 85000.101 AS RialeSanadSN, 85000.101 AS SanadID, 85000.101 AS RadifeSanadID, 30000000 AS Rial,
             CAST(1.101 AS decimal(18,3)) AS Kind
      UNION ALL SELECT 85001.101, 85000.101, 85000.101, 1500000, 2.101
      UNION ALL SELECT 85002.101, 85000.101, 85000.101, 500000, 3.101
      UNION ALL SELECT 85003.101, 85000.101, 85001.101, 8000000, 1.101
      UNION ALL SELECT 85004.101, 85000.101, 85001.101, 400000, 2.101
      UNION ALL SELECT 85005.101, 85001.101, 85002.101, 20000000, 1.101
      UNION ALL SELECT 85006.101, 85001.101, 85002.101, 1000000, 3.101
      UNION ALL SELECT 85007.101, 85001.101, 85002.101, 600000, NULL
      UNION ALL SELECT 85008.101, 85002.101, 85003.101, 19800000, 1.101
      UNION ALL SELECT 85009.101, 85002.101, 85003.101, 900000, 2.101) x
GO
-- The finished products of the production planning: the two detergents whose production
-- structures the contractor kardex's demo gives, each with its bottle and carton.
USE ProductPlanning
GO
INSERT INTO pFinalProductVesselKarton (KalaSN, VesselKalaID, KartonKalaID) VALUES (215.101, 211.101, 191.101)
INSERT INTO pFinalProductVesselKarton (KalaSN, VesselKalaID, KartonKalaID) VALUES (216.101, 212.101, 192.101)
GO
-- The foreign purchase's accounting templates, as the domestic purchase's: the stock on the
-- debit side, the supplier on the credit side, so the demo's valued foreign receipt can be sent.
USE Vemak
GO
INSERT INTO aShablonAsnad (ShablonSN, TarakoneshID, Moin, BedBes, NeedNoeKala, Tafsili1, Tafsili2, Tafsili3, Tafsili4, Tafsili5, Tafsili6)
SELECT 85001.101, 2, '11051', 1, 1, 'VemakCode', 'KalaCode', NULL, NULL, NULL, NULL
WHERE NOT EXISTS (SELECT 1 FROM aShablonAsnad WHERE TarakoneshID = 2 AND BedBes = 1)
INSERT INTO aShablonAsnad (ShablonSN, TarakoneshID, Moin, BedBes, NeedNoeKala, Tafsili1, Tafsili2, Tafsili3, Tafsili4, Tafsili5, Tafsili6)
SELECT 85002.101, 2, '21011', 0, 0, 'TarafeSanadCode', NULL, NULL, NULL, NULL, NULL
WHERE NOT EXISTS (SELECT 1 FROM aShablonAsnad WHERE TarakoneshID = 2 AND BedBes = 0)
GO
