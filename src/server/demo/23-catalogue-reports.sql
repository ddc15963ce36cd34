-- The quantity reports of the report catalogue (group 28) as the report manager lays them
-- out: each with its procedure, the values it asks for, its columns and groups. The rows of
-- the report list that name them are kept as they are (the menu's block adds a row only
-- where none is).
USE Vemak
GO
INSERT INTO aReports (ReportSN, GroupNo, Name, Dsc, Disabled, Title, SourceText, SourceParams, Landscape)
    SELECT 1.101, 28, 'ViewSarjam', N'سرجمع موجودي كالا', 0, N'سرجمع موجودي كالا', 'spr_ViewSarjam', 'VemakSN,ToDate,NoeVemak,GorooheKala', 1
    WHERE NOT EXISTS (SELECT 1 FROM aReports WHERE ReportSN = 1.101 OR Name = 'ViewSarjam')
UPDATE aReports SET Title = N'سرجمع موجودي كالا', SourceText = 'spr_ViewSarjam', SourceParams = 'VemakSN,ToDate,NoeVemak,GorooheKala', Landscape = 1
    WHERE ReportSN = 1.101 AND (SourceText IS NULL OR SourceText = '')
GO
INSERT INTO aReportColumns (ReportColumnSN, ReportID, ColumnNo, FieldName, Caption, Width, OutputFormat, Alignment, Total)
VALUES (90001.101, 1.101, 1, 'KalaCode', N'كد كالا', 1300, NULL, 'R', 0),
       (90002.101, 1.101, 2, 'KalaDsc', N'نام كالا', 3200, NULL, 'R', 0),
       (90003.101, 1.101, 3, 'Vahed', N'واحد', 1000, NULL, 'R', 0),
       (90004.101, 1.101, 4, 'VaredehNahaee', N'وارده نهايي', 1500, N'#,#.###', 'L', 1),
       (90005.101, 1.101, 5, 'VaredehMovaghat', N'وارده موقت', 1500, N'#,#.###', 'L', 1),
       (90006.101, 1.101, 6, 'SaderehNahaee', N'صادره نهايي', 1500, N'#,#.###', 'L', 1),
       (90007.101, 1.101, 7, 'SaderehMovaghat', N'صادره موقت', 1500, N'#,#.###', 'L', 1),
       (90008.101, 1.101, 8, 'Mojoodi', N'موجودي', 1500, N'#,#.###', 'L', 1),
       (90009.101, 1.101, 9, 'MojoodiGhabeleBardasht', N'موجودي قابل برداشت', 1900, N'#,#.###', 'L', 1)
INSERT INTO aReportGroups (ReportGroupSN, ReportID, GroupLevel, FieldName, Caption, NewPage)
VALUES (90301.101, 1.101, 1, 'NoeVemak', N'نوع وماک', 0),
       (90302.101, 1.101, 2, 'GorooheKala', N'گروه كالا', 0)
INSERT INTO aReportParams (ReportParamSN, ReportID, ParamNo, Name, Caption, Kind, DefaultValue, Required, Options)
VALUES (90501.101, 1.101, 1, 'ToDate', N'تا تاريخ', 'Date', N'Today', 1, NULL),
       (90502.101, 1.101, 2, 'NoeVemak', N'نوع وماک', 'WarehouseType', NULL, 0, NULL),
       (90503.101, 1.101, 3, 'GorooheKala', N'گروه كالا', 'GoodsGroup', NULL, 0, NULL)
GO
INSERT INTO aReports (ReportSN, GroupNo, Name, Dsc, Disabled, Title, SourceText, SourceParams, Landscape)
    SELECT 2.101, 28, 'ViewKardexKalaNew', N'گزارش كاردكس كالا', 0, N'گزارش كاردكس كالا', 'spr_ViewKardexKalaNew', 'VemakSN,Kala,NoeVemak,FromDate,ToDate,Vaziyat', 0
    WHERE NOT EXISTS (SELECT 1 FROM aReports WHERE ReportSN = 2.101 OR Name = 'ViewKardexKalaNew')
UPDATE aReports SET Title = N'گزارش كاردكس كالا', SourceText = 'spr_ViewKardexKalaNew', SourceParams = 'VemakSN,Kala,NoeVemak,FromDate,ToDate,Vaziyat', Landscape = 0
    WHERE ReportSN = 2.101 AND (SourceText IS NULL OR SourceText = '')
GO
INSERT INTO aReportColumns (ReportColumnSN, ReportID, ColumnNo, FieldName, Caption, Width, OutputFormat, Alignment, Total)
VALUES (90010.101, 2.101, 1, 'Tarikh', N'تاريخ', 1100, NULL, 'R', 0),
       (90011.101, 2.101, 2, 'Shomareh', N'شماره سند', 1300, NULL, 'R', 0),
       (90012.101, 2.101, 3, 'NoeSanad', N'نوع سند', 1700, NULL, 'R', 0),
       (90013.101, 2.101, 4, 'TarafHesab', N'طرف حساب / وماک', 2000, NULL, 'R', 0),
       (90014.101, 2.101, 5, 'Vaziyat', N'وضعيت', 800, NULL, 'R', 0),
       (90015.101, 2.101, 6, 'Varedeh', N'وارده', 1200, N'#,#.###', 'L', 1),
       (90016.101, 2.101, 7, 'Sadereh', N'صادره', 1200, N'#,#.###', 'L', 1),
       (90017.101, 2.101, 8, 'Mandeh', N'مانده', 1300, N'#,#.###', 'L', 0)
INSERT INTO aReportGroups (ReportGroupSN, ReportID, GroupLevel, FieldName, Caption, NewPage)
VALUES (90303.101, 2.101, 1, 'NoeVemak', N'نوع وماک', 0)
INSERT INTO aReportParams (ReportParamSN, ReportID, ParamNo, Name, Caption, Kind, DefaultValue, Required, Options)
VALUES (90504.101, 2.101, 1, 'Kala', N'كالا', 'Goods', NULL, 1, NULL),
       (90505.101, 2.101, 2, 'NoeVemak', N'نوع وماک', 'WarehouseType', NULL, 0, NULL),
       (90506.101, 2.101, 3, 'FromDate', N'از تاريخ', 'Date', N'YearStart', 0, NULL),
       (90507.101, 2.101, 4, 'ToDate', N'تا تاريخ', 'Date', N'Today', 0, NULL),
       (90508.101, 2.101, 5, 'Vaziyat', N'وضعيت', 'Choice', NULL, 0, N'نهايي=4|موقت و نهايي=0')
GO
INSERT INTO aReports (ReportSN, GroupNo, Name, Dsc, Disabled, Title, SourceText, SourceParams, Landscape)
    SELECT 3.101, 28, 'ViewAllAsnad', N'مرور تفصيلي اسناد', 0, N'مرور تفصيلي اسناد', 'spr_ViewAllAsnad', 'VemakSN,FromDate,ToDate,NoeVemak,Tarakonesh,Vaziyat', 1
    WHERE NOT EXISTS (SELECT 1 FROM aReports WHERE ReportSN = 3.101 OR Name = 'ViewAllAsnad')
UPDATE aReports SET Title = N'مرور تفصيلي اسناد', SourceText = 'spr_ViewAllAsnad', SourceParams = 'VemakSN,FromDate,ToDate,NoeVemak,Tarakonesh,Vaziyat', Landscape = 1
    WHERE ReportSN = 3.101 AND (SourceText IS NULL OR SourceText = '')
GO
INSERT INTO aReportColumns (ReportColumnSN, ReportID, ColumnNo, FieldName, Caption, Width, OutputFormat, Alignment, Total)
VALUES (90018.101, 3.101, 1, 'TarikhMoaser', N'تاريخ موثر', 1200, NULL, 'R', 0),
       (90019.101, 3.101, 2, 'TarafHesab', N'طرف حساب / وماک', 2400, NULL, 'R', 0),
       (90020.101, 3.101, 3, 'Vaziyat', N'وضعيت', 800, NULL, 'R', 0),
       (90021.101, 3.101, 4, 'KalaCode', N'كد كالا', 1300, NULL, 'R', 0),
       (90022.101, 3.101, 5, 'KalaDsc', N'نام كالا', 3200, NULL, 'R', 0),
       (90023.101, 3.101, 6, 'Vahed', N'واحد', 1000, NULL, 'R', 0),
       (90024.101, 3.101, 7, 'Varedeh', N'وارده', 1400, N'#,#.###', 'L', 0),
       (90025.101, 3.101, 8, 'Sadereh', N'صادره', 1400, N'#,#.###', 'L', 0)
