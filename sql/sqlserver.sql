-- Chronvale database for Microsoft SQL Server 2012 or later.
-- An administrator creates the database and runs this script once with sqlcmd, for example:
--   sqlcmd -S host -U owner -Q "CREATE DATABASE chvd" && sqlcmd -S host -U owner -d chvd -b -i sqlserver.sql
-- Flags are bit columns.

CREATE TABLE Clients (
    ClientID     NVARCHAR(15) NOT NULL PRIMARY KEY,
    Name         NVARCHAR(50),
    Contact      NVARCHAR(50),
    Address1     NVARCHAR(40),
    Address2     NVARCHAR(40),
    City         NVARCHAR(15),
    State        NVARCHAR(15),
    Country      NVARCHAR(15),
    Postal       NVARCHAR(15),
    EMail        NVARCHAR(50),
    Web          NVARCHAR(50),
    Phone        NVARCHAR(20),
    Fax          NVARCHAR(20),
    Rate         FLOAT DEFAULT 0,
    DepositHours INTEGER DEFAULT 0,
    Active       BIT DEFAULT 1 NOT NULL
);

CREATE TABLE Projects (
    ProjectID    NVARCHAR(15) NOT NULL PRIMARY KEY,
    Description  NVARCHAR(40),
    Rate         FLOAT DEFAULT 0,
    ClientID     NVARCHAR(15),
    DepositHours INTEGER DEFAULT 0,
    Active       BIT DEFAULT 1 NOT NULL
);

CREATE TABLE Tasks (
    TaskID       NVARCHAR(15) NOT NULL PRIMARY KEY,
    Description  NVARCHAR(40),
    Rate         FLOAT DEFAULT 0,
    ProjectID    NVARCHAR(15),
    Priority     INTEGER DEFAULT 0,
    IssueDate    DATETIME2(3),
    CompleteDate DATETIME2(3),
    Active       BIT DEFAULT 1 NOT NULL
);

CREATE TABLE Items (
    ItemID      NVARCHAR(15) NOT NULL PRIMARY KEY,
    Description NVARCHAR(40),
    Cost        FLOAT DEFAULT 0
);

CREATE TABLE TimeHist (
    ID          INTEGER IDENTITY(1,1) NOT NULL PRIMARY KEY,
    LoginID     NVARCHAR(30) NOT NULL,
    ClientID    NVARCHAR(15),
    ProjectID   NVARCHAR(15),
    TaskID      NVARCHAR(15),
    StartTime   DATETIME2(3) NOT NULL,
    EndTime     DATETIME2(3),
    Comments    NVARCHAR(MAX),
    Synch       BIT DEFAULT 0 NOT NULL,
    Invoice     NVARCHAR(15),
    Printed     BIT DEFAULT 0 NOT NULL,
    Billable    BIT DEFAULT 1 NOT NULL,
    Item        NVARCHAR(15),
    NumItems    INTEGER DEFAULT 0 NOT NULL,
    BillingType SMALLINT DEFAULT 0 NOT NULL
);

CREATE TABLE Archive (
    ID          INTEGER IDENTITY(1,1) NOT NULL PRIMARY KEY,
    LoginID     NVARCHAR(30) NOT NULL,
    ClientID    NVARCHAR(15),
    ProjectID   NVARCHAR(15),
    TaskID      NVARCHAR(15),
    StartTime   DATETIME2(3) NOT NULL,
    EndTime     DATETIME2(3),
    Comments    NVARCHAR(MAX),
    Synch       BIT DEFAULT 0 NOT NULL,
    Invoice     NVARCHAR(15),
    Printed     BIT DEFAULT 0 NOT NULL,
    Billable    BIT DEFAULT 1 NOT NULL,
    Item        NVARCHAR(15),
    NumItems    INTEGER DEFAULT 0 NOT NULL,
    BillingType SMALLINT DEFAULT 0 NOT NULL
);

CREATE TABLE UserClients (
    LoginID  NVARCHAR(30) NOT NULL,
    ClientID NVARCHAR(15) NOT NULL,
    Rate     FLOAT,
    PRIMARY KEY (LoginID, ClientID)
);

CREATE TABLE UserProjects (
    LoginID   NVARCHAR(30) NOT NULL,
    ProjectID NVARCHAR(15) NOT NULL,
    Rate      FLOAT,
    PRIMARY KEY (LoginID, ProjectID)
);

CREATE TABLE UserTasks (
    LoginID NVARCHAR(30) NOT NULL,
    TaskID  NVARCHAR(15) NOT NULL,
    Rate    FLOAT,
    PRIMARY KEY (LoginID, TaskID)
);

CREATE TABLE Estimate (
    EstID       INTEGER IDENTITY(1,1) NOT NULL PRIMARY KEY,
    Description NVARCHAR(40),
    LoginID     NVARCHAR(30),
    ClientID    NVARCHAR(15),
    ProjectID   NVARCHAR(15),
    TaskID      NVARCHAR(15),
    EMail       NVARCHAR(50),
    EstHrs      FLOAT DEFAULT 0,
    ActHrs      FLOAT DEFAULT 0,
    EstCost     FLOAT DEFAULT 0,
    ActCost     FLOAT DEFAULT 0,
    EstStart    DATETIME2(3),
    EstFinish   DATETIME2(3),
    ActStart    DATETIME2(3),
    ActFinish   DATETIME2(3),
    Priority    INTEGER DEFAULT 0,
    Status      NVARCHAR(50),
    Notified    BIT DEFAULT 0 NOT NULL
);

