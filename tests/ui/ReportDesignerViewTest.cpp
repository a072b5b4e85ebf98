/*
 * Drives the report designer window end to end against a seeded database: fields are placed from
 * the data tree or by simulated drops, objects are moved and edited with mouse and keys, the SQL
 * page runs statements, and the engine's designer hook opens the window modally. Each test gets a
 * fresh DesignerData fixture, a ScriptedPrompt whose queues answer the window's questions and file
 * choosers, a TfrmReportDesigner model holding the document, and a TfrmReportDesignerView shown on
 * top of it. The model's callback hands the template's SQL to the fixture's main query, so the
 * preview reads the statement the template holds. A test must queue a prompt answer before
 * triggering the action that asks for it.
 */
#include "reports/ReportPageView.h"
#include "reports/ReportPreviewView.h"
#include "reports/designer/DesignerCanvas.h"
#include "reports/designer/DesignerDataTree.h"
#include "reports/designer/DesignerDragTree.h"
#include "reports/designer/DesignerSqlEditor.h"
#include "reports/designer/TfrmReportDesignerView.h"
#include "reports/designer/WidgetReportDesigner.h"

#include "../reports/ReportFixture.h"
#include "ScriptedPrompt.h"
#include "reports/ReportTextObject.h"
#include "reports/designer/TfrmReportDesigner.h"
#include "reports/preview/ReportPreview.h"

#include <Qsci/qsciscintilla.h>

#include <QAction>
#include <QDir>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QtTest>

#include "WindowConventions.h"

namespace {

// The report fixture's database and engine outside a GoogleTest run, with a few clients' charges; the report
// window's part (the main query from the template's SQL) is played by useTemplateSql.
class DesignerData : public ReportFixture {
public:
    // Returns false when the temporary folder or the database could not be set up, which init
    // turns into a failed test.
    bool open() {
        SetUp();
        if (!m_folder.isValid() || !database().isOpen())
            return false;
        // The checks below count on this history: the grouped SQL test expects two clients with
        // five charges each.
        seedHistory(2, 5);
        return true;
    }
    void close() { TearDown(); }
    ReportEngine& engine() { return m_engine; }
    QSqlDatabase connection() const { return database(); }
    QString folder() const { return m_folder.path(); }
    int endOfDocument() const { return m_endOfDocument; }
    // Called through the model's callback; a template without an SQL variable leaves the main
    // query with an empty statement.
    void useTemplateSql() { m_main->setSql(m_engine.hasVariable(S("SQL")) ? m_engine.variable(S("SQL")) : QString()); }
    // The hours of a client's charges as the report prints them (two decimals, no needless zeros).
    QString hoursOf(const QString& client) const {
        // Summed in whole hundredths so that no rounding creeps in before the one division:
        // charges of 150 and 275 hundredths give 425, printed as "4.25", and 300 alone prints as
        // "3".
        qint64 hundredths = 0;
        for (const Charge& charge : m_charges) {
            if (charge.client == client)
                hundredths += charge.hundredthHours;
        }
        return QString::number(double(hundredths) / 100.0);
    }

private:
    // Overridden with nothing so that the fixture can be made as an ordinary object; the tests
    // call SetUp and TearDown themselves through open and close.
    void TestBody() override {}
};

QString S(const char* text) {
    return QString::fromUtf8(text);
}

// The hours of one charge, end minus start in days times 24, rounded to two places; dropped as an
// expression and summed in the group footer.
const QString Hours = S("ROUND((<frxDBDataset1.\"EndTime\"> - <frxDBDataset1.\"StartTime\">) * 24, 2)");

} // namespace

class ReportDesignerViewTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void aNewReportGetsFieldsAGroupWithASumAndIsSavedAndPreviewed();
    void objectsAreMovedResizedAlignedCopiedAndDeletedWithMouseAndKeys();
    void theSqlPageTestsTheStatementAndTheDataTreeFollowsIt();
    void theEnginesDesignerSeamOpensTheWindowModallyOnANewReport();
    void keyboardLettersAndTabOrderFollowTheWindow();

