#pragma once

#include "FormatExample.h"

#include "app/ChvError.h"
#include "data/SqlScript.h"
#include "reports/ReportTemplate.h"
#include "reports/ValueFormatting.h"
#include "reports/engine/ReportEngine.h"
#include "reports/engine/SqlReportQuery.h"

#include <QDateTime>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QUuid>

#include <gtest/gtest.h>
#include <memory>

// A report engine over a fresh SQLite database with the program's tables, its two report queries bound as
// frxDBDataset1 and frxDBDataset2, fixed value formatting ("$", "M/d/yyyy"), and a seeded time history for the
// documented example template of reports/FORMAT.md.
class ReportFixture : public ::testing::Test {
protected:
    static QString S(const char* text) { return QString::fromUtf8(text); }

    // One seeded charge, with what the example must print for it.
    struct Charge {
        QString client;
        QString project;
        int minutes;
        qint64 hundredthHours; // hours rounded to two decimals, in hundredths
        qint64 amountCents;    // those hours times the project's rate, rounded to the cent
        bool longComment;
    };

    void SetUp() override {
        ASSERT_TRUE(m_folder.isValid());
        m_connection = QUuid::createUuid().toString();
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(S("QSQLITE"), m_connection);
            db.setDatabaseName(m_folder.filePath(S("reports.db")));
            ASSERT_TRUE(db.open()) << db.lastError().text().toStdString();
            QFile script(S(CHV_SOURCE_DIR "/sql/sqlite.sql"));
            ASSERT_TRUE(script.open(QIODevice::ReadOnly));
            for (const QString& statement : SqlScript::split(QString::fromUtf8(script.readAll())))
                exec(statement);
        }
        m_main = std::make_unique<SqlReportQuery>(database(), ReportTemplate::MainDataSource);
        m_detail = std::make_unique<SqlReportQuery>(database(), ReportTemplate::DetailDataSource);
        m_engine.bindDataSource(ReportTemplate::MainDataSource, m_main.get());
        m_engine.bindDataSource(ReportTemplate::DetailDataSource, m_detail.get());
        m_engine.setFormatting(ValueFormatting());
        QObject::connect(&m_engine, &ReportEngine::endOfDocument, [this] { ++m_endOfDocument; });
    }

    void TearDown() override {
        m_engine.bindDataSource(ReportTemplate::MainDataSource, nullptr);
        m_engine.bindDataSource(ReportTemplate::DetailDataSource, nullptr);
        m_main.reset();
        m_detail.reset();
        QSqlDatabase::database(m_connection).close();
        QSqlDatabase::removeDatabase(m_connection);
    }

    QSqlDatabase database() const { return QSqlDatabase::database(m_connection); }

    void exec(const QString& sql, const QVariantList& values = {}) {
        QSqlQuery query(database());
        query.prepare(sql);
        for (int i = 0; i < values.size(); ++i)
            query.bindValue(i, values[i]);
        ASSERT_TRUE(query.exec()) << query.lastError().text().toStdString() << "\n" << sql.toStdString();
    }

    static QString formatExample() { return FormatExample(); }

    // Writes a template text into the test folder and loads it into the engine, with the variables the report
    // window sets and the main query from its SQL variable.
    void loadTemplate(const QString& text, const QString& name = S("Example.fr3")) {
        const QString path = m_folder.filePath(name);
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(text.toUtf8());
        file.close();
        m_engine.loadFromFile(path);
        m_engine.setVariable(S("varSystemDate"), S("'3/31/2026'"));
        m_engine.setVariable(S("varDateFrom"), S("'3/2/2026'"));
        m_engine.setVariable(S("varDateTo"), S("'3/30/2026'"));
        m_engine.setVariable(S("varLogin"), S("''"));
        m_engine.setVariable(S("varTermClient"), S("'Client'"));
        m_engine.setVariable(S("varTermCharge"), S("'Project'"));
        m_engine.setVariable(S("varTermProject"), S("'Task'"));
        m_main->setSql(m_engine.hasVariable(S("SQL")) ? m_engine.variable(S("SQL")) : QString());
    }

    // Clients "ACME", "BETA", "CITY", ... with two projects each at their own rates, and perClient charges each
    // of 15 to 135 minutes on working days from 2 March 2026; every seventh has a comment long enough to wrap.
    void seedHistory(int clients, int perClient) {
        exec(S("BEGIN"));
        static const char* names[] = {"ACME", "BETA", "CITY", "DELTA", "ECHO"};
        static const int rates[] = {9550, 12000, 8725, 10010, 6000, 15075, 11000, 9999, 7350, 13333};
        for (int c = 0; c < clients; ++c) {
            const QString client = S(names[c]);
            exec(S("INSERT INTO Clients (ClientID, Name) VALUES (?, ?)"), {client, client + S(" Ltd")});
            for (int p = 0; p < 2; ++p) {
                const QString project = client + (p == 0 ? S("-WEB") : S("-OPS"));
                exec(S("INSERT INTO Projects (ProjectID, ClientID, Description, Rate) VALUES (?, ?, ?, ?)"),
                     {project, client, project, rates[c * 2 + p] / 100.0});
            }
            for (int i = 0; i < perClient; ++i) {
                const int p = (i / 3) % 2;
                const QString project = client + (p == 0 ? S("-WEB") : S("-OPS"));
                const int minutes = 15 * (1 + (i * 7 + c * 3) % 9);
                const QDate day = QDate(2026, 3, 2).addDays(i / 4 + (i / 20) * 2);
                const QDateTime start(day, QTime(8 + (i % 4) * 2, 0));
                const QDateTime end = start.addSecs(minutes * 60);
                const bool longComment = i % 7 == 3;
                const QString comment =
                    longComment ? S("Reviewed the quarterly figures with the customer's accountant, corrected the "
                                    "posting of the travel costs and prepared the notes for the next meeting (%1)")
                                      .arg(i)
                                : S("Work item %1").arg(i);
                exec(S("INSERT INTO TimeHist (LoginID, ClientID, ProjectID, TaskID, StartTime, EndTime, Comments) "
                       "VALUES ('alice', ?, ?, 'DEV', ?, ?, ?)"),
                     {client, project, start.toString(S("yyyy-MM-dd hh:mm:ss.zzz")),
                      end.toString(S("yyyy-MM-dd hh:mm:ss.zzz")), comment});
                const qint64 hundredths = (minutes * 100 * 2 + 60) / 120; // halves away from zero
                const qint64 amount = (2 * hundredths * rates[c * 2 + p] + 100) / 200;
                m_charges.push_back({client, project, minutes, hundredths, amount, longComment});
            }
        }
        exec(S("COMMIT"));
    }

    // "1,234.56" from hundredths, as the example prints amounts (after "$") and hours.
    static QString grouped(qint64 cents) {
        QString whole = QString::number(cents / 100);
        for (qsizetype i = whole.size() - 3; i > 0; i -= 3)
            whole.insert(i, QLatin1Char(','));
        return whole + QLatin1Char('.') + QString::number(cents % 100).rightJustified(2, QLatin1Char('0'));
    }

    QTemporaryDir m_folder;
    QString m_connection;
    std::unique_ptr<SqlReportQuery> m_main;
    std::unique_ptr<SqlReportQuery> m_detail;
    ReportEngine m_engine;
    int m_endOfDocument = 0;
    std::vector<Charge> m_charges;
};
