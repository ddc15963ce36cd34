-- Transfer to accounting: the ledger coding of warehouse documents per transaction type,
-- goods kind and warehouse (aCodingAsnad), the document templates of the comprehensive
-- finance system with the goods kinds of each (aShablonAsnad, aNoeKalaMoin), and which
-- warehouse types and transaction types of each own warehouse feed automatic sales
-- invoices (aAutoInvoiceFromVemak). The accounting transfer builds its lines from them.
USE Vemak
GO
-- BedBes: 0 credit, 1 debit. A balanced line needs one debit and one credit code per
-- transaction, goods kind and warehouse, never two of a side: the unique index holds it.
CREATE TABLE aCodingAsnad (
    CodingSanadSN decimal(18,3) NOT NULL PRIMARY KEY,
    TarakoneshId int NOT NULL REFERENCES aTarakonesh (TarakoneshID),
    NoeKalaID decimal(18,3) NOT NULL REFERENCES aNoeKala (NoeKalaSN),
    VemakId decimal(18,3) NOT NULL REFERENCES aVemak (VemakSN),
    CodMoein varchar(20) NULL,
    BedBes smallint NOT NULL DEFAULT 0
)
GO
CREATE UNIQUE INDEX UX_aCodingAsnad_Side ON aCodingAsnad (TarakoneshId, NoeKalaID, VemakId, BedBes)
GO
CREATE INDEX IX_aCodingAsnad_Vemak ON aCodingAsnad (VemakId, NoeKalaID)
GO
-- Moin is the account code of VW_AgentsMaster; NeedNoeKala 1 splits the posting by the goods
-- kinds listed in aNoeKalaMoin, 0 does not (NULL: not decided).
CREATE TABLE aShablonAsnad (
    ShablonSN decimal(18,3) NOT NULL PRIMARY KEY,
    TarakoneshID int NOT NULL REFERENCES aTarakonesh (TarakoneshID),
    Moin varchar(20) NULL,
    BedBes smallint NULL DEFAULT 0,
    NeedNoeKala smallint NULL DEFAULT 0,
    Tafsili1 varchar(50) NULL,
    Tafsili2 varchar(50) NULL,
    Tafsili3 varchar(50) NULL,
    Tafsili4 varchar(50) NULL,
    Tafsili5 varchar(50) NULL,
    Tafsili6 varchar(50) NULL
)
GO
CREATE TABLE aNoeKalaMoin (
    NoeKalaMoinSN decimal(18,3) NOT NULL PRIMARY KEY,
    shablonID decimal(18,3) NOT NULL REFERENCES aShablonAsnad (ShablonSN),
    NoekalaID decimal(18,3) NOT NULL REFERENCES aNoeKala (NoeKalaSN)
)
GO
CREATE INDEX IX_aNoeKalaMoin_Shablon ON aNoeKalaMoin (shablonID)
GO
CREATE TABLE aAutoInvoiceFromVemak (
    autovemaksn decimal(18,3) NOT NULL PRIMARY KEY,
    vemakid decimal(18,3) NOT NULL REFERENCES aVemak (VemakSN),
    noevemakid decimal(18,3) NULL REFERENCES aNoeVemak (NoeVemakSN),
    TarakoneshID int NULL REFERENCES aTarakonesh (TarakoneshID),
    enabled bit NULL DEFAULT 1
)
GO
CREATE INDEX IX_aAutoInvoiceFromVemak_Vemak ON aAutoInvoiceFromVemak (vemakid)
GO
-- The accounting transfer's lists: the goods kinds by code, the warehouses a document may
-- be sent to (every warehouse: the receiving list is not narrowed to the user), the users
-- the accounting document is made for, and the cost types (level-3 detail accounts) of the
-- comprehensive finance system, which the master data marks in MDAccCostType.
USE MasterData
GO
CREATE TABLE MDAccCostType (
    ACC_DET_CODE varchar(50) NOT NULL PRIMARY KEY REFERENCES MDAccDetails (ACC_DET_CODE)
)
GO
USE TorveloSecurity
GO
CREATE VIEW v_users AS
SELECT UserId AS UserID, UserName FROM Users
GO
USE Vemak
GO
CREATE VIEW V_aNoeKala AS
SELECT NoeKalaSN, NoeKalaCode, Dsc FROM aNoeKala
GO
CREATE VIEW Vw_EDVemak AS
SELECT VemakSN, VemakCode, Dsc FROM aVemak
GO
CREATE VIEW VW_MDAccDetails_CostType AS
SELECT d.ACC_DET_CODE, d.ACC_DET_DESC AS AccDetailsDsc
FROM MasterData..MDAccDetails d INNER JOIN MasterData..MDAccCostType c ON c.ACC_DET_CODE = d.ACC_DET_CODE
GO
-- The transfer's builders pick the final documents of one type and warehouse first; the
-- rows, money rows, codings and invoice links are then reached by their own key indexes.
CREATE INDEX IX_aSanad_Accounting ON aSanad (TarakoneshID, VemakID, Vaziyat)
GO