INSERT INTO aReportGroups (ReportGroupSN, ReportID, GroupLevel, FieldName, Caption, NewPage)
VALUES (90304.101, 3.101, 1, 'NoeSanad', N'نوع سند', 0),
       (90305.101, 3.101, 2, 'Sanad', N'سند', 0)
INSERT INTO aReportParams (ReportParamSN, ReportID, ParamNo, Name, Caption, Kind, DefaultValue, Required, Options)
VALUES (90509.101, 3.101, 1, 'FromDate', N'از تاريخ', 'Date', N'YearStart', 1, NULL),
       (90510.101, 3.101, 2, 'ToDate', N'تا تاريخ', 'Date', N'Today', 1, NULL),
       (90511.101, 3.101, 3, 'NoeVemak', N'نوع وماک', 'WarehouseType', NULL, 0, NULL),
       (90512.101, 3.101, 4, 'Tarakonesh', N'نوع سند', 'Transaction', NULL, 0, NULL),
       (90513.101, 3.101, 5, 'Vaziyat', N'وضعيت', 'Choice', NULL, 0, N'همه=0|نهايي=4|موقت=1')
GO
INSERT INTO aReports (ReportSN, GroupNo, Name, Dsc, Disabled, Title, SourceText, SourceParams, Landscape)
    SELECT 4.101, 28, 'spr_ParameterSefaresh', N'پارامترهاي سفارش دهي', 0, N'پارامترهاي سفارش دهي', 'spr_ParameterSefaresh', 'VemakSN,Date,NoeKala,Reached', 1
    WHERE NOT EXISTS (SELECT 1 FROM aReports WHERE ReportSN = 4.101 OR Name = 'spr_ParameterSefaresh')
UPDATE aReports SET Title = N'پارامترهاي سفارش دهي', SourceText = 'spr_ParameterSefaresh', SourceParams = 'VemakSN,Date,NoeKala,Reached', Landscape = 1
    WHERE ReportSN = 4.101 AND (SourceText IS NULL OR SourceText = '')
GO
INSERT INTO aReportColumns (ReportColumnSN, ReportID, ColumnNo, FieldName, Caption, Width, OutputFormat, Alignment, Total)
VALUES (90026.101, 4.101, 1, 'KalaCode', N'كد كالا', 1200, NULL, 'R', 0),
       (90027.101, 4.101, 2, 'KalaDsc', N'نام كالا', 2600, NULL, 'R', 0),
       (90028.101, 4.101, 3, 'Vahed', N'واحد', 900, NULL, 'R', 0),
       (90029.101, 4.101, 4, 'TarikhParameter', N'تاريخ پارامتر', 1100, NULL, 'R', 0),
       (90030.101, 4.101, 5, 'Etminan', N'ذخيره اطمينان', 1100, N'#,#.###', 'L', 0),
       (90031.101, 4.101, 6, 'MojoodiMin', N'حداقل موجودي', 1100, N'#,#.###', 'L', 0),
       (90032.101, 4.101, 7, 'SefareshPoint', N'نقطه سفارش', 1100, N'#,#.###', 'L', 0),
       (90033.101, 4.101, 8, 'MojoodiMax', N'حداكثر موجودي', 1100, N'#,#.###', 'L', 0),
       (90034.101, 4.101, 9, 'SefareshOpt', N'مقدار سفارش', 1100, N'#,#.###', 'L', 0),
       (90035.101, 4.101, 10, 'Matlob', N'سطح مطلوب', 1100, N'#,#.###', 'L', 0),
       (90036.101, 4.101, 11, 'LeadTime', N'زمان تحويل', 900, N'#,#.###', 'L', 0),
       (90037.101, 4.101, 12, 'Mojoodi', N'موجودي', 1200, N'#,#.###', 'L', 0),
       (90038.101, 4.101, 13, 'Vaziyat', N'وضعيت', 1200, NULL, 'R', 0)
INSERT INTO aReportGroups (ReportGroupSN, ReportID, GroupLevel, FieldName, Caption, NewPage)
VALUES (90306.101, 4.101, 1, 'GorooheKala', N'گروه كالا', 0)
INSERT INTO aReportParams (ReportParamSN, ReportID, ParamNo, Name, Caption, Kind, DefaultValue, Required, Options)
VALUES (90514.101, 4.101, 1, 'Date', N'تاريخ', 'Date', N'Today', 0, NULL),
       (90515.101, 4.101, 2, 'NoeKala', N'نوع كالا', 'GoodsKind', NULL, 0, NULL),
       (90516.101, 4.101, 3, 'Reached', N'فقط رسيده به نقطه سفارش', 'Choice', NULL, 0, N'خير=0|بلي=1')
GO
INSERT INTO aReports (ReportSN, GroupNo, Name, Dsc, Disabled, Title, SourceText, SourceParams, Landscape)
    SELECT 5.101, 28, 'MojoodiAVBSN', N'وضعيت عملكرد(ورودي-خروجي-موجودي)', 0, N'وضعيت عملكرد(ورودي-خروجي-موجودي)', 'spr_MojoodiAVBSN', 'VemakSN,FromDate,ToDate,NoeVemak,GorooheKala', 0
    WHERE NOT EXISTS (SELECT 1 FROM aReports WHERE ReportSN = 5.101 OR Name = 'MojoodiAVBSN')
UPDATE aReports SET Title = N'وضعيت عملكرد(ورودي-خروجي-موجودي)', SourceText = 'spr_MojoodiAVBSN', SourceParams = 'VemakSN,FromDate,ToDate,NoeVemak,GorooheKala', Landscape = 0
    WHERE ReportSN = 5.101 AND (SourceText IS NULL OR SourceText = '')
GO
INSERT INTO aReportColumns (ReportColumnSN, ReportID, ColumnNo, FieldName, Caption, Width, OutputFormat, Alignment, Total)
VALUES (90039.101, 5.101, 1, 'KalaCode', N'كد كالا', 1200, NULL, 'R', 0),
       (90040.101, 5.101, 2, 'KalaDsc', N'نام كالا', 2800, NULL, 'R', 0),
       (90041.101, 5.101, 3, 'Vahed', N'واحد', 900, NULL, 'R', 0),
       (90042.101, 5.101, 4, 'Aval', N'موجودي اول دوره', 1500, N'#,#.###', 'L', 1),
       (90043.101, 5.101, 5, 'Vorodi', N'ورودي', 1400, N'#,#.###', 'L', 1),
       (90044.101, 5.101, 6, 'Khoroji', N'خروجي', 1400, N'#,#.###', 'L', 1),
       (90045.101, 5.101, 7, 'Payan', N'موجودي پايان دوره', 1500, N'#,#.###', 'L', 1)
INSERT INTO aReportGroups (ReportGroupSN, ReportID, GroupLevel, FieldName, Caption, NewPage)
VALUES (90307.101, 5.101, 1, 'NoeVemak', N'نوع وماک', 0),
       (90308.101, 5.101, 2, 'GorooheKala', N'گروه كالا', 0)
INSERT INTO aReportParams (ReportParamSN, ReportID, ParamNo, Name, Caption, Kind, DefaultValue, Required, Options)
VALUES (90517.101, 5.101, 1, 'FromDate', N'از تاريخ', 'Date', N'YearStart', 0, NULL),
       (90518.101, 5.101, 2, 'ToDate', N'تا تاريخ', 'Date', N'Today', 0, NULL),
       (90519.101, 5.101, 3, 'NoeVemak', N'نوع وماک', 'WarehouseType', NULL, 0, NULL),
       (90520.101, 5.101, 4, 'GorooheKala', N'گروه كالا', 'GoodsGroup', NULL, 0, NULL)
