-- The monitoring subsystem's views: the approved-permits report's rows and the last data and
-- status of each warehouse. The users' names come from the security database, so these are
-- session views (made on every connection), their warehouse tables named with the database.
--
-- Dates are the stored six-digit Shamsi form yymmdd; a two-digit year of 50-99 is a 1300s
-- year, 00-49 a 1400s one. Documents: Vaziyat 1 temporary, 4 final; IDate is the moment the
-- server registered the header.
USE Vemak
GO
-- The latest registered document of a warehouse is found from this index, not by reading
-- every header of the warehouse.
CREATE INDEX IX_aSanad_VemakIDate ON aSanad (VemakID, IDate)
GO
-- One row per goods row of an approved movement permit (state 4, no distribution request);
-- m_masrafi is what final document rows issued against the row; grpMojavez is the warehouse,
-- type and transaction keys as whole numbers right-aligned in fixed widths, so it sorts as the
-- print sorts. What a permit's rows share (names, users, counterparty, group key) is made once
-- per permit in the inner select, which the report's conditions on warehouse, type, date and
-- number reach before it is made (DISTINCT keeps it a select of its own): a print of 60,000
-- lines spent half its time making them again for every row.
CREATE VIEW vw_RptMojavez AS
SELECT m.fVemakid, m.vemakname, m.NoeVemakid, m.noevemak, m.TarakoneshID, m.tarakonesh, m.mojavezno, h.KalaID AS kalaid, g.KalaCode AS kalacode,
       g.Dsc AS kalaname, m.date, m.moaserdate, m.tarafehesab, m.username, m.taeed_user, m.tasvib_user, h.TedadTasvib AS tedadtasvib,
       ISNULL((SELECT SUM(r.MeghdareSadereh) FROM Vemak..aRadifeSanad r
               WHERE r.MojavezHaID = h.MojavezHaSN AND r.SanadNahaee = 1), 0) AS m_masrafi,
       m.grpMojavez
FROM (SELECT DISTINCT p.MojavezSN, p.FVemakID AS fVemakid, v.Dsc AS vemakname, p.NoeVemakID AS NoeVemakid, n.Dsc AS noevemak,
             p.TarakoneshID, k.Dsc AS tarakonesh, p.MojavezNo AS mojavezno, p.Date AS date, p.Date AS moaserdate,
             ISNULL(tv.Dsc, t.Dsc) AS tarafehesab, u1.UserName AS username, u2.UserName AS taeed_user, u3.UserName AS tasvib_user,
             STR(p.FVemakID * 1000, 15, 0) + STR(p.NoeVemakID * 1000, 15, 0) + STR(p.TarakoneshID, 10, 0) AS grpMojavez
      FROM Vemak..tMojavez p
      LEFT OUTER JOIN Vemak..aVemak v ON v.VemakSN = p.FVemakID
      LEFT OUTER JOIN Vemak..aNoeVemak n ON n.NoeVemakSN = p.NoeVemakID
      LEFT OUTER JOIN Vemak..aTarakonesh k ON k.TarakoneshID = p.TarakoneshID
      LEFT OUTER JOIN Vemak..aVemak tv ON tv.VemakSN = p.TVemakID
      LEFT OUTER JOIN Vemak..aTarafeSanad t ON t.TarafeSanadSN = p.TarafeSanadID
      LEFT OUTER JOIN TorveloSecurity..Users u1 ON u1.UserId = p.TanzimKonandehID
      LEFT OUTER JOIN TorveloSecurity..Users u2 ON u2.UserId = p.TaeedKonandehID
      LEFT OUTER JOIN TorveloSecurity..Users u3 ON u3.UserId = p.TasvibKonandehID
      WHERE p.Vaziat = 4 AND p.OR_Mojavez IS NULL) m
INNER JOIN Vemak..tMojavezHa h ON h.MojavezID = m.MojavezSN
LEFT OUTER JOIN Vemak..aKala g ON g.KalaSN = h.KalaID
GO
-- Per warehouse of the group's own sites (a site identifier), the document registered last
-- there (the latest IDate, the larger key between equal moments) with who registered it.
CREATE VIEW wh_V_LastDocs AS
SELECT v.Dsc AS [وماک], s.Shomareh AS [شماره سند], k.Dsc AS [نوع سند], dbo.FDate(s.Date) AS [تاريخ سند],
       dbo.FDate(dbo.JToday(s.IDate, 'LONG')) AS [تاريخ ثبت], SUBSTRING(CONVERT(varchar(19), s.IDate, 120), 12, 5) AS [ساعت ثبت],
       u.UserName AS [كاربر]
FROM Vemak..aVemak v
INNER JOIN Vemak..aSanad s ON s.SanadSN = (SELECT TOP 1 x.SanadSN FROM Vemak..aSanad x WHERE x.VemakID = v.VemakSN
                                            ORDER BY x.IDate DESC, x.SanadSN DESC)
LEFT OUTER JOIN Vemak..aTarakonesh k ON k.TarakoneshID = s.TarakoneshID
LEFT OUTER JOIN TorveloSecurity..Users u ON u.UserId = s.IUserId
WHERE v.Identifier IS NOT NULL
GO
-- Per warehouse, its latest document date as yyyymmdd (first: the screen shows it with
-- slashes), the count of its temporary documents, the number of the final document registered
-- last and when the last document was registered.
CREATE VIEW Vw_LastVaziyatVemak AS
SELECT (SELECT MAX(CASE WHEN x.Date >= '500101' THEN '13' ELSE '14' END + x.Date) FROM aSanad x
        WHERE x.VemakID = v.VemakSN AND LEN(x.Date) = 6) AS [آخرين تاريخ سند],
       v.Dsc AS [وماک],
       (SELECT COUNT(*) FROM aSanad x WHERE x.VemakID = v.VemakSN AND x.Vaziyat = 1) AS [اسناد موقت],
       (SELECT TOP 1 x.Shomareh FROM aSanad x WHERE x.VemakID = v.VemakSN AND x.Vaziyat = 4
        ORDER BY x.IDate DESC, x.SanadSN DESC) AS [آخرين سند نهايي],
       (SELECT TOP 1 dbo.FDate(dbo.JToday(x.IDate, 'LONG')) + ' ' + SUBSTRING(CONVERT(varchar(19), x.IDate, 120), 12, 5)
        FROM aSanad x WHERE x.VemakID = v.VemakSN ORDER BY x.IDate DESC, x.SanadSN DESC) AS [آخرين زمان ثبت]
FROM aVemak v
GO
-- The alerts tree: the permits of one state in a date range (those waiting for a stage) are
-- read from this index, without the permits already past their stages.
USE Vemak
GO
CREATE INDEX IX_tMojavez_VaziatDate ON tMojavez (Vaziat, Date)
GO
-- The open-request reports: the distribution firm each branch belongs to (1 "سمبور اول",
-- 2 "تیروان پخش"), which the stock-net-of-requests procedures read to count one firm's requests.
USE Vemak
GO
CREATE TABLE aBranchFirm (
    BranchID decimal(18,3) NOT NULL PRIMARY KEY REFERENCES aVemak (VemakSN),
    FirmCode int NOT NULL CHECK (FirmCode >= 1 AND FirmCode <= 2)
)
GO
