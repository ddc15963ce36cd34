-- Stocktaking: the periods aVemakGardani and their count lines aShomaresh.
--
-- A period belongs to one warehouse and warehouse type; Date (yymmdd) is the last day its
-- book stock counts. Vaziyat4: 1 temporary, 2 running, 3 cancelled, 4 ended, 5 surplus and
-- shortage documents issued, 6 opening document issued; the document screen leaves out of
-- its warehouse-type list a type whose period in the current warehouse is running.
-- Vaziyat (the definition) and Vaziyat1 to Vaziyat3 (the three counts): 1 temporary,
-- 4 final; anything but 4 counts as not final. The three document numbers are empty until
-- issued, "9999999999" when none was needed.
--
-- A count line is one goods item of one period, on one tag (ShomarehBarg); a goods item is
-- on at most one line of a period, or its count would be corrected twice. Mojoodi is the
-- book stock the server last wrote; the counts stay NULL until counted, which the count
-- screen's lists and copy statements tell apart from a count of 0.
USE Vemak
GO
CREATE TABLE aVemakGardani (
    VemakGardaniSN decimal(18,3) NOT NULL PRIMARY KEY,
    VemakGardaniCode nvarchar(20) NULL,
    Dsc nvarchar(100) NULL,
    VemakID decimal(18,3) NOT NULL REFERENCES aVemak (VemakSN),
    NoeVemakID decimal(18,3) NOT NULL REFERENCES aNoeVemak (NoeVemakSN),
    Date varchar(6) NULL,
    Vaziyat smallint NULL DEFAULT 1,
    Vaziyat1 smallint NULL DEFAULT 1,
    Vaziyat2 smallint NULL DEFAULT 1,
    Vaziyat3 smallint NULL DEFAULT 1,
    Vaziyat4 smallint NULL DEFAULT 1,
    SarakShomareh varchar(13) NULL DEFAULT '',
    KasriShomareh varchar(13) NULL DEFAULT '',
    St1 varchar(13) NULL DEFAULT ''
)
GO
CREATE INDEX IX_aVemakGardani_Vemak ON aVemakGardani (VemakID, NoeVemakID, Vaziyat4)
GO
CREATE TABLE aShomaresh (
    ShomareshSN decimal(18,3) NOT NULL PRIMARY KEY,
    VemakGardaniID decimal(18,3) NOT NULL REFERENCES aVemakGardani (VemakGardaniSN) ON DELETE CASCADE,
    ShomarehBarg int NULL,
    KalaID decimal(18,3) NOT NULL REFERENCES aKala (KalaSN),
    Mojoodi decimal(18,3) NOT NULL DEFAULT 0,
    Shomaresh1 decimal(18,3) NULL,
    Shomaresh2 decimal(18,3) NULL,
    Shomaresh3 decimal(18,3) NULL
)
GO
CREATE UNIQUE INDEX UX_aShomaresh_Kala ON aShomaresh (VemakGardaniID, KalaID)
GO
CREATE INDEX IX_aShomaresh_Barg ON aShomaresh (VemakGardaniID, ShomarehBarg)
GO
-- The link between the production warehouse and the distribution company: one row per issue
-- voucher and its distribution request, with the waybill the production side types and the
-- transport data the distribution side supplies (vehicle type, cities, weight, price). A row
-- is temporary (Status 0) until it is sent, final (1) afterwards. The warehouse a row belongs
-- to is the sending warehouse of its request (tMojavez.FVemakID): the row keeps no warehouse
-- of its own, so a row the transport dialog stores before any voucher exists is still listed.
-- A deleted voucher leaves its row without one (to be chosen again); a deleted request takes
-- its rows with it.
CREATE TABLE aVehicleGroup (
    VehicleGroupSN decimal(18,3) NOT NULL PRIMARY KEY,
    VehicleGroupDsc nvarchar(50) NOT NULL
)
GO
CREATE VIEW Vw_VehicleGroup AS
SELECT VehicleGroupSN, VehicleGroupDsc FROM aVehicleGroup
GO
CREATE TABLE aCity (
    CitySN decimal(18,3) NOT NULL PRIMARY KEY,
    CityName nvarchar(50) NOT NULL
)
GO
CREATE VIEW vw_city AS
SELECT CitySN, CityName FROM aCity
GO
CREATE TABLE VemakOR (
    AO_SN decimal(18,3) NOT NULL PRIMARY KEY,
    AO_Date varchar(6) NULL,
    AO_BarnamehNO nvarchar(50) NULL,
    AO_Barnameh_Price decimal(18,3) NULL,
    Sanadid decimal(18,3) NULL REFERENCES aSanad (SanadSN) ON DELETE SET NULL,
    mojavezid decimal(18,3) NULL REFERENCES tMojavez (MojavezSN) ON DELETE CASCADE,
    Status smallint NOT NULL DEFAULT 0 CHECK (Status = 0 OR Status = 1),
    AO_Description nvarchar(500) NULL,
    RequestTypeID smallint NULL CHECK (RequestTypeID >= 1 AND RequestTypeID <= 3),
    RequestDate varchar(6) NULL,
    RequestTime varchar(8) NULL,
    VehicleGroupID decimal(18,3) NULL REFERENCES aVehicleGroup (VehicleGroupSN),
    SourceCityID decimal(18,3) NULL REFERENCES aCity (CitySN),
    DestinationCityID decimal(18,3) NULL REFERENCES aCity (CitySN),
    Weight1 decimal(18,3) NULL,
    Volume1 decimal(18,3) NULL,
    Price decimal(18,3) NULL,
    Description1 nvarchar(500) NULL,
    UserID int NULL,
    linkcode int NULL
)
GO
CREATE INDEX IX_VemakOR_Mojavez ON VemakOR (mojavezid, Status)
GO
CREATE INDEX IX_VemakOR_Date ON VemakOR (AO_Date)
GO
-- Final issue vouchers to the distribution company (116) drawn on distribution requests:
-- the documents a link row may name, one row per voucher.
CREATE VIEW Vw_sanad_Havaleh AS
SELECT s.SanadSN AS sanadsn, s.Shomareh AS shomareh, s.MojavezID AS mojavezid
FROM aSanad s INNER JOIN tMojavez m ON m.MojavezSN = s.MojavezID
WHERE s.TarakoneshID = 116 AND s.Vaziyat >= 4 AND m.OR_Mojavez = 1
GO
CREATE VIEW Vw_SanadOR AS
SELECT s.SanadSN AS sanadsn, s.Shomareh AS shomareh, s.VemakID AS fVemakID
FROM aSanad s INNER JOIN tMojavez m ON m.MojavezSN = s.MojavezID
WHERE s.TarakoneshID = 116 AND s.Vaziyat >= 4 AND m.OR_Mojavez = 1
GO
-- What the distribution company's system received: a copy of each link row as it was sent
-- (its user the one who entered it) and the moment. It stands in the warehouse database so that a row's
-- finalising and its sending commit together.
CREATE TABLE VemakOR_Sent (
    SentID int IDENTITY(1,1) NOT NULL PRIMARY KEY,
    AO_SN decimal(18,3) NOT NULL,
    mojavezid decimal(18,3) NULL,
    Sanadid decimal(18,3) NULL,
    AO_Date varchar(6) NULL,
    AO_BarnamehNO nvarchar(50) NULL,
    AO_Barnameh_Price decimal(18,3) NULL,
    AO_Description nvarchar(500) NULL,
    RequestTypeID smallint NULL,
    RequestDate varchar(6) NULL,
    RequestTime varchar(8) NULL,
    VehicleGroupID decimal(18,3) NULL,
    SourceCityID decimal(18,3) NULL,
    DestinationCityID decimal(18,3) NULL,
    Weight1 decimal(18,3) NULL,
    Volume1 decimal(18,3) NULL,
    Price decimal(18,3) NULL,
    Description1 nvarchar(500) NULL,
    UserID int NULL,
    linkcode int NULL,
    SentTime datetime NOT NULL
)
GO
-- A link row goes out once: a second copy would reach the distribution company twice.
CREATE UNIQUE INDEX UX_VemakOR_Sent_Row ON VemakOR_Sent (AO_SN)
GO
-- The rows of opening-quantity documents (transaction 80) with their goods, for the opening
-- document screen; its header's warehouse and type let a period's list name its own document
-- when another warehouse's opening document has the same number.
CREATE VIEW v_avaldoreh AS
SELECT s.Shomareh AS shomareh, r.RadifeSanadSN, k.KalaSN AS kalasn, r.IDate AS Idate, s.Date AS date,
       k.KalaCode AS kalacode, k.Dsc, r.MeghdareVaredeh, s.VemakID, s.NoeVemakID, s.TarakoneshID, s.SanadSN
