/*
 * Tests the report designer on the format example template. DesignerDocument edits a
 * ReportTemplate in place through an undo stack; the tests check undo and redo, refused edits,
 * where bands are placed, pasting, properties in centimetres and snapping to the grid.
 * DesignerQueries runs a data source's SQL to get field names and the first rows.
 * TfrmReportDesigner ties a document to the ReportEngine and a ScriptedPrompt, so tests can answer
 * save questions and file dialogs while checking save, open, close and preview. Every shipped
 * template must also come through being opened and saved unchanged.
 */
#include "ReportFixture.h"
#include "ScriptedPrompt.h"

#include "reports/ReportTextObject.h"
#include "reports/ReportUnits.h"
#include "reports/designer/DesignerDocument.h"
#include "reports/designer/DesignerProperties.h"
#include "reports/designer/DesignerQueries.h"
#include "reports/designer/TfrmReportDesigner.h"

#include <QDir>
#include <QRectF>

#include <functional>

namespace {

QString S(const char* text) {
    return QString::fromUtf8(text);
}

using Kind = ReportBand::Kind;
using P = DesignerProperty;

// The bands of a template by name, in layout order (child bands after a "/").
QStringList bandNames(const ReportTemplate& reportTemplate) {
    QStringList names;
    for (const auto& band : reportTemplate.bands()) {
        QString name = band->name;
        // Follows the chain of child bands, since each child may have its own child, and joins
        // their names with "/".
        for (const ReportBand* child = band->child.get(); child; child = child->child.get())
            name += S("/") + child->name;
        names.append(name);
    }
    return names;
}

const ReportTextObject& textObject(const ReportTemplate& reportTemplate, const QString& name) {
    // dynamic_cast yields null both for a missing name and for an object that is not text; either
    // way the test fails with a ChvError naming the object.
    const auto* text = dynamic_cast<const ReportTextObject*>(reportTemplate.findObject(name));
    if (!text)
        throw ChvError(S("no text object ") + name);
    return *text;
}

} // namespace

class ReportDesignerTest : public ReportFixture {
protected:
    // Built anew for each test from the example in the format description; the documents in the
    // tests edit this object directly.
    ReportTemplate m_template = ReportTemplate::fromText(FormatExample());
};

