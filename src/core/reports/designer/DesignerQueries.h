#pragma once

#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>

// Runs the statements of a template under design the way a report runs them: through the report query
// (SqlReportQuery) on the program's database, after the report window has added its current filters and
// translated the statement for the database (the composer; without one the statement runs as written). Detail
// queries name the fields of their master row (":ClientID"); here each such parameter is empty, which still tells
// the columns. Gives the data tree its fields and the SQL editor's "Test" its first rows.
class DesignerQueries {
public:
    // The statement as the report window would run it for a data source ("frxDBDataset1" with the template's SQL,
    // "frxDBDataset2" with its SubSQL).
    using Composer = std::function<QString(const QString& dataSource, const QString& sql)>;

    struct Result {
        QString statement; // as run
        QStringList fieldNames;
        QList<QVariantList> rows; // at most the rows asked for
        QString error;            // the database's message; empty when the statement ran
        bool ok() const { return error.isEmpty(); }
    };

    explicit DesignerQueries(const QSqlDatabase& database, Composer composer = Composer());

    // Runs the statement and reads up to maxRows rows. An empty statement gives no fields and no error. The
    // statement must be one that only reads, and runs on a read-only connection, as a report's does: anything
    // else is refused with the reason in error.
    Result run(const QString& dataSource, const QString& sql, int maxRows) const;

private:
    QSqlDatabase m_database;
    Composer m_composer;
};
