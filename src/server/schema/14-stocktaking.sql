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
