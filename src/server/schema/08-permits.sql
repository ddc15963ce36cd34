-- The permit and request workflow: the issuing units, the request types, the permit and
-- request records (header tMojavez, rows tMojavezHa), the counter their numbers come from,
-- the stand-ins of what the records follow (internal requests, OR documents, the warehouses
-- of the distribution chain) and the views the stage screens and the documents read. The
-- role tables themselves are the administration's (07-admin.sql).
--
-- Dates are the stored six-digit Shamsi form yymmdd. Vaziat: 0 being prepared, 1 sent for
-- confirmation, 2 confirmed, 4 approved, 6 void (3 and 5 reserved). OR_Mojavez is NULL on a
-- movement permit and any other value on a distribution request. A row is closed when Res1f
-- is 1. MojavezNo is six seed digits and a three-digit serial ("sp_GetShomarehMojavez"), one
-- series over permits and requests alike, so a number is never given twice.
USE Vemak
GO
-- The units that issue permits and requests.
CREATE TABLE TDeparteman (
    DepID decimal(18,3) NOT NULL PRIMARY KEY,
    DepName nvarchar(100) NULL
)
GO
-- The kinds of internal request a permit may follow.
CREATE TABLE tDarkhastType (
    DarkhastType int NOT NULL PRIMARY KEY,
    DarkhastTypeSharh nvarchar(100) NULL
)
GO
CREATE VIEW _vw_DarkhastType AS
SELECT DarkhastType, DarkhastTypeSharh AS darkhastTypeSharh FROM tDarkhastType
GO
CREATE TABLE tMojavez (
    MojavezSN decimal(18,3) NOT NULL PRIMARY KEY,
    MojavezNo bigint NULL,
    DepID decimal(18,3) NULL REFERENCES TDeparteman (DepID),
    FVemakID decimal(18,3) NULL REFERENCES aVemak (VemakSN),
    NoeVemakID decimal(18,3) NULL REFERENCES aNoeVemak (NoeVemakSN),
    TarakoneshID int NULL REFERENCES aTarakonesh (TarakoneshID),
    Date varchar(6) NULL,
    TVemakID decimal(18,3) NULL REFERENCES aVemak (VemakSN),
    TarafeSanadID decimal(18,3) NULL REFERENCES aTarafeSanad (TarafeSanadSN),
    DarkhastID decimal(18,3) NULL,
    SefareshID decimal(18,3) NULL,
    Fdate varchar(6) NULL,
    Tdate varchar(6) NULL,
    VemakID_Interface decimal(18,3) NULL,
    TanzimKonandehID int NULL,
    TaeedKonandehID int NULL,
    TasvibKonandehID int NULL,
    DalilEbtal nvarchar(500) NULL,
    Tozih nvarchar(500) NULL,
    Vaziat smallint NULL DEFAULT 0,
    OR_Mojavez int NULL,
    TKhadamatID decimal(18,3) NULL,
    MojavezType int NULL,
    FactoryID int NULL
)
GO
CREATE INDEX IX_tMojavez_Date ON tMojavez (Date)
GO
CREATE UNIQUE INDEX UX_tMojavez_MojavezNo ON tMojavez (MojavezNo) WHERE MojavezNo IS NOT NULL
GO
-- The stage lists: a state of one family for a warehouse, type and transaction.
CREATE INDEX IX_tMojavez_Vaziat ON tMojavez (Vaziat, FVemakID, NoeVemakID, TarakoneshID)
GO
CREATE INDEX IX_tMojavez_Darkhast ON tMojavez (DarkhastID)
GO
CREATE INDEX IX_tMojavez_Sefaresh ON tMojavez (SefareshID)
GO
-- The last serial given for each six-digit seed of the numbers; written in the caller's
-- transaction, so an approval rolled back gives its number back.
CREATE TABLE tMojavezShomareh (
    Seed int NOT NULL PRIMARY KEY,
    AkharinSerial int NOT NULL DEFAULT 0
)
GO
CREATE TABLE tMojavezHa (
    MojavezHaSN decimal(18,3) NOT NULL PRIMARY KEY,
    MojavezID decimal(18,3) NOT NULL REFERENCES tMojavez (MojavezSN),
    GorooheKalaID decimal(18,3) NULL REFERENCES aGorooheKala (GorooheKalaSN),
    KalaID decimal(18,3) NULL REFERENCES aKala (KalaSN),
    Tedad decimal(18,3) NULL,
    TedadTasvib decimal(18,3) NULL,
    Res1f int NULL,
    Tozih nvarchar(500) NULL,
    DarkhastHaID decimal(18,3) NULL,
    RialVahed money NULL,
    RialKol money NULL
)
GO
CREATE INDEX IX_tMojavezHa_Mojavez ON tMojavezHa (MojavezID, KalaID)
GO
CREATE INDEX IX_tMojavezHa_Darkhast ON tMojavezHa (DarkhastHaID)
GO
-- A role row named for the supervision links: user, issuing unit, warehouse, warehouse type
-- and the roles it holds.
CREATE VIEW V_DastresiDarkhast2 AS
SELECT d.DastresiDarkhastSN, d.UserID, d.DepID, d.VemakID, d.NoeVemakID, d.TarakoneshID,
       CONVERT(varchar, d.UserID) + ' - ' + ISNULL(u.UserName, '') + ' / ' + ISNULL(p.DepName, '') + ' / '
       + ISNULL(v.Dsc, '') + ' / ' + ISNULL(n.Dsc, '')
       + CASE WHEN d.DarkhastKonandeh = 1 THEN N' / درخواست كننده' ELSE '' END
       + CASE WHEN d.TaeedKonandeh = 1 THEN N' / تاييد كننده' ELSE '' END
       + CASE WHEN d.TasvibKonandeh = 1 THEN N' / تصويب كننده' ELSE '' END AS Tname