private:
    // A missing widget stops the whole run with qFatal rather than failing one test, since every
    // later step would need it.
    template <typename Widget> Widget* widget(const char* name) {
        auto* found = m_view->findChild<Widget*>(QLatin1String(name));
        if (!found)
            qFatal("no widget %s", name);
        return found;
    }
    // Looked up through the view by object name, so the name has to match the one the view
    // registers.
    QAction* action(const char* name) { return m_view->action(QLatin1String(name)); }
    DesignerDocument& document() { return m_model->document(); }
    const ReportTemplate& reportTemplate() { return m_data->engine().reportTemplate(); }
    DesignerCanvas* canvas() { return m_view->canvas(); }
    // Drops a field or an expression on a band, at a place in the band's units.
    void drop(const QString& mimeType, const QString& content, const QString& band, QPoint place);
    // The window as it looks, into the folder CHV_DESIGNER_SHOTS names, for looking at it.
    void keepShot(const QString& name);

    // Declared so that destruction runs view, model, prompt, fixture: the view is built on the
    // model, and the model holds the engine and the prompt.
    std::unique_ptr<DesignerData> m_data;
    ScriptedPrompt m_prompt;
    std::unique_ptr<TfrmReportDesigner> m_model;
    std::unique_ptr<TfrmReportDesignerView> m_view;
};

void ReportDesignerViewTest::init() {
    m_data = std::make_unique<DesignerData>();
    QVERIFY(m_data->open());
    // A new prompt per test, so answers queued and messages recorded by an earlier test do not
    // carry over.
    m_prompt = ScriptedPrompt();
    // The engine is cleared before the model is built on it, so no template from the fixture's
    // setup reaches the new report.
    m_data->engine().clear();
    m_model = std::make_unique<TfrmReportDesigner>(m_data->engine(), m_prompt, m_data->folder(),
                                                   DesignerQueries(m_data->connection()),
                                                   [this](ReportEngine&) { m_data->useTemplateSql(); });
    // The document starts as a new report before the view exists, so the view opens on it and its
    // title says "New report".
    m_model->document().startNewReport();
    m_view = std::make_unique<TfrmReportDesignerView>(*m_model);
    m_view->show();
    m_view->activateWindow();
    // Key clicks and mouse events below go to the active window, so init fails unless the view
    // becomes active.
    QVERIFY(QTest::qWaitForWindowActive(m_view.get()));
}

void ReportDesignerViewTest::cleanup() {
    // Same order as the fields' destruction, but done here so the fixture's TearDown runs between
    // tests.
    m_view.reset();
    m_model.reset();
    if (m_data)
        m_data->close();
    m_data.reset();
}

