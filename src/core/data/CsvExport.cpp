/*
 * Exports the rows of a browse query as CSV, either into a string or into a file that is replaced
 * only once complete. writeRows writes the header from the table's columns and then streams the
 * rows through one of two readers. On an SQLite connection, SqliteRowWriter steps a prepared
 * statement on the raw handle and hands SQLite's UTF-8 bytes straight to CsvWriter; on other
 * engines, VisitBrowsedRows delivers variants that CsvWriter formats. Both paths report progress
 * every 4096 rows and once at the end, and a false answer becomes a ChvError. WriteCsvText and
 * SaveCsvFile only choose the device and wrap errors.
 */
#include "CsvExport.h"

#include "app/ChvError.h"
#include "app/DateTimeText.h"
#include "data/CsvWriter.h"
#include "data/TDM.h"

#include <QBuffer>
#include <QSaveFile>
#include <QSqlDriver>
#include <sqlite3.h>

namespace {

// The connection's own SQLite handle; nullptr on other engines.
sqlite3* sqliteHandle(const TDM& dm) {
    // Qt's SQLite driver hands out its connection as a variant whose type name is "sqlite3*". Any
    // other type name means another engine, and the pointer is read from the variant's storage
    // only after that check.
    const QVariant handle = dm.database().driver()->handle();
    if (!handle.isValid() || qstrcmp(handle.typeName(), "sqlite3*") != 0)
        return nullptr;
    return *static_cast<sqlite3* const*>(handle.constData());
}

// The rows of an SQLite table read through SQLite's statement interface on the program's connection and written
// from SQLite's UTF-8 text: the export of a large history then takes about as long as SQLite's own tool, where
// Qt's driver would turn every value into a string and a variant first. The texts are those of the general path
// (ValueTextFormatter); date and time texts are made once per day and second.
class SqliteRowWriter {
public:
    SqliteRowWriter(const TDM& dm, sqlite3* db, const BrowseQuery& query)
        : m_db(db)
        , m_table(*query.table) {
        QVariantList values;
        // The statement text and its parameters come from BrowseSelect; values receives the
        // parameters in the order of their placeholders.
        const QByteArray sql = BrowseSelect(dm, query, values).toUtf8();
        if (sqlite3_prepare_v2(m_db, sql.constData(), static_cast<int>(sql.size()), &m_statement, nullptr) != SQLITE_OK)
            fail(sql);
        for (int i = 0; i < values.size(); ++i) {
            // Each parameter is bound by its variant's type after dm.bindable: null as NULL,
            // doubles as REAL, the four integer types as 64-bit integers, and everything else as
            // UTF-8 text. SQLite numbers parameters from 1, hence i + 1.
            const QVariant value = dm.bindable(values[i]);
            int rc = SQLITE_OK;
            if (value.isNull()) {
                rc = sqlite3_bind_null(m_statement, i + 1);
            } else if (value.typeId() == QMetaType::Double) {
                rc = sqlite3_bind_double(m_statement, i + 1, value.toDouble());
            } else if (value.typeId() == QMetaType::Int || value.typeId() == QMetaType::LongLong ||
                       value.typeId() == QMetaType::UInt || value.typeId() == QMetaType::ULongLong) {
                rc = sqlite3_bind_int64(m_statement, i + 1, value.toLongLong());
            } else {
                const QByteArray text = value.toString().toUtf8();
                // SQLITE_TRANSIENT makes SQLite copy the bytes, which is needed because text is
                // destroyed at the end of this iteration, before the statement runs.
                rc = sqlite3_bind_text(m_statement, i + 1, text.constData(), static_cast<int>(text.size()),
                                       SQLITE_TRANSIENT);
            }
            if (rc != SQLITE_OK)
                fail(sql);
        }
    }
    ~SqliteRowWriter() { sqlite3_finalize(m_statement); }
    // Copying is deleted because two copies would finalize the same statement handle twice.
    SqliteRowWriter(const SqliteRowWriter&) = delete;
    SqliteRowWriter& operator=(const SqliteRowWriter&) = delete;