FROM Vemak..tDastresiDarkhast d
LEFT OUTER JOIN TorveloSecurity..Users u ON u.UserId = d.UserID
LEFT OUTER JOIN Vemak..TDeparteman p ON p.DepID = d.DepID
LEFT OUTER JOIN Vemak..aVemak v ON v.VemakSN = d.VemakID
LEFT OUTER JOIN Vemak..aNoeVemak n ON n.NoeVemakSN = d.NoeVemakID
GO
-- Internal requests: the requests of the units that permits and documents follow (a header
-- and its goods rows). Vaziat as on tMojavez; a row is closed when Res1f is 1.
CREATE TABLE tDarkhast (
    DarkhastSN decimal(18,3) NOT NULL PRIMARY KEY,
    DarkhastNo bigint NULL,
    Date varchar(6) NULL,
    DarkhastType int NULL REFERENCES tDarkhastType (DarkhastType),
    DepID decimal(18,3) NULL REFERENCES TDeparteman (DepID),
    FVemakID decimal(18,3) NULL REFERENCES aVemak (VemakSN),
    TVemakID decimal(18,3) NULL REFERENCES aVemak (VemakSN),
    NoeVemakID decimal(18,3) NULL REFERENCES aNoeVemak (NoeVemakSN),
    TarakoneshID int NULL REFERENCES aTarakonesh (TarakoneshID),
    TarafeSanadID decimal(18,3) NULL REFERENCES aTarafeSanad (TarafeSanadSN),
    Vaziat smallint NULL DEFAULT 0,
    Tozih nvarchar(500) NULL
)
GO
CREATE TABLE tDarkhastHa (
    DarkhastHaSN decimal(18,3) NOT NULL PRIMARY KEY,
    DarkhastID decimal(18,3) NOT NULL REFERENCES tDarkhast (DarkhastSN) ON DELETE CASCADE,
    GorooheKalaID decimal(18,3) NULL REFERENCES aGorooheKala (GorooheKalaSN),
    KalaID decimal(18,3) NULL REFERENCES aKala (KalaSN),
    Tedad decimal(18,3) NULL,
    Res1f int NULL,
    Tozih nvarchar(500) NULL
)
GO
CREATE INDEX IX_tDarkhastHa_Darkhast ON tDarkhastHa (DarkhastID)
GO
-- The internal requests the screens offer: the number and the requesting unit as the text
-- shown; res1f is the request's counterparty.
CREATE VIEW v_Darkhast AS
SELECT d.DarkhastSN AS DarkhastSn, CONVERT(varchar, d.DarkhastNo) + ' - ' + ISNULL(p.DepName, '') AS DarKhastDsc,
       d.Date, d.DarkhastType, d.DepID, d.FVemakID, d.TVemakID, d.NoeVemakID, d.TarakoneshID,
       d.TarafeSanadID AS res1f
