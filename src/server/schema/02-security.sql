-- The security component's tables and the user table that the rest of the program reads.
USE TorveloSecurity
GO
-- Every user of the program. Screens read UserId and UserName (declared on the warehouse
-- connection as TorveloSecurity..Users); an inactive user keeps his rows but cannot log in.
CREATE TABLE Users (
    UserId int NOT NULL PRIMARY KEY,
    UserName nvarchar(100) NOT NULL,
    IsActive bit NOT NULL DEFAULT 1
)
GO
-- The login's store: a salted slow hash of each user's credential, never the password or
-- the credential itself. Salt and Hash are hex; Iterations is the count the hash was made
-- with, so raising the count for new passwords leaves older hashes readable.
CREATE TABLE SecCredential (
    UserId int NOT NULL PRIMARY KEY REFERENCES Users (UserId),
    Algorithm varchar(20) NOT NULL,
    Iterations int NOT NULL,
    Salt varchar(64) NOT NULL,
    Hash varchar(128) NOT NULL
)
GO
-- The accepted program versions per system location (uSystemLocation.SystemLocationSN).
-- It lives in Common because the version check runs on the common connection, the only one
-- open for the whole run. Location 0 holds the rows of every location without rows of its
-- own; a version is accepted when a row has MinVersion <= version <= MaxVersion (no upper
-- limit when MaxVersion is NULL), versions as major.minor.revision.
USE Common
GO
CREATE TABLE SecAppVersion (
    LocationSN decimal(18,3) NOT NULL,
    MinVersion varchar(20) NOT NULL,
    MaxVersion varchar(20) NULL,
    PRIMARY KEY (LocationSN, MinVersion)
)
GO
