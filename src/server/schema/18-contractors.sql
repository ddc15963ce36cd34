-- The contractor kardex: the contractor transaction types with the warehouse transactions
-- each stands for, and per contractor and year a kardex of the materials given to him and
-- taken back (rows imported from final documents or typed), what he consumed of them, and
-- the document rows removed from a kardex that an import must not bring back. A document
-- row that goes takes its kardex rows and their memory with it, as its money rows go.
--
-- The quantity columns keep the warehouse's side in their names (Sadereh: out to the
-- contractor, Varedeh: back from him); only the captions tell the contractor's side. Dates
-- are the stored yymmdd form; sal is the four-digit Shamsi year.
USE Vemak
GO
-- Types come with the database; no screen writes them. input and output tell on which side
-- a row typed for the type lies (output: to the contractor).
CREATE TABLE aPayTarakonesh (
    PayTarakoneshSn decimal(18,3) NOT NULL PRIMARY KEY,
    Dsc nvarchar(100) NOT NULL,
    DisplayName nvarchar(100) NULL,
    input bit NOT NULL DEFAULT 0,
    output bit NOT NULL DEFAULT 0,
    Olaviyat int NULL
)
GO
CREATE TABLE aPayRadifeTarakonesh (
    aPayRadifeTarakoneshSn decimal(18,3) NOT NULL PRIMARY KEY,
    PayTarakoneshID decimal(18,3) NOT NULL REFERENCES aPayTarakonesh (PayTarakoneshSn),
    TarakoneshID int NOT NULL REFERENCES aTarakonesh (TarakoneshID)
)
GO
CREATE INDEX IX_aPayRadifeTarakonesh_Type ON aPayRadifeTarakonesh (PayTarakoneshID)
GO
CREATE INDEX IX_aPayRadifeTarakonesh_Tarakonesh ON aPayRadifeTarakonesh (TarakoneshID)
GO
CREATE TABLE aPaykardex (
    PaykardexSn decimal(18,3) NOT NULL PRIMARY KEY,
    TarafeSanadID decimal(18,3) NOT NULL REFERENCES aTarafeSanad (TarafeSanadSN),
    sal int NULL,
    DateStart varchar(6) NULL,
    With_MohasebehMazad bit NOT NULL DEFAULT 0,
    UserID int NULL
)
GO
CREATE INDEX IX_aPaykardex_TarafeSanad ON aPaykardex (TarafeSanadID)
GO
CREATE TABLE aPayRadifekardex (
    PayRadifekardexSn decimal(18,3) NOT NULL PRIMARY KEY,
    PaykardexID decimal(18,3) NOT NULL REFERENCES aPaykardex (PaykardexSn) ON DELETE CASCADE,
    KalaID decimal(18,3) NOT NULL REFERENCES aKala (KalaSN),
    PayTarakoneshID decimal(18,3) NULL REFERENCES aPayTarakonesh (PayTarakoneshSn),
    Date varchar(6) NULL,
    ShomarehSanad bigint NULL,
    shomarehMarja nvarchar(50) NULL,
    MeghdareVaredeh decimal(18,3) NULL,
    RialVaredeh money NULL,
    MeghdareSadereh decimal(18,3) NULL,
    RialSadereh money NULL,
    VaznAzmayesh decimal(18,3) NULL,
    vaznStd decimal(18,3) NULL,
    Status smallint NOT NULL DEFAULT 1,
    RadifeSanadID decimal(18,3) NULL REFERENCES aRadifeSanad (RadifeSanadSN) ON DELETE CASCADE,
    SakhtarID decimal(18,3) NULL,
    UserID int NULL
)
GO
CREATE INDEX IX_aPayRadifekardex_Kardex ON aPayRadifekardex (PaykardexID, KalaID)
GO
CREATE INDEX IX_aPayRadifekardex_Kala ON aPayRadifekardex (KalaID)
GO
CREATE INDEX IX_aPayRadifekardex_RadifeSanad ON aPayRadifekardex (RadifeSanadID)
GO
CREATE INDEX IX_aPayRadifekardex_Type ON aPayRadifekardex (PayTarakoneshID)
GO
CREATE TABLE apayMavadMasrafi (
    payMavadMasrafiSn decimal(18,3) NOT NULL PRIMARY KEY,
    PayRadifekardexID decimal(18,3) NOT NULL REFERENCES aPayRadifekardex (PayRadifekardexSn) ON DELETE CASCADE,
    KalaID decimal(18,3) NULL REFERENCES aKala (KalaSN),
    Meghdare decimal(18,3) NULL,
    meghdareAll_m decimal(18,3) NULL,
    meghdare_m decimal(18,3) NULL,
    meghdare_P decimal(18,3) NULL,
    Rial money NULL,
    RialAll_m money NULL,
    Rial_m money NULL,
    Rial_p money NULL,
    Userid int NULL
)
GO
CREATE INDEX IX_apayMavadMasrafi_Radif ON apayMavadMasrafi (PayRadifekardexID)
GO
CREATE INDEX IX_apayMavadMasrafi_Kala ON apayMavadMasrafi (KalaID)
GO
-- One document row is remembered once per kardex: its viewer addresses rows by the pair.
CREATE TABLE aTblDelRadifSanadKardex (
    radifesanadid decimal(18,3) NOT NULL REFERENCES aRadifeSanad (RadifeSanadSN) ON DELETE CASCADE,
    paykardexid decimal(18,3) NOT NULL REFERENCES aPaykardex (PaykardexSn) ON DELETE CASCADE,
    PRIMARY KEY (radifesanadid, paykardexid)
)
GO
CREATE INDEX IX_aTblDelRadifSanadKardex_Kardex ON aTblDelRadifSanadKardex (paykardexid)
GO
-- Per kardex, the goods items that have rows in it, with their group and unit: an item
-- whose last row goes leaves the list.
CREATE VIEW Vw_aPayRadifekardex AS
SELECT DISTINCT r.PaykardexID AS paykardexID, r.KalaID AS KalaID, k.GorooheKalaID AS GorooheKalaID, k.KalaCode AS KalaCode,
       k.Dsc AS KalaName, v.Dsc AS Vahed, g.GorooheKalaCode AS GKalaCode, g.Dsc AS GKalaName