FROM tDarkhast d
LEFT OUTER JOIN TDeparteman p ON p.DepID = d.DepID
GO
-- The issuing units as the permit screens (V_TDeparteman) and the request screens
-- (V_Departeman) list them.
CREATE VIEW V_TDeparteman AS
SELECT DepID, DepName FROM TDeparteman
GO
CREATE VIEW V_Departeman AS
SELECT DepID, DepName FROM TDeparteman
GO
-- The warehouses of the distribution chain: those that issue distribution requests and the
-- branches the requests go to.
CREATE TABLE aVemakOR (
    VemakID decimal(18,3) NOT NULL PRIMARY KEY REFERENCES aVemak (VemakSN),
    IsIssuer bit NOT NULL DEFAULT 0,
    IsBranch bit NOT NULL DEFAULT 0
)
GO
CREATE VIEW Vw_aVemakOR AS
SELECT v.VemakSN AS VemakSn, v.Dsc FROM aVemakOR o INNER JOIN aVemak v ON v.VemakSN = o.VemakID WHERE o.IsIssuer = 1
GO
CREATE VIEW Vw_Branch AS
SELECT v.VemakSN, v.Dsc FROM aVemakOR o INNER JOIN aVemak v ON v.VemakSN = o.VemakID WHERE o.IsBranch = 1
GO
-- OR documents (distribution orders) of a warehouse and counterparty with their goods; an OR
-- document serves at most one permit or request (tMojavez.SefareshID).
CREATE TABLE tORDoc (
    OrdocSN decimal(18,3) NOT NULL PRIMARY KEY,
    OrDocCode varchar(20) NULL,
    VemakID decimal(18,3) NULL REFERENCES aVemak (VemakSN),
    TarafeSanadID decimal(18,3) NULL REFERENCES aTarafeSanad (TarafeSanadSN),
    Date varchar(6) NULL,
    Tozih nvarchar(500) NULL
)
GO
CREATE TABLE tORDocHa (
    OrdocHaSN decimal(18,3) NOT NULL PRIMARY KEY,
    OrdocID decimal(18,3) NOT NULL REFERENCES tORDoc (OrdocSN) ON DELETE CASCADE,
    GorooheKalaID decimal(18,3) NULL REFERENCES aGorooheKala (GorooheKalaSN),
    KalaID decimal(18,3) NULL REFERENCES aKala (KalaSN),
    Tedad decimal(18,3) NULL
)
GO
CREATE INDEX IX_tORDocHa_Ordoc ON tORDocHa (OrdocID)
GO
CREATE VIEW Vw_OR AS
SELECT OrdocSN AS OrdocID, OrDocCode, VemakID AS VemakSn, TarafeSanadID AS TarafesanadID FROM tORDoc
GO
-- The goods the request screens offer, with their sales code.
CREATE VIEW V_Merchandise_Filter AS
SELECT KalaSN, KalaSN AS kalaid, KalaCode, Dsc AS KalaName, ForooshCode FROM aKala WHERE IsActive IN (1, 2)
GO
-- What is still open on each permit row: its approved count (the requested count while none
-- was approved) less what the document rows naming it issued.
CREATE VIEW v_MojavezHaMandeh AS
SELECT h.MojavezHaSN, h.MojavezID, h.GorooheKalaID, h.KalaID, h.Res1f,
       ISNULL(h.TedadTasvib, ISNULL(h.Tedad, 0)) AS Tedad,
       ISNULL((SELECT SUM(r.MeghdareSadereh) FROM aRadifeSanad r WHERE r.MojavezHaID = h.MojavezHaSN), 0) AS Sadereh,
       ISNULL(h.TedadTasvib, ISNULL(h.Tedad, 0))
           - ISNULL((SELECT SUM(r.MeghdareSadereh) FROM aRadifeSanad r WHERE r.MojavezHaID = h.MojavezHaSN), 0) AS Mandeh
