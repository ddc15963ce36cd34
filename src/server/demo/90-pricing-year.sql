-- The folder's own year, priced: the money values of its final receipts and opening documents,
-- so that the pricing run of the year goes through on the demo, from the receipts to the
-- accounting send, for the raw materials (warehouse type 1.101) alone and for every type at
-- once. It comes after every script that adds documents.
-- First the raw materials' inputs that accounting can take (purchases 1 and 2, returns from
-- contractors 9, receipts from production 10 and the opening documents 80, each with its
-- templates), at one rate per goods item, but for the receipts tied to an invoice and the
-- management reports' purchase (84004.101); then every input the run values left without a
-- value (those, the return from production 6, the other types' purchases, opening documents
-- and receipts from production): an invoice's receipt at what its invoice gives (57000.101:
-- 13,124,000 for 40), the others at their goods' rate; the products' receipts from production
-- at the rate the valued ones already give (215 at 1,000,000, 224 at 630,000,000 / 600), so that
-- the year-end count's opening document keeps its closing rates. The return from production
-- is valued for the run and still not sent, accounting taking no such document. The correction of a transfer receipt
-- takes its value from the receipt as the run itself values it. A receipt a user leaves
-- without a value stops the run with its document listed.
USE Vemak
GO
INSERT INTO aRialeSanad (RialeSanadSN, SanadID, RadifeSanadID, GheymateVaredeh, aNoehazineID, isfix, IUserId)
SELECT r.RadifeSanadSN + 600000, s.SanadSN, r.RadifeSanadSN, r.MeghdareVaredeh * p.Rate, 1.101, 0, 1
FROM aSanad s
INNER JOIN aRadifeSanad r ON r.SanadID = s.SanadSN
INNER JOIN (SELECT 1.101 AS KalaID, CAST(55000 AS money) AS Rate
            UNION ALL SELECT 2.101, 62000
            UNION ALL SELECT 3.101, 89000
            UNION ALL SELECT 4.101, 41000
            UNION ALL SELECT 7.101, 20800
            UNION ALL SELECT 8.101, 18000
            UNION ALL SELECT 10.101, 45000
            UNION ALL SELECT 12.101, 52000
            UNION ALL SELECT 13.101, 15000
            UNION ALL SELECT 16.101, 9000
            UNION ALL SELECT 215.101, 108000) p ON p.KalaID = r.KalaID
WHERE s.NoeVemakID = 1.101 AND s.Vaziyat = 4 AND s.TarakoneshID IN (1, 2, 9, 10, 80) AND r.MeghdareVaredeh > 0
  AND LEFT(s.Date, 2) = LEFT(dbo.JToday(CONVERT(char(10), GETDATE(), 20), 'SHORT'), 2)
  AND NOT EXISTS (SELECT 1 FROM aRialeSanad x WHERE x.RadifeSanadID = r.RadifeSanadSN)
  AND NOT EXISTS (SELECT 1 FROM Dededizer..tfactorhaxsanad f
                  WHERE f.RadifeSanadID = r.RadifeSanadSN OR (f.RadifeSanadID IS NULL AND f.shomareh = CONVERT(varchar(20), s.Shomareh)))
  AND s.SanadSN <> 84004.101
GO
-- Every other input of the year the run values (not the transfers 5, nor 14 and 81, which it
-- values itself) that has no value yet.
INSERT INTO aRialeSanad (RialeSanadSN, SanadID, RadifeSanadID, GheymateVaredeh, aNoehazineID, isfix, IUserId)
SELECT r.RadifeSanadSN + 700000, s.SanadSN, r.RadifeSanadSN, r.MeghdareVaredeh * p.Rate, 1.101, 0, 1
FROM aSanad s
INNER JOIN aRadifeSanad r ON r.SanadID = s.SanadSN
INNER JOIN (SELECT 1.101 AS KalaID, CAST(55000 AS money) AS Rate
            UNION ALL SELECT 2.101, 62000
            UNION ALL SELECT 3.101, 89000
            UNION ALL SELECT 4.101, 41000
            UNION ALL SELECT 7.101, 328100
            UNION ALL SELECT 37.101, 850000
            UNION ALL SELECT 38.101, 125000
            UNION ALL SELECT 194.101, 4200
            UNION ALL SELECT 195.101, 3500
            UNION ALL SELECT 215.101, 1000000
            UNION ALL SELECT 224.101, 1050000) p ON p.KalaID = r.KalaID
WHERE s.Vaziyat = 4 AND s.TarakoneshID < 100 AND s.TarakoneshID NOT IN (5, 14, 81) AND r.MeghdareVaredeh > 0
  AND LEFT(s.Date, 2) = LEFT(dbo.JToday(CONVERT(char(10), GETDATE(), 20), 'SHORT'), 2)
  AND NOT EXISTS (SELECT 1 FROM aRialeSanad x WHERE x.RadifeSanadID = r.RadifeSanadSN)
GO
-- The site prices every type at once as well as one: Act_Price without a type leaves the run's
-- type to the type box, every type when the box is empty.
INSERT INTO Preferences (PreferenceKey, PrefInt1Value, PrefVarCharValue, PrefState) VALUES ('Act_Price', NULL, NULL, NULL)
GO