    // Writes the next row; false at the end.
    bool writeNext(CsvWriter& writer) {
        // Each call steps the statement once; any result other than a row or the end throws with
        // SQLite's message and the statement's text.
        const int rc = sqlite3_step(m_statement);
        if (rc == SQLITE_DONE)
            return false;
        if (rc != SQLITE_ROW)
            fail(QByteArray(sqlite3_sql(m_statement)));
        writer.beginRecord();
        // Fields are read by the table's column positions, 0 to columns.size() - 1, from the
        // statement's result columns.
        for (int i = 0; i < m_table.columns.size(); ++i)
            writeField(writer, i);
        writer.endRecord();
        return true;
    }

private:
    void writeField(CsvWriter& writer, int i) {
        // The stored type of this row's value decides first, not the column's kind: a NULL becomes
        // an empty quoted field whatever the kind.
        const int type = sqlite3_column_type(m_statement, i);
        if (type == SQLITE_NULL) {
            writer.writeUtf8Field(nullptr, 0);
            return;
        }
        const ColumnKind kind = m_table.columns[i].kind;
        // A Float column's value goes through the formatter as a double even when SQLite holds it
        // as an integer, so a stored 3 is shown as the formatter shows 3.0. A text stored in a
        // Float column falls through to its raw bytes.
        if (kind == ColumnKind::Float && (type == SQLITE_FLOAT || type == SQLITE_INTEGER)) {
            const QByteArray number = m_texts.text(sqlite3_column_double(m_statement, i), kind).toUtf8();
            writer.writeUtf8Field(number.constData(), number.size());
            return;
        }
        // sqlite3_column_text is called before sqlite3_column_bytes, the order in which the count
        // matches the UTF-8 text. Both refer to the statement's memory, which stays valid only
        // until the next step.
        const char* text = reinterpret_cast<const char*>(sqlite3_column_text(m_statement, i));
        const int size = sqlite3_column_bytes(m_statement, i);
        if (kind == ColumnKind::DateTime) {
            const QByteArray& dateTime = dateTimeText(text, size);
            writer.writeUtf8Field(dateTime.constData(), dateTime.size());
            return;
        }
        // Texts, and whole numbers, whose text SQLite writes as the general path does.
        writer.writeUtf8Field(text, size);
    }

    // The shown text of a stored date-time: its date's text, and its time's text unless it is midnight; each
    // made once per day and per second of the day.
    const QByteArray& dateTimeText(const char* text, int size) {
        // number reads count decimal digits starting at from and gives -1 on any non-digit, so one
        // malformed part sends the whole value to the general formatting below.
        const auto number = [text](int from, int count) {
            int value = 0;
            for (int i = from; i < from + count; ++i) {
                if (text[i] < '0' || text[i] > '9')
                    return -1;
                value = value * 10 + (text[i] - '0');
            }
            return value;
        };
        // Only three shapes take the cached path: YYYY-MM-DD (10 characters), YYYY-MM-DD hh:mm:ss
        // (19), and the same with .zzz (23), with dashes at 4 and 7 and colons at 13 and 16. The
        // character at 10 is not checked. Anything else, and any invalid date or time, is
        // formatted from its whole text.
        if ((size == 23 || size == 19 || size == 10) && text[4] == '-' && text[7] == '-') {
            const int year = number(0, 4), month = number(5, 2), day = number(8, 2);
            int second = 0;
            int millis = 0;
            if (size > 10) {
                const int hours = text[13] == ':' && text[16] == ':' ? number(11, 2) : -1;
                const int minutes = number(14, 2), seconds = number(17, 2);
                // second is the second of the day: 14:30:05 gives (14 * 60 + 30) * 60 + 5 = 52205.
                // Any bad part makes it -1, and the check below also turns away 86400 and more.
                second = hours < 0 || minutes < 0 || seconds < 0 ? -1 : (hours * 60 + minutes) * 60 + seconds;
                millis = size == 23 ? (text[19] == '.' ? number(20, 3) : -1) : 0;
            }
            if (year >= 0 && month >= 0 && day >= 0 && QDate::isValid(year, month, day) && second >= 0 &&
                second < 86400 && millis >= 0) {
                // The key packs year, month and day as the decimal digits YYYYMMDD, which is
                // distinct for every valid date.
                const int dateKey = (year * 100 + month) * 100 + day;
                auto date = m_dates.constFind(dateKey);
                if (date == m_dates.cend())
                    date =
                        m_dates.insert(dateKey, m_texts.text(QDate(year, month, day), ColumnKind::DateTime).toUtf8());
                // Midnight without milliseconds shows the date alone. The time text is cached per
                // whole second, so milliseconds never reach the shown text.
                if (second == 0 && millis == 0)
                    return *date;
                auto time = m_times.constFind(second);
                if (time == m_times.cend())
                    time = m_times.insert(second,
                                          FormatLocaleTime(QTime::fromMSecsSinceStartOfDay(second * 1000)).toUtf8());
                // m_other is reused for every joined or fallback text, so the returned reference
                // holds only until the next call; truncate keeps its allocation.
                m_other.truncate(0);
                m_other += *date;
                m_other += ' ';
                m_other += *time;
                return m_other;
            }
        }
        m_other = m_texts.text(QString::fromUtf8(text, size), ColumnKind::DateTime).toUtf8();
        return m_other;
    }