FROM tMojavezHa h
GO
-- What is still open on each request row: its count less what the document rows naming it
-- issued.
CREATE VIEW v_DarkhastHaMandeh AS
SELECT h.DarkhastHaSN, h.DarkhastID, h.GorooheKalaID, h.KalaID, h.Res1f, ISNULL(h.Tedad, 0) AS Tedad,
       ISNULL((SELECT SUM(r.MeghdareSadereh) FROM aRadifeSanad r WHERE r.DarkhastHaID = h.DarkhastHaSN), 0) AS Sadereh,
       ISNULL(h.Tedad, 0)
           - ISNULL((SELECT SUM(r.MeghdareSadereh) FROM aRadifeSanad r WHERE r.DarkhastHaID = h.DarkhastHaSN), 0) AS Mandeh
FROM tDarkhastHa h
GO
-- Every permit and distribution request, for the description a document shows: the number
-- in nine digits (the document screen copies the first nine characters as the number),
-- " - " and the counterparty.
CREATE VIEW v_MojavezAll AS
SELECT m.MojavezSN, RIGHT('000000000' + CONVERT(varchar(20), m.MojavezNo), 9) + ' - ' + ISNULL(t.Dsc, '') AS MojavezDsc,
       m.MojavezNo AS MojavezNO, m.Date, m.FVemakID AS fVemakID, m.TVemakID, m.NoeVemakID, m.TarakoneshID, m.TarafeSanadID,
       t.Dsc AS TarafeSanadDsc, m.Fdate, m.Tdate, m.Tozih, m.Vaziat, m.OR_Mojavez
FROM tMojavez m
LEFT OUTER JOIN aTarafeSanad t ON t.TarafeSanadSN = m.TarafeSanadID
GO
-- The permits and distribution requests a document may still draw on: approved, with a row
-- neither closed nor fully issued.
CREATE VIEW v_Mojavez_New AS
SELECT a.MojavezSN AS MojavezSn, a.MojavezDsc, a.TarakoneshID, a.fVemakID, a.TVemakID, a.NoeVemakID, a.TarafeSanadID, a.Fdate,
       a.Tdate, a.OR_Mojavez, a.MojavezNO, a.Date, a.Tozih, k.Dsc AS TarakoneshDsc, n.Dsc AS NoeVemakDsc, tv.Dsc AS tVemakDesc,
       a.TarafeSanadDsc
FROM v_MojavezAll a
LEFT OUTER JOIN aTarakonesh k ON k.TarakoneshID = a.TarakoneshID
LEFT OUTER JOIN aNoeVemak n ON n.NoeVemakSN = a.NoeVemakID
LEFT OUTER JOIN aVemak tv ON tv.VemakSN = a.TVemakID
WHERE a.Vaziat = 4
  AND EXISTS (SELECT 1 FROM v_MojavezHaMandeh h WHERE h.MojavezID = a.MojavezSN AND ISNULL(h.Res1f, 0) <> 1 AND h.Mandeh > 0)
GO
-- The print-outs of a permit and of a request: one row per goods row with its record's texts
-- repeated. Taraf is the receiving warehouse where the record names one, else the
-- counterparty; vazn and hajm are the goods' unit weight and volume times the approved count.
-- The users' names come from the security database, so the two print views are session views
-- over this one.
CREATE VIEW v_MojavezChapRadif AS
SELECT m.MojavezSN AS Mojavezsn, m.MojavezNo, fv.Dsc AS FVemakName, n.Dsc AS NoeVemak, ISNULL(tv.Dsc, t.Dsc) AS Taraf,
       b.Dsc AS Branch, m.Date, m.Tozih, k.KalaCode, k.Dsc AS kalaName, h.Tedad, h.TedadTasvib, r.Mandeh,
       CASE h.Res1f WHEN 1 THEN N'بسته' ELSE N'باز' END AS Status, dbo.f_priceKala(h.MojavezID, h.KalaID) AS price1,
       k.Vazn * h.TedadTasvib AS vazn, k.hajm * h.TedadTasvib AS hajm, m.TanzimKonandehID, m.TaeedKonandehID,
       m.TasvibKonandehID