// Every kind of edit, one after the other; undoing each gives back exactly the template and selection before it,
// and redoing them all gives back the end result.
TEST_F(ReportDesignerTest, UndoAndRedoRestoreTheExactStateAcrossASequenceOfEdits) {
    // The document edits m_template itself, so m_template.toText() after each step is the state
    // under test.
    DesignerDocument document(m_template);
    struct Step {
        const char* what;
        std::function<void(DesignerDocument&)> edit;
    };
    const std::vector<Step> steps = {
        {"add a text",
         [](DesignerDocument& d) {
             d.addObject(S("MasterData1"), ReportObject::Kind::Text, {10, 0, 50, 17}, S("x"));
         }},
        {"add a field",
         [](DesignerDocument& d) {
             d.addFieldText(S("GroupHeader1"), {300, 2}, S("frxDBDataset1"), S("ProjectID"));
         }},
        {"move by drag",
         [](DesignerDocument& d) {
             d.selectObjects({S("LineDate"), S("LineHours")});
             d.moveSelection(3.7795, 0);
         }},
        {"nudge right", [](DesignerDocument& d) { d.moveSelection(1, 0, QString(), true); }},
        {"nudge down", [](DesignerDocument& d) { d.moveSelection(0, 1, QString(), true); }},
        {"move to another band",
         [](DesignerDocument& d) {
             d.selectObjects({S("HeadComment")});
             d.moveSelection(0, 2, S("ReportTitle1"));
         }},
        {"resize",
         [](DesignerDocument& d) {
             d.setObjectRect(S("Title"), {60, 2, 300.12345, 30});
         }},
        {"text", [](DesignerDocument& d) { d.setProperty({S("Title")}, P::Text, S("Hours [varDateFrom]")); }},
        {"font size of two",
         [](DesignerDocument& d) {
             d.setProperty({S("LineDate"), S("LineHours")}, P::FontSize, 11.5);
         }},
        {"colour", [](DesignerDocument& d) { d.setProperty({S("LineComment")}, P::Color, QColor(S("#123456"))); }},
        {"frame", [](DesignerDocument& d) { d.setProperty({S("LineHours")}, P::FrameBottom, true); }},
        {"alignment",
         [](DesignerDocument& d) { d.setProperty({S("LineAmount")}, P::HorizontalAlignment, S("center")); }},
        {"left in cm", [](DesignerDocument& d) { d.setProperty({S("LineProject")}, P::Left, 3.0); }},
        {"align lefts",
         [](DesignerDocument& d) {
             d.selectObjects({S("ClientName"), S("ClientCount")});
             d.alignSelection(DesignerDocument::Alignment::Left);
         }},
        {"rename", [](DesignerDocument& d) { d.setProperty({S("ClientCount")}, P::Name, S("Charges")); }},
        {"condition",
         [](DesignerDocument& d) { d.setProperty({S("GroupHeader1")}, P::Condition, S("frxDBDataset1.ProjectID")); }},
        {"band height", [](DesignerDocument& d) { d.setBandHeight(S("MasterData1"), 20); }},
        {"copy and paste",
         [](DesignerDocument& d) {
             d.selectObjects({S("LineHours")});
             // copySelection returns text that paste reads back; pasting it into the same band
             // adds a copy under a new name.
             d.paste(d.copySelection(), S("MasterData1"));
         }},
        {"delete",
         [](DesignerDocument& d) {
             d.selectObjects({S("Logo"), S("Period")});
             d.deleteSelection();
         }},
        {"add a group header",
         [](DesignerDocument& d) {
             d.selectBand(S("MasterData1"));
             d.addBand(Kind::GroupHeader, S("frxDBDataset1.TaskID"));
         }},
        {"add a child band",
         [](DesignerDocument& d) {
             d.selectBand(S("PageFooter1"));
             d.addBand(Kind::Child);
         }},
        {"remove a band", [](DesignerDocument& d) { d.removeBand(S("ReportSummary1")); }},
        {"variable", [](DesignerDocument& d) { d.setVariable(S("varTitle"), S("'Hours'")); }},
        {"new variable", [](DesignerDocument& d) { d.setVariable(S("varExtra"), S("1")); }},
        {"remove variable", [](DesignerDocument& d) { d.removeVariable(S("Invoice")); }},
    };

    // Index k of texts and selections holds the state after step k, and index 0 the state before
    // any step.
    std::vector<QString> texts = {m_template.toText()};
    std::vector<DesignerSelection> selections = {document.selection()};
    for (const Step& step : steps) {
        step.edit(document);
        texts.push_back(m_template.toText());
        selections.push_back(document.selection());
        // Every step must change the template text, so each undo stop can be told apart from its
        // neighbours.
        EXPECT_NE(texts.back(), texts[texts.size() - 2]) << step.what << " changed nothing";
    }
    // The two nudges of the same objects are one step.
    EXPECT_EQ(document.undoStack().count(), int(steps.size()) - 1);
    EXPECT_TRUE(document.isModified());

    // The states between undo steps: all of them but the one between the two nudges.
    const size_t betweenNudges = 4;
    std::vector<size_t> stepStates;
    for (size_t state = 0; state < texts.size(); ++state) {
        if (state != betweenNudges)
            stepStates.push_back(state);
    }
    // Walks the kept states from the last one down: after each undo the text must equal
    // stepStates[i - 1], and the message names the step that had produced stepStates[i].
    for (size_t i = stepStates.size() - 1; i > 0; --i) {
        document.undoStack().undo();
        EXPECT_EQ(m_template.toText(), texts[stepStates[i - 1]]) << "undoing " << steps[stepStates[i] - 1].what;
    }
    EXPECT_EQ(m_template.toText(), texts.front());
    // Back at the first state, the document counts as unmodified again.
    EXPECT_FALSE(document.isModified());
    EXPECT_FALSE(document.undoStack().canUndo());

    // Redo checks the selection as well as the text, each against what was recorded after that
    // step.
    for (size_t i = 1; i < stepStates.size(); ++i) {
        document.undoStack().redo();
        const size_t state = stepStates[i];
        EXPECT_EQ(m_template.toText(), texts[state]) << "redoing " << steps[state - 1].what;
        EXPECT_EQ(document.selection(), selections[state]) << "redoing " << steps[state - 1].what;
    }
    EXPECT_FALSE(document.undoStack().canRedo());
    // What was undone and redone is a valid template that saves.
    EXPECT_NO_THROW(m_template.validate());
}

