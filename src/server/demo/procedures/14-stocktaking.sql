-- The head office's running count (period 2.101 of the demo script): its lines and book stock
-- as the period screen makes them, then started.
DECLARE @Date varchar(10), @Tag int, @Count float, @Code smallint, @Message nvarchar(400)
SELECT @Date = Date FROM aVemakGardani WHERE VemakGardaniSN = 2.101
SET @Tag = 1
EXEC _sp_InsertShomareshKala 2.101, 1.102, 1.101, @Tag OUTPUT, @Date, @Count OUTPUT
EXEC _sp_ClcMojoodiShomaresh 2.101, 1.102, 1.101, @Date
SET @Code = 0
EXEC _sp_ChangeSHomareshVaziat 2.101, @Code OUTPUT, @Message OUTPUT
SELECT @Message WHERE ISNULL(@Message, '') <> ''
GO
-- The product warehouse's year-end count (period 6.101 of the demo script): lines and book
-- stock as the period screen makes them; the final count finds 3 more of the first goods item
-- and 4 fewer of the second; then the period ends and its surplus and shortage documents, its
-- opening document of the next year and that document's money values are issued as the
-- screens issue them. A refusal (rows given back) stops the making of the folder.
DECLARE @Date varchar(10), @Tag int, @Count float, @Message nvarchar(400)
SELECT @Date = Date FROM aVemakGardani WHERE VemakGardaniSN = 6.101
SET @Tag = 1
EXEC _sp_InsertShomareshKala 6.101, 5.101, 3.101, @Tag OUTPUT, @Date, @Count OUTPUT
EXEC _sp_ClcMojoodiShomaresh 6.101, 5.101, 3.101, @Date
GO
UPDATE aShomaresh SET Shomaresh1 = Mojoodi + CASE KalaID WHEN 215.101 THEN 3 WHEN 216.101 THEN -4 ELSE 0 END,
                      Shomaresh2 = Mojoodi + CASE KalaID WHEN 215.101 THEN 3 WHEN 216.101 THEN -4 ELSE 0 END,
                      Shomaresh3 = Mojoodi + CASE KalaID WHEN 215.101 THEN 3 WHEN 216.101 THEN -4 ELSE 0 END
WHERE VemakGardaniID = 6.101
UPDATE aVemakGardani SET Vaziyat = 4, Vaziyat1 = 4, Vaziyat2 = 4, Vaziyat3 = 4, Vaziyat4 = 4 WHERE VemakGardaniSN = 6.101
GO
DECLARE @Message nvarchar(400)
EXEC _sp_InsertAsnadVemakGardani_1 0.101, 6.101, 1, @Message OUTPUT
SELECT @Message WHERE ISNULL(@Message, '') <> ''
GO
DECLARE @OldYear int, @NewYear int
SELECT @OldYear = CONVERT(int, LEFT(Date, 2)) FROM aVemakGardani WHERE VemakGardaniSN = 6.101
SET @NewYear = (@OldYear + 1) % 100
EXEC _sp_InsertAsnadAvalDoreh_1 0.101, @OldYear, @NewYear, 5.101, 3.101, 1, 6.101
GO
DECLARE @Sanad decimal(18,3), @Message nvarchar(400)
SELECT @Sanad = s.SanadSN FROM aSanad s INNER JOIN aVemakGardani g ON g.St1 = s.Shomareh AND g.VemakID = s.VemakID
    AND g.NoeVemakID = s.NoeVemakID
WHERE g.VemakGardaniSN = 6.101 AND s.TarakoneshID = 80 AND LEFT(s.Date, 2) <> LEFT(g.Date, 2)
EXEC sp_InserRialeAvaleDoreh1 @Sanad, @Message OUTPUT
SELECT @Message WHERE ISNULL(@Message, '') <> ''
GO
