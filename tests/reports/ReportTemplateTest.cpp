/*
 * Checks ReportTemplate, the reader and writer of report template files, against a documented
 * example and hand-written texts. Templates are built with fromText or load, inspected through
 * bands, objects and variables, changed through setters and written back with toText or save.
 * Loading canonical text and writing it out again must give the same characters. Other cases cover
 * picture file names, which must stay inside the report folder, and the error messages a faulty
 * template raises, each naming its line where the reader knows one.
 */
#include "reports/ReportTemplate.h"
#include "app/ChvError.h"
#include "reports/MissingVariableError.h"
#include "reports/ReportLineObject.h"
#include "reports/ReportPictureObject.h"
#include "reports/ReportTextObject.h"
#include "reports/ReportUnits.h"
#include "reports/TextWithExpressions.h"

#include "FormatExample.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Converts a UTF-8 literal to QString; the tests use it for every name and expected text.
QString S(const char* text) {
    return QString::fromUtf8(text);
}

// A template around one band or element, for the reader's error cases.
QString wrapped(const char* bands, const char* head = "<data-sources><data-source name=\"frxDBDataset1\"/>"
                                                      "</data-sources>") {
    return S("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<chronvale-report version=\"1\">\n") + S(head) +
           S("\n<bands>\n") + S(bands) + S("\n</bands>\n</chronvale-report>\n");
}

// A text that loads returns "no error", which matches no expected message, so a case that should
// fail cannot pass unnoticed.
QString loadError(const QString& text) {
    try {
        ReportTemplate::fromText(text);
    } catch (const ChvError& error) {
        return error.message();
    }
    return S("no error");
}

TEST(ReportTemplate, TheDocumentedExampleLoadsAndSavesToTheSameText) {
    const QString example = FormatExample();
    ASSERT_FALSE(example.isEmpty());
    const ReportTemplate loaded = ReportTemplate::fromText(example);
    // A byte-for-byte round trip: the example is itself in canonical form.
    EXPECT_EQ(loaded.toText(), example);

    EXPECT_EQ(loaded.page().paper, ReportPage::Paper::A4);
    EXPECT_DOUBLE_EQ(loaded.page().marginLeft, 15.0);
    EXPECT_DOUBLE_EQ(loaded.page().marginTop, 10.0);
    EXPECT_EQ(loaded.dataSources(), QStringList({ReportTemplate::MainDataSource}));
    // Variable names are looked up without regard to case, so "sql" finds the example's SQL
    // variable.
    EXPECT_TRUE(loaded.variable(S("sql")).startsWith(S("SELECT t.ClientID")));
    EXPECT_EQ(loaded.variable(S("Invoice")), S("false"));
    // The band lookups by position below depend on exactly seven top-level bands.
    ASSERT_EQ(loaded.bands().size(), 7u);
    const ReportBand& group = *loaded.bands()[2];
    EXPECT_EQ(group.kind(), ReportBand::Kind::GroupHeader);
    EXPECT_EQ(group.condition, S("frxDBDataset1.ClientID"));
    EXPECT_TRUE(group.reprintOnNewPage);
    EXPECT_FALSE(group.keepTogether);
    EXPECT_FALSE(group.startNewPage);
    // groupFooterOf must return the same band that findBand returns for GroupFooter1.
    EXPECT_EQ(loaded.groupFooterOf(group), loaded.findBand(S("GroupFooter1")));
    EXPECT_EQ(loaded.bands()[3]->dataSource, ReportTemplate::MainDataSource);

    const auto* comment = dynamic_cast<const ReportTextObject*>(loaded.findObject(S("LineComment")));
    ASSERT_NE(comment, nullptr);
    EXPECT_TRUE(comment->stretch);
    EXPECT_TRUE(comment->wordWrap);
    EXPECT_EQ(comment->color, QColor(0x44, 0x44, 0x44));
    const auto* amount = dynamic_cast<const ReportTextObject*>(loaded.findObject(S("LineAmount")));
    ASSERT_NE(amount, nullptr);
    EXPECT_EQ(amount->displayFormat.kind, DisplayFormat::Kind::Currency);
    EXPECT_EQ(amount->horizontalAlignment, ReportTextObject::HorizontalAlignment::Right);
    // The double quotes inside the bracketed expression survive reading.
    EXPECT_TRUE(amount->text.startsWith(S("[ROUND(ROUND((<frxDBDataset1.\"EndTime\">")));
    const auto* logo = dynamic_cast<const ReportPictureObject*>(loaded.findObject(S("Logo")));
    ASSERT_NE(logo, nullptr);
    // An empty folder argument is enough for this picture to decode to 48 by 48.
    EXPECT_EQ(logo->image(QString()).size(), QSize(48, 48));

    // Every expression of the example reads.
    for (const auto& band : loaded.bands()) {
        // Child bands hang off their parent through child, so each top-level band's chain is
        // walked to reach their objects too.
        for (const ReportBand* current = band.get(); current; current = current->child.get()) {
            for (const auto& object : current->objects) {
                if (const auto* text = dynamic_cast<const ReportTextObject*>(object.get())) {
                    // When an expression fails to compile, the object's name is printed with the
                    // failure.
                    EXPECT_NO_THROW(TextWithExpressions::compile(text->name, text->text)) << text->name.toStdString();
                }
            }
        }
    }
}