// Every shipped template and the format's example, opened in the designer and saved unchanged, read the same
// (without the variables the program set for the report); a template already in the canonical form keeps its
// bytes.
TEST_F(ReportDesignerTest, TemplatesOpenedAndSavedUnchangedStayTheSame) {
    // Every .fr3 file in the source reports folder, as full paths in name order.
    QStringList files = QDir(S(CHV_SOURCE_DIR "/reports")).entryList({S("*.fr3")}, QDir::Files, QDir::Name);
    for (QString& file : files)
        file = S(CHV_SOURCE_DIR "/reports/") + file;
    const QString example = m_folder.filePath(S("FormatExample.fr3"));
    {
        QFile out(example);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(FormatExample().toUtf8());
    }
    // The example goes first, written to a file so it is opened the same way as the shipped
    // templates.
    files.prepend(example);
    for (const QString& file : files) {
        SCOPED_TRACE(file.toStdString());
        QFile original(file);
        ASSERT_TRUE(original.open(QIODevice::ReadOnly));
        const QByteArray bytes = original.readAll();

        // Opened as the report window opens it: loaded into the engine, the program's variables set.
        m_engine.loadFromFile(file);
        // The variables are set only on the engine; the comparison below requires the saved
        // template to read like the original, which does not carry them.
        for (const QString& name : TfrmReportDesigner::programVariables())
            m_engine.setVariable(name, S("'x'"));
        ScriptedPrompt prompt;
        TfrmReportDesigner designer(m_engine, prompt, m_folder.path(), DesignerQueries(database()));
        // Opening a template must not mark the document as modified.
        EXPECT_FALSE(designer.document().isModified());
        const QString saved = m_folder.filePath(S("saved.fr3"));
        designer.document().saveAs(saved);
        QFile written(saved);
        ASSERT_TRUE(written.open(QIODevice::ReadOnly));
        const QByteArray savedBytes = written.readAll();

        // canonical is the original as loaded and written back. The saved file must load to
        // exactly that text, and when the original already has that form byte for byte, the saved
        // bytes must match it too.
        const QString canonical = ReportTemplate::load(file).toText();
        EXPECT_EQ(ReportTemplate::load(saved).toText(), canonical);
        if (QString::fromUtf8(bytes) == canonical) {
            EXPECT_EQ(savedBytes, bytes);
        }
    }
}

