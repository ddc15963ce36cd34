-- The folder's own year, priced: the money values of its final receipts of raw materials
-- (warehouse type 1.101), so that the pricing run of the year goes through on the demo, from
-- the receipts to the accounting send. It comes after every script that adds documents.
-- Valued are the inputs that accounting can take (purchases 1 and 2, returns from contractors
-- 9, receipts from production 10 and the opening documents 80, each with its templates), at
-- one rate per goods item. Left as they were: the receipts tied to an invoice, which the
-- procurement value gives, and the management reports' purchase not valued yet (84004.101).
-- Left without value, on purpose: the packaging of the special items (goods codes from
-- 500001), whose purchase waits for its invoice, so that a run over them is refused with the
-- document to value. Among the citric acids (100001 to 100003) the return from production (6,
-- which accounting does not take) also waits; the correction of a transfer receipt takes its
-- value from the receipt as the run itself values it. A run over 100008 to 100016 prices.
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