    [[noreturn]] void fail(const QByteArray& sql) const {
        throw ChvError(QString::fromUtf8(sqlite3_errmsg(m_db)), QString::fromUtf8(sql));
    }

    sqlite3* m_db;
    const BrowsedTable& m_table;
    sqlite3_stmt* m_statement = nullptr;
    ValueTextFormatter m_texts;
    // These caches grow with the distinct days and seconds the export meets, so each day text and
    // each time text is made once.
    QHash<int, QByteArray> m_dates;
    QHash<int, QByteArray> m_times;
    QByteArray m_other;
};

qint64 writeRows(CsvWriter& writer, const TDM& dm, const BrowseQuery& query, bool withHeader,
                 const CsvProgress& progress) {
    // Both readers need the table's columns: the header comes from them, and on SQLite so do the
    // fields of each row.
    if (!query.table)
        throw ChvError(QStringLiteral("No table is chosen."));
    QList<ColumnKind> kinds;
    QList<CsvWriter::HeaderField> header;
    for (const BrowsedColumn& column : query.table->columns) {
        kinds << column.kind;
        header << CsvWriter::HeaderField{column.name, CsvWriter::quotesName(column.kind)};
    }
    if (withHeader)
        writer.writeHeader(header);
    // Counting the rows costs a separate query, so it runs only when a progress callback watches;
    // without one, total stays 0.
    const qint64 total = progress ? CountBrowsedRows(dm, query) : 0;
    qint64 written = 0;
    bool stopped = false;
    // Only an SQLite connection takes the direct reader; kinds serves only the other path.
    if (sqlite3* db = sqliteHandle(dm)) {
        SqliteRowWriter rows(dm, db, query);
        // stopped is tested before the next step, so a stop answered at row 4096 ends the export
        // with exactly 4096 rows written.
        while (!stopped && rows.writeNext(writer)) {
            ++written;
            if (progress && written % 4096 == 0 && !progress(written, total))
                stopped = true;
        }
    } else {
        VisitBrowsedRows(dm, query, [&](const QVariantList& row) {
            writer.writeValues(row, kinds);
            ++written;
            // The progress is told every few thousand rows: often enough to move a bar, rarely enough to cost nothing.
            if (progress && written % 4096 == 0 && !progress(written, total))
                stopped = true;
            return !stopped;
        });
    }
    // A last report carries the final count, which matters too when there are fewer than 4096 rows
    // and the loop made none; its false answer also stops the export.
    if (progress && !stopped && !progress(written, total))
        stopped = true;
    if (stopped)
        throw ChvError(QStringLiteral("The export was stopped."));
    // flush writes the buffered tail and throws if the device refuses, so a write failure surfaces
    // here instead of being swallowed by CsvWriter's destructor.
    writer.flush();
    return written;
}

} // namespace

QString WriteCsvText(const TDM& dm, const BrowseQuery& query, bool withHeader) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    {
        CsvWriter writer(buffer);
        // With an empty progress no count query runs and the export cannot be stopped.
        writeRows(writer, dm, query, withHeader, {});
    }
    return QString::fromUtf8(bytes);
}

qint64 SaveCsvFile(const QString& fileName, const TDM& dm, const BrowseQuery& query, bool withHeader,
                   const CsvProgress& progress) {
    // QSaveFile writes into a temporary file and replaces fileName only at commit.
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly))
        throw ChvError(QStringLiteral("The file %1 could not be written: %2").arg(fileName, file.errorString()));
    qint64 written = 0;
    try {
        CsvWriter writer(file);
        written = writeRows(writer, dm, query, withHeader, progress);
    } catch (const ChvError& error) {
        // cancelWriting discards the temporary file, so an existing file stays as it was. The
        // error is thrown again with the file name appended to its message and its detail kept.
        file.cancelWriting();
        throw ChvError(error.message() + QStringLiteral(" (") + fileName + QLatin1Char(')'), error.detail());
    }
    // The file is replaced here, and a failed commit is reported like a failed open.
    if (!file.commit())
        throw ChvError(QStringLiteral("The file %1 could not be written: %2").arg(fileName, file.errorString()));
    return written;
}
