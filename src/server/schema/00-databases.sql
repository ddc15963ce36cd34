-- The databases of a data folder. Each subsystem's script adds its own tables to them.
USE TorveloSecurity
GO
USE Common
GO
USE Vemak
GO
USE ProductPlanning
GO