TEST_F(ReportDesignerTest, RefusedEditsLeaveTheTemplateAndTheUndoStackAsTheyWere) {
    DesignerDocument document(m_template);
    const QString before = m_template.toText();
    // Each edit must throw ChvError without changing the template or pushing an undo step. All of
    // them run on one document, so an edit that slipped through would also break the checks of the
    // edits after it.
    const std::vector<std::pair<const char*, std::function<void()>>> refused = {
        {"name taken", [&] { document.setProperty({S("Title")}, P::Name, S("Period")); }},
        {"name with a blank", [&] { document.setProperty({S("Title")}, P::Name, S("My title")); }},
        {"band name taken", [&] { document.setProperty({S("MasterData1")}, P::Name, S("Logo")); }},
        {"empty condition", [&] { document.setProperty({S("GroupHeader1")}, P::Condition, S(" ")); }},
        {"group without condition", [&] { document.addBand(Kind::GroupHeader); }},
        {"second page header", [&] { document.addBand(Kind::PageHeader); }},
        {"negative width", [&] { document.setProperty({S("Title")}, P::Width, -1.0); }},
        {"no colour", [&] { document.setProperty({S("Title")}, P::Color, QColor()); }},
        {"unknown band",
         [&] {
             document.addObject(S("Nowhere"), ReportObject::Kind::Text, {0, 0, 10, 10});
         }},
        {"no objects to paste", [&] { document.paste(S("hello"), S("MasterData1")); }},
    };
    for (const auto& [what, edit] : refused) {
        EXPECT_THROW(edit(), ChvError) << what;
        EXPECT_EQ(m_template.toText(), before) << what;
        EXPECT_EQ(document.undoStack().count(), 0) << what;
    }
}

TEST_F(ReportDesignerTest, BandsGoToTheirPlaceInTheLayout) {
    ReportTemplate empty;
    DesignerDocument document(empty);
    // A new report starts with a default SQL variable and a MasterData1 band, and counts as
    // unmodified.
    document.startNewReport();
    EXPECT_EQ(empty.variable(S("SQL")), S("Select * From TimeHist"));
    EXPECT_FALSE(document.isModified());
    EXPECT_FALSE(document.canAddBand(Kind::Child));

    // Bands are added out of order; the expected list shows each kind placed by its role, not by
    // when it was added.
    document.addBand(Kind::PageFooter);
    document.addBand(Kind::ReportSummary);
    document.addBand(Kind::ReportTitle);
    document.addBand(Kind::PageHeader);
    EXPECT_FALSE(document.canAddBand(Kind::PageHeader));
    document.selectBand(S("MasterData1"));
    document.addBand(Kind::GroupHeader, S("frxDBDataset1.ClientID"));
    document.selectBand(S("MasterData1"));
    document.addBand(Kind::DetailData);
    document.selectBand(S("MasterData1"));
    document.addBand(Kind::GroupFooter);
    document.selectBand(S("MasterData1"));
    // With MasterData1 selected, the second group header lands between GroupHeader1 and
    // MasterData1.
    document.addBand(Kind::GroupHeader, S("frxDBDataset1.ProjectID"));
    // Added without selecting again, the second master band comes after GroupFooter1, and the
    // template then has two data sources.
    document.addBand(Kind::MasterData);
    document.selectBand(S("ReportTitle1"));
    // Child1 attaches to the selected ReportTitle1, which the list shows as "ReportTitle1/Child1".
    document.addBand(Kind::Child);
    EXPECT_EQ(bandNames(empty), QStringList({S("ReportTitle1/Child1"), S("PageHeader1"), S("GroupHeader1"),
                                             S("GroupHeader2"), S("MasterData1"), S("DetailData1"), S("GroupFooter1"),
                                             S("MasterData2"), S("ReportSummary1"), S("PageFooter1")}));
    EXPECT_EQ(empty.dataSources(), QStringList({S("frxDBDataset1"), S("frxDBDataset2")}));
    EXPECT_NO_THROW(empty.validate());
    EXPECT_EQ(empty.findBand(S("GroupHeader2"))->condition, S("frxDBDataset1.ProjectID"));

    // A group header goes with its footer; a child band's own child moves up.
    document.removeBand(S("GroupHeader2"));
    document.removeBand(S("GroupHeader1"));
    document.removeBand(S("Child1"));
    EXPECT_EQ(bandNames(empty), QStringList({S("ReportTitle1"), S("PageHeader1"), S("MasterData1"), S("DetailData1"),
                                             S("MasterData2"), S("ReportSummary1"), S("PageFooter1")}));
    EXPECT_NO_THROW(empty.validate());
}