GO
INSERT INTO aReports (ReportSN, GroupNo, Name, Dsc, Disabled, Title, SourceText, SourceParams, Landscape)
    SELECT 6.101, 28, 'MoghaEnteVemaks', N'انتقال بين وماکها', 0, N'انتقال بين وماکها', 'spr_MoghaEnteVemaks', 'VemakSN,FromDate,ToDate', 1
    WHERE NOT EXISTS (SELECT 1 FROM aReports WHERE ReportSN = 6.101 OR Name = 'MoghaEnteVemaks')
UPDATE aReports SET Title = N'انتقال بين وماکها', SourceText = 'spr_MoghaEnteVemaks', SourceParams = 'VemakSN,FromDate,ToDate', Landscape = 1
    WHERE ReportSN = 6.101 AND (SourceText IS NULL OR SourceText = '')
GO
INSERT INTO aReportColumns (ReportColumnSN, ReportID, ColumnNo, FieldName, Caption, Width, OutputFormat, Alignment, Total)
VALUES (90046.101, 6.101, 1, 'Jahat', N'جهت', 900, NULL, 'R', 0),
       (90047.101, 6.101, 2, 'ShomarehHavaleh', N'شماره حواله', 1500, NULL, 'R', 0),
       (90048.101, 6.101, 3, 'TarikhHavaleh', N'تاريخ حواله', 1100, NULL, 'R', 0),
       (90049.101, 6.101, 4, 'ShomarehResid', N'شماره رسيد', 1500, NULL, 'R', 0),
       (90050.101, 6.101, 5, 'TarikhResid', N'تاريخ رسيد', 1100, NULL, 'R', 0),
       (90051.101, 6.101, 6, 'KalaCode', N'كد كالا', 1200, NULL, 'R', 0),
       (90052.101, 6.101, 7, 'KalaDsc', N'نام كالا', 2600, NULL, 'R', 0),
       (90053.101, 6.101, 8, 'MeghdarErsali', N'مقدار ارسالي', 1300, N'#,#.###', 'L', 0),
       (90054.101, 6.101, 9, 'MeghdarDaryafti', N'مقدار دريافتي', 1300, N'#,#.###', 'L', 0),
       (90055.101, 6.101, 10, 'Moghayerat', N'مغايرت', 1200, N'#,#.###', 'L', 0)
INSERT INTO aReportGroups (ReportGroupSN, ReportID, GroupLevel, FieldName, Caption, NewPage)
VALUES (90309.101, 6.101, 1, 'VemakMoghabel', N'وماک طرف مقابل', 0)
INSERT INTO aReportParams (ReportParamSN, ReportID, ParamNo, Name, Caption, Kind, DefaultValue, Required, Options)
VALUES (90521.101, 6.101, 1, 'FromDate', N'از تاريخ', 'Date', N'YearStart', 0, NULL),
       (90522.101, 6.101, 2, 'ToDate', N'تا تاريخ', 'Date', N'Today', 0, NULL)
GO
INSERT INTO aReports (ReportSN, GroupNo, Name, Dsc, Disabled, Title, SourceText, SourceParams, Landscape)
    SELECT 7.101, 28, 'ListKala', N'ليست كالا و پارامترهاي سفارش دهي', 0, N'ليست كالا و پارامترهاي سفارش دهي', 'spr_ListKala', 'VemakSN,NoeKala,OnlyActive', 1
    WHERE NOT EXISTS (SELECT 1 FROM aReports WHERE ReportSN = 7.101 OR Name = 'ListKala')
UPDATE aReports SET Title = N'ليست كالا و پارامترهاي سفارش دهي', SourceText = 'spr_ListKala', SourceParams = 'VemakSN,NoeKala,OnlyActive', Landscape = 1
    WHERE ReportSN = 7.101 AND (SourceText IS NULL OR SourceText = '')
GO
INSERT INTO aReportColumns (ReportColumnSN, ReportID, ColumnNo, FieldName, Caption, Width, OutputFormat, Alignment, Total)
VALUES (90056.101, 7.101, 1, 'KalaCode', N'كد كالا', 1200, NULL, 'R', 0),
       (90057.101, 7.101, 2, 'KalaDsc', N'نام كالا', 3000, NULL, 'R', 0),
       (90058.101, 7.101, 3, 'Vahed', N'واحد', 900, NULL, 'R', 0),
       (90059.101, 7.101, 4, 'NoeKala', N'نوع كالا', 1600, NULL, 'R', 0),
       (90060.101, 7.101, 5, 'Vaziyat', N'وضعيت', 900, NULL, 'R', 0),
       (90061.101, 7.101, 6, 'Etminan', N'ذخيره اطمينان', 1200, N'#,#.###', 'L', 0),
       (90062.101, 7.101, 7, 'MojoodiMin', N'حداقل', 1200, N'#,#.###', 'L', 0),
       (90063.101, 7.101, 8, 'SefareshPoint', N'نقطه سفارش', 1200, N'#,#.###', 'L', 0),
       (90064.101, 7.101, 9, 'MojoodiMax', N'حداكثر', 1200, N'#,#.###', 'L', 0),
       (90065.101, 7.101, 10, 'Matlob', N'سطح مطلوب', 1200, N'#,#.###', 'L', 0)
INSERT INTO aReportGroups (ReportGroupSN, ReportID, GroupLevel, FieldName, Caption, NewPage)
VALUES (90310.101, 7.101, 1, 'GorooheKala', N'گروه كالا', 0)
INSERT INTO aReportParams (ReportParamSN, ReportID, ParamNo, Name, Caption, Kind, DefaultValue, Required, Options)
VALUES (90523.101, 7.101, 1, 'NoeKala', N'نوع كالا', 'GoodsKind', NULL, 0, NULL),
       (90524.101, 7.101, 2, 'OnlyActive', N'فقط كالاهاي فعال', 'Choice', NULL, 0, N'بلي=1|خير=0')
GO
INSERT INTO aReports (ReportSN, GroupNo, Name, Dsc, Disabled, Title, SourceText, SourceParams, Landscape)
    SELECT 8.101, 28, 'TahvilBeVemak', N'انتقال وماک به وماک', 0, N'انتقال وماک به وماک', 'spr_TahvilBeVemak', 'VemakSN,FromDate,ToDate,EDVemak', 0
    WHERE NOT EXISTS (SELECT 1 FROM aReports WHERE ReportSN = 8.101 OR Name = 'TahvilBeVemak')
UPDATE aReports SET Title = N'انتقال وماک به وماک', SourceText = 'spr_TahvilBeVemak', SourceParams = 'VemakSN,FromDate,ToDate,EDVemak', Landscape = 0
    WHERE ReportSN = 8.101 AND (SourceText IS NULL OR SourceText = '')
GO
INSERT INTO aReportColumns (ReportColumnSN, ReportID, ColumnNo, FieldName, Caption, Width, OutputFormat, Alignment, Total)
VALUES (90066.101, 8.101, 1, 'KalaCode', N'كد كالا', 1200, NULL, 'R', 0),
       (90067.101, 8.101, 2, 'KalaDsc', N'نام كالا', 2800, NULL, 'R', 0),
       (90068.101, 8.101, 3, 'TedadHavaleh', N'تعداد حواله', 1100, N'#,#', 'L', 1),
       (90069.101, 8.101, 4, 'MeghdarErsali', N'مقدار ارسالي', 1400, N'#,#.###', 'L', 0),
       (90070.101, 8.101, 5, 'MeghdarDaryafti', N'مقدار دريافتي', 1400, N'#,#.###', 'L', 0),
       (90071.101, 8.101, 6, 'DarRah', N'در راه', 1300, N'#,#.###', 'L', 0)