FROM aPayRadifekardex r
INNER JOIN aKala k ON k.KalaSN = r.KalaID
LEFT OUTER JOIN aVahedeSanjesh v ON v.VahedeSanjeshSN = k.VahedeSanjeshID
LEFT OUTER JOIN aGorooheKala g ON g.GorooheKalaSN = k.GorooheKalaID
GO
-- The types a user may type a row of: those tied to no warehouse transaction, since the
-- tied ones come from documents through the imports.
CREATE VIEW VW_PayTarakoneshSN AS
SELECT t.PayTarakoneshSn AS PayTarakoneshSn FROM aPayTarakonesh t
WHERE NOT EXISTS (SELECT 1 FROM aPayRadifeTarakonesh r WHERE r.PayTarakoneshID = t.PayTarakoneshSn)
GO
-- The active goods offered as items without movement, as "code - name".
CREATE VIEW v_kalagardesh AS
SELECT KalaSN AS KalaSn, KalaCode AS KalaCode, KalaCode + ' - ' + Dsc AS kalaName FROM aKala WHERE IsActive = 1
GO
-- The contractor transaction types as the summary screen's type picker lists them: the
-- display name where the type has one.
USE Vemak
GO
CREATE VIEW V_aPayTarakonesh AS
SELECT PayTarakoneshSn AS PayTarakoneshSn, ISNULL(DisplayName, Dsc) AS Name, Olaviyat AS Olaviyat FROM aPayTarakonesh
GO