TEST(ReportTemplate, VariablesAreReadTestedAndSetByName) {
    ReportTemplate report = ReportTemplate::fromText(FormatExample());
    // hasVariable is also case-insensitive, and it answers false instead of throwing.
    EXPECT_TRUE(report.hasVariable(S("TIMESHEET")));
    EXPECT_FALSE(report.hasVariable(S("varInterest")));
    try {
        // variable() raises MissingVariableError for an unknown name instead of returning an empty
        // value.
        report.variable(S("varInterest"));
        FAIL() << "a missing variable must raise";
    } catch (const MissingVariableError& error) {
        EXPECT_EQ(error.name(), S("varInterest"));
        EXPECT_EQ(error.message(), S("Unknown variable \"varInterest\""));
    }
    // An unknown name is added. A known name in another case ("invoice") updates the existing
    // entry and keeps its stored spelling and place, as index 1 below shows.
    report.setVariable(S("varInterest"), S("1.5"));
    report.setVariable(S("invoice"), S("true"));
    EXPECT_EQ(report.variable(S("VARINTEREST")), S("1.5"));
    // The new variable is appended, which makes five.
    EXPECT_EQ(report.variables().size(), 5);
    EXPECT_EQ(report.variables()[1], (ReportVariable{S("Invoice"), S("true")}));

    // Values survive being written and read again.
    const ReportTemplate reread = ReportTemplate::fromText(report.toText());
    EXPECT_EQ(reread.variables(), report.variables());
}

TEST(ReportTemplate, ObjectsAreFoundByNameAndMoved) {
    ReportTemplate report = ReportTemplate::fromText(FormatExample());
    EXPECT_EQ(report.findObject(S("Nowhere")), nullptr);
    EXPECT_EQ(report.findObject(S("HeadLine"))->kind(), ReportObject::Kind::Line);
    // Positions are held in report units: 4.03 cm times 37.7953 units per centimetre is 152.315…,
    // written as 152.3151.
    report.setObjectLeft(S("HeadHours"), ReportUnits::fromCentimetres(4.03));
    EXPECT_DOUBLE_EQ(report.findObject(S("HeadHours"))->left, 4.03 * 37.7953);
    EXPECT_TRUE(report.toText().contains(S("<text name=\"HeadHours\" left=\"152.3151\" width=\"75.5906\"")));
    // Moving an unknown object throws rather than doing nothing.
    EXPECT_THROW(report.setObjectLeft(S("Nowhere"), 1), ChvError);
}

