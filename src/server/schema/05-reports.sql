-- The report catalogue of the warehouse database: the reports the report list offers and the
-- report manager lays out by name. GroupNo is the list they belong to (28 quantity reports,
-- 45 money reports). A report's rows come from SourceText: a procedure name, called with the
-- parameters SourceParams names, or a SELECT whose "?" marks take them in order; the names
-- are Year (the working year), VemakSN (the warehouse) and UserID, comma separated.
USE Vemak
GO
CREATE TABLE aReports (
    ReportSN decimal(18,3) NOT NULL PRIMARY KEY,
    GroupNo int NOT NULL,
    Name varchar(100) NOT NULL,
    Dsc nvarchar(200) NULL,
    Disabled bit NOT NULL DEFAULT 0,
    Title nvarchar(200) NULL,
    SourceText nvarchar(4000) NULL,
    SourceParams varchar(100) NULL,
    Landscape bit NOT NULL DEFAULT 0
)
GO
CREATE INDEX IX_aReports_Group ON aReports (GroupNo)
GO
CREATE INDEX IX_aReports_Name ON aReports (Name)
GO
-- The columns of a report, right to left in ColumnNo order. Width in twips; OutputFormat in
-- the report engine's form ("#,#", "#,#.###"); Alignment R, L or C; Total 1 sums the column
-- in each group footer and at the end; RunningSum 1 prints the sum so far within the
-- innermost group, 2 the sum so far over the whole report, in place of the row's value.
CREATE TABLE aReportColumns (
    ReportColumnSN decimal(18,3) NOT NULL PRIMARY KEY,
    ReportID decimal(18,3) NOT NULL REFERENCES aReports (ReportSN),
    ColumnNo int NOT NULL,
    FieldName varchar(100) NOT NULL,
    Caption nvarchar(100) NOT NULL,
    Width int NOT NULL DEFAULT 1500,
    OutputFormat varchar(30) NULL,
    Alignment char(1) NOT NULL DEFAULT 'R',
    Total bit NOT NULL DEFAULT 0,
    RunningSum tinyint NOT NULL DEFAULT 0
)
GO
CREATE INDEX IX_aReportColumns_Report ON aReportColumns (ReportID, ColumnNo)
GO
-- The groups of a report, GroupLevel 1 the outermost: a header with the caption and the
-- value of FieldName whenever it changes, a footer with the totals of the group. NewPage 1
-- starts each group on a page of its own.
CREATE TABLE aReportGroups (
    ReportGroupSN decimal(18,3) NOT NULL PRIMARY KEY,
    ReportID decimal(18,3) NOT NULL REFERENCES aReports (ReportSN),
    GroupLevel int NOT NULL,
    FieldName varchar(100) NOT NULL,
    Caption nvarchar(100) NOT NULL,
    NewPage bit NOT NULL DEFAULT 0
)
GO
CREATE INDEX IX_aReportGroups_Report ON aReportGroups (ReportID, GroupLevel)
GO
-- The values a report asks for before it runs, in ParamNo order, one input each. Name is the
-- value's name in the report's SourceParams. Kind: Date (DefaultValue Today, YearStart of the
-- working year, or empty), Goods, GoodsGroup, GoodsKind, WarehouseType, Warehouse,
-- Transaction (Options 1 or 101: that family only), Counterparty, Number, Choice (Options
-- "caption=value|...", the first chosen at first). Required 1: the report does not run
-- without it.
USE Vemak
GO
CREATE TABLE aReportParams (
    ReportParamSN decimal(18,3) NOT NULL PRIMARY KEY,
    ReportID decimal(18,3) NOT NULL REFERENCES aReports (ReportSN),
    ParamNo int NOT NULL,
    Name varchar(50) NOT NULL,
    Caption nvarchar(100) NOT NULL,
    Kind varchar(20) NOT NULL,
    DefaultValue nvarchar(100) NULL,
    Required bit NOT NULL DEFAULT 0,
    Options nvarchar(400) NULL
)
GO
CREATE INDEX IX_aReportParams_Report ON aReportParams (ReportID, ParamNo)
GO