FROM tMojavezHa h
INNER JOIN tMojavez m ON m.MojavezSN = h.MojavezID
LEFT OUTER JOIN v_MojavezHaMandeh r ON r.MojavezHaSN = h.MojavezHaSN
LEFT OUTER JOIN aKala k ON k.KalaSN = h.KalaID
LEFT OUTER JOIN aVemak fv ON fv.VemakSN = m.FVemakID
LEFT OUTER JOIN aVemak tv ON tv.VemakSN = m.TVemakID
LEFT OUTER JOIN aTarafeSanad t ON t.TarafeSanadSN = m.TarafeSanadID
LEFT OUTER JOIN aNoeVemak n ON n.NoeVemakSN = m.NoeVemakID
LEFT OUTER JOIN Vw_Branch b ON b.VemakSN = m.VemakID_Interface
GO
-- The permit print's rows.
CREATE VIEW V_RptMojavez AS
SELECT r.Mojavezsn, r.MojavezNo, r.FVemakName, r.NoeVemak, r.Taraf, r.Tozih, r.KalaCode, r.kalaName, r.Tedad, r.TedadTasvib,
       r.Mandeh, r.Status, r.price1, u1.UserName AS Tanzim, u2.UserName AS Taeed, u3.UserName AS Tasvib
FROM Vemak..v_MojavezChapRadif r
LEFT OUTER JOIN TorveloSecurity..Users u1 ON u1.UserId = r.TanzimKonandehID
LEFT OUTER JOIN TorveloSecurity..Users u2 ON u2.UserId = r.TaeedKonandehID
LEFT OUTER JOIN TorveloSecurity..Users u3 ON u3.UserId = r.TasvibKonandehID
GO
-- The request print's rows.
CREATE VIEW Vw_RptDarkhast AS
SELECT r.Mojavezsn, r.MojavezNo, r.FVemakName, r.NoeVemak, r.Taraf, r.Branch, r.Date, r.Tozih, r.KalaCode, r.kalaName, r.Tedad,
       r.TedadTasvib, r.price1, r.vazn, r.hajm, u1.UserName AS Tanzim, u2.UserName AS Taeed, u3.UserName AS Tasvib
FROM Vemak..v_MojavezChapRadif r
LEFT OUTER JOIN TorveloSecurity..Users u1 ON u1.UserId = r.TanzimKonandehID
LEFT OUTER JOIN TorveloSecurity..Users u2 ON u2.UserId = r.TaeedKonandehID
LEFT OUTER JOIN TorveloSecurity..Users u3 ON u3.UserId = r.TasvibKonandehID
GO
-- Distribution requests: the counterparties each issuing unit prepares requests for, and the
-- internal requests a request may take its goods from.
USE Vemak
GO
-- The counterparties an issuing unit prepares distribution requests for.
CREATE TABLE tTarafeSanadDep (
    TarafeSanadDepSN decimal(18,3) NOT NULL PRIMARY KEY,
    DepID decimal(18,3) NOT NULL REFERENCES TDeparteman (DepID),
    TarafeSanadID decimal(18,3) NOT NULL REFERENCES aTarafeSanad (TarafeSanadSN)
)
GO
CREATE UNIQUE INDEX UX_tTarafeSanadDep ON tTarafeSanadDep (DepID, TarafeSanadID)
GO
-- Counterparties per issuing unit, as the request screens' counterparty lists read them.
CREATE VIEW V_Tarafesanad_OR AS
SELECT TarafeSanadID AS TarafesanadSn, DepID FROM tTarafeSanadDep
GO
-- Internal requests offered to distribution requests: the approved ones, res1f their counterparty.
CREATE VIEW v_Darkhast_11 AS
SELECT DarkhastSn, DarKhastDsc, Date, res1f FROM v_Darkhast d
WHERE EXISTS (SELECT 1 FROM tDarkhast t WHERE t.DarkhastSN = d.DarkhastSn AND t.Vaziat = 4)
GO
-- The open permits and requests screen: the approved movement permits with a row still open,
-- the goods rows of a permit or request with what is issued and what remains, the approved
-- distribution requests issued but given no transport data yet, and the print of a permit's
-- open rows. What remains is the shared rule of v_MojavezHaMandeh, read through the document
-- rows' index on their permit row (IX_aRadifeSanad_Mojavez).
USE Vemak
GO
CREATE VIEW Vw_OpenLicenses AS
SELECT MojavezSn AS MojavezSN, Date, MojavezNO, TarakoneshDsc, NoeVemakDsc, tVemakDesc, TarafeSanadDsc, Fdate, Tdate AS tdate,
       Tozih, fVemakID
