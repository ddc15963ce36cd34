-- The demo's ordering parameters: a few raw materials, each with the levels in force from
-- the start of 1402 and, for two of them, a later row from 1403 on.
USE Vemak
GO
INSERT INTO aSefareshParam (SefareshParamSN, KalaID, SefareshDate, Etminan, MojoodiMin, SefareshPoint, MojoodiMax, SefareshOpt, Matlob, LeadTime)
    VALUES (1.101, 2.101, '020101', 5, 10, 20, 60, 40, 30, 15)
INSERT INTO aSefareshParam (SefareshParamSN, KalaID, SefareshDate, Etminan, MojoodiMin, SefareshPoint, MojoodiMax, SefareshOpt, Matlob, LeadTime)
    VALUES (2.101, 2.101, '030101', 8, 12, 25, 80, 50, 40, 20)
INSERT INTO aSefareshParam (SefareshParamSN, KalaID, SefareshDate, Etminan, MojoodiMin, SefareshPoint, MojoodiMax, SefareshOpt, Matlob, LeadTime)
    VALUES (3.101, 4.101, '020101', 100, 200, 350, 1000, 500, 600, 30)
INSERT INTO aSefareshParam (SefareshParamSN, KalaID, SefareshDate, Etminan, MojoodiMin, SefareshPoint, MojoodiMax, SefareshOpt, Matlob, LeadTime)
    VALUES (4.101, 5.101, '020101', 2, 4, 6, 15, 9, 10, 45)
INSERT INTO aSefareshParam (SefareshParamSN, KalaID, SefareshDate, Etminan, MojoodiMin, SefareshPoint, MojoodiMax, SefareshOpt, Matlob, LeadTime)
    VALUES (5.101, 5.101, '030601', 3, 5, 8, 20, 12, 12, 45)
INSERT INTO aSefareshParam (SefareshParamSN, KalaID, SefareshDate, Etminan, MojoodiMin, SefareshPoint, MojoodiMax, SefareshOpt, Matlob, LeadTime)
    VALUES (6.101, 7.101, '020101', 0, 50, 120, 400, 250, 200, 10)
GO
