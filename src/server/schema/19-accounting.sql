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
-- Sending to accounting. The links of the rows sent to the accounting document made of them
-- (atblasnadmali, accountid the document's uniqueid), and the journal that keeps one send
-- whole across two databases that commit apart: the send row (State 1 claimed, 4 completed,
-- 9 released; SessionSpid the claiming session in the folder's register of open sessions),
-- one claim per document (the document's key is the claim's key, so two sends never hold
-- one document), and the preview's #TmpAsnadMali rows copied for the completion.
USE Vemak
GO
CREATE TABLE atblasnadmali (
    AsnadErsalSN decimal(18,3) NOT NULL PRIMARY KEY,
    accountid int NOT NULL,
    sanadid decimal(18,3) NOT NULL,
    radifesanadid decimal(18,3) NULL,
    factorsn decimal(18,3) NULL
)
GO
CREATE INDEX IX_atblasnadmali_Sanad ON atblasnadmali (sanadid)
GO
CREATE INDEX IX_atblasnadmali_Account ON atblasnadmali (accountid)
GO
CREATE TABLE aErsalAsnadMali (
    SendKey varchar(40) NOT NULL PRIMARY KEY,
    ConnectionKey varchar(50) NOT NULL,
    UserID int NOT NULL,
    HostName varchar(128) NULL,
    SessionSpid bigint NOT NULL,
    ClaimedAt varchar(30) NOT NULL,
    State smallint NOT NULL DEFAULT 1,
    AccDocID int NULL,
    -- The system location whose definition of ConnectionKey the send opened: its settlement
    -- asks that accounting from whichever location it runs at. NULL for a send claimed before
    -- it was recorded: the settling location's definition.
    ConnectionLocation decimal(18,3) NULL,
    -- The accounting database the send's import was written into, as the connection the send
    -- opened named it: a definition of ConnectionKey that names another database since settles
    -- the send only when that database knows its key. NULL for a send claimed before they
    -- were recorded: whatever the definition names.
    ConnectionServer nvarchar(512) NULL,
    ConnectionDatabase nvarchar(128) NULL
)
GO
CREATE INDEX IX_aErsalAsnadMali_State ON aErsalAsnadMali (State)
GO
CREATE TABLE aErsalAsnadMaliSanad (
    SanadID decimal(18,3) NOT NULL PRIMARY KEY,
    SendKey varchar(40) NOT NULL REFERENCES aErsalAsnadMali (SendKey)
)
GO
CREATE INDEX IX_aErsalAsnadMaliSanad_Key ON aErsalAsnadMaliSanad (SendKey)
GO
CREATE TABLE aErsalAsnadMaliRadif (
    SendKey varchar(40) NOT NULL REFERENCES aErsalAsnadMali (SendKey),
    sanadid decimal(18,3) NULL,
    radifesanadid decimal(18,3) NULL,
    factorsn decimal(18,3) NULL,
    accountId decimal(18,3) NULL
)
GO
CREATE INDEX IX_aErsalAsnadMaliRadif_Key ON aErsalAsnadMaliRadif (SendKey)
GO
-- The revision of each document: one more at every insert, update and delete of its header,
-- rows, money rows or finance part (the server's triggers), whatever values the write
-- stores. A preview keeps the revisions of its documents; the claim sends only while they
-- are the same. A document never written since this table came has no row: revision 0.
CREATE TABLE aSanadRevision (
    SanadID decimal(18,3) NOT NULL PRIMARY KEY,
    Revision bigint NOT NULL
)
GO
-- The accounting documents our importers write, in the current system's database (Mali) and
-- the comprehensive one's (MasterData): Acc_Doc_Temp_no is the temporary number, acc_doc_no
-- the final one the accounting system gives later. A send key is written once: State 1 with
-- the document it made, 2 voided by the recovery of a send whose client died before importing.
USE Mali
GO
CREATE TABLE VemakAccDoc (
    uniqueid int NOT NULL PRIMARY KEY,
    Acc_Doc_Temp_no int NOT NULL,
    acc_doc_no int NULL,
    DocDate varchar(10) NOT NULL,
    Sharh nvarchar(1000) NULL,
    SourceSystem nvarchar(50) NULL,
    ReceiverUserID int NULL,
    SendDate varchar(10) NULL,
    HostName varchar(128) NULL,
    CompanyNo int NULL,
    Mode int NULL,
    SendKey varchar(40) NULL
)
GO
CREATE TABLE VemakAccDocLine (
    uniqueid int NOT NULL REFERENCES VemakAccDoc (uniqueid),
    LineNo int NOT NULL,
    SanadSN decimal(18,3) NULL,
    Shomareh bigint NULL,
    NoeKalaSN decimal(18,3) NULL,
    LineDate varchar(10) NULL,
    CodMoein varchar(20) NOT NULL,
    Tafsili varchar(300) NULL,
    Sharh nvarchar(1000) NULL,
    Bedehkar decimal(18,3) NOT NULL,
    Bestankar decimal(18,3) NOT NULL,
    Orderi int NULL,
    PRIMARY KEY (uniqueid, LineNo)
)
GO
CREATE TABLE VemakAccSendKey (
    SendKey varchar(40) NOT NULL PRIMARY KEY,
    State smallint NOT NULL,
    uniqueid int NULL
)
GO
USE MasterData
GO
CREATE TABLE VemakAccDoc (
    uniqueid int NOT NULL PRIMARY KEY,
    Acc_Doc_Temp_no int NOT NULL,
    acc_doc_no int NULL,
    DocDate varchar(10) NOT NULL,
    Sharh nvarchar(1000) NULL,
    SourceSystem nvarchar(50) NULL,
    ReceiverUserID int NULL,
    SendDate varchar(10) NULL,
    HostName varchar(128) NULL,
    CompanyNo int NULL,
    Mode int NULL,
    SendKey varchar(40) NULL
)
GO
CREATE TABLE VemakAccDocLine (
    uniqueid int NOT NULL REFERENCES VemakAccDoc (uniqueid),
    LineNo int NOT NULL,
    SanadSN decimal(18,3) NULL,
    Shomareh bigint NULL,
    NoeKalaSN decimal(18,3) NULL,
    LineDate varchar(10) NULL,
    CodMoein varchar(20) NOT NULL,
    Tafsili varchar(300) NULL,
    Sharh nvarchar(1000) NULL,
    Bedehkar decimal(18,3) NOT NULL,
    Bestankar decimal(18,3) NOT NULL,
    Orderi int NULL,
    PRIMARY KEY (uniqueid, LineNo)
)
GO
CREATE TABLE VemakAccSendKey (
    SendKey varchar(40) NOT NULL PRIMARY KEY,
    State smallint NOT NULL,
    uniqueid int NULL
)
GO
-- The treasury step and the sent-document links. Khazaneh stands in for the group's treasury
-- system: payment orders, the steps an order walks through (each naming its next one; an
-- order in no step yet enters the first), the
-- invoice state of an order and the log of its moves. The warehouse sees orders and invoice
-- states through two views, records each order it moved in ChangedStepOrder (one row per
-- order: the unique index lets only one client hold it), and sees the accounting documents
-- of both accounting databases and the procurement invoices through vw_Asnadmali and vw_tfactor.
USE Khazaneh
GO
CREATE TABLE PayOrderStep (
    StepID int NOT NULL PRIMARY KEY,
    StepName nvarchar(100) NOT NULL,
    LocationName nvarchar(100) NULL,
    NextStepID int NULL
)
GO
CREATE TABLE PayOrder (
    OrderID int NOT NULL PRIMARY KEY,
    OrderNo int NOT NULL,
    ChequeDate varchar(10) NULL,
    PayOrderStatusID int NULL,
    Ebtaled int NULL DEFAULT 0,
    StatusID int NULL
)
GO
CREATE INDEX IX_PayOrder_OrderNo ON PayOrder (OrderNo)
GO
CREATE TABLE PayOrderFactor (
    OrderNo int NOT NULL,
    vaziyat int NULL,
    NoeFactor int NULL
)
GO
CREATE INDEX IX_PayOrderFactor_OrderNo ON PayOrderFactor (OrderNo)
GO
CREATE TABLE PayOrderLog (
    LogID int IDENTITY(1,1) NOT NULL PRIMARY KEY,
    OrderID int NOT NULL,
    FromStepID int NULL,
    ToStepID int NOT NULL,
    Sharh nvarchar(500) NULL,
    UserID int NULL
)
GO
USE Vemak
GO
CREATE TABLE ChangedStepOrder (
    ChangedStepOrder decimal(18,3) NOT NULL PRIMARY KEY,
    OrderID int NOT NULL,
    ChangeDate varchar(10) NULL,
    UserID int NULL,
    CurrentStepID int NULL,
    CurrentStepName nvarchar(110) NULL,
    NextStepID int NULL,
    NextStepName nvarchar(100) NULL
)
GO
CREATE UNIQUE INDEX UX_ChangedStepOrder_Order ON ChangedStepOrder (OrderID)
GO
CREATE VIEW VW_VEmak_vw_Khazaneh_PayOrder AS
SELECT o.OrderNo, o.OrderID, o.ChequeDate, o.PayOrderStatusID, o.Ebtaled, o.StatusID,
       c.StepName AS CurrentStepName, c.LocationName AS CurrentLocationName, n.StepID AS NextStepID, n.StepName AS NextStepName
FROM Khazaneh..PayOrder o
LEFT JOIN Khazaneh..PayOrderStep c ON c.StepID = o.StatusID
LEFT JOIN Khazaneh..PayOrderStep n
    ON n.StepID = CASE WHEN o.StatusID IS NULL THEN (SELECT MIN(f.StepID) FROM Khazaneh..PayOrderStep f) ELSE c.NextStepID END
GO
CREATE VIEW VW_PayOrderFactor AS
SELECT OrderNo, vaziyat, NoeFactor FROM Khazaneh..PayOrderFactor
GO
CREATE VIEW vw_Asnadmali AS
SELECT uniqueid, Acc_Doc_Temp_no, acc_doc_no FROM Mali..VemakAccDoc
UNION ALL
SELECT uniqueid, Acc_Doc_Temp_no, acc_doc_no FROM MasterData..VemakAccDoc
GO
CREATE VIEW vw_tfactor AS
SELECT FactorSN AS factorsn, ShomarehFactor AS factorno FROM Dededizer..tFactor
GO