FROM v_Mojavez_New
WHERE OR_Mojavez IS NULL
GO
CREATE VIEW v_MojavezHa AS
SELECT h.MojavezHaSN, h.MojavezID, k.KalaCode AS kalaCode, k.Dsc AS kalaName, v.Dsc AS VahedeSanjeshDsc, h.Tedad AS TedadTasvib,
       h.Sadereh AS TedadSanad, h.Mandeh AS MandehMojavez
FROM v_MojavezHaMandeh h
LEFT OUTER JOIN aKala k ON k.KalaSN = h.KalaID
LEFT OUTER JOIN aVahedeSanjesh v ON v.VahedeSanjeshSN = k.VahedeSanjeshID
GO
CREATE VIEW v_MojavezHa_Transport AS
SELECT MojavezHaSN, MojavezID, kalaCode, kalaName AS Kalaname, VahedeSanjeshDsc, TedadTasvib, TedadSanad, MandehMojavez
FROM v_MojavezHa
GO
-- A request counts as transported once one of its link rows carries a request type (what the
-- transport dialog stores); shomareh is its first final issue voucher's number, so that a
-- request issued in several vouchers is listed once.
CREATE VIEW Vw_NotTransport AS
SELECT a.MojavezSN, a.Date, a.MojavezNO, k.Dsc AS TarakoneshDsc, n.Dsc AS NoeVemakDsc, tv.Dsc AS tVemakDesc, a.TarafeSanadDsc,
       h.shomareh, a.Fdate, a.Tdate AS tdate, a.Tozih, a.fVemakID
FROM v_MojavezAll a
INNER JOIN (SELECT mojavezid, MIN(shomareh) AS shomareh FROM Vw_sanad_Havaleh GROUP BY mojavezid) h ON h.mojavezid = a.MojavezSN
LEFT OUTER JOIN aTarakonesh k ON k.TarakoneshID = a.TarakoneshID
LEFT OUTER JOIN aNoeVemak n ON n.NoeVemakSN = a.NoeVemakID
LEFT OUTER JOIN aVemak tv ON tv.VemakSN = a.TVemakID
WHERE a.Vaziat = 4 AND a.OR_Mojavez IS NOT NULL
  AND NOT EXISTS (SELECT 1 FROM VemakOR o WHERE o.mojavezid = a.MojavezSN AND o.RequestTypeID IS NOT NULL)
GO
-- The permit print of the open rows: V_RptMojavez's rows with nothing left on a closed row
-- ("بسته"), as the open lists count it. A session view beside V_RptMojavez, since a view of
-- the file cannot read a session view.
CREATE VIEW V_RptMojavezNew AS
SELECT r.Mojavezsn, r.MojavezNo, r.FVemakName, r.NoeVemak, r.Taraf, r.Tozih, r.KalaCode, r.kalaName, r.Tedad, r.TedadTasvib,
       CASE WHEN r.Status = N'بسته' THEN 0 ELSE r.Mandeh END AS Mandeh, r.Status, r.price1, u1.UserName AS Tanzim,
       u2.UserName AS Taeed, u3.UserName AS Tasvib
