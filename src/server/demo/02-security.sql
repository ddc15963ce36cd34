-- The demo users: 1 the administrator, 2 a clerk, 3 a user who works at two locations.
-- Their demo passwords are "admin", "clerk" and "twoloc". The credential rows hold salted
-- hashes that T-SQL cannot compute; they are made by the program vemak_credential_rows of
-- the build (src/platform/security/tool), which reads "<user id> <password>" lines:
--   printf '1 admin\n2 clerk\n3 twoloc\n' | build/src/platform/security/tool/vemak_credential_rows
-- and its output replaces the INSERT lines below (each run gives new salts, all valid). They
-- hold for the built-in credential key: a site that sets its own must set the passwords anew.
USE TorveloSecurity
GO
INSERT INTO Users (UserId, UserName, IsActive) VALUES (1, N'مدير سيستم', 1)
INSERT INTO Users (UserId, UserName, IsActive) VALUES (2, N'انباردار', 1)
INSERT INTO Users (UserId, UserName, IsActive) VALUES (3, N'كارشناس دو محل', 1)
GO
INSERT INTO SecCredential (UserId, Algorithm, Iterations, Salt, Hash) VALUES (1, 'PBKDF2-SHA256', 600000, 'f4e31d1ec2a8da0bc4c527d14ca6fe2c', '9440f6a83d36a6aa9d4b5bbbd1e901abc1d10bfc90c596aaceadfb04303be3ee')
INSERT INTO SecCredential (UserId, Algorithm, Iterations, Salt, Hash) VALUES (2, 'PBKDF2-SHA256', 600000, 'f26991b568babb492478ab537376c599', '065cd9ec9d42783ad5b0c82231baa25d54b5cb5bf8e986f525b47c08358409cd')
INSERT INTO SecCredential (UserId, Algorithm, Iterations, Salt, Hash) VALUES (3, 'PBKDF2-SHA256', 600000, '7292c53dd0e66a9fb9ed20c7b53069cc', '9c0db68baf1cc8becd49534d1a9b6e5c60e5f405fab75721c4ff79cbc1ba9007')
GO
-- Every location accepts this program from version 5.0.0 on.
USE Common
GO
INSERT INTO SecAppVersion (LocationSN, MinVersion, MaxVersion) VALUES (0, '5.0.0', NULL)
GO