TEST_F(ReportDesignerTest, PastedObjectsGetFreeNamesAndMoveOffObjectsTheyWouldCover) {
    DesignerDocument document(m_template);
    document.selectObjects({S("LineHours"), S("LineAmount")});
    const QString copied = document.copySelection();

    // Pasted into the same band, the copies take the first free names, Memo1 and Memo2, and become
    // the selection.
    const QStringList same = document.paste(copied, S("MasterData1"));
    ASSERT_EQ(same.size(), 2);
    EXPECT_EQ(same, QStringList({S("Memo1"), S("Memo2")}));
    EXPECT_EQ(document.selection().objects, same);
    const ReportObject& shifted = *m_template.findObject(S("Memo1"));
    // The copy would cover its original, so it moves one grid step right and one down from the
    // original's left of 487.5591 and top of 0.
    EXPECT_NEAR(shifted.left, 487.5591 + document.gridStep(), 1e-9);
    EXPECT_NEAR(shifted.top, document.gridStep(), 1e-9);
    EXPECT_EQ(textObject(m_template, S("Memo2")).text, textObject(m_template, S("LineAmount")).text);

    const QStringList other = document.paste(copied, S("GroupFooter1"));
    EXPECT_EQ(document.bandOfObject(other.first()), S("GroupFooter1"));
    // Nothing is in the way in GroupFooter1, so the copy keeps the original position.
    EXPECT_DOUBLE_EQ(m_template.findObject(other.first())->left, 487.5591);
    EXPECT_DOUBLE_EQ(m_template.findObject(other.first())->top, 0.0);
}

TEST_F(ReportDesignerTest, PropertiesReadAndWriteCentimetresAndFieldsSnapToTheGrid) {
    DesignerDocument document(m_template);
    document.setProperty({S("Title")}, P::Left, 2.0);
    // 2 cm is stored as 75.5906 template units. Reading converts back, so LineHours' width shows
    // as 2 cm and MasterData1's height as 0.45 cm.
    EXPECT_DOUBLE_EQ(m_template.findObject(S("Title"))->left, 75.5906);
    EXPECT_NEAR(DesignerProperties::value(*m_template.findObject(S("LineHours")), P::Width).toDouble(), 2.0, 1e-9);
    EXPECT_NEAR(DesignerProperties::value(*m_template.findBand(S("MasterData1")), P::Height).toDouble(), 0.45, 1e-6);
    // A data band has no condition, so that property reads as an empty QVariant.
    EXPECT_EQ(DesignerProperties::value(*m_template.findBand(S("MasterData1")), P::Condition), QVariant());

    // The field name with a blank is quoted in the text. The drop point (20, 4) snaps to two grid
    // steps across and to the band's top.
    const QString field = document.addFieldText(S("MasterData1"), {20, 4}, S("frxDBDataset2"), S("Client ID"));
    const ReportTextObject& text = textObject(m_template, field);
    EXPECT_EQ(text.text, S("[frxDBDataset2.\"Client ID\"]"));
    EXPECT_NEAR(text.left, 2 * document.gridStep(), 1e-9);
    EXPECT_EQ(text.top, 0.0);
    // Dropping a field from a data source the template lacks adds that data source.
    EXPECT_TRUE(m_template.dataSources().contains(S("frxDBDataset2")));
    document.setSnapToGrid(false);
    // With snapping off, coordinates are still rounded to four decimals.
    EXPECT_DOUBLE_EQ(document.snap(20.123456), 20.1235);
}

