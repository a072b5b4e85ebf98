-- Chronvale database for SQLite.
-- The program creates a new database file with this script at its first start. Date-times are stored as text
-- "yyyy-MM-dd hh:mm:ss.zzz" (24-hour clock) and dates as "yyyy-MM-dd": the program writes them in this form, so
-- that they compare correctly with each other and with the literals of report filters.

CREATE TABLE Clients (
    ClientID     VARCHAR(15) NOT NULL PRIMARY KEY,
    Name         VARCHAR(50),
    Contact      VARCHAR(50),
    Address1     VARCHAR(40),
    Address2     VARCHAR(40),
    City         VARCHAR(15),
    State        VARCHAR(15),
    Country      VARCHAR(15),
    Postal       VARCHAR(15),
    EMail        VARCHAR(50),
    Web          VARCHAR(50),
    Phone        VARCHAR(20),
    Fax          VARCHAR(20),
    Rate         DOUBLE PRECISION DEFAULT 0,
    DepositHours INTEGER DEFAULT 0,
    Active       SMALLINT DEFAULT 1 NOT NULL
);

CREATE TABLE Projects (
    ProjectID    VARCHAR(15) NOT NULL PRIMARY KEY,
    Description  VARCHAR(40),
    Rate         DOUBLE PRECISION DEFAULT 0,
    ClientID     VARCHAR(15),
    DepositHours INTEGER DEFAULT 0,
    Active       SMALLINT DEFAULT 1 NOT NULL
);

CREATE TABLE Tasks (
    TaskID       VARCHAR(15) NOT NULL PRIMARY KEY,
    Description  VARCHAR(40),
    Rate         DOUBLE PRECISION DEFAULT 0,
    ProjectID    VARCHAR(15),
    Priority     INTEGER DEFAULT 0,
    IssueDate    DATETIME,
    CompleteDate DATETIME,
    Active       SMALLINT DEFAULT 1 NOT NULL
);

CREATE TABLE Items (
    ItemID      VARCHAR(15) NOT NULL PRIMARY KEY,
    Description VARCHAR(40),
    Cost        DOUBLE PRECISION DEFAULT 0
);

CREATE TABLE TimeHist (
    ID          INTEGER PRIMARY KEY AUTOINCREMENT,
    LoginID     VARCHAR(30) NOT NULL,
    ClientID    VARCHAR(15),
    ProjectID   VARCHAR(15),
    TaskID      VARCHAR(15),
    StartTime   DATETIME NOT NULL,
    EndTime     DATETIME,
    Comments    TEXT,
    Synch       SMALLINT DEFAULT 0 NOT NULL,
    Invoice     VARCHAR(15),
    Printed     SMALLINT DEFAULT 0 NOT NULL,
    Billable    SMALLINT DEFAULT 1 NOT NULL,
    Item        VARCHAR(15),
    NumItems    INTEGER DEFAULT 0 NOT NULL,
    BillingType SMALLINT DEFAULT 0 NOT NULL
);

CREATE TABLE Archive (
    ID          INTEGER PRIMARY KEY AUTOINCREMENT,
    LoginID     VARCHAR(30) NOT NULL,
    ClientID    VARCHAR(15),
    ProjectID   VARCHAR(15),
    TaskID      VARCHAR(15),
    StartTime   DATETIME NOT NULL,
    EndTime     DATETIME,
    Comments    TEXT,
    Synch       SMALLINT DEFAULT 0 NOT NULL,
    Invoice     VARCHAR(15),
    Printed     SMALLINT DEFAULT 0 NOT NULL,
    Billable    SMALLINT DEFAULT 1 NOT NULL,
    Item        VARCHAR(15),
    NumItems    INTEGER DEFAULT 0 NOT NULL,
    BillingType SMALLINT DEFAULT 0 NOT NULL
);

CREATE TABLE UserClients (
    LoginID  VARCHAR(30) NOT NULL,
    ClientID VARCHAR(15) NOT NULL,
    Rate     DOUBLE PRECISION,
    PRIMARY KEY (LoginID, ClientID)
);

CREATE TABLE UserProjects (
    LoginID   VARCHAR(30) NOT NULL,
    ProjectID VARCHAR(15) NOT NULL,
    Rate      DOUBLE PRECISION,
    PRIMARY KEY (LoginID, ProjectID)
);

