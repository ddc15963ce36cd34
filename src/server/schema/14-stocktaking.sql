-- Stocktaking periods, as far as the documents use them: the document screen leaves out of
-- its warehouse-type list a type whose period in the current warehouse is running
-- (Vaziyat4 2). Vaziyat4: 1 temporary, 2 running, 3 cancelled, 4 ended, 5 surplus and
-- shortage documents issued, 6 opening document issued. Vaziyat to Vaziyat3: 1 temporary,
-- 4 final. The three document numbers are empty until issued, "9999999999" when none was
-- needed.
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
    SarakShomareh varchar(20) NULL,
    KasriShomareh varchar(20) NULL,
    St1 varchar(20) NULL
)
GO
CREATE INDEX IX_aVemakGardani_Vemak ON aVemakGardani (VemakID, NoeVemakID, Vaziyat4)
GO