TEST_F(ReportDesignerTest, QueriesGiveTheFieldsAndTheFirstRowsOrTheDatabaseError) {
    seedHistory(2, 3);
    // The callback rewrites statements: frxDBDataset1's SQL gets a WHERE clause appended, and
    // other SQL passes unchanged. The result reports the rewritten statement.
    DesignerQueries queries(database(), [](const QString& source, const QString& sql) {
        return source == S("frxDBDataset1") ? sql + S(" WHERE ClientID = 'BETA'") : sql;
    });
    // The last argument limits the rows, here to 2.
    const auto filtered = queries.run(S("frxDBDataset1"), S("SELECT ClientID, ProjectID FROM TimeHist"), 2);
    EXPECT_TRUE(filtered.ok()) << filtered.error.toStdString();
    EXPECT_EQ(filtered.statement, S("SELECT ClientID, ProjectID FROM TimeHist WHERE ClientID = 'BETA'"));
    EXPECT_EQ(filtered.fieldNames, QStringList({S("ClientID"), S("ProjectID")}));
    ASSERT_EQ(filtered.rows.size(), 2);
    EXPECT_EQ(filtered.rows[0][0].toString(), S("BETA"));

    // A detail query's parameters are empty: no rows, but the columns.
    const auto detail =
        queries.run(S("frxDBDataset2"), S("SELECT Description, Amount FROM Expenses WHERE ClientID = :ClientID"), 5);
    EXPECT_TRUE(detail.ok()) << detail.error.toStdString();
    EXPECT_EQ(detail.fieldNames, QStringList({S("Description"), S("Amount")}));
    EXPECT_TRUE(detail.rows.isEmpty());

    // A failing statement gives ok() false and the database's message, which names the table.
    const auto broken = queries.run(S("frxDBDataset2"), S("SELECT Amount FROM NoSuchTable"), 5);
    EXPECT_FALSE(broken.ok());
    EXPECT_TRUE(broken.error.contains(S("NoSuchTable"))) << broken.error.toStdString();
    EXPECT_TRUE(queries.run(S("frxDBDataset1"), S("  "), 5).fieldNames.isEmpty());
}

TEST_F(ReportDesignerTest, ClosingAChangedReportAsksToSaveAndSavesIntoTheReportFolder) {
    ScriptedPrompt prompt;
    m_engine.clear();
    TfrmReportDesigner designer(m_engine, prompt, m_folder.path(), DesignerQueries(database()));
    designer.document().startNewReport();
    // An unmodified document closes without any question.
    EXPECT_TRUE(designer.mayClose());
    EXPECT_TRUE(prompt.messages.isEmpty());

    designer.document().addObject(S("MasterData1"), ReportObject::Kind::Text, {0, 0, 40, 17},
                                  S("[frxDBDataset1.\"ClientID\"]"));
    // ScriptedPrompt answers questions from the answers queue and file dialogs from the files
    // queue, in the order the test fills them; Cancel keeps the designer open.
    prompt.answers.enqueue(PromptButton::Cancel);
    EXPECT_FALSE(designer.mayClose());
    EXPECT_EQ(prompt.lastText(), S("Save changes?"));
    EXPECT_EQ(prompt.messages.last().caption, S("Confirmation"));

    prompt.answers.enqueue(PromptButton::Yes);
    // The dialog answer has no extension; saving adds ".fr3", as the expected path shows.
    prompt.files.enqueue(m_folder.filePath(S("Clients")));
    EXPECT_TRUE(designer.mayClose());
    const QString saved = m_folder.filePath(S("Clients.fr3"));
    EXPECT_EQ(designer.document().fileName(), saved);
    EXPECT_FALSE(designer.document().isModified());
    // The file holds the engine's template, which is the one the document edits.
    EXPECT_EQ(ReportTemplate::load(saved).toText(), m_engine.reportTemplate().toText());
    EXPECT_TRUE(designer.caption().endsWith(S("Clients.fr3")));

    // An invalid template is not saved; the user is told why.
    designer.document().addBand(Kind::GroupHeader, S("frxDBDataset1.ClientID"));
    designer.document().setProperty({S("GroupHeader1")}, P::Name, S("MasterData1x"));
    // Changed directly on the engine's template after the new group header and the rename, the
    // template fails validation, so fileSave returns false and shows a warning.
    m_engine.reportTemplate().findBand(S("MasterData1"))->dataSource = S("Nowhere");
    EXPECT_FALSE(designer.fileSave());
    EXPECT_EQ(prompt.messages.last().icon, MessageIcon::Warning);
}