INSERT INTO aReportGroups (ReportGroupSN, ReportID, GroupLevel, FieldName, Caption, NewPage)
VALUES (90311.101, 8.101, 1, 'VemakGirandeh', N'وماک گيرنده', 0)
INSERT INTO aReportParams (ReportParamSN, ReportID, ParamNo, Name, Caption, Kind, DefaultValue, Required, Options)
VALUES (90525.101, 8.101, 1, 'FromDate', N'از تاريخ', 'Date', N'YearStart', 0, NULL),
       (90526.101, 8.101, 2, 'ToDate', N'تا تاريخ', 'Date', N'Today', 0, NULL),
       (90527.101, 8.101, 3, 'EDVemak', N'وماک گيرنده', 'Warehouse', NULL, 0, NULL)
GO
INSERT INTO aReports (ReportSN, GroupNo, Name, Dsc, Disabled, Title, SourceText, SourceParams, Landscape)
    SELECT 9.101, 28, 'ViewCountSanad', N'تعداد سند در روز', 0, N'تعداد سند در روز', 'spr_ViewCountSanad', 'VemakSN,FromDate,ToDate,Tarakonesh', 0
    WHERE NOT EXISTS (SELECT 1 FROM aReports WHERE ReportSN = 9.101 OR Name = 'ViewCountSanad')
UPDATE aReports SET Title = N'تعداد سند در روز', SourceText = 'spr_ViewCountSanad', SourceParams = 'VemakSN,FromDate,ToDate,Tarakonesh', Landscape = 0
    WHERE ReportSN = 9.101 AND (SourceText IS NULL OR SourceText = '')
GO
INSERT INTO aReportColumns (ReportColumnSN, ReportID, ColumnNo, FieldName, Caption, Width, OutputFormat, Alignment, Total)
VALUES (90072.101, 9.101, 1, 'NoeSanad', N'نوع سند', 3000, NULL, 'R', 0),
       (90073.101, 9.101, 2, 'TedadNahaee', N'تعداد سند نهايي', 1700, N'#,#', 'L', 1),
       (90074.101, 9.101, 3, 'TedadMovaghat', N'تعداد سند موقت', 1700, N'#,#', 'L', 1),
       (90075.101, 9.101, 4, 'TedadRadif', N'تعداد رديف', 1500, N'#,#', 'L', 1)
INSERT INTO aReportGroups (ReportGroupSN, ReportID, GroupLevel, FieldName, Caption, NewPage)
VALUES (90312.101, 9.101, 1, 'Tarikh', N'تاريخ', 0)
INSERT INTO aReportParams (ReportParamSN, ReportID, ParamNo, Name, Caption, Kind, DefaultValue, Required, Options)
VALUES (90528.101, 9.101, 1, 'FromDate', N'از تاريخ', 'Date', N'YearStart', 0, NULL),
       (90529.101, 9.101, 2, 'ToDate', N'تا تاريخ', 'Date', N'Today', 0, NULL),
       (90530.101, 9.101, 3, 'Tarakonesh', N'نوع سند', 'Transaction', NULL, 0, NULL)
GO
INSERT INTO aReports (ReportSN, GroupNo, Name, Dsc, Disabled, Title, SourceText, SourceParams, Landscape)
    SELECT 10.101, 28, 'PrintAsnad', N'چاپ اسناد', 0, N'چاپ اسناد', 'spr_PrintAsnad', 'VemakSN,Tarakonesh,FromNo,ToNo,FromDate,ToDate', 0
    WHERE NOT EXISTS (SELECT 1 FROM aReports WHERE ReportSN = 10.101 OR Name = 'PrintAsnad')
UPDATE aReports SET Title = N'چاپ اسناد', SourceText = 'spr_PrintAsnad', SourceParams = 'VemakSN,Tarakonesh,FromNo,ToNo,FromDate,ToDate', Landscape = 0
    WHERE ReportSN = 10.101 AND (SourceText IS NULL OR SourceText = '')
GO
INSERT INTO aReportColumns (ReportColumnSN, ReportID, ColumnNo, FieldName, Caption, Width, OutputFormat, Alignment, Total)
VALUES (90076.101, 10.101, 1, 'KalaCode', N'كد كالا', 1400, NULL, 'R', 0),
       (90077.101, 10.101, 2, 'KalaDsc', N'نام كالا', 3600, NULL, 'R', 0),
       (90078.101, 10.101, 3, 'Vahed', N'واحد', 1100, NULL, 'R', 0),
       (90079.101, 10.101, 4, 'Meghdar', N'مقدار', 1500, N'#,#.###', 'L', 0),
       (90080.101, 10.101, 5, 'MeghdarDarkhasti', N'مقدار درخواستي', 1600, N'#,#.###', 'L', 0)
INSERT INTO aReportGroups (ReportGroupSN, ReportID, GroupLevel, FieldName, Caption, NewPage)
VALUES (90313.101, 10.101, 1, 'Sanad', N'سند', 1)
INSERT INTO aReportParams (ReportParamSN, ReportID, ParamNo, Name, Caption, Kind, DefaultValue, Required, Options)
VALUES (90531.101, 10.101, 1, 'Tarakonesh', N'نوع سند', 'Transaction', NULL, 1, NULL),
       (90532.101, 10.101, 2, 'FromNo', N'از شماره', 'Number', NULL, 0, NULL),
       (90533.101, 10.101, 3, 'ToNo', N'تا شماره', 'Number', NULL, 0, NULL),
       (90534.101, 10.101, 4, 'FromDate', N'از تاريخ', 'Date', NULL, 0, NULL),
       (90535.101, 10.101, 5, 'ToDate', N'تا تاريخ', 'Date', NULL, 0, NULL)
GO
INSERT INTO aReports (ReportSN, GroupNo, Name, Dsc, Disabled, Title, SourceText, SourceParams, Landscape)
    SELECT 11.101, 28, 'ListKala_Grp', N'گزارش مشخصات كالا', 0, N'گزارش مشخصات كالا', 'spr_ListKala_Grp', 'GorooheKala,NoeKala', 1
    WHERE NOT EXISTS (SELECT 1 FROM aReports WHERE ReportSN = 11.101 OR Name = 'ListKala_Grp')
UPDATE aReports SET Title = N'گزارش مشخصات كالا', SourceText = 'spr_ListKala_Grp', SourceParams = 'GorooheKala,NoeKala', Landscape = 1
    WHERE ReportSN = 11.101 AND (SourceText IS NULL OR SourceText = '')
GO
INSERT INTO aReportColumns (ReportColumnSN, ReportID, ColumnNo, FieldName, Caption, Width, OutputFormat, Alignment, Total)
VALUES (90081.101, 11.101, 1, 'KalaCode', N'كد كالا', 1200, NULL, 'R', 0),
       (90082.101, 11.101, 2, 'KalaDsc', N'نام كالا', 3000, NULL, 'R', 0),
       (90083.101, 11.101, 3, 'Vahed', N'واحد', 900, NULL, 'R', 0),
       (90084.101, 11.101, 4, 'NoeKala', N'نوع كالا', 1500, NULL, 'R', 0),
       (90085.101, 11.101, 5, 'Vazn', N'وزن', 1000, N'#,#.###', 'L', 0),
       (90086.101, 11.101, 6, 'NoInPackage', N'تعداد در بسته', 1100, N'#,#.###', 'L', 0),
       (90087.101, 11.101, 7, 'ForooshCode', N'كد فروش', 1200, NULL, 'R', 0),
       (90088.101, 11.101, 8, 'Vaziyat', N'وضعيت', 900, NULL, 'R', 0),
       (90089.101, 11.101, 9, 'Azmayesh', N'آزمايش', 900, NULL, 'R', 0),
       (90090.101, 11.101, 10, 'DateEjad', N'تاريخ ايجاد', 1100, NULL, 'R', 0)
INSERT INTO aReportGroups (ReportGroupSN, ReportID, GroupLevel, FieldName, Caption, NewPage)
VALUES (90314.101, 11.101, 1, 'GorooheKala', N'گروه كالا', 0)
INSERT INTO aReportParams (ReportParamSN, ReportID, ParamNo, Name, Caption, Kind, DefaultValue, Required, Options)
VALUES (90536.101, 11.101, 1, 'GorooheKala', N'گروه كالا', 'GoodsGroup', NULL, 0, NULL),
       (90537.101, 11.101, 2, 'NoeKala', N'نوع كالا', 'GoodsKind', NULL, 0, NULL)
