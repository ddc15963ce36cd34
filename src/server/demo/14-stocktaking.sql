-- The demo's stocktaking periods: the raw materials of the central warehouse were counted at
-- the start of the demo folder's year and their opening document issued (its number is set
-- by the documents' script, which makes that document); the raw materials of the head
-- office's warehouse are being counted now, so the document screen there leaves that type
-- out of its list.
USE Vemak
GO
INSERT INTO aVemakGardani (VemakGardaniSN, VemakGardaniCode, Dsc, VemakID, NoeVemakID, Date, Vaziyat, Vaziyat1, Vaziyat2,
                           Vaziyat3, Vaziyat4, SarakShomareh, KasriShomareh, St1)
VALUES (1.101, '1', N'انبارگرداني ابتداي سال مواد اوليه', 1.101, 1.101,
        LEFT(dbo.JToday(CONVERT(char(10), GETDATE(), 20), 'SHORT'), 2) + '0101', 4, 4, 4, 4, 6, '9999999999', '9999999999', NULL)
INSERT INTO aVemakGardani (VemakGardaniSN, VemakGardaniCode, Dsc, VemakID, NoeVemakID, Date, Vaziyat, Vaziyat1, Vaziyat2,
                           Vaziyat3, Vaziyat4, SarakShomareh, KasriShomareh, St1)
VALUES (2.101, '2', N'انبارگرداني دفتر مركزي', 1.102, 1.101, dbo.JToday(CONVERT(char(10), GETDATE(), 20), 'SHORT'), 1, 1, 1, 1, 2,
        NULL, NULL, NULL)
GO
