#include "DataStoreFixture.h"
#include "ScopedWorkstationLocale.h"

#include "app/ChvError.h"
#include "data/CsvExport.h"
#include "data/CsvWriter.h"

#include <QBuffer>
#include <QFile>

namespace {

class CsvExportTest : public DataStoreTest {
protected:
    BrowseQuery history() const {
        BrowseQuery query;
        query.table = FindBrowsedTable(QStringLiteral("TimeHist"));
        return query;
    }
    QByteArray fileBytes(const QString& path) const {
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        return file.readAll();
    }
    ScopedWorkstationLocale m_locale{ScopedWorkstationLocale::english()};
};
CHV_INSTANTIATE_ENGINES(CsvExportTest);

} // namespace

// The exported text byte for byte: the header quotes only text and date-time names, every value stands in quotes,
// line breaks become blanks, quotes are doubled, dates are written in the short date format with the long time
// format (no time at midnight), UTF-8 without byte-order mark, CR LF after every line.
TEST_P(CsvExportTest, TimeHistoryIsWrittenInTheExportFormatByteForByte) {
    m_dm->exec(
        QStringLiteral("INSERT INTO TimeHist (LoginID, ClientID, ProjectID, StartTime, EndTime, Comments, "
                       "Invoice, Printed, Billable, NumItems, BillingType) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
        {QStringLiteral("alice"), QStringLiteral("ACME"), QStringLiteral("P1"), at(2, 9, 5, 7), at(2, 17, 30),
         QStringLiteral("He said \"yes\"\r\nthen\nleft, Zoë"), QStringLiteral("INV-7"), 1, 1, 3, 2});
    m_dm->exec(QStringLiteral("INSERT INTO TimeHist (LoginID, StartTime, EndTime) VALUES (?, ?, ?)"),
               {QStringLiteral("bob"), at(3, 0, 0), TDM::NullDateTime()});

    const QString path = m_home.path() + QStringLiteral("/tblHist.CSV");
    EXPECT_EQ(SaveCsvFile(path, *m_dm, history(), true), 2);
    const QByteArray expected =
        "ID,\"LoginID\",\"ClientID\",\"ProjectID\",\"TaskID\",\"StartTime\",\"EndTime\",\"Comments\",Synch,"
        "\"Invoice\",Printed,Billable,\"Item\",NumItems,BillingType\r\n"
        "\"1\",\"alice\",\"ACME\",\"P1\",\"\",\"3/2/2026 9:05:07 AM\",\"3/2/2026 5:30:00 PM\","
        "\"He said \"\"yes\"\" then left, Zo\xc3\xab\",\"0\",\"INV-7\",\"1\",\"1\",\"\",\"3\",\"2\"\r\n"
        "\"2\",\"bob\",\"\",\"\",\"\",\"3/3/2026\",\"\",\"\",\"0\",\"\",\"0\",\"1\",\"\",\"0\",\"0\"\r\n";
    EXPECT_EQ(fileBytes(path), expected);
    EXPECT_EQ(WriteCsvText(*m_dm, history(), true).toUtf8(), expected);

    // The rows as filtered and ordered in the grid, the filter's values bound.
    BrowseQuery filtered = history();
    filtered.filters = {{QStringLiteral("StartTime"), QStringLiteral("2026-03-03")},
                        {QStringLiteral("LoginID"), QStringLiteral("bo")}};
    EXPECT_EQ(SaveCsvFile(path, *m_dm, filtered, false), 1);
    EXPECT_EQ(fileBytes(path), expected.mid(expected.lastIndexOf("\r\n\"2\"") + 2));
}

TEST_P(CsvExportTest, AnEmptyTableGivesTheHeaderOnlyOrNothingAndNumbersFollowTheDecimalSeparator) {
    BrowseQuery items;
    items.table = FindBrowsedTable(QStringLiteral("Items"));
    EXPECT_EQ(WriteCsvText(*m_dm, items, true), QStringLiteral("\"ItemID\",\"Description\",Cost\r\n"));
    EXPECT_EQ(WriteCsvText(*m_dm, items, false), QString());

    m_dm->exec(QStringLiteral("INSERT INTO Items (ItemID, Description, Cost) VALUES (?, ?, ?)"),
               {QStringLiteral("I1"), QStringLiteral("Cable"), 2.5});
    WorkstationLocale german = ScopedWorkstationLocale::english();
    german.decimalSeparator = QLatin1Char(',');
    german.shortDateFormat = QStringLiteral("dd.MM.yyyy");
    ScopedWorkstationLocale scoped(german);
    EXPECT_EQ(WriteCsvText(*m_dm, items, false), QStringLiteral("\"I1\",\"Cable\",\"2,5\"\r\n"));
}

// A failed export leaves the file that was there; the stopped one too.
TEST_P(CsvExportTest, AStoppedExportLeavesTheExistingFileAlone) {
    for (int day = 1; day <= 5; ++day)
        addRecord(QStringLiteral("alice"), QStringLiteral("P1"), at(day, 9, 0), at(day, 10, 0));
    const QString path = m_home.path() + QStringLiteral("/old.csv");
    {
        QFile old(path);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("old");
    }
    qint64 seenTotal = 0;
    EXPECT_THROW(SaveCsvFile(path, *m_dm, history(), false,
                             [&](qint64, qint64 total) {
                                 seenTotal = total;
                                 return false;
                             }),
                 ChvError);
    EXPECT_EQ(seenTotal, 5);
    EXPECT_EQ(fileBytes(path), QByteArray("old"));
    EXPECT_THROW(SaveCsvFile(m_home.path() + QStringLiteral("/no/such/folder/x.csv"), *m_dm, history(), false),
                 ChvError);
}

// The writer on its own, as the other exporters use it: names are quoted by kind and a header name's quotes are
// doubled too.
TEST(CsvWriterTest, HeaderNamesAreQuotedByKindAndRecordsAlways) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    {
        CsvWriter writer(buffer);
        writer.writeHeader({{QStringLiteral("Amount"), CsvWriter::quotesName(ColumnKind::Float)},
                            {QStringLiteral("Say \"x\""), CsvWriter::quotesName(ColumnKind::Text)},
                            {QStringLiteral("When"), CsvWriter::quotesName(ColumnKind::DateTime)},
                            {QStringLiteral("Done"), CsvWriter::quotesName(ColumnKind::Flag)}});
        writer.writeRecord({QStringLiteral("1.5"), QString(), QStringLiteral("a\r\nb"), QStringLiteral("\"")});
    }
    EXPECT_EQ(bytes, QByteArray("Amount,\"Say \"\"x\"\"\",\"When\",Done\r\n\"1.5\",\"\",\"a b\",\"\"\"\"\r\n"));
}