CREATE TABLE UserTasks (
    LoginID VARCHAR(30) NOT NULL,
    TaskID  VARCHAR(15) NOT NULL,
    Rate    DOUBLE PRECISION,
    PRIMARY KEY (LoginID, TaskID)
);

CREATE TABLE Estimate (
    EstID       INTEGER PRIMARY KEY AUTOINCREMENT,
    Description VARCHAR(40),
    LoginID     VARCHAR(30),
    ClientID    VARCHAR(15),
    ProjectID   VARCHAR(15),
    TaskID      VARCHAR(15),
    EMail       VARCHAR(50),
    EstHrs      DOUBLE PRECISION DEFAULT 0,
    ActHrs      DOUBLE PRECISION DEFAULT 0,
    EstCost     DOUBLE PRECISION DEFAULT 0,
    ActCost     DOUBLE PRECISION DEFAULT 0,
    EstStart    DATETIME,
    EstFinish   DATETIME,
    ActStart    DATETIME,
    ActFinish   DATETIME,
    Priority    INTEGER DEFAULT 0,
    Status      VARCHAR(50),
    Notified    SMALLINT DEFAULT 0 NOT NULL
);

-- The expense window reads its rows by column position: keep this order.
CREATE TABLE Expenses (
    ExpenseID   INTEGER PRIMARY KEY AUTOINCREMENT,
    Description VARCHAR(50),
    ClientID    VARCHAR(15),
    ProjectID   VARCHAR(15),
    TaskID      VARCHAR(15),
    LoginID     VARCHAR(30),
    Invoice     VARCHAR(15),
    Amount      DOUBLE PRECISION DEFAULT 0,
    Currency    INTEGER,
    ExpenseDate DATETIME
);

CREATE TABLE Invoices (
    Invoice     VARCHAR(15) NOT NULL PRIMARY KEY,
    InvoiceDate DATETIME,
    Client      VARCHAR(15),
    Paid        SMALLINT DEFAULT 0 NOT NULL,
    PaidDate    DATETIME
);

CREATE TABLE Currencies (
    Currency     INTEGER NOT NULL PRIMARY KEY,
    Description  VARCHAR(5),
    Symbol       VARCHAR(1),
    ExchangeRate DOUBLE PRECISION DEFAULT 1
);

-- Password holds a one-way hash, never the password itself.
CREATE TABLE Security (
    LoginID  VARCHAR(30) NOT NULL PRIMARY KEY,
    Password VARCHAR(128),
    Level    VARCHAR(1)
);

CREATE TABLE WorkGrp (
    WorkGroup VARCHAR(50) NOT NULL,
    LoginID   VARCHAR(30) NOT NULL,
    PRIMARY KEY (LoginID, WorkGroup)
);

CREATE TABLE Users (
    LoginID VARCHAR(30) NOT NULL PRIMARY KEY,
    LastIn  DATETIME,
    LastOut DATETIME
);

CREATE TABLE Programs (
    Program VARCHAR(50) NOT NULL PRIMARY KEY,
    Rate    DOUBLE PRECISION DEFAULT 0
);

CREATE TABLE ProgramTime (
    ID        INTEGER PRIMARY KEY AUTOINCREMENT,
    LoginID   VARCHAR(30),
    Program   VARCHAR(50),
    StartTime DATETIME,
    EndTime   DATETIME,
    Invoice   VARCHAR(15),
    -- the workstation whose tracking opened the row: two workstations of one login keep their rows apart
    Workstation VARCHAR(64)
);

CREATE TABLE Config (
    ini        TEXT,
    LastUpdate DATETIME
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
CREATE TRIGGER ProjectsKeepReferences BEFORE DELETE ON Projects
WHEN EXISTS (SELECT 1 FROM TimeHist WHERE ProjectID = OLD.ProjectID)
  OR EXISTS (SELECT 1 FROM Archive WHERE ProjectID = OLD.ProjectID)
  OR EXISTS (SELECT 1 FROM Tasks WHERE ProjectID = OLD.ProjectID)
  OR EXISTS (SELECT 1 FROM UserProjects WHERE ProjectID = OLD.ProjectID)
  OR EXISTS (SELECT 1 FROM Estimate WHERE ProjectID = OLD.ProjectID)
  OR EXISTS (SELECT 1 FROM Expenses WHERE ProjectID = OLD.ProjectID)
BEGIN
    SELECT RAISE(ABORT, 'FOREIGN KEY constraint failed: the project is referred to by other rows');
END;
