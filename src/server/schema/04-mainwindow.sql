-- The main window's server notices: the notices the administrators post to the users of the
-- program, in four categories, each valid within a time window, and the users each one has
-- been delivered to ("sp_MSG_5" gives a notice once to each user).
USE Vemak
GO
-- A notice. Category is the key the program asks with ('Vemak', 'Azmayesh', 'Mojavez',
-- 'Darkhast'); VemakID and UserID narrow it to one warehouse or one user (NULL: all);
-- MaxVersion to programs whose version number is at most that (NULL: all). The notice is
-- given between StartDate and EndDate. CloseProgram 1 ends the program once the user has
-- read it. IntervalMinutes is how often the programs ask while the notice is valid.
CREATE TABLE aMessage (
    MessageSN decimal(18,3) NOT NULL PRIMARY KEY,
    Category varchar(20) NOT NULL,
    MessageText nvarchar(1000) NOT NULL,
    VemakID decimal(18,3) NULL REFERENCES aVemak (VemakSN),
    UserID int NULL,
    MaxVersion float NULL,
    StartDate datetime NOT NULL,
    EndDate datetime NOT NULL,
    CloseProgram bit NOT NULL DEFAULT 0,
    IntervalMinutes smallint NOT NULL DEFAULT 1
)
GO
CREATE INDEX IX_aMessage_Category ON aMessage (Category, StartDate, EndDate)
GO
-- Who has been given which notice, and when.
CREATE TABLE aMessageUser (
    MessageID decimal(18,3) NOT NULL REFERENCES aMessage (MessageSN),
    UserID int NOT NULL,
    DeliveredDate datetime NOT NULL,
    PRIMARY KEY (MessageID, UserID)
)
GO
