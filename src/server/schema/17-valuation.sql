-- Document valuation and price data, as far as other subsystems read it: the standard price
-- of a goods item per Shamsi year (aGheymateStandard), which the permit rows show through
-- dbo.f_priceKala. Sal is the year as the price screen stores it, two digits (50-99 the
-- 1350s to 1390s, 00-49 the 1400s) or four.
USE Vemak
GO
CREATE TABLE aGheymateStandard (
    GhaymatstndSn decimal(18,3) NOT NULL PRIMARY KEY,
    KalaID decimal(18,3) NOT NULL REFERENCES aKala (KalaSN),
    Sal int NULL,
    Gheymat money NULL
)
GO
CREATE INDEX IX_aGheymateStandard_Kala ON aGheymateStandard (KalaID, Sal)
GO
