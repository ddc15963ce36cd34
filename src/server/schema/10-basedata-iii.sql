-- The warehouse-and-type pairs the assignment screens choose from: the goods and the
-- counterparties per warehouse and type read V_aVemakaNoeVemak, the transactions per
-- warehouse and type V_aVemakaNoeVemak_Tran.
--
-- A pair is a warehouse and a warehouse type that some user works with (a row of
-- aUserVemak, enabled or not): the documents of a warehouse are entered under the types its
-- users hold, so these are the pairs whose goods, transactions and counterparties matter.
-- The lists are not the current user's: they hold every user's pairs. The two views list the
-- same pairs with the same columns; the transaction screen keeps a view of its own so that
-- its list can be narrowed on the server without touching the other two screens.
--
-- HiddenVemakSN and HiddenNoeVemakSN carry the keys (the data view hides columns whose name
-- begins with "Hidden"); the shown columns carry their Persian titles as their names. The
-- grouping gives the rows in the order of warehouse code and type code.
USE Vemak
GO
CREATE VIEW V_aVemakaNoeVemak AS
SELECT v.VemakCode AS [كد وماک], v.Dsc AS [وماک], n.NoeVemakCode AS [كد نوع وماک], n.Dsc AS [نوع وماک],
       v.VemakSN AS HiddenVemakSN, n.NoeVemakSN AS HiddenNoeVemakSN
FROM aUserVemak u
INNER JOIN aVemak v ON v.VemakSN = u.VemakID
INNER JOIN aNoeVemak n ON n.NoeVemakSN = u.NoeVemakID
GROUP BY v.VemakCode, n.NoeVemakCode, v.VemakSN, n.NoeVemakSN, v.Dsc, n.Dsc
GO
CREATE VIEW V_aVemakaNoeVemak_Tran AS
SELECT v.VemakCode AS [كد وماک], v.Dsc AS [وماک], n.NoeVemakCode AS [كد نوع وماک], n.Dsc AS [نوع وماک],
       v.VemakSN AS HiddenVemakSN, n.NoeVemakSN AS HiddenNoeVemakSN
FROM aUserVemak u
INNER JOIN aVemak v ON v.VemakSN = u.VemakID
INNER JOIN aNoeVemak n ON n.NoeVemakSN = u.NoeVemakID
GROUP BY v.VemakCode, n.NoeVemakCode, v.VemakSN, n.NoeVemakSN, v.Dsc, n.Dsc
GO