TEST(ReportTemplate, SavedFilesLoadBackWithTheirFolder) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    ReportTemplate report;
    report.page().orientation = ReportPage::Orientation::Landscape;
    // An ampersand, quotes and CRLF in the SQL must come back unchanged after escaping.
    report.setVariable(S("SQL"), S("SELECT * FROM TimeHist WHERE Comments <> '' & more\r\nORDER BY 1"));
    report.addDataSource(ReportTemplate::MainDataSource);
    ReportBand& data = report.addBand(ReportBand::Kind::MasterData, S("MasterData1"));
    data.height = 18.9;
    auto text = std::make_unique<ReportTextObject>();
    text->name = S("Memo1");
    text->width = 100;
    // Leading and trailing spaces, a newline and "]]>" must survive being written as text content.
    text->text = S("  two\nlines ]]> [<frxDBDataset1.\"A\">] ");
    text->frame.left = text->frame.bottom = true;
    text->fill = QColor(255, 0, 0);
    data.objects.push_back(std::move(text));
    auto line = std::make_unique<ReportLineObject>();
    line->name = S("Line1");
    // A width this close to zero counts as the default and is written as no attribute.
    line->width = -0.00001;
    data.objects.push_back(std::move(line));

    const QString file = folder.filePath(S("Weekly.fr3"));
    report.save(file);
    const ReportTemplate loaded = ReportTemplate::load(file);
    // Loaded from a file, the template writes the same text and remembers its folder.
    EXPECT_EQ(loaded.toText(), report.toText());
    EXPECT_EQ(loaded.folder(), folder.path());
    EXPECT_EQ(loaded.variable(S("SQL")), report.variable(S("SQL")));
    EXPECT_EQ(static_cast<const ReportTextObject*>(loaded.findObject(S("Memo1")))->text,
              static_cast<const ReportTextObject*>(report.findObject(S("Memo1")))->text);
    // Defaults are left out: the line carries only its name; the band its data source not at all.
    EXPECT_TRUE(report.toText().contains(S("<line name=\"Line1\"/>")));
    // The band's data source is not written here, and 18.9 keeps its one decimal.
    EXPECT_TRUE(report.toText().contains(S("<master-data name=\"MasterData1\" height=\"18.9\">")));
    // Attributes come in a fixed order. A colour is written as lowercase #rrggbb and the frame as
    // the list of its sides.
    EXPECT_TRUE(report.toText().contains(S("fill=\"#ff0000\" frame=\"left bottom\"")));

    // An invalid template is not written over a good file.
    report.addBand(ReportBand::Kind::GroupFooter, S("Footer"));
    // save validates first and throws, so the good file from the first save still loads.
    EXPECT_THROW(report.save(file), ChvError);
    EXPECT_NO_THROW(ReportTemplate::load(file));
    // A missing file raises ChvError as well.
    EXPECT_THROW(ReportTemplate::load(folder.filePath(S("Missing.fr3"))), ChvError);
}

