-- The management reports' own data: the wage and overhead amounts of each Shamsi month that
-- the profit-and-loss figures add (Std_BackList). Sal is the four-digit Shamsi year. One row
-- per year and month: a second row of a month would count its amounts twice in every figure
-- that reads them.
USE Vemak
GO
CREATE TABLE Std_BackList (
    Std_BackListID decimal(18,3) NOT NULL PRIMARY KEY,
    Sal int NOT NULL,
    Mah int NOT NULL CONSTRAINT CK_Std_BackList_Mah CHECK (Mah BETWEEN 1 AND 12),
    Dastmozd money NULL,
    Sarbar money NULL,
    UserName nvarchar(100) NULL,
    CONSTRAINT UQ_Std_BackList_SalMah UNIQUE (Sal, Mah)
)
GO
-- The receipt transactions the price comparison offers: those that bring quantity in and are
-- still in use.
USE Vemak
GO
CREATE VIEW VW_TarakoneshGetGheymat AS
SELECT TarakoneshID, Dsc FROM aTarakonesh WHERE Input = 1 AND Disabled = 0
GO