void ReportDesignerViewTest::drop(const QString& mimeType, const QString& content, const QString& band, QPoint place) {
    QMimeData mime;
    mime.setData(mimeType, content.toUtf8());
    // The place is an offset from the top-left of the band's body on the canvas: for MasterData1
    // and (110, 2) the drop lands 110 right of and 2 below that corner.
    const QPoint at = canvas()->bandBody(band).topLeft() + place;
    QDragEnterEvent enter(at, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(canvas(), &enter);
    // The canvas has to accept the drag-enter for the drop to count, so this checks that it takes
    // the mime type.
    QVERIFY(enter.isAccepted());
    QDropEvent dropped(at, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(canvas(), &dropped);
}

void ReportDesignerViewTest::keepShot(const QString& name) {
    const QString folder = qEnvironmentVariable("CHV_DESIGNER_SHOTS");
    // Without CHV_DESIGNER_SHOTS set, no picture is taken.
    if (folder.isEmpty())
        return;
    QDir().mkpath(folder);
    // Pending paints are handled first so the grabbed picture shows the latest state.
    QApplication::processEvents();
    m_view->grab().save(QDir(folder).filePath(name + QStringLiteral(".png")));
}

void ReportDesignerViewTest::aNewReportGetsFieldsAGroupWithASumAndIsSavedAndPreviewed() {
    QVERIFY(m_view->windowTitle().contains(S("New report")));
    // The data tree lists the fields of TimeHist; a double-click puts one on the master band.
    QTreeWidget* tree = m_view->dataTree()->tree();
    QTreeWidgetItem* main = tree->topLevelItem(0);
    QStringList fields;
    for (int i = 0; i < main->childCount(); ++i)
        fields.append(main->child(i)->text(0));
    QVERIFY2(fields.contains(S("ClientID")) && fields.contains(S("StartTime")), qPrintable(fields.join(u',')));
    QTreeWidgetItem* project = main->child(int(fields.indexOf(S("ProjectID"))));
    tree->scrollToItem(project);
    const QPoint onProject = tree->visualItemRect(project).center();
    // A click makes the row current before the double-click that places the field.
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, Qt::NoModifier, onProject);
    QTest::mouseDClick(tree->viewport(), Qt::LeftButton, Qt::NoModifier, onProject);
    const ReportBand* master = reportTemplate().findBand(S("MasterData1"));
    QCOMPARE(master->objects.size(), size_t(1));
    const QString projectText = static_cast<const ReportTextObject&>(*master->objects[0]).text;
    QCOMPARE(projectText, S("[frxDBDataset1.\"ProjectID\"]"));

    // Dropped fields and an expression, to the right.
    drop(DesignerCanvas::FieldMimeType, S("frxDBDataset1\nStartTime"), S("MasterData1"), QPoint(110, 2));
    drop(DesignerCanvas::ExpressionMimeType, Hours, S("MasterData1"), QPoint(300, 2));
    QCOMPARE(reportTemplate().findBand(S("MasterData1"))->objects.size(), size_t(3));
    const ReportObject* started = reportTemplate().findObject(S("Memo2"));
    // The double-clicked field became Memo1, so this StartTime drop is Memo2, its left edge
    // snapped to the grid from 110.
    QCOMPARE(started->left, document().snap(110));

    // A group on the client around the master band: header with the client, footer with the sum of the hours.
    QTest::mouseClick(canvas(), Qt::LeftButton, Qt::NoModifier,
                      canvas()->bandBody(S("MasterData1")).topLeft() + QPoint(20, -8));
    QCOMPARE(document().selection().band, S("MasterData1"));
    // The group header action asks for its condition through the prompt, so the answer is queued
    // before the trigger.
    m_prompt.inputs.enqueue(S("frxDBDataset1.\"ClientID\""));
    action("actAddGroupHeader")->trigger();
    // MasterData1 is selected again so that the footer goes around the master band whatever the
    // header action left selected.
    document().selectBand(S("MasterData1"));
    action("actAddGroupFooter")->trigger();
    QStringList bands;
    for (const auto& band : reportTemplate().bands())
        bands.append(band->name);
    // In print order the header sits before the band it groups and the footer after it.
    QCOMPARE(bands, QStringList({S("GroupHeader1"), S("MasterData1"), S("GroupFooter1")}));
    QCOMPARE(reportTemplate().findBand(S("GroupHeader1"))->condition, S("frxDBDataset1.\"ClientID\""));
    drop(DesignerCanvas::FieldMimeType, S("frxDBDataset1\nClientID"), S("GroupHeader1"), QPoint(4, 2));
    drop(DesignerCanvas::ExpressionMimeType, S("SUM(%1, MasterData1)").arg(Hours), S("GroupFooter1"), QPoint(300, 2));
    // The sum gets a label typed into the property panel.
    const QString sum = document().selection().objects.value(0);
    // Lets the property panel pick up the new selection before its text field is used.
    QApplication::processEvents();
    auto* text = widget<QPlainTextEdit>("edtText");
    text->setFocus();
    text->selectAll();
    QTest::keyClicks(text, S("Total: [SUM(%1, MasterData1)]").arg(Hours));
    // The text is compared only after focus leaves the editor and events run, which is when the
    // edit has reached the template.
    canvas()->setFocus();
    QApplication::processEvents();
    QCOMPARE(static_cast<const ReportTextObject*>(reportTemplate().findObject(sum))->text,
             S("Total: [SUM(%1, MasterData1)]").arg(Hours));
    keepShot(S("1-designed"));

    // Saved into the report folder, where the report window lists its templates.
    m_prompt.files.enqueue(QDir(m_data->folder()).filePath(S("ClientHours")));
    action("actSaveAs")->trigger();
    const QString saved = QDir(m_data->folder()).filePath(S("ClientHours.fr3"));
    QVERIFY(QFile::exists(saved));
    // A title without the trailing star shows that the document counts as unchanged after saving.
    QVERIFY(!m_view->windowTitle().endsWith(S("*")));
    QVERIFY(m_view->windowTitle().contains(S("ClientHours.fr3")));
    // Loading the saved file back gives the same text as the template in memory, so nothing was
    // lost in the save.
    QCOMPARE(ReportTemplate::load(saved).toText(), reportTemplate().toText());

    // The preview prints each client's charges and the sum of their hours, and is an end of document.
    const int before = m_data->endOfDocument();
    // Index 2 is the preview tab; switching to it builds the preview and generates the report
    // once, counted by endOfDocument.
    m_view->pages()->setCurrentIndex(2);
    QVERIFY(m_view->preview());
    QCOMPARE(m_data->endOfDocument(), before + 1);
    const QStringList texts = m_view->preview()->model().report().pageTexts(0);
    QVERIFY2(texts.contains(S("ACME")) && texts.contains(S("BETA")), qPrintable(texts.join(u'|')));
    // Each group footer prints the sum for its client, which hoursOf works out from the seeded
    // charges.
    QVERIFY2(texts.contains(S("Total: ") + m_data->hoursOf(S("ACME"))), qPrintable(texts.join(u'|')));
    QVERIFY2(texts.contains(S("Total: ") + m_data->hoursOf(S("BETA"))), qPrintable(texts.join(u'|')));
    keepShot(S("2-preview"));

    // A change after saving is asked about on closing.
    m_view->pages()->setCurrentIndex(0);
    document().setBandHeight(S("GroupFooter1"), 30);
    // No answers the save question, so the window closes without writing the changed band height.
    m_prompt.answers.enqueue(PromptButton::No);
    m_view->reject();
    QCOMPARE(m_prompt.lastText(), S("Save changes?"));
    QVERIFY(!m_view->isVisible());
}

void ReportDesignerViewTest::objectsAreMovedResizedAlignedCopiedAndDeletedWithMouseAndKeys() {
    // Positions below are multiples of the grid step, so the checks hold whatever step the
    // document uses.
    const double grid = document().gridStep();
    document().addObject(S("MasterData1"), ReportObject::Kind::Text, QRectF(0, 0, 4 * grid, 2 * grid), S("A"));
    document().addObject(S("MasterData1"), ReportObject::Kind::Text, QRectF(10 * grid, 0, 6 * grid, 2 * grid), S("B"));
    // The band is made 8 steps high so that both objects and the moves below stay inside it.
    document().setBandHeight(S("MasterData1"), 8 * grid);
    QApplication::processEvents();

    // Dragging the first by a little more than two grid steps moves it by two.
    const QRect first = canvas()->objectRect(S("Memo1"));
    QTest::mousePress(canvas(), Qt::LeftButton, Qt::NoModifier, first.center());
    // Moving by 2.2 and 1.1 steps snaps to 2 and 1 steps: left goes from 0 to 2 steps, top from 0
    // to 1.
    QTest::mouseMove(canvas(), first.center() + QPoint(int(2.2 * grid), int(1.1 * grid)));
    QTest::mouseRelease(canvas(), Qt::LeftButton, Qt::NoModifier,
                        first.center() + QPoint(int(2.2 * grid), int(1.1 * grid)));
    QCOMPARE(reportTemplate().findObject(S("Memo1"))->left, document().snap(2 * grid));
    QCOMPARE(reportTemplate().findObject(S("Memo1"))->top, document().snap(grid));
    QCOMPARE(document().selection().objects, QStringList({S("Memo1")}));

    // Its right handle widens it.
    const QRect moved = canvas()->objectRect(S("Memo1"));
    const QPoint handle(moved.right(), moved.center().y());
    QTest::mousePress(canvas(), Qt::LeftButton, Qt::NoModifier, handle);
    QTest::mouseMove(canvas(), handle + QPoint(int(3 * grid), 0));
    QTest::mouseRelease(canvas(), Qt::LeftButton, Qt::NoModifier, handle + QPoint(int(3 * grid), 0));
    // The width grows from 4 steps by 3 to 7 steps.
    QCOMPARE(reportTemplate().findObject(S("Memo1"))->width, document().snap(7 * grid));

    // Arrow keys move by a grid step; undo takes the two steps back as one.
    canvas()->setFocus();
    // Each arrow moves one step, so left goes from 2 to 4 steps.
    QTest::keyClick(canvas(), Qt::Key_Right);
    QTest::keyClick(canvas(), Qt::Key_Right);
    QCOMPARE(reportTemplate().findObject(S("Memo1"))->left, document().snap(4 * grid));
    // Both arrow moves are undone together, returning left to 2 steps.
    action("actUndo")->trigger();
    QCOMPARE(reportTemplate().findObject(S("Memo1"))->left, document().snap(2 * grid));

    // Ctrl-click adds the second; aligning follows the first selected.
    QTest::mouseClick(canvas(), Qt::LeftButton, Qt::ControlModifier, canvas()->objectRect(S("Memo2")).center());
    QCOMPARE(document().selection().objects, QStringList({S("Memo1"), S("Memo2")}));
    action("actAlignTop")->trigger();
    QCOMPARE(reportTemplate().findObject(S("Memo2"))->top, reportTemplate().findObject(S("Memo1"))->top);

    // Copy and paste: new names, shifted off the originals; Delete removes them again.
    canvas()->setFocus();
    // Focus on the canvas first, so copy and paste act on the selected objects.
    action("actCopy")->trigger();
    action("actPaste")->trigger();
    QCOMPARE(document().selection().objects, QStringList({S("Memo3"), S("Memo4")}));
    // Each copy is shifted one grid step right of its original.
    QCOMPARE(reportTemplate().findObject(S("Memo3"))->left, reportTemplate().findObject(S("Memo1"))->left + grid);
    // Delete removes only the selected copies; the originals stay.
    QTest::keyClick(canvas(), Qt::Key_Delete);
    QVERIFY(!reportTemplate().findObject(S("Memo3")));
    QVERIFY(!reportTemplate().findObject(S("Memo4")));
    QVERIFY(reportTemplate().findObject(S("Memo1")));

    // A rubber band selects what it touches.
    const QRect body = canvas()->bandBody(S("MasterData1"));
    // The drag runs from near the body's bottom right up to its top left, so the rectangle covers
    // both remaining objects.
    QTest::mousePress(canvas(), Qt::LeftButton, Qt::NoModifier, body.bottomRight() - QPoint(2, 4));
    QTest::mouseMove(canvas(), body.topLeft() + QPoint(1, 1));
    QTest::mouseRelease(canvas(), Qt::LeftButton, Qt::NoModifier, body.topLeft() + QPoint(1, 1));
    QCOMPARE(document().selection().objects.size(), 2);

    // The property panel writes centimetres.
    document().selectObjects({S("Memo2")});
    QApplication::processEvents();
    auto* left = widget<QDoubleSpinBox>("edtLeft");
    left->setValue(5.0);
    // setValue alone does not end editing, so the signal the panel acts on is sent by hand.
    emit left->editingFinished();
    // 5 cm is written as 188.9765 in the template, that is 37.7953 per centimetre.
    QCOMPARE(reportTemplate().findObject(S("Memo2"))->left, 188.9765);
    keepShot(S("3-objects"));
}

void ReportDesignerViewTest::theSqlPageTestsTheStatementAndTheDataTreeFollowsIt() {
    m_view->pages()->setCurrentIndex(1);
    DesignerSqlEditor* sql = m_view->sqlEditor();
    // A new report starts with this statement.
    QCOMPARE(sql->editor()->text(), S("Select * From TimeHist"));
    sql->editor()->setText(S("SELECT ClientID, COUNT(*) AS Charges FROM TimeHist GROUP BY ClientID"));
    widget<QPushButton>("btnTest")->click();
    auto* rows = widget<QTableWidget>("grdTestRows");
    QCOMPARE(rows->columnCount(), 2);
    QCOMPARE(rows->rowCount(), 2);
    // With the seeded history, two clients of five charges each give two rows, and the count
    // column of the first reads 5.
    QCOMPARE(rows->item(0, 1)->text(), S("5"));
    QCOMPARE(widget<QLabel>("lblTestResult")->text(), S("2 rows."));

    sql->editor()->setText(S("SELECT Amount FROM Nowhere"));
    widget<QPushButton>("btnTest")->click();
    // The error shown names the missing table, and the grid loses the earlier rows.
    QVERIFY2(widget<QLabel>("lblTestResult")->text().contains(S("Nowhere")),
             qPrintable(widget<QLabel>("lblTestResult")->text()));
    QCOMPARE(rows->rowCount(), 0);
    keepShot(S("4-sql"));

    // Leaving the page puts the statement into the template, and the data tree reads its fields.
    sql->editor()->setText(S("SELECT ClientID, COUNT(*) AS Charges FROM TimeHist GROUP BY ClientID"));
    // Going back to page 0 writes the statement into the template's SQL variable and rebuilds the
    // data tree from it.
    m_view->pages()->setCurrentIndex(0);
    QCOMPARE(reportTemplate().variable(S("SQL")),
             S("SELECT ClientID, COUNT(*) AS Charges FROM TimeHist GROUP BY ClientID"));
    QTreeWidgetItem* main = m_view->dataTree()->tree()->topLevelItem(0);
    QCOMPARE(main->childCount(), 2);
    QCOMPARE(main->child(1)->text(0), S("Charges"));
    // Undo gives back the statement, on the page as well.
    action("actUndo")->trigger();
    QCOMPARE(reportTemplate().variable(S("SQL")), S("Select * From TimeHist"));
    QCOMPARE(sql->editor()->text(), S("Select * From TimeHist"));
}

void ReportDesignerViewTest::theEnginesDesignerSeamOpensTheWindowModallyOnANewReport() {
    // The window and model made by init are dropped so that only the window the engine opens is on
    // screen.
    m_view.reset();
    m_model.reset();
    ReportEngine& engine = m_data->engine();
    engine.clear();
    const QSqlDatabase database = m_data->connection();
    // The designer gets the connection through a function returning the copy captured here.
    WidgetReportDesigner designer(m_prompt, [database] { return database; });
    designer.setReportFolder(m_data->folder());
    // The engine opens its designer through this object; it is unset after design returns because
    // the designer lives on this function's stack.
    engine.setDesigner(&designer);
    QString title;
    QStringList fields;
    // design() blocks in a modal window, so the checks are queued to run from its event loop; if
    // no such window is active they do nothing and the checks after design fail.
    QTimer::singleShot(0, [&] {
        auto* window = qobject_cast<TfrmReportDesignerView*>(QApplication::activeModalWidget());
        if (!window)
            return;
        title = window->windowTitle();
        QTreeWidgetItem* main = window->dataTree()->tree()->topLevelItem(0);
        for (int i = 0; i < main->childCount(); ++i)
            fields.append(main->child(i)->text(0));
        // Rejecting ends the modal loop, so design returns.
        window->reject();
    });
    engine.design();
    engine.setDesigner(nullptr);
    QVERIFY2(title.contains(S("New report")), qPrintable(title));
    QVERIFY(fields.contains(S("ClientID")));
    QCOMPARE(engine.variable(S("SQL")), S("Select * From TimeHist"));
    QVERIFY(m_prompt.messages.isEmpty()); // nothing changed, nothing asked
}

void ReportDesignerViewTest::keyboardLettersAndTabOrderFollowTheWindow() {
    // Null when the window has no tab widget; the loop then checks the window once as it is.
    auto* pages = m_view->findChild<QTabWidget*>();
    for (int page = 0; page < (pages ? pages->count() : 1); ++page) {
        if (pages)
            pages->setCurrentIndex(page);
        const QStringList keyboardFaults = WindowConventions::keyboardFaults(m_view.get());
        QVERIFY2(keyboardFaults.isEmpty(), qPrintable(keyboardFaults.join(QLatin1Char('\n'))));
    }
}

QTEST_MAIN(ReportDesignerViewTest)
#include "ReportDesignerViewTest.moc"