FROM Vemak..v_MojavezChapRadif r
LEFT OUTER JOIN TorveloSecurity..Users u1 ON u1.UserId = r.TanzimKonandehID
LEFT OUTER JOIN TorveloSecurity..Users u2 ON u2.UserId = r.TaeedKonandehID
LEFT OUTER JOIN TorveloSecurity..Users u3 ON u3.UserId = r.TasvibKonandehID
GO

-- The older document screen's permit list: every permit record (requests, with OR_Mojavez set, left out).
USE Vemak
GO
CREATE VIEW v_Mojavez AS
SELECT a.MojavezSN, a.MojavezDsc, a.TarafeSanadID, m.MojavezType, a.fVemakID, a.TVemakID AS tVemakID
FROM v_MojavezAll a
INNER JOIN tMojavez m ON m.MojavezSN = a.MojavezSN
WHERE ISNULL(m.OR_Mojavez, 0) = 0
GO

-- The open requests the requests viewer lists. The document rows and the notices' goods rows
-- they read are made by later schema files; a view binds its tables when it is read.
USE Vemak
GO
-- Goods rows of internal requests still open: the row's count (what the request was approved
-- for) less what the document rows naming it issued, above 0; a closed row (Res1f 1) is out.
CREATE VIEW V_Darkhast_Baz AS
SELECT y.Darkhastid, y.kalacode, y.dsc, y.tedadtasvib, y.mandeh
FROM (SELECT h.DarkhastID AS Darkhastid, k.KalaCode AS kalacode, k.Dsc AS dsc, ISNULL(h.Tedad, 0) AS tedadtasvib,
             ISNULL(h.Tedad, 0) - ISNULL((SELECT SUM(r.MeghdareSadereh) FROM aRadifeSanad r
                                          WHERE r.DarkhastHaID = h.DarkhastHaSN), 0) AS mandeh
      FROM tDarkhastHa h
      LEFT OUTER JOIN aKala k ON k.KalaSN = h.KalaID
      WHERE ISNULL(h.Res1f, 0) <> 1) y
WHERE y.mandeh > 0
GO
-- The internal requests with a row still open.
CREATE VIEW V_Darkhast_Baz_Shomareh AS
SELECT d.DarkhastSN AS Darkhastsn, d.DarkhastNo AS darkhastno
FROM tDarkhast d
WHERE EXISTS (SELECT 1 FROM V_Darkhast_Baz b WHERE b.Darkhastid = d.DarkhastSN)
GO
-- Lines of the external orders still open: the line's count less what the goods rows of the
-- arrival notices not cancelled received against it, above 0.
CREATE VIEW V_RadifeDarkhast_Khareji_Baz AS
SELECT y.originreqid, y.kalacode, y.dsc, y.tedadtasvib, y.mandeh
FROM (SELECT s.originreqid, k.KalaCode AS kalacode, k.Dsc AS dsc, ISNULL(s.Tedad, 0) AS tedadtasvib,
             ISNULL(s.Tedad, 0) - ISNULL((SELECT SUM(g.MeghdareVaredeh) FROM Vemak..aRadifeBarnameh g
                                          INNER JOIN Vemak..aBarnameh b ON b.BarnamehSN = g.BarnamehID
                                          WHERE g.orkalaid = s.orkalaid AND b.Vaziyat <> 0), 0) AS mandeh
      FROM Dededizer..tSefareshKala s
      LEFT OUTER JOIN Vemak..aKala k ON k.KalaSN = s.KalaID) y
WHERE y.mandeh > 0
GO
-- The external orders with a line still open.
CREATE VIEW V_Darkhast_Baz_Khareji_Shomareh AS
SELECT s.originreqid, s.originreqno
FROM Dededizer..tSefaresh s
WHERE EXISTS (SELECT 1 FROM V_RadifeDarkhast_Khareji_Baz b WHERE b.originreqid = s.originreqid)
GO
