-- The valuation reports' own objects.
--
-- vw_TafkikBaha: one row per row of a purchase receipt (transactions 1 domestic, 2 foreign)
-- with its quantity in and its money values split by the cost kind's Ref_Code (1 purchase,
-- 2 carriage, 3 materials, the codes the procurement money values write); a money row
-- without a kind, or of a kind with another code, counts as purchase. The warehouse, type
-- and date are the row's copies of its document's (kept by the server's triggers), so a
-- report over a warehouse's year reads one index range; each money part is one look-up of
-- the row's money rows.
USE Vemak
GO
CREATE VIEW vw_TafkikBaha AS
SELECT r.RadifeSanadSN, s.SanadSN, r.SanadVemakID AS Vemakid, r.SanadNoeVemakID AS NoeVemakid, v.Dsc AS vemakname,
       nv.Dsc AS noeVemak, k.KalaCode, k.Dsc AS kalaname, s.TarakoneshID, s.Vaziyat, r.SanadMoaserDate AS moaserdate,
       s.TarafeSanadID AS TarafeSanadid, k.GorooheKalaID AS GorooheKalaid, s.Shomareh,
       ISNULL(r.MeghdareVaredeh, 0) AS MVaredeh,
       ISNULL((SELECT SUM(m.GheymateVaredeh) FROM aRialeSanad m LEFT JOIN aNoeHazine h ON h.NoeHazine_Sn = m.aNoehazineID
               WHERE m.RadifeSanadID = r.RadifeSanadSN AND ISNULL(h.Ref_Code, 1) NOT IN (2, 3)), 0) AS HKharid,
       ISNULL((SELECT SUM(m.GheymateVaredeh) FROM aRialeSanad m INNER JOIN aNoeHazine h ON h.NoeHazine_Sn = m.aNoehazineID
               WHERE m.RadifeSanadID = r.RadifeSanadSN AND h.Ref_Code = 2), 0) AS HHaml,
       ISNULL((SELECT SUM(m.GheymateVaredeh) FROM aRialeSanad m INNER JOIN aNoeHazine h ON h.NoeHazine_Sn = m.aNoehazineID
               WHERE m.RadifeSanadID = r.RadifeSanadSN AND h.Ref_Code = 3), 0) AS HMavad,
       ISNULL((SELECT SUM(m.GheymateVaredeh) FROM aRialeSanad m WHERE m.RadifeSanadID = r.RadifeSanadSN), 0) AS SumHazine
FROM aRadifeSanad r
INNER JOIN aSanad s ON s.SanadSN = r.SanadID
INNER JOIN aKala k ON k.KalaSN = r.KalaID
INNER JOIN aVemak v ON v.VemakSN = r.SanadVemakID
LEFT JOIN aNoeVemak nv ON nv.NoeVemakSN = r.SanadNoeVemakID
WHERE s.TarakoneshID IN (1, 2)
GO
-- The finished products of the production planning with the vessel and the carton each is
-- packed in (goods keys of the warehouse database). The formulation cost report prices the
-- products listed here by the structure lines of their procurement structure.
USE ProductPlanning
GO
CREATE TABLE pFinalProductVesselKarton (
    KalaSN decimal(18,3) NOT NULL PRIMARY KEY,
    VesselKalaID decimal(18,3) NULL,
    KartonKalaID decimal(18,3) NULL
)
GO