-- The expense window reads its rows by column position: keep this order.
CREATE TABLE Expenses (
    ExpenseID   INTEGER IDENTITY(1,1) NOT NULL PRIMARY KEY,
    Description NVARCHAR(50),
    ClientID    NVARCHAR(15),
    ProjectID   NVARCHAR(15),
    TaskID      NVARCHAR(15),
    LoginID     NVARCHAR(30),
    Invoice     NVARCHAR(15),
    Amount      FLOAT DEFAULT 0,
    Currency    INTEGER,
    ExpenseDate DATETIME2(3)
);

CREATE TABLE Invoices (
    Invoice     NVARCHAR(15) NOT NULL PRIMARY KEY,
    InvoiceDate DATETIME2(3),
    Client      NVARCHAR(15),
    Paid        BIT DEFAULT 0 NOT NULL,
    PaidDate    DATETIME2(3)
);

CREATE TABLE Currencies (
    Currency     INTEGER NOT NULL PRIMARY KEY,
    Description  NVARCHAR(5),
    Symbol       NVARCHAR(1),
    ExchangeRate FLOAT DEFAULT 1
);

-- Password holds a one-way hash, never the password itself.
CREATE TABLE Security (
    LoginID  NVARCHAR(30) NOT NULL PRIMARY KEY,
    Password NVARCHAR(128),
    Level    NVARCHAR(1)
);

CREATE TABLE WorkGrp (
    WorkGroup NVARCHAR(50) NOT NULL,
    LoginID   NVARCHAR(30) NOT NULL,
    PRIMARY KEY (LoginID, WorkGroup)
);

CREATE TABLE Users (
    LoginID NVARCHAR(30) NOT NULL PRIMARY KEY,
    LastIn  DATETIME2(3),
    LastOut DATETIME2(3)
);

CREATE TABLE Programs (
    Program NVARCHAR(50) NOT NULL PRIMARY KEY,
    Rate    FLOAT DEFAULT 0
);

CREATE TABLE ProgramTime (
    ID        INTEGER IDENTITY(1,1) NOT NULL PRIMARY KEY,
    LoginID   NVARCHAR(30),
    Program   NVARCHAR(50),
    StartTime DATETIME2(3),
    EndTime   DATETIME2(3),
    Invoice   NVARCHAR(15),
    -- the workstation whose tracking opened the row: two workstations of one login keep their rows apart
    Workstation NVARCHAR(64)
);

CREATE TABLE Config (
    ini        NVARCHAR(MAX),
    LastUpdate DATETIME2(3)
);

-- The schema version this script makes; the program upgrades an older database step by step when it connects and
-- refuses to write to a newer one.
CREATE TABLE SchemaVersion (
    Version INTEGER NOT NULL PRIMARY KEY
);
INSERT INTO SchemaVersion (Version) VALUES (4);

-- The hot queries: a login's open record, the totals of a day (all logins or one), a project's and a client's
-- total (deposits), the records of an invoice.
CREATE INDEX TimeHistOpen ON TimeHist (LoginID, EndTime);
CREATE INDEX TimeHistDay ON TimeHist (StartTime, EndTime);
CREATE INDEX TimeHistLoginDay ON TimeHist (LoginID, StartTime);
CREATE INDEX TimeHistProject ON TimeHist (ProjectID, StartTime, EndTime);
CREATE INDEX TimeHistClient ON TimeHist (ClientID, StartTime, EndTime);
CREATE INDEX TimeHistInvoice ON TimeHist (Invoice);
CREATE INDEX ArchiveProject ON Archive (ProjectID);
CREATE INDEX TasksProject ON Tasks (ProjectID);
CREATE INDEX UserProjectsProject ON UserProjects (ProjectID);
CREATE INDEX EstimateProject ON Estimate (ProjectID);
CREATE INDEX ExpensesProject ON Expenses (ProjectID);
CREATE INDEX ExpensesInvoice ON Expenses (Invoice);
CREATE INDEX ProgramTimeOpen ON ProgramTime (LoginID, EndTime);

-- A project that other rows still refer to cannot be deleted. Renaming a project updates the referring rows
-- by explicit statements in any order, so the rule guards deletion only.
GO
CREATE TRIGGER ProjectsKeepReferences ON Projects AFTER DELETE AS
BEGIN
    SET NOCOUNT ON;
    IF EXISTS (SELECT 1 FROM deleted d
               WHERE EXISTS (SELECT 1 FROM TimeHist t WHERE t.ProjectID = d.ProjectID)
                  OR EXISTS (SELECT 1 FROM Archive a WHERE a.ProjectID = d.ProjectID)
                  OR EXISTS (SELECT 1 FROM Tasks k WHERE k.ProjectID = d.ProjectID)
                  OR EXISTS (SELECT 1 FROM UserProjects u WHERE u.ProjectID = d.ProjectID)
                  OR EXISTS (SELECT 1 FROM Estimate e WHERE e.ProjectID = d.ProjectID)
                  OR EXISTS (SELECT 1 FROM Expenses x WHERE x.ProjectID = d.ProjectID))
    BEGIN
        ROLLBACK TRANSACTION;
        THROW 50547, 'The project is referred to by other rows', 1;
    END
END;
GO