GO
-- The money reports of the report catalogue (group 45): the rial stock summary and the rial
-- period movement, with the keys the report list's rows give them.
USE Vemak
GO
INSERT INTO aReports (ReportSN, GroupNo, Name, Dsc, Disabled, Title, SourceText, SourceParams, Landscape)
    SELECT 15.101, 45, 'ViewSarjamRiali', N'سرجمع موجودي كالا  مقداري/ريالي', 0, N'سرجمع موجودي كالا  مقداري/ريالي', 'spr_ViewSarjamRiali', 'VemakSN,ToDate,NoeVemak,GorooheKala', 1
    WHERE NOT EXISTS (SELECT 1 FROM aReports WHERE ReportSN = 15.101 OR Name = 'ViewSarjamRiali')
UPDATE aReports SET Title = N'سرجمع موجودي كالا  مقداري/ريالي', SourceText = 'spr_ViewSarjamRiali', SourceParams = 'VemakSN,ToDate,NoeVemak,GorooheKala', Landscape = 1
    WHERE ReportSN = 15.101 AND (SourceText IS NULL OR SourceText = '')
INSERT INTO aReportColumns (ReportColumnSN, ReportID, ColumnNo, FieldName, Caption, Width, OutputFormat, Alignment, Total)
VALUES (91001.101, 15.101, 1, 'KalaCode', N'كد كالا', 1300, NULL, 'R', 0),
       (91002.101, 15.101, 2, 'KalaDsc', N'نام كالا', 3200, NULL, 'R', 0),
       (91003.101, 15.101, 3, 'Vahed', N'واحد', 1000, NULL, 'R', 0),
       (91004.101, 15.101, 4, 'Mojoodi', N'موجودي', 1500, N'#,#.###', 'L', 0),
       (91005.101, 15.101, 5, 'ArzeshMojoodi', N'ارزش موجودي', 1900, N'#,#', 'L', 1),
       (91006.101, 15.101, 6, 'NerkhMiangin', N'نرخ ميانگين', 1600, N'#,#.####', 'L', 0),
       (91007.101, 15.101, 7, 'BedooneRial', N'رديف بدون ريال', 1300, N'#,#', 'L', 1)
INSERT INTO aReportGroups (ReportGroupSN, ReportID, GroupLevel, FieldName, Caption, NewPage)
VALUES (91301.101, 15.101, 1, 'NoeVemak', N'نوع وماک', 0),
       (91302.101, 15.101, 2, 'GorooheKala', N'گروه كالا', 0)
INSERT INTO aReportParams (ReportParamSN, ReportID, ParamNo, Name, Caption, Kind, DefaultValue, Required, Options)
VALUES (91501.101, 15.101, 1, 'ToDate', N'تا تاريخ', 'Date', N'Today', 1, NULL),
       (91502.101, 15.101, 2, 'NoeVemak', N'نوع وماک', 'WarehouseType', NULL, 0, NULL),
       (91503.101, 15.101, 3, 'GorooheKala', N'گروه كالا', 'GoodsGroup', NULL, 0, NULL)
GO
INSERT INTO aReports (ReportSN, GroupNo, Name, Dsc, Disabled, Title, SourceText, SourceParams, Landscape)
    SELECT 22.101, 45, 'spr_AmalkardRiali', N'عملكرد مقداري / ريالي', 0, N'عملكرد مقداري / ريالي', 'spr_AmalkardRiali', 'VemakSN,FromDate,ToDate,NoeVemak,GorooheKala', 1
    WHERE NOT EXISTS (SELECT 1 FROM aReports WHERE ReportSN = 22.101 OR Name = 'spr_AmalkardRiali')
UPDATE aReports SET Title = N'عملكرد مقداري / ريالي', SourceText = 'spr_AmalkardRiali', SourceParams = 'VemakSN,FromDate,ToDate,NoeVemak,GorooheKala', Landscape = 1
    WHERE ReportSN = 22.101 AND (SourceText IS NULL OR SourceText = '')
INSERT INTO aReportColumns (ReportColumnSN, ReportID, ColumnNo, FieldName, Caption, Width, OutputFormat, Alignment, Total)
VALUES (91011.101, 22.101, 1, 'KalaCode', N'كد كالا', 1200, NULL, 'R', 0),
       (91012.101, 22.101, 2, 'KalaDsc', N'نام كالا', 2600, NULL, 'R', 0),
       (91013.101, 22.101, 3, 'Vahed', N'واحد', 900, NULL, 'R', 0),
       (91014.101, 22.101, 4, 'Aval', N'اول دوره', 1200, N'#,#.###', 'L', 0),
       (91015.101, 22.101, 5, 'AvalRial', N'ريال اول دوره', 1500, N'#,#', 'L', 1),
       (91016.101, 22.101, 6, 'Vorodi', N'ورودي', 1200, N'#,#.###', 'L', 0),
       (91017.101, 22.101, 7, 'VorodiRial', N'ريال ورودي', 1500, N'#,#', 'L', 1),
       (91018.101, 22.101, 8, 'Khoroji', N'خروجي', 1200, N'#,#.###', 'L', 0),
       (91019.101, 22.101, 9, 'KhorojiRial', N'ريال خروجي', 1500, N'#,#', 'L', 1),
       (91020.101, 22.101, 10, 'Payan', N'پايان دوره', 1200, N'#,#.###', 'L', 0),
       (91021.101, 22.101, 11, 'PayanRial', N'ريال پايان دوره', 1500, N'#,#', 'L', 1)
INSERT INTO aReportGroups (ReportGroupSN, ReportID, GroupLevel, FieldName, Caption, NewPage)
VALUES (91303.101, 22.101, 1, 'NoeVemak', N'نوع وماک', 0),
       (91304.101, 22.101, 2, 'GorooheKala', N'گروه كالا', 0)
INSERT INTO aReportParams (ReportParamSN, ReportID, ParamNo, Name, Caption, Kind, DefaultValue, Required, Options)
VALUES (91504.101, 22.101, 1, 'FromDate', N'از تاريخ', 'Date', N'YearStart', 1, NULL),
       (91505.101, 22.101, 2, 'ToDate', N'تا تاريخ', 'Date', N'Today', 1, NULL),
       (91506.101, 22.101, 3, 'NoeVemak', N'نوع وماک', 'WarehouseType', NULL, 0, NULL),
       (91507.101, 22.101, 4, 'GorooheKala', N'گروه كالا', 'GoodsGroup', NULL, 0, NULL)
GO
-- The rest of the money reports (group 45), and the day's purchase receipts and the
-- identification cards of the quantity group (28). The purchase receipts read the invoices
-- of the procurement stand-in, so their report is enabled now that the stand-in exists.
USE Vemak
GO
INSERT INTO aReports (ReportSN, GroupNo, Name, Dsc, Disabled, Title, SourceText, SourceParams, Landscape)
    SELECT 16.101, 45, 'KardexRialiKala', N'كاردكس مقداري/ ريالي كالا', 0, N'كاردكس مقداري/ ريالي كالا', 'spr_KardexRialiKala', 'VemakSN,Kala,NoeVemak,FromDate,ToDate', 1
    WHERE NOT EXISTS (SELECT 1 FROM aReports WHERE ReportSN = 16.101 OR Name = 'KardexRialiKala')
UPDATE aReports SET Title = N'كاردكس مقداري/ ريالي كالا', SourceText = 'spr_KardexRialiKala', SourceParams = 'VemakSN,Kala,NoeVemak,FromDate,ToDate', Landscape = 1
    WHERE ReportSN = 16.101 AND (SourceText IS NULL OR SourceText = '')