TEST_F(ReportDesignerTest, ThePreviewGeneratesTheEditedTemplateAndSignalsTheEndOfTheDocument) {
    seedHistory(1, 2);
    loadTemplate(formatExample());
    ScriptedPrompt prompt;
    int prepared = 0;
    TfrmReportDesigner designer(m_engine, prompt, m_folder.path(), DesignerQueries(database()),
                                [&prepared](ReportEngine&) { ++prepared; });
    designer.document().setProperty({S("Title")}, P::Text, S("Designed"));
    // The preview prepares the edited template without saving it; m_endOfDocument, kept by the
    // fixture, counts the end-of-document signals.
    const PreparedReport* report = designer.generatePreview();
    ASSERT_NE(report, nullptr);
    EXPECT_EQ(prepared, 1);
    EXPECT_EQ(m_endOfDocument, 1);
    EXPECT_TRUE(report->pageTexts(0).contains(S("Designed")));
    // Not saved by the preview.
    EXPECT_TRUE(designer.document().isModified());

    designer.document().setProperty({S("Title")}, P::Text, S("[SUM(]"));
    // An expression that does not compile makes the preview return null and show a warning naming
    // the object, and no end of document is signalled.
    EXPECT_EQ(designer.generatePreview(), nullptr);
    EXPECT_EQ(prompt.messages.last().icon, MessageIcon::Warning);
    EXPECT_TRUE(prompt.lastText().contains(S("Title")));
    EXPECT_EQ(m_endOfDocument, 1);

    // fields() returns the field names of a data source's query.
    const auto fields = designer.fields(S("frxDBDataset1"));
    EXPECT_TRUE(fields.fieldNames.contains(S("Rate")));
}

TEST_F(ReportDesignerTest, OpeningAnotherTemplateAsksFirstAndKeepsTheProgramsVariablesForThePreviewOnly) {
    const QString example = m_folder.filePath(S("Example.fr3"));
    {
        QFile out(example);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(FormatExample().toUtf8());
    }
    ScriptedPrompt prompt;
    m_engine.clear();
    // A program variable, set on the engine before the designer opens.
    m_engine.setVariable(S("varDateFrom"), S("'3/2/2026'"));
    TfrmReportDesigner designer(m_engine, prompt, m_folder.path(), DesignerQueries(database()));
    designer.document().startNewReport();
    designer.document().setBandHeight(S("MasterData1"), 30);

    prompt.answers.enqueue(PromptButton::Cancel);
    // Cancel at the save question stops the open and keeps the changes.
    EXPECT_FALSE(designer.fileOpen());
    EXPECT_EQ(prompt.lastText(), S("Save changes?"));
    EXPECT_TRUE(designer.document().isModified());

    // No discards the changes, and the queued file is what the open dialog returns.
    prompt.answers.enqueue(PromptButton::No);
    prompt.files.enqueue(example);
    EXPECT_TRUE(designer.fileOpen());
    EXPECT_EQ(designer.document().fileName(), example);
    EXPECT_FALSE(designer.document().isModified());
    EXPECT_TRUE(m_engine.reportTemplate().findBand(S("GroupHeader1")));
    // Opening another template keeps the program's variable on the engine for previews.
    EXPECT_EQ(m_engine.variable(S("varDateFrom")), S("'3/2/2026'"));

    designer.document().setProperty({S("Title")}, P::Text, S("Changed"));
    EXPECT_TRUE(designer.fileSave());
    const ReportTemplate saved = ReportTemplate::load(example);
    // The saved file does not carry the program's variable.
    EXPECT_FALSE(saved.hasVariable(S("varDateFrom")));
    EXPECT_EQ(textObject(saved, S("Title")).text, S("Changed"));
}
