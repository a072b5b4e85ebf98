-- Chronvale database for MySQL and MariaDB.
-- An administrator creates the database and runs this script once with the mysql (or mariadb) client, e.g.:
--   mysql -h host -u owner -p -e "CREATE DATABASE chvd CHARACTER SET utf8mb4" && mysql -h host -u owner -p chvd < mysql.sql
-- Table names are case-sensitive on Linux servers: keep them as written here.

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
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

CREATE TABLE Projects (
    ProjectID    VARCHAR(15) NOT NULL PRIMARY KEY,
    Description  VARCHAR(40),
    Rate         DOUBLE PRECISION DEFAULT 0,
    ClientID     VARCHAR(15),
    DepositHours INTEGER DEFAULT 0,
    Active       SMALLINT DEFAULT 1 NOT NULL
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

CREATE TABLE Tasks (
    TaskID       VARCHAR(15) NOT NULL PRIMARY KEY,
    Description  VARCHAR(40),
    Rate         DOUBLE PRECISION DEFAULT 0,
    ProjectID    VARCHAR(15),
    Priority     INTEGER DEFAULT 0,
    IssueDate    DATETIME(3),
    CompleteDate DATETIME(3),
    Active       SMALLINT DEFAULT 1 NOT NULL
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

CREATE TABLE Items (
    ItemID      VARCHAR(15) NOT NULL PRIMARY KEY,
    Description VARCHAR(40),
    Cost        DOUBLE PRECISION DEFAULT 0
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

CREATE TABLE TimeHist (
    ID          INTEGER NOT NULL AUTO_INCREMENT PRIMARY KEY,
    LoginID     VARCHAR(30) NOT NULL,
    ClientID    VARCHAR(15),
    ProjectID   VARCHAR(15),
    TaskID      VARCHAR(15),
    StartTime   DATETIME(3) NOT NULL,
    EndTime     DATETIME(3),
    Comments    MEDIUMTEXT,
    Synch       SMALLINT DEFAULT 0 NOT NULL,
    Invoice     VARCHAR(15),
    Printed     SMALLINT DEFAULT 0 NOT NULL,
    Billable    SMALLINT DEFAULT 1 NOT NULL,
    Item        VARCHAR(15),
    NumItems    INTEGER DEFAULT 0 NOT NULL,
    BillingType SMALLINT DEFAULT 0 NOT NULL
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

CREATE TABLE Archive (
    ID          INTEGER NOT NULL AUTO_INCREMENT PRIMARY KEY,
    LoginID     VARCHAR(30) NOT NULL,
    ClientID    VARCHAR(15),
    ProjectID   VARCHAR(15),
    TaskID      VARCHAR(15),
    StartTime   DATETIME(3) NOT NULL,
    EndTime     DATETIME(3),
    Comments    MEDIUMTEXT,
    Synch       SMALLINT DEFAULT 0 NOT NULL,
    Invoice     VARCHAR(15),
    Printed     SMALLINT DEFAULT 0 NOT NULL,
    Billable    SMALLINT DEFAULT 1 NOT NULL,
    Item        VARCHAR(15),
    NumItems    INTEGER DEFAULT 0 NOT NULL,
    BillingType SMALLINT DEFAULT 0 NOT NULL
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

CREATE TABLE UserClients (
    LoginID  VARCHAR(30) NOT NULL,
    ClientID VARCHAR(15) NOT NULL,
    Rate     DOUBLE PRECISION,
    PRIMARY KEY (LoginID, ClientID)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

CREATE TABLE UserProjects (
    LoginID   VARCHAR(30) NOT NULL,
    ProjectID VARCHAR(15) NOT NULL,
    Rate      DOUBLE PRECISION,
    PRIMARY KEY (LoginID, ProjectID)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

CREATE TABLE UserTasks (
    LoginID VARCHAR(30) NOT NULL,
    TaskID  VARCHAR(15) NOT NULL,
    Rate    DOUBLE PRECISION,
    PRIMARY KEY (LoginID, TaskID)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

CREATE TABLE Estimate (
    EstID       INTEGER NOT NULL AUTO_INCREMENT PRIMARY KEY,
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
    EstStart    DATETIME(3),
    EstFinish   DATETIME(3),
    ActStart    DATETIME(3),
    ActFinish   DATETIME(3),
    Priority    INTEGER DEFAULT 0,
    Status      VARCHAR(50),
    Notified    SMALLINT DEFAULT 0 NOT NULL
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

-- The expense window reads its rows by column position: keep this order.
CREATE TABLE Expenses (
    ExpenseID   INTEGER NOT NULL AUTO_INCREMENT PRIMARY KEY,
    Description VARCHAR(50),
    ClientID    VARCHAR(15),
    ProjectID   VARCHAR(15),
    TaskID      VARCHAR(15),
    LoginID     VARCHAR(30),
    Invoice     VARCHAR(15),
    Amount      DOUBLE PRECISION DEFAULT 0,
    Currency    INTEGER,
    ExpenseDate DATETIME(3)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

CREATE TABLE Invoices (
    Invoice     VARCHAR(15) NOT NULL PRIMARY KEY,
    InvoiceDate DATETIME(3),
    Client      VARCHAR(15),
    Paid        SMALLINT DEFAULT 0 NOT NULL,
    PaidDate    DATETIME(3)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

CREATE TABLE Currencies (
    Currency     INTEGER NOT NULL PRIMARY KEY,
    Description  VARCHAR(5),
    Symbol       VARCHAR(1),
    ExchangeRate DOUBLE PRECISION DEFAULT 1
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

-- Password holds a one-way hash, never the password itself.
CREATE TABLE Security (
    LoginID  VARCHAR(30) NOT NULL PRIMARY KEY,
    Password VARCHAR(128),
    Level    VARCHAR(1)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

CREATE TABLE WorkGrp (
    WorkGroup VARCHAR(50) NOT NULL,
    LoginID   VARCHAR(30) NOT NULL,
    PRIMARY KEY (LoginID, WorkGroup)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

CREATE TABLE Users (
    LoginID VARCHAR(30) NOT NULL PRIMARY KEY,
    LastIn  DATETIME(3),
    LastOut DATETIME(3)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

CREATE TABLE Programs (
    Program VARCHAR(50) NOT NULL PRIMARY KEY,
    Rate    DOUBLE PRECISION DEFAULT 0
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

CREATE TABLE ProgramTime (
    ID        INTEGER NOT NULL AUTO_INCREMENT PRIMARY KEY,
    LoginID   VARCHAR(30),
    Program   VARCHAR(50),
    StartTime DATETIME(3),
    EndTime   DATETIME(3),
    Invoice   VARCHAR(15),
    -- the workstation whose tracking opened the row: two workstations of one login keep their rows apart
    Workstation VARCHAR(64)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

CREATE TABLE Config (
    ini        MEDIUMTEXT,
    LastUpdate DATETIME(3)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

-- The schema version this script makes; the program upgrades an older database step by step when it connects and
-- refuses to write to a newer one.
CREATE TABLE SchemaVersion (
    Version INTEGER NOT NULL PRIMARY KEY
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;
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
DELIMITER //
CREATE TRIGGER ProjectsKeepReferences BEFORE DELETE ON Projects FOR EACH ROW
BEGIN
    IF EXISTS (SELECT 1 FROM TimeHist WHERE ProjectID = OLD.ProjectID)
       OR EXISTS (SELECT 1 FROM Archive WHERE ProjectID = OLD.ProjectID)
       OR EXISTS (SELECT 1 FROM Tasks WHERE ProjectID = OLD.ProjectID)
       OR EXISTS (SELECT 1 FROM UserProjects WHERE ProjectID = OLD.ProjectID)
       OR EXISTS (SELECT 1 FROM Estimate WHERE ProjectID = OLD.ProjectID)
       OR EXISTS (SELECT 1 FROM Expenses WHERE ProjectID = OLD.ProjectID) THEN
        SIGNAL SQLSTATE '23000' SET MESSAGE_TEXT = 'The project is referred to by other rows';
    END IF;
END//
DELIMITER ;