INSERT INTO aReportColumns (ReportColumnSN, ReportID, ColumnNo, FieldName, Caption, Width, OutputFormat, Alignment, Total)
VALUES (91022.101, 16.101, 1, 'Tarikh', N'تاريخ', 1100, NULL, 'R', 0),
       (91023.101, 16.101, 2, 'Shomareh', N'شماره سند', 1200, NULL, 'R', 0),
       (91024.101, 16.101, 3, 'NoeSanad', N'نوع سند', 1700, NULL, 'R', 0),
       (91025.101, 16.101, 4, 'TarafHesab', N'طرف حساب / وماک', 1900, NULL, 'R', 0),
       (91026.101, 16.101, 5, 'MeghdarVaredeh', N'مقدار وارده', 1100, N'#,#.###', 'L', 1),
       (91027.101, 16.101, 6, 'RialVaredeh', N'ريال وارده', 1400, N'#,#', 'L', 1),
       (91028.101, 16.101, 7, 'MeghdarSadereh', N'مقدار صادره', 1100, N'#,#.###', 'L', 1),
       (91029.101, 16.101, 8, 'RialSadereh', N'ريال صادره', 1400, N'#,#', 'L', 1),
       (91030.101, 16.101, 9, 'Nerkh', N'نرخ', 1300, N'#,#.####', 'L', 0),
       (91031.101, 16.101, 10, 'MandehMeghdar', N'مانده مقدار', 1100, N'#,#.###', 'L', 0),
       (91032.101, 16.101, 11, 'MandehRial', N'مانده ريال', 1400, N'#,#', 'L', 0),
       (91033.101, 16.101, 12, 'NerkhMandeh', N'نرخ مانده', 1300, N'#,#.####', 'L', 0)
INSERT INTO aReportGroups (ReportGroupSN, ReportID, GroupLevel, FieldName, Caption, NewPage)
VALUES (91305.101, 16.101, 1, 'NoeVemak', N'نوع وماک', 0)
INSERT INTO aReportParams (ReportParamSN, ReportID, ParamNo, Name, Caption, Kind, DefaultValue, Required, Options)
VALUES (91508.101, 16.101, 1, 'Kala', N'كالا', 'Goods', NULL, 1, NULL),
       (91509.101, 16.101, 2, 'NoeVemak', N'نوع وماک', 'WarehouseType', NULL, 0, NULL),
       (91510.101, 16.101, 3, 'FromDate', N'از تاريخ', 'Date', N'YearStart', 0, NULL),
       (91511.101, 16.101, 4, 'ToDate', N'تا تاريخ', 'Date', N'Today', 0, NULL)
GO
INSERT INTO aReports (ReportSN, GroupNo, Name, Dsc, Disabled, Title, SourceText, SourceParams, Landscape)
    SELECT 17.101, 45, 'ViewAllAsnadRiali', N'مرور تفصيلي اسناد   مقداري/ ريالي', 0, N'مرور تفصيلي اسناد   مقداري/ ريالي', 'spr_ViewAllAsnadRiali', 'VemakSN,FromDate,ToDate,NoeVemak,Tarakonesh', 1
    WHERE NOT EXISTS (SELECT 1 FROM aReports WHERE ReportSN = 17.101 OR Name = 'ViewAllAsnadRiali')
UPDATE aReports SET Title = N'مرور تفصيلي اسناد   مقداري/ ريالي', SourceText = 'spr_ViewAllAsnadRiali', SourceParams = 'VemakSN,FromDate,ToDate,NoeVemak,Tarakonesh', Landscape = 1
    WHERE ReportSN = 17.101 AND (SourceText IS NULL OR SourceText = '')
INSERT INTO aReportColumns (ReportColumnSN, ReportID, ColumnNo, FieldName, Caption, Width, OutputFormat, Alignment, Total)
VALUES (91034.101, 17.101, 1, 'TarikhMoaser', N'تاريخ موثر', 1200, NULL, 'R', 0),
       (91035.101, 17.101, 2, 'TarafHesab', N'طرف حساب / وماک', 2400, NULL, 'R', 0),
       (91036.101, 17.101, 3, 'KalaCode', N'كد كالا', 1300, NULL, 'R', 0),
       (91037.101, 17.101, 4, 'KalaDsc', N'نام كالا', 3000, NULL, 'R', 0),
       (91038.101, 17.101, 5, 'Vahed', N'واحد', 900, NULL, 'R', 0),
       (91039.101, 17.101, 6, 'Meghdar', N'مقدار', 1300, N'#,#.###', 'L', 0),
       (91040.101, 17.101, 7, 'Rial', N'ريال', 1700, N'#,#', 'L', 1),
       (91041.101, 17.101, 8, 'Nerkh', N'نرخ', 1500, N'#,#.####', 'L', 0)
INSERT INTO aReportGroups (ReportGroupSN, ReportID, GroupLevel, FieldName, Caption, NewPage)
VALUES (91306.101, 17.101, 1, 'NoeSanad', N'نوع سند', 0),
       (91307.101, 17.101, 2, 'Sanad', N'سند', 0)
INSERT INTO aReportParams (ReportParamSN, ReportID, ParamNo, Name, Caption, Kind, DefaultValue, Required, Options)
VALUES (91512.101, 17.101, 1, 'FromDate', N'از تاريخ', 'Date', N'YearStart', 1, NULL),
       (91513.101, 17.101, 2, 'ToDate', N'تا تاريخ', 'Date', N'Today', 1, NULL),
       (91514.101, 17.101, 3, 'NoeVemak', N'نوع وماک', 'WarehouseType', NULL, 0, NULL),
       (91515.101, 17.101, 4, 'Tarakonesh', N'نوع سند', 'Transaction', NULL, 0, NULL)
GO
INSERT INTO aReports (ReportSN, GroupNo, Name, Dsc, Disabled, Title, SourceText, SourceParams, Landscape)
    SELECT 18.101, 45, 'GardeshAghlam_SarJam', N'گردش اقلام وماکها(سرجمع)', 0, N'گردش اقلام وماکها(سرجمع)', 'spr_GardeshAghlam_SarJam', 'UserID,FromDate,ToDate,GorooheKala', 1
    WHERE NOT EXISTS (SELECT 1 FROM aReports WHERE ReportSN = 18.101 OR Name = 'GardeshAghlam_SarJam')
UPDATE aReports SET Title = N'گردش اقلام وماکها(سرجمع)', SourceText = 'spr_GardeshAghlam_SarJam', SourceParams = 'UserID,FromDate,ToDate,GorooheKala', Landscape = 1
    WHERE ReportSN = 18.101 AND (SourceText IS NULL OR SourceText = '')
INSERT INTO aReportColumns (ReportColumnSN, ReportID, ColumnNo, FieldName, Caption, Width, OutputFormat, Alignment, Total)
VALUES (91042.101, 18.101, 1, 'KalaCode', N'كد كالا', 1200, NULL, 'R', 0),
       (91043.101, 18.101, 2, 'KalaDsc', N'نام كالا', 2600, NULL, 'R', 0),
       (91044.101, 18.101, 3, 'Vahed', N'واحد', 900, NULL, 'R', 0),
       (91045.101, 18.101, 4, 'Aval', N'اول دوره', 1200, N'#,#.###', 'L', 0),
       (91046.101, 18.101, 5, 'AvalRial', N'ريال اول دوره', 1500, N'#,#', 'L', 1),
       (91047.101, 18.101, 6, 'Vorodi', N'ورودي', 1200, N'#,#.###', 'L', 0),
       (91048.101, 18.101, 7, 'VorodiRial', N'ريال ورودي', 1500, N'#,#', 'L', 1),
       (91049.101, 18.101, 8, 'Khoroji', N'خروجي', 1200, N'#,#.###', 'L', 0),
       (91050.101, 18.101, 9, 'KhorojiRial', N'ريال خروجي', 1500, N'#,#', 'L', 1),
       (91051.101, 18.101, 10, 'Payan', N'پايان دوره', 1200, N'#,#.###', 'L', 0),
       (91052.101, 18.101, 11, 'PayanRial', N'ريال پايان دوره', 1500, N'#,#', 'L', 1)
INSERT INTO aReportGroups (ReportGroupSN, ReportID, GroupLevel, FieldName, Caption, NewPage)
VALUES (91308.101, 18.101, 1, 'Vemak', N'وماک', 0)
INSERT INTO aReportParams (ReportParamSN, ReportID, ParamNo, Name, Caption, Kind, DefaultValue, Required, Options)
VALUES (91516.101, 18.101, 1, 'FromDate', N'از تاريخ', 'Date', N'YearStart', 1, NULL),
       (91517.101, 18.101, 2, 'ToDate', N'تا تاريخ', 'Date', N'Today', 1, NULL),
       (91518.101, 18.101, 3, 'GorooheKala', N'گروه كالا', 'GoodsGroup', NULL, 0, NULL)
