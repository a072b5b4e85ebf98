/*
 * Lays out real templates over the fixture's SQLite data and checks the prepared pages.
 * printedItems finds every printed item by the name of the template object it came from, in page
 * order, with its page and band; the other helpers reduce that to texts or to the clients on each
 * page. The tests cover the documented example's rows, totals, page numbers and band geometry,
 * group paging options, detail and second master bands fed by the second query, stretching texts
 * and child bands, template and query failures, the engine calls the report window uses, and print
 * conditions.
 */
#include "ReportFixture.h"

#include "reports/MissingVariableError.h"
#include "reports/ReportUnits.h"
#include "reports/ReportUserFunctions.h"
#include "reports/prepared/PreparedReport.h"

#include <map>

namespace {

// An item as printed: its page (from 0) and the band it stands in.
struct Printed {
    // Page index from 0. item and band point into the PreparedReport's pages and are usable only
    // as long as those pages exist.
    int page;
    const PreparedItem* item;
    const PreparedBand* band;
};

// Walks the pages, and within each the items in stored order, so results follow printed order. An
// item's band field indexes the band list of its own page.
std::vector<Printed> printedItems(const PreparedReport& report, const QString& objectName) {
    std::vector<Printed> found;
    for (size_t page = 0; page < report.pages.size(); ++page) {
        for (const PreparedItem& item : report.pages[page].items) {
            if (report.originOf(item).objectName == objectName)
                found.push_back({int(page), &item, &report.pages[page].bands[size_t(item.band)]});
        }
    }
    return found;
}

QStringList printedTexts(const PreparedReport& report, const QString& objectName) {
    QStringList texts;
    for (const Printed& printed : printedItems(report, objectName))
        texts.append(printed.item->text);
    return texts;
}

QString S(const char* text) {
    return QString::fromUtf8(text);
}

// Clients in the order of their first appearance on each page.
std::vector<QStringList> clientsByPage(const PreparedReport& report) {
    // One list per page, so a page without clients stays empty; several ClientName items with the
    // same text on one page are listed once.
    std::vector<QStringList> pages(report.pages.size());
    for (const Printed& printed : printedItems(report, S("ClientName"))) {
        if (!pages[size_t(printed.page)].contains(printed.item->text))
            pages[size_t(printed.page)].append(printed.item->text);
    }
    return pages;
}

class ReportLayoutTest : public ReportFixture {
protected:
    // An empty client sums every charge. The pointer-to-member lets one helper total either hours
    // or amounts from the seeded expectations.
    qint64 sum(const QString& client, qint64 Charge::*field) const {
        qint64 total = 0;
        for (const Charge& charge : m_charges) {
            if (client.isEmpty() || charge.client == client)
                total += charge.*field;
        }
        return total;
    }
};

// Sixty charges for each of three clients, 180 rows in all, fill at least three pages. The
// end-of-document signal fires once for this one preparation.
TEST_F(ReportLayoutTest, TheDocumentedExamplePrintsItsRowsGroupTotalsAndPageNumbers) {
    seedHistory(3, 60);
    loadTemplate(formatExample());
    const PreparedReport& report = m_engine.prepareReport();
    EXPECT_EQ(m_endOfDocument, 1);
    const int pageCount = int(report.pages.size());
    ASSERT_GE(pageCount, 3);

    // Every charge, in the order of the query, rounded once.
    const QStringList hours = printedTexts(report, S("LineHours"));
    const QStringList amounts = printedTexts(report, S("LineAmount"));
    ASSERT_EQ(hours.size(), qsizetype(m_charges.size()));
    ASSERT_EQ(amounts.size(), qsizetype(m_charges.size()));
    // Row i must match seeded charge i. Example: 135 minutes give (135·200 + 60) / 120 = 225
    // hundredths, printed 2.25; at 95.50 an hour that gives (2·225·9550 + 100) / 200 = 21488
    // cents, printed $214.88.
    for (size_t i = 0; i < m_charges.size(); ++i) {
        EXPECT_EQ(hours[qsizetype(i)], grouped(m_charges[i].hundredthHours)) << i;
        EXPECT_EQ(amounts[qsizetype(i)], S("$") + grouped(m_charges[i].amountCents)) << i;
    }

    // Group footers print the last row of their group and the sums of the printed lines; the header, printed
    // before its rows, shows the same numbers on every page it is printed on.
    const QStringList clients{S("ACME"), S("BETA"), S("CITY")};
    // One footer per client, in query order, labelled with the client id.
    EXPECT_EQ(printedTexts(report, S("ClientTotalLabel")),
              QStringList({S("Total ACME"), S("Total BETA"), S("Total CITY")}));
    QStringList groupHours;
    QStringList groupAmounts;
    // Expected group totals are sums of the already rounded line values, not a rounding of summed
    // minutes.
    for (const QString& client : clients) {
        groupHours.append(grouped(sum(client, &Charge::hundredthHours)));
        groupAmounts.append(S("$") + grouped(sum(client, &Charge::amountCents)));
    }
    EXPECT_EQ(printedTexts(report, S("ClientHours")), groupHours);
    EXPECT_EQ(printedTexts(report, S("ClientAmount")), groupAmounts);
    // A header may be repeated on a following page, so each printed ClientCount is matched to the
    // ClientName in the same band to learn its client.
    for (const Printed& header : printedItems(report, S("ClientCount"))) {
        const auto name = std::find_if(report.pages[size_t(header.page)].items.begin(),
                                       report.pages[size_t(header.page)].items.end(), [&](const PreparedItem& item) {
                                           return item.band == header.item->band &&
                                                  report.originOf(item).objectName == S("ClientName");
                                       });
        // 'Client: ACME' yields 'ACME'.
        const QString client = name->text.section(S(": "), 1);
        EXPECT_EQ(header.item->text, S("60 charges, %1 h").arg(groupHours[clients.indexOf(client)]));
    }

    // The summary: the sum of all printed lines.
    EXPECT_EQ(printedTexts(report, S("GrandTotalLabel")), QStringList{S("Total (180 charges)")});
    EXPECT_EQ(printedTexts(report, S("GrandHours")), QStringList{grouped(sum(QString(), &Charge::hundredthHours))});
    EXPECT_EQ(printedTexts(report, S("GrandAmount")),
              QStringList{S("$") + grouped(sum(QString(), &Charge::amountCents))});

    // Every page: "Page N of M", the hours of its own lines, bands one below the other inside the margins, the
    // footer at the bottom margin; the title only on the first page.
    const std::vector<Printed> lineHours = printedItems(report, S("LineHours"));
    // Pages have 10 mm top and bottom margins; bottom is measured from the top of the paper.
    const double top = ReportUnits::fromMillimetres(10);
    const double bottom = report.paperSizeUnits().height() - ReportUnits::fromMillimetres(10);
    for (int page = 0; page < pageCount; ++page) {
        const PreparedPage& printed = report.pages[size_t(page)];
        EXPECT_EQ(printedTexts(report, S("PageNumber"))[page], S("Page %1 of %2").arg(page + 1).arg(pageCount));
        qint64 pageHundredths = 0;
        // lineHours follows m_charges one for one, as checked above, so a running index finds the
        // charge behind each printed line.
        size_t line = 0;
        for (const Printed& item : lineHours) {
            if (item.page == page)
                pageHundredths += m_charges[line].hundredthHours;
            ++line;
        }
        EXPECT_EQ(printedTexts(report, S("PageHours"))[page], S("Hours on this page: ") + grouped(pageHundredths));
        // y is the bottom of the previous band. Each band must start at or below it, with 0.01
        // allowed for floating-point error.
        double y = top;
        for (const PreparedBand& band : printed.bands) {
            EXPECT_GE(band.top, y - 0.01) << "page " << page + 1 << " band " << band.name.toStdString();
            y = band.top + band.height;
        }
        EXPECT_LE(y, bottom + 0.01);
        // The page footer is the last band and ends exactly at the bottom margin, however full the
        // page is.
        EXPECT_EQ(printed.bands.back().kind, ReportBand::Kind::PageFooter);
        EXPECT_NEAR(printed.bands.back().top + printed.bands.back().height, bottom, 0.01);
        EXPECT_EQ(printed.bands.front().kind, page == 0 ? ReportBand::Kind::ReportTitle : ReportBand::Kind::PageHeader);
        // A page that continues a client starts with its header again.
        if (page > 0 && printed.bands[2].kind == ReportBand::Kind::MasterData) {
            EXPECT_EQ(printed.bands[1].kind, ReportBand::Kind::GroupHeader) << "page " << page + 1;
        }
    }

    // Long comments wrap and make their rows taller; the short ones keep the designed height.
    for (const Printed& comment : printedItems(report, S("LineComment"))) {
        // Only the seeded long comments exceed 60 characters; the 'Work item N' texts stay far
        // below that.
        if (comment.item->text.size() > 60) {
            EXPECT_GE(comment.item->lines.size(), 2);
            // 17.0079 is the designed row height, and wrapping must add more than 10 units to it.
            EXPECT_GT(comment.band->height, 17.0079 + 10);
            // The wrapped text's bottom reaches the bottom of its grown band.
            EXPECT_NEAR(comment.item->rect.bottom(), comment.band->top + comment.band->height, 0.01);
        } else {
            // A text that does not wrap keeps no line list.
            EXPECT_TRUE(comment.item->lines.isEmpty());
            EXPECT_DOUBLE_EQ(comment.band->height, 17.0079);
        }
    }
}

TEST_F(ReportLayoutTest, GroupsStartNewPagesAndAreKeptTogetherWhenAsked) {
    // Three clients of 16 charges: a group takes more than a third of a page, so the third one is split over the
    // first two pages.
    seedHistory(3, 16);
    loadTemplate(formatExample());
    ReportBand* header = m_engine.reportTemplate().findBand(S("GroupHeader1"));
    ASSERT_NE(header, nullptr);

    // With neither option, the third client starts on page 1 and its remaining rows continue on
    // page 2.
    const std::vector<QStringList> plain = clientsByPage(m_engine.prepareReport());
    ASSERT_EQ(plain.size(), 2u);
    EXPECT_EQ(plain[0], QStringList({S("Client: ACME"), S("Client: BETA"), S("Client: CITY")}));
    EXPECT_EQ(plain[1], QStringList({S("Client: CITY")})); // reprinted above the rest of its rows

    // keepTogether moves a group that would be split to the next page whole.
    header->keepTogether = true;
    const std::vector<QStringList> kept = clientsByPage(m_engine.prepareReport());
    ASSERT_EQ(kept.size(), 2u);
    EXPECT_EQ(kept[0], QStringList({S("Client: ACME"), S("Client: BETA")}));
    EXPECT_EQ(kept[1], QStringList({S("Client: CITY")}));

    header->keepTogether = false;
    // startNewPage gives each client its own page, three pages in all.
    header->startNewPage = true;
    const PreparedReport& report = m_engine.prepareReport();
    const std::vector<QStringList> separate = clientsByPage(report);
    ASSERT_EQ(separate.size(), 3u);
    for (size_t page = 0; page < 3; ++page) {
        // Charges are seeded client by client, 16 each, so charge page·16 belongs to that page's
        // client.
        EXPECT_EQ(separate[page], QStringList({S("Client: %1").arg(m_charges[page * 16].client)}));
        // The client's header comes first below the page header (and the title on the first page).
        EXPECT_EQ(report.pages[page].bands[page == 0 ? 2 : 1].kind, ReportBand::Kind::GroupHeader);
    }
    EXPECT_EQ(printedTexts(report, S("PageNumber")),
              QStringList({S("Page 1 of 3"), S("Page 2 of 3"), S("Page 3 of 3")}));
    // The counter accumulates over the three preparations in this test, one signal each.
    EXPECT_EQ(m_endOfDocument, 3);
}

TEST_F(ReportLayoutTest, DetailRowsPrintBelowEachMasterRowWithItsFieldsAsParameters) {
    // ACME has two expenses, BETA none and CITY three, so one master row has an empty detail.
    exec(S("INSERT INTO Clients (ClientID, Name) VALUES ('ACME', 'Acme Ltd'), ('BETA', 'Beta plc'), "
           "('CITY', 'City Council')"));
    exec(S("INSERT INTO Expenses (Description, ClientID, Amount, ExpenseDate) VALUES "
           "('Train', 'ACME', 12.10, '2026-03-02'), ('Hotel', 'ACME', 89.95, '2026-03-03'), "
           "('Parking', 'CITY', 4.50, '2026-03-04'), ('Taxi', 'CITY', 0.20, '2026-03-04'), "
           "('Lunch: 12:30', 'CITY', 0.10, '2026-03-05')"));
    // SubSQL's :clientid is filled from the current master row's ClientID, whatever the case.
    // ':Name' is inside quotes and stays literal text, so it filters out nothing, including
    // 'Lunch: 12:30'.
    const QString text = S(R"(<?xml version="1.0" encoding="UTF-8"?>
<chronvale-report version="1">
  <variables>
    <variable name="SQL">SELECT ClientID, Name FROM Clients ORDER BY ClientID</variable>
    <variable name="SubSQL">SELECT Description, Amount FROM Expenses WHERE ClientID = :clientid AND Description &lt;&gt; ':Name' ORDER BY ExpenseDate, ExpenseID</variable>
  </variables>
  <data-sources>
    <data-source name="frxDBDataset1"/>
    <data-source name="frxDBDataset2"/>
  </data-sources>
  <bands>
    <master-data name="Clients" height="20">
      <text name="ClientLine" width="400" height="20"><![CDATA[[frxDBDataset1."Name"]: [COUNT(Expenses)] expenses, [FORMATFLOAT('0.00', SUM(<frxDBDataset2."Amount">, Expenses))]]]></text>
    </master-data>
    <detail-data name="Expenses" height="20">
      <text name="ExpenseLine" left="20" width="400" height="20">[Line#]. [frxDBDataset2."Description"] [FORMATFLOAT('0.00', frxDBDataset2.Amount)] (so far [FORMATFLOAT('0.00', SUM(frxDBDataset2.Amount))])</text>
    </detail-data>
    <report-summary name="Summary" height="20">
      <text name="Total" width="400" height="20"><![CDATA[[COUNT(Clients)] clients, [COUNT(Expenses)] expenses, [FORMATFLOAT('0.00', SUM(<frxDBDataset2."Amount">, Expenses))]]]></text>
    </report-summary>
  </bands>
</chronvale-report>
)");
    loadTemplate(text, S("Expenses.fr3"));
    // loadTemplate sets only the main query, so the detail query is set from SubSQL here.
    m_detail->setSql(m_engine.variable(S("SubSQL")));
    const PreparedReport& report = m_engine.prepareReport();
    ASSERT_EQ(report.pages.size(), 1u);
    // Line# and the running 'so far' sum restart for each client. The client line, printed before
    // its rows, already shows their count and sum (BETA: 0 and 0.00). The summary adds everything:
    // 102.05 + 4.80 = 106.85.
    EXPECT_EQ(report.pageTexts(0), QStringList({
                                       S("Acme Ltd: 2 expenses, 102.05"),
                                       S("1. Train 12.10 (so far 12.10)"),
                                       S("2. Hotel 89.95 (so far 102.05)"),
                                       S("Beta plc: 0 expenses, 0.00"),
                                       S("City Council: 3 expenses, 4.80"),
                                       S("1. Parking 4.50 (so far 4.50)"),
                                       S("2. Taxi 0.20 (so far 4.70)"),
                                       S("3. Lunch: 12:30 0.10 (so far 4.80)"),
                                       S("3 clients, 5 expenses, 106.85"),
                                   }));
}

TEST_F(ReportLayoutTest, MasterBandsPrintOneAfterTheOtherAsAnInvoicePrintsItsExpenses) {
    // The invoice's sub-report query is not tied to a master row: its expenses print after the time records.
    exec(S("INSERT INTO Clients (ClientID, Name) VALUES ('ACME', 'Acme Ltd'), ('BETA', 'Beta plc')"));
    exec(S("INSERT INTO Expenses (Description, ClientID, Amount) VALUES ('Train', 'ACME', 12.10), "
           "('Hotel', 'BETA', 89.95)"));
    loadTemplate(S(R"(<?xml version="1.0" encoding="UTF-8"?>
<chronvale-report version="1">
  <variables>
    <variable name="SQL">SELECT ClientID FROM Clients ORDER BY ClientID</variable>
    <variable name="SubSQL">SELECT Description, Amount FROM Expenses ORDER BY ExpenseID</variable>
  </variables>
  <data-sources>
    <data-source name="frxDBDataset1"/>
    <data-source name="frxDBDataset2"/>
  </data-sources>
  <bands>
    <master-data name="Clients" height="20">
      <text name="Client" width="300" height="20">[Line#] [frxDBDataset1."ClientID"]</text>
    </master-data>
    <group-header name="ExpensesHeading" height="20" condition="'Expenses'">
      <text name="Heading" width="300" height="20">Expenses</text>
    </group-header>
    <master-data name="Expenses" height="20" data-source="frxDBDataset2">
      <text name="Expense" width="300" height="20">[Line#] [frxDBDataset2."Description"]</text>
    </master-data>
    <group-footer name="ExpensesTotal" height="20">
      <text name="Total" width="300" height="20">[FORMATFLOAT('0.00', SUM(frxDBDataset2.Amount))]</text>
    </group-footer>
    <report-summary name="Summary" height="20">
      <text name="Counts" width="300" height="20">[COUNT(Clients)] clients, [COUNT(Expenses)] expenses</text>
    </report-summary>
  </bands>
</chronvale-report>
)"),
                 S("Invoice.fr3"));
    // The second master band reads frxDBDataset2, whose query is not filtered by the master rows.
    m_detail->setSql(m_engine.variable(S("SubSQL")));
    const PreparedReport& report = m_engine.prepareReport();
    // Line# counts per band: 1, 2, then 1, 2 again. The constant group condition prints the
    // heading once, and the footer sums both expenses, 12.10 + 89.95 = 102.05.
    EXPECT_EQ(report.pageTexts(0), QStringList({S("1 ACME"), S("2 BETA"), S("Expenses"), S("1 Train"), S("2 Hotel"),
                                                S("102.05"), S("2 clients, 2 expenses")}));
}

TEST_F(ReportLayoutTest, StretchingTextsPushWhatIsBelowThemAndChildBandsFollow) {
    exec(S("INSERT INTO Clients (ClientID, Name) VALUES ('A', 'Short'), "
           "('B', 'A much longer name that wraps onto several lines')"));
    // Name is 60 units wide and may stretch. Below sits under it, Beside to its right, and the
    // Rule near the band bottom; RowNote is a child band printed after each row.
    loadTemplate(S(R"(<?xml version="1.0" encoding="UTF-8"?>
<chronvale-report version="1">
  <variables>
    <variable name="SQL">SELECT ClientID, Name FROM Clients ORDER BY ClientID</variable>
  </variables>
  <data-sources>
    <data-source name="frxDBDataset1"/>
  </data-sources>
  <bands>
    <report-title name="Title" height="20">
      <text name="Count" width="300" height="20">[COUNT(Rows)] clients on [TotalPages#] page(s)</text>
    </report-title>
    <master-data name="Rows" height="40">
      <text name="Name" width="60" height="20" stretch="true">[frxDBDataset1."Name"]</text>
      <text name="Below" top="20" width="60" height="20">below</text>
      <text name="Beside" left="100" width="100" height="20">[frxDBDataset1."ClientID"] on page [Page#]</text>
      <line name="Rule" top="39" width="200"/>
      <child name="RowNote" height="15">
        <text name="Note" width="200" height="15">note [Line#]</text>
      </child>
    </master-data>
  </bands>
</chronvale-report>
)"),
                 S("Stretch.fr3"));
    const PreparedReport& report = m_engine.prepareReport();
    ASSERT_EQ(report.pages.size(), 1u);
    // The title, printed first, already shows the final row count and page count.
    EXPECT_EQ(printedTexts(report, S("Count")), QStringList{S("2 clients on 1 page(s)")});
    EXPECT_EQ(printedTexts(report, S("Beside")), QStringList({S("A on page 1"), S("B on page 1")}));
    EXPECT_EQ(printedTexts(report, S("Note")), QStringList({S("note 1"), S("note 2")}));

    const std::vector<Printed> names = printedItems(report, S("Name"));
    const std::vector<Printed> below = printedItems(report, S("Below"));
    const std::vector<Printed> beside = printedItems(report, S("Beside"));
    const std::vector<Printed> rules = printedItems(report, S("Rule"));
    const std::vector<Printed> notes = printedItems(report, S("Note"));
    // Only B's long name wraps. growth is how far its text grew beyond the designed 20 units; the
    // band, Below and Rule move down by it, while Beside stays at the band top.
    for (size_t row = 0; row < 2; ++row) {
        SCOPED_TRACE(row);
        const PreparedBand& band = *names[row].band;
        const double growth = names[row].item->rect.height() - 20;
        EXPECT_EQ(growth > 0, row == 1);
        EXPECT_DOUBLE_EQ(band.height, 40 + growth);
        EXPECT_DOUBLE_EQ(names[row].item->rect.top(), band.top);
        EXPECT_DOUBLE_EQ(beside[row].item->rect.top(), band.top); // beside the stretching text: stays
        EXPECT_DOUBLE_EQ(below[row].item->rect.top(), band.top + 20 + growth);
        EXPECT_DOUBLE_EQ(rules[row].item->rect.top(), band.top + 39 + growth);
        // The child band right below its band, as tall as designed.
        EXPECT_DOUBLE_EQ(notes[row].band->top, band.top + band.height);
        EXPECT_EQ(notes[row].band->kind, ReportBand::Kind::Child);
    }
    // The wrapped lines join back into the full name, so lines break only at spaces.
    EXPECT_GE(names[1].item->lines.size(), 3);
    EXPECT_EQ(names[1].item->lines.join(QLatin1Char(' ')), S("A much longer name that wraps onto several lines"));
}

// Each case changes one spot of the example. Preparation must throw a message naming the object or
// group header and its expression, leave no prepared report and send no end-of-document signal.
TEST_F(ReportLayoutTest, AFaultyTemplateFailsNamingWhatIsWrongAndSignalsNoEndOfDocument) {
    seedHistory(1, 5);
    const QString example = formatExample();
    struct Case {
        const char* name;
        QString text;
        const char* message;
    };
    // For the deferred total, seedHistory(1, 5) gives five rows, so COUNT(MasterData1) - 5 is 0
    // and the title fails with division by zero. The title is evaluated with the final count. The
    // group condition reads, but 'ACME' * 2 fails once a row is evaluated.
    const std::vector<Case> cases{
        {"unknown field",
         QString(example).replace(S("[frxDBDataset1.\"ProjectID\"] /"), S("[frxDBDataset1.\"Project\"] /")),
         "Object \"LineProject\", expression \"[frxDBDataset1.\"Project\"]\": Unknown field \"Project\" in "
         "\"frxDBDataset1\""},
        {"text that does not read",
         QString(example).replace(S(">Printed [varSystemDate]<"), S(">Printed [varSystemDate +]<")),
         "Object \"Printed\", expression \"[varSystemDate +]\": Expected a value at position 16"},
        {"failing group condition",
         QString(example).replace(S("condition=\"frxDBDataset1.ClientID\""),
                                  S("condition=\"frxDBDataset1.ClientID * 2\"")),
         "Group header \"GroupHeader1\", condition \"frxDBDataset1.ClientID * 2\": Expected a number on the left, "
         "found text 'ACME'"},
        {"failing deferred total",
         QString(example).replace(S("[varTitle]"), S("[varTitle + 1 / (COUNT(MasterData1) - 5)]")),
         "Object \"Title\", expression \"[varTitle + 1 / (COUNT(MasterData1) - 5)]\": Division by zero"},
        {"unknown variable", QString(example).replace(S("[varTitle]"), S("[varSubtitle]")),
         "Object \"Title\", expression \"[varSubtitle]\": Unknown variable \"varSubtitle\""},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        loadTemplate(test.text);
        try {
            m_engine.prepareReport();
            ADD_FAILURE() << "the report was generated";
        } catch (const ChvError& error) {
            EXPECT_EQ(error.message(), S(test.message));
        }
        EXPECT_EQ(m_engine.preparedReport(), nullptr);
    }
    EXPECT_EQ(m_endOfDocument, 0);

    // A data band without its query.
    loadTemplate(example);
    // Unbinding the main source makes preparation fail with a message naming the band and its data
    // source.
    m_engine.bindDataSource(ReportTemplate::MainDataSource, nullptr);
    try {
        m_engine.prepareReport();
        ADD_FAILURE() << "the report was generated";
    } catch (const ChvError& error) {
        EXPECT_EQ(error.message(),
                  S("The data source \"frxDBDataset1\" of band \"MasterData1\" is not bound to a query"));
    }
    // The source is rebound for the query test. A failing statement goes into the error's detail
    // rather than its message.
    m_engine.bindDataSource(ReportTemplate::MainDataSource, m_main.get());
    // A failing query names its data source and keeps the statement for the details.
    m_main->setSql(S("SELECT Nothing FROM Nowhere"));
    try {
        m_engine.prepareReport();
        ADD_FAILURE() << "the report was generated";
    } catch (const ChvError& error) {
        EXPECT_TRUE(error.message().startsWith(S("The query of data source \"frxDBDataset1\" failed: ")));
        EXPECT_EQ(error.detail(), S("SELECT Nothing FROM Nowhere"));
    }
    EXPECT_EQ(m_endOfDocument, 0);

    // Restoring the template's own SQL lets the same engine prepare again; only now does the
    // counter move.
    m_main->setSql(m_engine.variable(S("SQL")));
    m_engine.prepareReport();
    EXPECT_EQ(m_endOfDocument, 1);
}

TEST_F(ReportLayoutTest, TheEngineReadsSetsAndMovesWhatTheReportWindowNeeds) {
    seedHistory(1, 3);
    loadTemplate(formatExample());
    EXPECT_THROW(m_engine.exportToPdf(m_folder.filePath(S("none.pdf"))), ChvError); // nothing prepared yet
    // Variable names ignore case; the example defines SQL but not SubSQL.
    EXPECT_TRUE(m_engine.hasVariable(S("sql")));
    EXPECT_FALSE(m_engine.hasVariable(S("SubSQL")));
    EXPECT_THROW(m_engine.variable(S("SubSQL")), MissingVariableError);
    // Variables are expressions, and may call the program's user functions through the engine's registry.
    ReportUserFunctions(HoursRounding(HoursRounding::Mode::Nearest, 0.001), ValueFormatting())
        .registerWith(m_engine.userFunctions());
    // Doubled quotes give one quote, and FormatCurr(1234.5) prints $1,234.50.
    m_engine.setVariable(S("varTitle"), S("'Hours of ''Acme'' at ' + FormatCurr(1234.5)"));

    // The weekly report moves its day columns: the printed items move with the object.
    m_engine.setObjectLeft(S("LineHours"), ReportUnits::fromCentimetres(4.03));
    EXPECT_THROW(m_engine.setObjectLeft(S("Nowhere"), 1), ChvError);
    const PreparedReport& report = m_engine.prepareReport();
    EXPECT_EQ(printedTexts(report, S("Title")), QStringList{S("Hours of 'Acme' at $1,234.50")});
    for (const Printed& hours : printedItems(report, S("LineHours")))
        EXPECT_NEAR(hours.item->rect.left(), ReportUnits::fromMillimetres(15) + 4.03 * 37.7953, 0.001);
    EXPECT_EQ(report.title, S("Example"));

    // clear drops the prepared report, the variables and the bands.
    m_engine.clear();
    EXPECT_EQ(m_engine.preparedReport(), nullptr);
    EXPECT_FALSE(m_engine.hasVariable(S("SQL")));
    EXPECT_TRUE(m_engine.reportTemplate().bands().empty());
    EXPECT_THROW(m_engine.printPreparedReport(), ChvError); // no printer in a program without windows
}

} // namespace

// A template variable chooses between one line per row and one line per group: the hidden band prints nothing and
// takes no room, while its rows still count in the totals.
TEST_F(ReportLayoutTest, APrintConditionHidesABandButKeepsItsRowsInTheTotals) {
    // ACME has 12.10 and 1.05, BETA has 89.95; the total is 103.10 whichever band prints.
    exec(S("INSERT INTO Expenses (Description, ClientID, Amount) VALUES ('Train', 'ACME', 12.10), "
           "('Taxi', 'ACME', 1.05), ('Hotel', 'BETA', 89.95)"));
    // Reloads the template with varPerRow set to the given expression and returns the first page's
    // texts. Rows prints when it is true, and the ClientLine footer when it is false.
    const auto layout = [this](const char* perRow) {
        loadTemplate(S(R"(<?xml version="1.0" encoding="UTF-8"?>
<chronvale-report version="1">
  <variables>
    <variable name="SQL">SELECT ClientID, Amount FROM Expenses ORDER BY ClientID, ExpenseID</variable>
    <variable name="varPerRow">%1</variable>
  </variables>
  <data-sources>
    <data-source name="frxDBDataset1"/>
  </data-sources>
  <bands>
    <group-header name="ClientGroup" condition="frxDBDataset1.ClientID"/>
    <master-data name="Rows" height="20" print-when="&lt;varPerRow&gt;">
      <text name="Row" width="300" height="20">[frxDBDataset1."ClientID"] [FORMATFLOAT('0.00', frxDBDataset1.Amount)]</text>
    </master-data>
    <group-footer name="ClientLine" height="20" print-when="not &lt;varPerRow&gt;">
      <text name="Client" width="300" height="20">[frxDBDataset1."ClientID"] [FORMATFLOAT('0.00', SUM(frxDBDataset1.Amount, Rows))]</text>
    </group-footer>
    <report-summary name="Summary" height="20">
      <text name="Total" width="300" height="20">[FORMATFLOAT('0.00', SUM(frxDBDataset1.Amount, Rows))]</text>
    </report-summary>
  </bands>
</chronvale-report>
)")
                         .arg(QLatin1String(perRow)),
                     S("Lines.fr3"));
        return m_engine.prepareReport().pageTexts(0);
    };
    EXPECT_EQ(layout("true"), QStringList({S("ACME 12.10"), S("ACME 1.05"), S("BETA 89.95"), S("103.10")}));
    // Hidden rows still count: the ACME footer sums 12.10 + 1.05 = 13.15.
    EXPECT_EQ(layout("false"), QStringList({S("ACME 13.15"), S("BETA 89.95"), S("103.10")}));
    // The hidden rows take no room: the total follows the two client lines directly.
    const PreparedReport& report = m_engine.prepareReport();
    // Prepares the last loaded layout, with varPerRow false, again. The summary starts 40 units,
    // two 20-unit client lines, below the top of the first client line.
    EXPECT_DOUBLE_EQ(
        printedItems(report, S("Total")).front().band->top - printedItems(report, S("Client")).front().band->top, 40.0);
}