TEST(ReportTemplate, HandWrittenFormsReadAsTheirCanonicalText) {
    // A byte order mark, a comment, shuffled attributes, entities and data sources placed after
    // the bands are all accepted.
    const ReportTemplate report = ReportTemplate::fromText(QChar(0xFEFF) + S(R"(<?xml version="1.0"?>
<!-- written by hand -->
<chronvale-report version="1">
  <bands>
    <page-footer height="20.00" name="Footer">
      <text frame="left top right bottom" height="10" name="Total" left="0.5">[&lt;frxDBDataset1."Hours"&gt; &amp; 'h']</text>
    </page-footer>
  </bands>
  <data-sources><data-source name="frxDBDataset1"/></data-sources>
</chronvale-report>)"));
    // The canonical text always has an empty <page/> and puts data sources before bands, with
    // attributes in fixed order. "20.00" becomes "20", all four sides become "all", and the text
    // goes into CDATA with its entities resolved.
    EXPECT_EQ(report.toText(), S(R"(<?xml version="1.0" encoding="UTF-8"?>
<chronvale-report version="1">
  <page/>
  <data-sources>
    <data-source name="frxDBDataset1"/>
  </data-sources>
  <bands>
    <page-footer name="Footer" height="20">
      <text name="Total" left="0.5" height="10" frame="all"><![CDATA[[<frxDBDataset1."Hours"> & 'h']]]></text>
    </page-footer>
  </bands>
</chronvale-report>
)"));
}

TEST(ReportTemplate, PictureFilesStayInsideTheReportFolder) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    // A 3 by 1 image lets the size check tell the loaded file apart from any default.
    QImage(3, 1, QImage::Format_RGB32).save(folder.filePath(S("logo.png")));
    ReportPictureObject picture;
    picture.name = S("Logo");
    picture.file = S("logo.png");
    EXPECT_EQ(picture.image(folder.path()).size(), QSize(3, 1));
    // Parent steps, absolute Unix and Windows paths and a UNC share path must all be rejected,
    // both by isSafeFileName and by image(), which throws.
    for (const char* unsafe : {"../logo.png", "/etc/passwd", "a/../../b.png", "C:\\logo.png", "\\\\server\\x.png"}) {
        SCOPED_TRACE(unsafe);
        EXPECT_FALSE(ReportPictureObject::isSafeFileName(S(unsafe)));
        picture.file = S(unsafe);
        EXPECT_THROW(picture.image(folder.path()), ChvError);
    }
    // A relative path into a subfolder is accepted.
    EXPECT_TRUE(ReportPictureObject::isSafeFileName(S("images/logo.png")));
}

TEST(ReportTemplate, FaultsInHandWrittenTemplatesNameTheLine) {
    // Each case pairs a template text with the exact message its load must raise. Faults found
    // while reading carry a line; checks on the whole template, such as duplicate names or a
    // footer without a header, carry none.
    const struct {
        QString text;
        const char* message;
    } cases[] = {
        {S("not xml"), "Line 1: Start tag expected."},
        {S("<report version=\"1\"/>"), "Line 1: This is no report template: <report> instead of <chronvale-report>"},
        {S("<chronvale-report version=\"2\"/>"),
         "Line 1: Version 2 of the report template format is not supported (this program reads version 1)"},
        {S("<!DOCTYPE x [<!ENTITY a \"b\">]><chronvale-report version=\"1\"/>"),
         "Line 1: A report template may not contain a document type declaration"},
        {wrapped("<master-data name=\"M\"><text name=\"T\" colour=\"#000000\"/></master-data>"),
         "Line 5: Unknown attribute \"colour\" on <text>"},
        {wrapped("<master-data name=\"M\" height=\"1,5\"/>"),
         "Line 5: \"1,5\" is not a number for \"height\" (numbers are written like 12.5)"},
        {wrapped("<master-data name=\"M\"><text name=\"T\" align=\"middle\"/></master-data>"),
         "Line 5: \"middle\" for \"align\" must be one of: left, center, right, justify"},
        {wrapped("<master-data name=\"M\"><text name=\"T\" color=\"red\"/></master-data>"),
         "Line 5: \"red\" for \"color\" is no colour of the form #rrggbb"},
        {wrapped("<summary name=\"S\"/>"), "Line 5: Unknown band <summary>"},
        {wrapped("<master-data name=\"M\"><memo name=\"T\"/></master-data>"),
         "Line 5: Unknown object <memo> on band \"M\""},
        {wrapped("<child name=\"C\"/>"), "Line 5: A <child> band stands inside the band it follows"},
        {wrapped("<group-header name=\"G\"/>"), "Line 5: <group-header> needs the attribute \"condition\""},
        {wrapped("<master-data name=\"M\"><text left=\"1\"/></master-data>"),
         "Line 5: <text> needs the attribute \"name\""},
        {wrapped("<master-data name=\"M\"><picture name=\"P\" file=\"../x.png\"/></master-data>"),
         "Line 5: The picture \"P\" must name a file inside the report folder: ../x.png"},
        {wrapped("<master-data name=\"M\"><picture name=\"P\">@@@</picture></master-data>"),
         "Line 5: The picture \"P\" holds no valid base64 data"},
        {wrapped("<master-data name=\"M\">stray</master-data>"), "Line 5: Unexpected text \"stray\""},
        {wrapped("<master-data name=\"M\"/>", "<variables><variable name=\"A\"/><variable name=\"a\"/></variables>"),
         "Line 3: The variable \"a\" is defined twice"},
        {wrapped("<master-data name=\"M\"><text name=\"M\"/></master-data>"), "The name \"M\" is used twice"},
        {wrapped("<master-data name=\"Master Data\"/>"),
         "The name \"Master Data\" may hold only letters, digits and \"_\""},
        {wrapped("<master-data name=\"M\" data-source=\"Other\"/>"),
         "The band \"M\" prints from the undeclared data source \"Other\""},
        {wrapped("<group-footer name=\"F\"/>"), "The group footer \"F\" has no group header before it"},
        {wrapped("<detail-data name=\"D\" data-source=\"frxDBDataset1\"/>"),
         "The detail band \"D\" has no master data band before it"},
    };
    // Each text gets its own trace, so a failing case can be identified.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        EXPECT_EQ(loadError(c.text), S(c.message));
    }
}

} // namespace