GO
INSERT INTO aReports (ReportSN, GroupNo, Name, Dsc, Disabled, Title, SourceText, SourceParams, Landscape)
    SELECT 19.101, 45, 'spr_GardeshAghlam_Tafsili', N'گردش اقلام وماکها(تفصيلي)', 0, N'گردش اقلام وماکها(تفصيلي)', 'spr_GardeshAghlam_Tafsili', 'UserID,FromDate,ToDate,Kala,GorooheKala', 1
    WHERE NOT EXISTS (SELECT 1 FROM aReports WHERE ReportSN = 19.101 OR Name = 'spr_GardeshAghlam_Tafsili')
UPDATE aReports SET Title = N'گردش اقلام وماکها(تفصيلي)', SourceText = 'spr_GardeshAghlam_Tafsili', SourceParams = 'UserID,FromDate,ToDate,Kala,GorooheKala', Landscape = 1
    WHERE ReportSN = 19.101 AND (SourceText IS NULL OR SourceText = '')
INSERT INTO aReportColumns (ReportColumnSN, ReportID, ColumnNo, FieldName, Caption, Width, OutputFormat, Alignment, Total)
VALUES (91053.101, 19.101, 1, 'NoeSanad', N'نوع سند', 3000, NULL, 'R', 0),
       (91054.101, 19.101, 2, 'TedadSanad', N'تعداد سند', 1200, N'#,#', 'L', 0),
       (91055.101, 19.101, 3, 'MeghdarVaredeh', N'مقدار وارده', 1500, N'#,#.###', 'L', 0),
       (91056.101, 19.101, 4, 'RialVaredeh', N'ريال وارده', 1800, N'#,#', 'L', 1),
       (91057.101, 19.101, 5, 'MeghdarSadereh', N'مقدار صادره', 1500, N'#,#.###', 'L', 0),
       (91058.101, 19.101, 6, 'RialSadereh', N'ريال صادره', 1800, N'#,#', 'L', 1)
INSERT INTO aReportGroups (ReportGroupSN, ReportID, GroupLevel, FieldName, Caption, NewPage)
VALUES (91309.101, 19.101, 1, 'Vemak', N'وماک', 0),
       (91310.101, 19.101, 2, 'Kala', N'كالا', 0)
INSERT INTO aReportParams (ReportParamSN, ReportID, ParamNo, Name, Caption, Kind, DefaultValue, Required, Options)
VALUES (91519.101, 19.101, 1, 'FromDate', N'از تاريخ', 'Date', N'YearStart', 1, NULL),
       (91520.101, 19.101, 2, 'ToDate', N'تا تاريخ', 'Date', N'Today', 1, NULL),
       (91521.101, 19.101, 3, 'Kala', N'كالا', 'Goods', NULL, 0, NULL),
       (91522.101, 19.101, 4, 'GorooheKala', N'گروه كالا', 'GoodsGroup', NULL, 0, NULL)
GO
INSERT INTO aReports (ReportSN, GroupNo, Name, Dsc, Disabled, Title, SourceText, SourceParams, Landscape)
    SELECT 20.101, 45, 'Spr_Sarjam_Last_Nerkh', N'سرجمع آخرين مقدار و آخرين نرخ', 0, N'سرجمع آخرين مقدار و آخرين نرخ', 'Spr_Sarjam_Last_Nerkh', 'VemakSN,ToDate,NoeVemak,GorooheKala', 0
    WHERE NOT EXISTS (SELECT 1 FROM aReports WHERE ReportSN = 20.101 OR Name = 'Spr_Sarjam_Last_Nerkh')
UPDATE aReports SET Title = N'سرجمع آخرين مقدار و آخرين نرخ', SourceText = 'Spr_Sarjam_Last_Nerkh', SourceParams = 'VemakSN,ToDate,NoeVemak,GorooheKala', Landscape = 0
    WHERE ReportSN = 20.101 AND (SourceText IS NULL OR SourceText = '')
INSERT INTO aReportColumns (ReportColumnSN, ReportID, ColumnNo, FieldName, Caption, Width, OutputFormat, Alignment, Total)
VALUES (91059.101, 20.101, 1, 'KalaCode', N'كد كالا', 1100, NULL, 'R', 0),
       (91060.101, 20.101, 2, 'KalaDsc', N'نام كالا', 2400, NULL, 'R', 0),
       (91061.101, 20.101, 3, 'Vahed', N'واحد', 800, NULL, 'R', 0),
       (91062.101, 20.101, 4, 'Mojoodi', N'موجودي', 1200, N'#,#.###', 'L', 0),
       (91063.101, 20.101, 5, 'TarikhAkharinResid', N'تاريخ آخرين رسيد', 1200, NULL, 'R', 0),
       (91064.101, 20.101, 6, 'ShomarehAkharinResid', N'شماره آخرين رسيد', 1200, NULL, 'R', 0),
       (91065.101, 20.101, 7, 'AkharinNerkh', N'آخرين نرخ', 1300, N'#,#.####', 'L', 0),
       (91066.101, 20.101, 8, 'Mablagh', N'مبلغ', 1500, N'#,#', 'L', 1)
INSERT INTO aReportGroups (ReportGroupSN, ReportID, GroupLevel, FieldName, Caption, NewPage)
VALUES (91311.101, 20.101, 1, 'NoeVemak', N'نوع وماک', 0),
       (91312.101, 20.101, 2, 'GorooheKala', N'گروه كالا', 0)
INSERT INTO aReportParams (ReportParamSN, ReportID, ParamNo, Name, Caption, Kind, DefaultValue, Required, Options)
VALUES (91523.101, 20.101, 1, 'ToDate', N'تا تاريخ', 'Date', N'Today', 1, NULL),
       (91524.101, 20.101, 2, 'NoeVemak', N'نوع وماک', 'WarehouseType', NULL, 0, NULL),
       (91525.101, 20.101, 3, 'GorooheKala', N'گروه كالا', 'GoodsGroup', NULL, 0, NULL)
GO
INSERT INTO aReports (ReportSN, GroupNo, Name, Dsc, Disabled, Title, SourceText, SourceParams, Landscape)
    SELECT 23.101, 45, 'HazineHaml', N'گزارش هزينه حمل', 0, N'گزارش هزينه حمل', 'spr_HazineHaml', 'VemakSN,FromDate,ToDate,Forooshandeh', 1
    WHERE NOT EXISTS (SELECT 1 FROM aReports WHERE ReportSN = 23.101 OR Name = 'HazineHaml')
UPDATE aReports SET Title = N'گزارش هزينه حمل', SourceText = 'spr_HazineHaml', SourceParams = 'VemakSN,FromDate,ToDate,Forooshandeh', Landscape = 1
    WHERE ReportSN = 23.101 AND (SourceText IS NULL OR SourceText = '')
INSERT INTO aReportColumns (ReportColumnSN, ReportID, ColumnNo, FieldName, Caption, Width, OutputFormat, Alignment, Total)
VALUES (91067.101, 23.101, 1, 'ShomarehResid', N'شماره رسيد', 1300, NULL, 'R', 0),
       (91068.101, 23.101, 2, 'Tarikh', N'تاريخ', 1100, NULL, 'R', 0),
       (91069.101, 23.101, 3, 'KalaCode', N'كد كالا', 1100, NULL, 'R', 0),
       (91070.101, 23.101, 4, 'KalaDsc', N'نام كالا', 2400, NULL, 'R', 0),
       (91071.101, 23.101, 5, 'Meghdar', N'مقدار', 1100, N'#,#.###', 'L', 0),
       (91072.101, 23.101, 6, 'ShomarehFactor', N'شماره فاكتور', 1800, NULL, 'R', 0),
       (91073.101, 23.101, 7, 'MablaghKharid', N'مبلغ خريد', 1600, N'#,#', 'L', 1),
       (91074.101, 23.101, 8, 'HazineHaml', N'هزينه حمل', 1400, N'#,#', 'L', 1),
       (91075.101, 23.101, 9, 'HamlVahed', N'حمل هر واحد', 1300, N'#,#.####', 'L', 0),
       (91076.101, 23.101, 10, 'DarsadHaml', N'درصد حمل', 1000, N'#,#.##', 'L', 0)