FROM aSanad s INNER JOIN aRadifeSanad r ON r.SanadID = s.SanadSN
LEFT OUTER JOIN aKala k ON k.KalaSN = r.KalaID
WHERE s.TarakoneshID = 80
GO
-- Transport requests: the companies requests are filed for (each a department, whose name
-- the company list shows) and their requests for carrying goods, with the look-ups these
-- name. Dates are stored yymmdd. A document named by a request is no longer offered for
-- another one; deleting a named document clears the request's reference.
CREATE TABLE aCompany (
    CompanySN int IDENTITY(1,1) NOT NULL PRIMARY KEY,
    DepID decimal(18,3) NOT NULL REFERENCES TDeparteman (DepID)
)
GO
CREATE TABLE aProvince (
    Provincesn decimal(18,3) NOT NULL PRIMARY KEY,
    Provincename nvarchar(50) NOT NULL
)
GO
CREATE VIEW Vw_province AS
SELECT Provincesn, Provincename FROM aProvince
GO
CREATE TABLE aVehicleType (
    VehicleTypeSN decimal(18,3) NOT NULL PRIMARY KEY,
    VehicleTypeDsc nvarchar(50) NOT NULL
)
GO
CREATE VIEW Vw_VehicleType AS
SELECT VehicleTypeSN, VehicleTypeDsc FROM aVehicleType
GO
CREATE TABLE aUrgency (
    UrgencySN decimal(18,3) NOT NULL PRIMARY KEY,
    UrgencyDsc nvarchar(50) NOT NULL
)
GO
CREATE VIEW Vw_Urgency AS
SELECT UrgencySN, UrgencyDsc FROM aUrgency
GO
CREATE TABLE aSender (
    SenderSN decimal(18,3) NOT NULL PRIMARY KEY,
    SenderDsc nvarchar(100) NOT NULL
)
GO
CREATE VIEW Vw_sender AS
SELECT SenderSN, SenderDsc FROM aSender
GO
CREATE TABLE aReciever (
    RecieverSN decimal(18,3) NOT NULL PRIMARY KEY,
    RecieverDsc nvarchar(100) NOT NULL
)
GO
CREATE VIEW Vw_Reciever AS
SELECT RecieverSN, RecieverDsc FROM aReciever
GO
CREATE TABLE aProductType (
    ProductTypeSN decimal(18,3) NOT NULL PRIMARY KEY,
    ProductTypeDsc nvarchar(100) NOT NULL
)
GO
CREATE VIEW Vw_product AS
SELECT ProductTypeSN, ProductTypeDsc FROM aProductType
GO
CREATE TABLE aTransportationRequest (
    TransportationRequestSN int IDENTITY(1,1) NOT NULL PRIMARY KEY,
    CompanyID int NOT NULL REFERENCES aCompany (CompanySN) ON DELETE CASCADE,
    ApplicatorName nvarchar(100) NULL,
    RequestDate varchar(6) NULL,
    LadingDate varchar(6) NULL,
    SanadID decimal(18,3) NULL REFERENCES aSanad (SanadSN) ON DELETE SET NULL,
    SourceProvinceID decimal(18,3) NULL REFERENCES aProvince (Provincesn),
    SourceCityID decimal(18,3) NULL REFERENCES aCity (CitySN),
    DestinationProvinceID decimal(18,3) NULL REFERENCES aProvince (Provincesn),
    DestinationCityID decimal(18,3) NULL REFERENCES aCity (CitySN),
    NumberOfVehicle int NULL,
    VehicleTypeID decimal(18,3) NULL REFERENCES aVehicleType (VehicleTypeSN),
    SenderID decimal(18,3) NULL REFERENCES aSender (SenderSN),
    SenderPhone nvarchar(50) NULL,
    RecieverID decimal(18,3) NULL REFERENCES aReciever (RecieverSN),
    RecieverPhone nvarchar(50) NULL,
    loadVolume decimal(18,3) NULL,
    ProductTypeID decimal(18,3) NULL REFERENCES aProductType (ProductTypeSN),
    Weight decimal(18,3) NULL,
    ProductPrice decimal(18,3) NULL,
    UrgencyID decimal(18,3) NULL REFERENCES aUrgency (UrgencySN),
    DeliveryInTwoPlaces smallint NULL DEFAULT 1
)
GO
CREATE INDEX IX_aTransportationRequest_Company ON aTransportationRequest (CompanyID)
GO
CREATE INDEX IX_aTransportationRequest_Sanad ON aTransportationRequest (SanadID)
GO
-- Every document by its number, for showing a request's document.
CREATE VIEW Vw_Sanad_1 AS
SELECT SanadSN, Shomareh AS shomareh FROM aSanad
GO
-- The documents a request may name: final issue documents no request names yet.
CREATE VIEW Vw_SanadTranRequest AS
SELECT s.SanadSN AS sanadsn, s.Shomareh AS shomareh
FROM aSanad s INNER JOIN aTarakonesh t ON t.TarakoneshID = s.TarakoneshID
WHERE t.Output = 1 AND s.Vaziyat >= 4
AND NOT EXISTS (SELECT 1 FROM aTransportationRequest r WHERE r.SanadID = s.SanadSN)
GO
-- The distribution companies' receipts, a stand-in for the distribution side: each line what
-- a company recorded as received of one goods item against one of our issue vouchers.
USE Vemak
GO
CREATE TABLE PakhshResid (
    PakhshResidSN decimal(18,3) NOT NULL PRIMARY KEY,
    ResidNo int NULL,
    ResidDate varchar(6) NULL,
    SanadID decimal(18,3) NOT NULL,
    KalaID decimal(18,3) NOT NULL,
    Amount decimal(18,3) NOT NULL
)
GO
CREATE INDEX IX_PakhshResid_Sanad ON PakhshResid (SanadID, KalaID)
GO