INSERT INTO aReportGroups (ReportGroupSN, ReportID, GroupLevel, FieldName, Caption, NewPage)
VALUES (91313.101, 23.101, 1, 'Forooshandeh', N'فروشنده', 0)
INSERT INTO aReportParams (ReportParamSN, ReportID, ParamNo, Name, Caption, Kind, DefaultValue, Required, Options)
VALUES (91526.101, 23.101, 1, 'FromDate', N'از تاريخ', 'Date', N'YearStart', 1, NULL),
       (91527.101, 23.101, 2, 'ToDate', N'تا تاريخ', 'Date', N'Today', 1, NULL),
       (91528.101, 23.101, 3, 'Forooshandeh', N'فروشنده', 'Counterparty', NULL, 0, NULL)
GO
INSERT INTO aReports (ReportSN, GroupNo, Name, Dsc, Disabled, Title, SourceText, SourceParams, Landscape)
    SELECT 14.101, 28, 'ResidhaRozaneh', N'رسيدهاي روزانه', 0, N'رسيدهاي روزانه', 'spr_ResidhaRozaneh', 'VemakSN,FromDate,ToDate,Forooshandeh', 1
    WHERE NOT EXISTS (SELECT 1 FROM aReports WHERE ReportSN = 14.101 OR Name = 'ResidhaRozaneh')
UPDATE aReports SET Disabled = 0, Title = N'رسيدهاي روزانه', SourceText = 'spr_ResidhaRozaneh', SourceParams = 'VemakSN,FromDate,ToDate,Forooshandeh', Landscape = 1
    WHERE ReportSN = 14.101 AND (SourceText IS NULL OR SourceText = '')
INSERT INTO aReportColumns (ReportColumnSN, ReportID, ColumnNo, FieldName, Caption, Width, OutputFormat, Alignment, Total)
VALUES (91077.101, 14.101, 1, 'ShomarehResid', N'شماره رسيد', 1300, NULL, 'R', 0),
       (91078.101, 14.101, 2, 'Vaziyat', N'وضعيت', 800, NULL, 'R', 0),
       (91079.101, 14.101, 3, 'ShomarehBarnameh', N'شماره اطلاعيه ورود', 1400, NULL, 'R', 0),
       (91080.101, 14.101, 4, 'KalaCode', N'كد كالا', 1100, NULL, 'R', 0),
       (91081.101, 14.101, 5, 'KalaDsc', N'نام كالا', 2600, NULL, 'R', 0),
       (91082.101, 14.101, 6, 'Vahed', N'واحد', 900, NULL, 'R', 0),
       (91083.101, 14.101, 7, 'Meghdar', N'مقدار', 1200, N'#,#.###', 'L', 0),
       (91084.101, 14.101, 8, 'Factorha', N'فاكتورها', 2200, NULL, 'R', 0),
       (91085.101, 14.101, 9, 'MeghdarDarFactor', N'مقدار در فاكتور', 1300, N'#,#.###', 'L', 0)
INSERT INTO aReportGroups (ReportGroupSN, ReportID, GroupLevel, FieldName, Caption, NewPage)
VALUES (91314.101, 14.101, 1, 'Tarikh', N'تاريخ', 0),
       (91315.101, 14.101, 2, 'Forooshandeh', N'فروشنده', 0)
INSERT INTO aReportParams (ReportParamSN, ReportID, ParamNo, Name, Caption, Kind, DefaultValue, Required, Options)
VALUES (91529.101, 14.101, 1, 'FromDate', N'از تاريخ', 'Date', N'Today', 1, NULL),
       (91530.101, 14.101, 2, 'ToDate', N'تا تاريخ', 'Date', N'Today', 1, NULL),
       (91531.101, 14.101, 3, 'Forooshandeh', N'فروشنده', 'Counterparty', NULL, 0, NULL)
GO
INSERT INTO aReports (ReportSN, GroupNo, Name, Dsc, Disabled, Title, SourceText, SourceParams, Landscape)
    SELECT 13.101, 28, 'RptKartShenasaee', N'گزارش کارت شناسايي', 0, N'گزارش کارت شناسايي', 'spr_RptKartShenasaee', 'VemakSN,Kala,FaghatMandeh,EnghezaDate', 1
    WHERE NOT EXISTS (SELECT 1 FROM aReports WHERE ReportSN = 13.101 OR Name = 'RptKartShenasaee')
UPDATE aReports SET Title = N'گزارش کارت شناسايي', SourceText = 'spr_RptKartShenasaee', SourceParams = 'VemakSN,Kala,FaghatMandeh,EnghezaDate', Landscape = 1
    WHERE ReportSN = 13.101 AND (SourceText IS NULL OR SourceText = '')
INSERT INTO aReportColumns (ReportColumnSN, ReportID, ColumnNo, FieldName, Caption, Width, OutputFormat, Alignment, Total)
VALUES (91086.101, 13.101, 1, 'ShomarehKart', N'شماره كارت', 1100, NULL, 'R', 0),
       (91087.101, 13.101, 2, 'ShomarehResid', N'شماره رسيد', 1300, NULL, 'R', 0),
       (91088.101, 13.101, 3, 'TarikhResid', N'تاريخ رسيد', 1100, NULL, 'R', 0),
       (91089.101, 13.101, 4, 'BatchNum', N'سري ساخت', 1300, NULL, 'R', 0),
       (91090.101, 13.101, 5, 'ShExpireDate', N'تاريخ انقضا', 1100, NULL, 'R', 0),
       (91091.101, 13.101, 6, 'MExpireDate', N'تاريخ انقضاي ميلادي', 1500, NULL, 'R', 0),
       (91092.101, 13.101, 7, 'MeghdarKart', N'مقدار كارت', 1300, N'#,#.###', 'L', 1),
       (91093.101, 13.101, 8, 'Bardasht', N'برداشت شده', 1300, N'#,#.###', 'L', 1),
       (91094.101, 13.101, 9, 'Mandeh', N'مانده', 1300, N'#,#.###', 'L', 1)
INSERT INTO aReportGroups (ReportGroupSN, ReportID, GroupLevel, FieldName, Caption, NewPage)
VALUES (91316.101, 13.101, 1, 'Kala', N'كالا', 0)
INSERT INTO aReportParams (ReportParamSN, ReportID, ParamNo, Name, Caption, Kind, DefaultValue, Required, Options)
VALUES (91532.101, 13.101, 1, 'Kala', N'كالا', 'Goods', NULL, 0, NULL),
       (91533.101, 13.101, 2, 'FaghatMandeh', N'فقط كارتهاي داراي مانده', 'Choice', NULL, 0, N'بلي=1|خير=0'),
       (91534.101, 13.101, 3, 'EnghezaDate', N'انقضا تا تاريخ', 'Date', NULL, 0, NULL)
GO
-- The identification cards' report leaves withdrawn cards out: one card of the purchase taken
-- in again (its replacement receipt), withdrawn.
USE Vemak
GO
INSERT INTO aKarteShenasaee1 (KarteShenasaeeSN1, KarteShenasaeeID, SanadID, RadifeSanadID, KalaID, ShomarehKart, MeghdareVaredeh,
                              MeghdareSadereh, ShExpireDate, MExpireDate, BatchNum, IUserId, Ebtal)
SELECT 91001.101, NULL, r.SanadID, r.RadifeSanadSN, r.KalaID, (SELECT MAX(ShomarehKart) + 1 FROM aKarteShenasaee1), 40, NULL,
       '051120', dbo.setMiladidate('051120'), N'CA-0402', 2, 1
FROM aRadifeSanad r WHERE r.RadifeSanadSN = 25.101
GO
