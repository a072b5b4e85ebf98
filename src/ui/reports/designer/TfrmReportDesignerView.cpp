/*
 * Builds the report designer dialog: a tab widget with the Design page (data tree above variables
 * panel on the left, the canvas in a scroll area in the middle, the property panel on the right),
 * the SQL page and a Preview page, plus a menu bar, a tool bar and a status label all driven by
 * one set of named actions kept in m_actions and looked up through action(). Document changes go
 * through tryEdit, which turns a ChvError into a warning instead of letting it escape the slot.
 * updateStates re-enables actions, sets the caption and rewrites the status line on template,
 * selection and undo-clean changes. Leaving the SQL page, opening, saving, previewing and closing
 * first call applyPendingEdits and stop when the SQL editor refuses its statement.
 */
#include "TfrmReportDesignerView.h"

#include "DesignerCanvas.h"
#include "DesignerDataTree.h"
#include "DesignerPropertyPanel.h"
#include "DesignerSqlEditor.h"
#include "DesignerVariablesPanel.h"
#include "app/ChvError.h"
#include "app/Messages.h"
#include "reports/ReportPreviewView.h"
#include "reports/ReportTemplate.h"
#include "reports/ReportTextObject.h"
#include "reports/ReportUnits.h"
#include "reports/WidgetReportPrinter.h"
#include "reports/designer/DesignerProperties.h"
#include "reports/designer/TfrmReportDesigner.h"
#include "reports/preview/ReportPreview.h"

#include <QActionGroup>
#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QInputDialog>
#include <QLabel>
#include <QMenuBar>
#include <QMimeData>
#include <QRegularExpression>
#include <QScrollArea>
#include <QSplitter>
#include <QTabWidget>
#include <QToolBar>
#include <QVBoxLayout>

#include <algorithm>

namespace {

using Kind = ReportBand::Kind;
// Clipboard format of copied objects; paste prefers it and falls back to plain text.
const QString ObjectsMimeType = QStringLiteral("application/x-chronvale-report-objects");

// These values are the tab indexes, so they must follow the order of the addTab calls in the
// constructor.
enum Page { DesignPage = 0, SqlPage = 1, PreviewPage = 2 };

} // namespace

TfrmReportDesignerView::TfrmReportDesignerView(TfrmReportDesigner& model, QWidget* parent)
    : QDialog(parent)
    , m_model(model) {
    setObjectName(QStringLiteral("frmReportDesigner"));
    setWindowFlag(Qt::WindowMaximizeButtonHint);
    setSizeGripEnabled(true);
    DesignerDocument& document = m_model.document();

    // The panels exist before buildActions runs, because it hangs the clipboard actions on
    // m_canvas.
    m_canvas = new DesignerCanvas(document, m_model.prompt());
    m_dataTree = new DesignerDataTree(m_model);
    m_variables = new DesignerVariablesPanel(document, m_model.engine(), m_model.prompt());
    m_properties = new DesignerPropertyPanel(document, m_model.prompt());
    m_sqlEditor = new DesignerSqlEditor(m_model);

    // Actions come before the menus and the tool bar, which look every entry up by name.
    buildActions();
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto* menus = new QMenuBar(this);
    buildMenus(menus);
    layout->setMenuBar(menus);
    auto* toolBar = new QToolBar(this);
    toolBar->setObjectName(QStringLiteral("tbDesigner"));
    toolBar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    buildToolBar(toolBar);
    layout->addWidget(toolBar);

    m_pages = new QTabWidget(this);
    m_pages->setObjectName(QStringLiteral("tabPages"));
    m_pages->setDocumentMode(true);
    auto* design = new QSplitter(Qt::Horizontal);
    design->setObjectName(QStringLiteral("splDesign"));
    auto* left = new QSplitter(Qt::Vertical);
    left->addWidget(m_dataTree);
    left->addWidget(m_variables);
    design->addWidget(left);
    auto* scroll = new QScrollArea;
    scroll->setObjectName(QStringLiteral("scrPage"));
    scroll->setWidget(m_canvas);
    scroll->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    scroll->setBackgroundRole(QPalette::Dark);
    design->addWidget(scroll);
    design->addWidget(m_properties);
    // Only the canvas column stretches when the dialog is resized; 200, 800 and 280 are the
    // starting widths of the three columns.
    design->setStretchFactor(0, 0);
    design->setStretchFactor(1, 1);
    design->setStretchFactor(2, 0);
    design->setSizes({200, 800, 280});
    m_pages->addTab(design, Translate(QStringLiteral("Design")));
    m_pages->addTab(m_sqlEditor, Translate(QStringLiteral("SQL")));
    m_previewPage = new QWidget;
    m_previewPage->setObjectName(QStringLiteral("pagePreview"));
    auto* previewLayout = new QVBoxLayout(m_previewPage);
    previewLayout->setContentsMargins(0, 0, 0, 0);
    m_pages->addTab(m_previewPage, Translate(QStringLiteral("Preview")));
    layout->addWidget(m_pages, 1);
    m_lblStatus = new QLabel(this);
    m_lblStatus->setObjectName(QStringLiteral("lblStatus"));
    m_lblStatus->setContentsMargins(6, 3, 6, 3);
    layout->addWidget(m_lblStatus);

    // When the SQL statement is refused, switching back re-enters this handler with page equal to
    // SqlPage while m_lastPage is still SqlPage, so the condition fails and m_lastPage stays on
    // the SQL page.
    connect(m_pages, &QTabWidget::currentChanged, this, [this](int page) {
        if (m_lastPage == SqlPage && page != SqlPage && !m_sqlEditor->apply()) {
            m_pages->setCurrentIndex(SqlPage);
            return;
        }
        m_lastPage = page;
        if (page == PreviewPage)
            showPreview();
    });
    // Once the canvas has placed an object, every insert tool is unchecked so the next click
    // selects again.
    connect(m_canvas, &DesignerCanvas::insertFinished, this, [this] {
        for (const char* name : {"actInsertText", "actInsertLine", "actInsertRectangle", "actInsertPicture"})
            action(QLatin1String(name))->setChecked(false);
    });
    connect(m_canvas, &DesignerCanvas::editTextRequested, this, &TfrmReportDesignerView::editText);
    connect(m_dataTree, &DesignerDataTree::fieldActivated, this, &TfrmReportDesignerView::placeField);
    // An applied statement can change the fields, so the data tree reads them again.
    connect(m_sqlEditor, &DesignerSqlEditor::statementApplied, m_dataTree, &DesignerDataTree::refresh);
    connect(&document, &DesignerDocument::templateChanged, this, &TfrmReportDesignerView::updateStates);
    connect(&document, &DesignerDocument::selectionChanged, this, &TfrmReportDesignerView::updateStates);
    connect(&document.undoStack(), &QUndoStack::cleanChanged, this, &TfrmReportDesignerView::updateStates);

    // Translation runs after all widgets exist; the data tree and action states are filled once
    // here because no signal has fired yet.
    TranslateForm(this);
    resize(1320, 880);
    m_dataTree->refresh();
    updateStates();
    m_canvas->setFocus();
}

// Hides QWidget::addAction: the action is registered on the dialog, so its shortcut works there,
// and stored under its object name for action().
QAction* TfrmReportDesignerView::addAction(const QString& name, const QString& text, const QKeySequence& key) {
    auto* created = new QAction(Translate(text), this);
    created->setObjectName(name);
    if (!key.isEmpty())
        created->setShortcut(key);
    QWidget::addAction(created);
    m_actions.insert(name, created);
    return created;
}

void TfrmReportDesignerView::buildActions() {
    DesignerDocument& document = m_model.document();
    connect(addAction(QStringLiteral("actOpen"), QStringLiteral("&Open..."), QKeySequence::Open), &QAction::triggered,
            this, [this] {
                // The data tree is read again only when a file was actually opened.
                if (applyPendingEdits() && m_model.fileOpen())
                    m_dataTree->refresh();
            });
    connect(addAction(QStringLiteral("actSave"), QStringLiteral("&Save"), QKeySequence::Save), &QAction::triggered,
            this, [this] {
                if (applyPendingEdits())
                    m_model.fileSave();
                // States are updated even when nothing was saved, so the caption always follows
                // the undo stack's clean state.
                updateStates();
            });
    connect(addAction(QStringLiteral("actSaveAs"), QStringLiteral("Save &As...")), &QAction::triggered, this, [this] {
        if (applyPendingEdits())
            m_model.fileSaveAs();
        updateStates();
    });
    connect(addAction(QStringLiteral("actClose"), QStringLiteral("&Close")), &QAction::triggered, this,
            &TfrmReportDesignerView::reject);

    // Fixed captions (the tool bar keeps its width); the tool tip names the step.
    QUndoStack& stack = document.undoStack();
    // The captions stay fixed and only the tool tip names the step, e.g. "Undo" followed by the
    // undo stack's text for the step.
    QAction* undo = addAction(QStringLiteral("actUndo"), QStringLiteral("&Undo"), QKeySequence::Undo);
    connect(undo, &QAction::triggered, &stack, &QUndoStack::undo);
    connect(&stack, &QUndoStack::canUndoChanged, undo, &QAction::setEnabled);
    connect(&stack, &QUndoStack::undoTextChanged, undo,
            [undo](const QString& text) { undo->setToolTip(Translate(QStringLiteral("Undo")) + u' ' + text); });
    undo->setEnabled(stack.canUndo());
    QAction* redo = addAction(QStringLiteral("actRedo"), QStringLiteral("&Redo"));
    // Redo answers both the platform's redo key and Ctrl+Y.
    redo->setShortcuts({QKeySequence::Redo, QKeySequence(Qt::CTRL | Qt::Key_Y)});
    connect(redo, &QAction::triggered, &stack, &QUndoStack::redo);
    connect(&stack, &QUndoStack::canRedoChanged, redo, &QAction::setEnabled);
    connect(&stack, &QUndoStack::redoTextChanged, redo,
            [redo](const QString& text) { redo->setToolTip(Translate(QStringLiteral("Redo")) + u' ' + text); });
    redo->setEnabled(stack.canRedo());

    connect(addAction(QStringLiteral("actCut"), QStringLiteral("Cu&t"), QKeySequence::Cut), &QAction::triggered, this,
            &TfrmReportDesignerView::cut);
    connect(addAction(QStringLiteral("actCopy"), QStringLiteral("&Copy"), QKeySequence::Copy), &QAction::triggered,
            this, &TfrmReportDesignerView::copy);
    connect(addAction(QStringLiteral("actPaste"), QStringLiteral("&Paste"), QKeySequence::Paste), &QAction::triggered,
            this, &TfrmReportDesignerView::paste);
    connect(addAction(QStringLiteral("actDelete"), QStringLiteral("&Delete"), QKeySequence::Delete),
            &QAction::triggered, this, [this] { tryEdit([this] { m_model.document().deleteSelection(); }); });
    connect(
        addAction(QStringLiteral("actSelectAll"), QStringLiteral("Select &all on the band"), QKeySequence::SelectAll),
        &QAction::triggered, this, [this] {
            // Selects only the objects of the current band; nothing happens when no band is
            // current.
            const ReportBand* band = m_model.document().reportTemplate().findBand(m_model.document().currentBand());
            if (!band)
                return;
            QStringList names;
            for (const auto& object : band->objects)
                names.append(object->name);
            m_model.document().selectObjects(names);
        });
    // The delete and clipboard keys belong to the page; editors of the panels keep theirs.
    for (const char* name : {"actCut", "actCopy", "actPaste", "actDelete", "actSelectAll"})
        action(QLatin1String(name))->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    // The clipboard and delete actions move from the dialog to the canvas; with
    // WidgetWithChildrenShortcut they fire only while focus is in the canvas, so the SQL editor
    // and the panel editors keep their own keys.
    for (const char* name : {"actCut", "actCopy", "actPaste", "actDelete", "actSelectAll"}) {
        QWidget::removeAction(action(QLatin1String(name)));
        m_canvas->addAction(action(QLatin1String(name)));
    }

    auto* tools = new QActionGroup(this);
    // At most one insert tool is checked at a time, and clicking the checked one unchecks it.
    tools->setExclusionPolicy(QActionGroup::ExclusionPolicy::ExclusiveOptional);
    const std::pair<const char*, std::pair<const char*, ReportObject::Kind>> inserts[] = {
        {"actInsertText", {"&Text", ReportObject::Kind::Text}},
        {"actInsertLine", {"&Line", ReportObject::Kind::Line}},
        {"actInsertRectangle", {"&Rectangle", ReportObject::Kind::Rectangle}},
        {"actInsertPicture", {"&Picture...", ReportObject::Kind::Picture}},
    };
    for (const auto& [name, entry] : inserts) {
        QAction* insert = addAction(QLatin1String(name), QLatin1String(entry.first));
        insert->setCheckable(true);
        insert->setToolTip(Translate(QStringLiteral("Click on a band to place it")));
        tools->addAction(insert);
        const ReportObject::Kind kind = entry.second;
        // On toggling off, the insert kind is cleared only while the canvas still holds this
        // tool's kind, so switching tools never clears the kind the newly checked tool set,
        // whatever order the two toggled signals come in.
        connect(insert, &QAction::toggled, this, [this, kind](bool on) {
            if (on)
                m_canvas->setInsertKind(kind);
            else if (m_canvas->insertKind() == kind)
                m_canvas->setInsertKind(std::nullopt);
            m_canvas->setFocus();
        });
    }

    const std::pair<const char*, std::pair<const char*, Kind>> bands[] = {
        {"actAddReportTitle", {"Report &title", Kind::ReportTitle}},
        {"actAddPageHeader", {"Page &header", Kind::PageHeader}},
        {"actAddGroupHeader", {"&Group header...", Kind::GroupHeader}},
        {"actAddMasterData", {"&Master data", Kind::MasterData}},
        {"actAddDetailData", {"&Detail data", Kind::DetailData}},
        {"actAddGroupFooter", {"Group &footer", Kind::GroupFooter}},
        {"actAddReportSummary", {"Report &summary", Kind::ReportSummary}},
        {"actAddPageFooter", {"&Page footer", Kind::PageFooter}},
        {"actAddChild", {"&Child band", Kind::Child}},
    };
    for (const auto& [name, entry] : bands) {
        // The kind travels as an int and addBand casts it back.
        const int kind = int(entry.second);
        connect(addAction(QLatin1String(name), QLatin1String(entry.first)), &QAction::triggered, this,
                [this, kind] { addBand(kind); });
    }
    connect(addAction(QStringLiteral("actRemoveBand"), QStringLiteral("&Remove band")), &QAction::triggered, this,
            [this] {
                const QString band = m_model.document().currentBand();
                if (!band.isEmpty())
                    tryEdit([this, band] { m_model.document().removeBand(band); });
            });

    using A = DesignerDocument::Alignment;
    const std::pair<const char*, std::pair<const char*, A>> aligns[] = {
        {"actAlignLeft", {"Align &left edges", A::Left}},
        {"actAlignRight", {"Align &right edges", A::Right}},
        {"actAlignTop", {"Align &tops", A::Top}},
        {"actAlignBottom", {"Align &bottoms", A::Bottom}},
        {"actAlignCentre", {"Centre &horizontally", A::HorizontalCentre}},
        {"actAlignMiddle", {"Centre &vertically", A::VerticalCentre}},
        {"actSameWidth", {"Same &width", A::SameWidth}},
        {"actSameHeight", {"Same h&eight", A::SameHeight}},
    };
    // Each alignment is one tryEdit call, so a failing alignment ends in a warning.
    for (const auto& [name, entry] : aligns) {
        const A alignment = entry.second;
        QAction* align = addAction(QLatin1String(name), QLatin1String(entry.first));
        align->setToolTip(Translate(QStringLiteral("Lines the selected objects up with the first one selected")));
        connect(align, &QAction::triggered, this,
                [this, alignment] { tryEdit([this, alignment] { m_model.document().alignSelection(alignment); }); });
    }

    // Each step multiplies or divides by 1.25: 1.0 goes to 1.25, then 1.5625; zooming out once
    // from there gives 1.25 again.
    connect(addAction(QStringLiteral("actZoomIn"), QStringLiteral("Zoom &in"), QKeySequence::ZoomIn),
            &QAction::triggered, this, [this] { m_canvas->setZoom(m_canvas->zoom() * 1.25); });
    connect(addAction(QStringLiteral("actZoomOut"), QStringLiteral("Zoom &out"), QKeySequence::ZoomOut),
            &QAction::triggered, this, [this] { m_canvas->setZoom(m_canvas->zoom() / 1.25); });
    connect(addAction(QStringLiteral("actZoom100"), QStringLiteral("&Actual size"), QKeySequence(Qt::CTRL | Qt::Key_0)),
            &QAction::triggered, this, [this] { m_canvas->setZoom(1.0); });
    QAction* snap = addAction(QStringLiteral("actSnap"), QStringLiteral("&Snap to grid"));
    snap->setCheckable(true);
    snap->setChecked(document.snapToGrid());
    // The canvas is repainted so the change of the snap setting shows at once.
    connect(snap, &QAction::toggled, this, [this](bool on) {
        m_model.document().setSnapToGrid(on);
        m_canvas->update();
    });
    // On the Preview page F5 rebuilds the preview; elsewhere it switches the page, and the
    // currentChanged handler builds it.
    connect(addAction(QStringLiteral("actPreview"), QStringLiteral("Pre&view"), QKeySequence(Qt::Key_F5)),
            &QAction::triggered, this, [this] {
                if (m_pages->currentIndex() == PreviewPage)
                    showPreview();
                else
                    m_pages->setCurrentIndex(PreviewPage);
            });
}

void TfrmReportDesignerView::buildMenus(QMenuBar* bar) {
    // A "-" entry becomes a separator; any other entry must name an action made in buildActions.
    const auto menu = [&](const char* name, const char* title, std::initializer_list<const char*> entries) {
        QMenu* created = bar->addMenu(Translate(QLatin1String(title)));
        created->setObjectName(QLatin1String(name));
        for (const char* entry : entries) {
            if (QLatin1String(entry) == QLatin1String("-"))
                created->addSeparator();
            else
                created->addAction(action(QLatin1String(entry)));
        }
    };
    menu("mnuFile", "&File", {"actOpen", "actSave", "actSaveAs", "-", "actPreview", "-", "actClose"});
    menu("mnuEdit", "&Edit",
         {"actUndo", "actRedo", "-", "actCut", "actCopy", "actPaste", "actDelete", "-", "actSelectAll"});
    menu("mnuInsert", "&Insert", {"actInsertText", "actInsertLine", "actInsertRectangle", "actInsertPicture"});
    menu("mnuBand", "&Band",
         {"actAddReportTitle", "actAddPageHeader", "actAddGroupHeader", "actAddMasterData", "actAddDetailData",
          "actAddGroupFooter", "actAddReportSummary", "actAddPageFooter", "actAddChild", "-", "actRemoveBand"});
    menu("mnuAlign", "&Align",
         {"actAlignLeft", "actAlignRight", "actAlignTop", "actAlignBottom", "-", "actAlignCentre", "actAlignMiddle",
          "-", "actSameWidth", "actSameHeight"});
    menu("mnuView", "&View", {"actZoomIn", "actZoomOut", "actZoom100", "-", "actSnap"});
}

void TfrmReportDesignerView::buildToolBar(QToolBar* bar) {
    // The tool bar shows a subset of the menu actions in this order, with "-" as separator.
    for (const char* entry : {"actOpen",
                              "actSave",
                              "-",
                              "actUndo",
                              "actRedo",
                              "-",
                              "actInsertText",
                              "actInsertLine",
                              "actInsertRectangle",
                              "actInsertPicture",
                              "-",
                              "actAddGroupHeader",
                              "actAddGroupFooter",
                              "-",
                              "actAlignLeft",
                              "actAlignTop",
                              "actSameWidth",
                              "-",
                              "actZoomOut",
                              "actZoomIn",
                              "actSnap",
                              "-",
                              "actPreview"}) {
        if (QLatin1String(entry) == QLatin1String("-"))
            bar->addSeparator();
        else
            bar->addAction(action(QLatin1String(entry)));
    }
}

// The caption comes from the model and is set on each call, so a save or an undo back to the clean
// state shows at once.
void TfrmReportDesignerView::updateStates() {
    DesignerDocument& document = m_model.document();
    setWindowTitle(m_model.caption());
    const DesignerSelection& selection = document.selection();
    const bool objects = !selection.objects.isEmpty();
    // Cut and copy need selected objects; delete follows the whole selection rather than only its
    // objects.
    action(QStringLiteral("actCut"))->setEnabled(objects);
    action(QStringLiteral("actCopy"))->setEnabled(objects);
    action(QStringLiteral("actDelete"))->setEnabled(!selection.isEmpty());
    action(QStringLiteral("actRemoveBand"))->setEnabled(!document.currentBand().isEmpty());
    for (const char* name : {"actAlignLeft", "actAlignRight", "actAlignTop", "actAlignBottom", "actAlignCentre",
                             "actAlignMiddle", "actSameWidth", "actSameHeight"})
        action(QLatin1String(name))->setEnabled(selection.objects.size() > 1);
    const std::pair<const char*, Kind> bands[] = {{"actAddReportTitle", Kind::ReportTitle},
                                                  {"actAddPageHeader", Kind::PageHeader},
                                                  {"actAddGroupHeader", Kind::GroupHeader},
                                                  {"actAddMasterData", Kind::MasterData},
                                                  {"actAddDetailData", Kind::DetailData},
                                                  {"actAddGroupFooter", Kind::GroupFooter},
                                                  {"actAddReportSummary", Kind::ReportSummary},
                                                  {"actAddPageFooter", Kind::PageFooter},
                                                  {"actAddChild", Kind::Child}};
    // Each band action is enabled by the document's own rule for that kind.
    for (const auto& [name, kind] : bands)
        action(QLatin1String(name))->setEnabled(document.canAddBand(kind));

    // The position and size of the first selected object, in centimetres.
    QString status;
    // For example "Text1 (MasterData1): 1.00 cm, 0.50 cm; 4.00 × 0.60 cm  (3 objects selected)",
    // all measures of the first selected object only; with just a band selected, the status is its
    // name.
    if (objects) {
        if (const ReportObject* first = document.reportTemplate().findObject(selection.objects.first())) {
            const auto cm = [](double units) {
                return QString::number(DesignerProperties::toCentimetres(units), 'f', 2);
            };
            status = QStringLiteral("%1 (%2): %3 cm, %4 cm; %5 \u00d7 %6 cm")
                         .arg(first->name, document.bandOfObject(first->name), cm(first->left), cm(first->top),
                              cm(first->width), cm(first->height));
            if (selection.objects.size() > 1)
                status += Translate(QStringLiteral("  (%1 objects selected)")).arg(selection.objects.size());
        }
    } else if (!selection.band.isEmpty()) {
        status = selection.band;
    }
    m_lblStatus->setText(status);
}

// Only a group header asks for a condition; every other kind is added with an empty one.
void TfrmReportDesignerView::addBand(int kindNumber) {
    const Kind kind = Kind(kindNumber);
    QString condition;
    if (kind == Kind::GroupHeader) {
        // Offer the field of the selected text, or the first field of the main data source.
        QString offered;
        // Matches a text that is exactly one field: "[Orders.\"Customer name\"]" offers
        // Orders."Customer name", and "[Orders.Amount]" offers Orders.Amount; "Total:
        // [Orders.Amount]" does not match and offers nothing.
        static const QRegularExpression fieldText(
            QStringLiteral("^\\[([A-Za-z0-9_]+\\.(\"[^\"]+\"|[A-Za-z0-9_]+))\\]$"));
        const DesignerDocument& document = m_model.document();
        if (!document.selection().objects.isEmpty()) {
            if (const auto* text = dynamic_cast<const ReportTextObject*>(
                    document.reportTemplate().findObject(document.selection().objects.first()))) {
                const QRegularExpressionMatch match = fieldText.match(text->text.trimmed());
                if (match.hasMatch())
                    offered = match.captured(1);
            }
        }
        // Fallback when no single-field text is selected: the main data source's first field, with
        // the field name quoted.
        if (offered.isEmpty() && !m_dataTree->mainFields().isEmpty())
            offered = QStringLiteral("%1.\"%2\"").arg(ReportTemplate::MainDataSource, m_dataTree->mainFields().first());
        const std::optional<QString> typed = m_model.prompt().inputText(
            Translate(QStringLiteral("Group header")),
            Translate(QStringLiteral("Condition (a new group starts when its value changes):")), offered);
        // Cancelling the condition prompt adds no band.
        if (!typed)
            return;
        condition = *typed;
    }
    tryEdit([&] { m_model.document().addBand(kind, condition); });
}

// Only text objects are edited here; the property changes only when the dialog is confirmed and
// the text differs.
void TfrmReportDesignerView::editText(const QString& objectName) {
    const auto* text =
        dynamic_cast<const ReportTextObject*>(m_model.document().reportTemplate().findObject(objectName));
    if (!text)
        return;
    bool ok = false;
    const QString changed = QInputDialog::getMultiLineText(
        this, objectName, Translate(QStringLiteral("Text (expressions in [ ]):")), text->text, &ok);
    if (ok && changed != text->text)
        tryEdit([&] { m_model.document().setProperty({objectName}, DesignerProperty::Text, changed); });
}

void TfrmReportDesignerView::copy() {
    const QString copied = m_model.document().copySelection();
    if (copied.isEmpty())
        return;
    // The same text goes out in the custom format and as plain text, so other programs receive
    // text and paste reads back either form; the clipboard takes over the QMimeData.
    auto* mime = new QMimeData;
    mime->setData(ObjectsMimeType, copied.toUtf8());
    mime->setText(copied);
    QApplication::clipboard()->setMimeData(mime);
}

void TfrmReportDesignerView::cut() {
    // Copy runs first so the objects are on the clipboard before they are deleted in one undoable
    // step.
    copy();
    tryEdit([this] { m_model.document().deleteSelection(); });
}

void TfrmReportDesignerView::paste() {
    const QMimeData* held = QApplication::clipboard()->mimeData();
    if (!held)
        return;
    const QString text =
        held->hasFormat(ObjectsMimeType) ? QString::fromUtf8(held->data(ObjectsMimeType)) : held->text();
    DesignerDocument& document = m_model.document();
    // Pastes into the current band, else into the first band of the template; with no bands
    // nothing is pasted.
    QString band = document.currentBand();
    if (band.isEmpty() && !document.reportTemplate().bands().empty())
        band = document.reportTemplate().bands().front()->name;
    if (band.isEmpty())
        return;
    tryEdit([&] { document.paste(text, band); });
}

void TfrmReportDesignerView::placeField(const QString& dataSource, const QString& field) {
    DesignerDocument& document = m_model.document();
    const ReportTemplate& reportTemplate = document.reportTemplate();
    // The field goes onto the current band, else onto the first master data band; with neither
    // nothing is placed.
    const ReportBand* band = reportTemplate.findBand(document.currentBand());
    if (!band) {
        for (const auto& candidate : reportTemplate.bands()) {
            if (candidate->kind() == Kind::MasterData) {
                band = candidate.get();
                break;
            }
        }
    }
    if (!band)
        return;
    // Right of the objects on the top line of the band; on a new line when the row is full.
    double right = 0;
    double bottom = 0;
    // Objects whose top is less than one grid step count as the top line; right is the right edge
    // of that line and bottom the lowest edge of any object.
    for (const auto& object : band->objects) {
        if (object->top < document.gridStep())
            right = std::max(right, object->left + object->width);
        bottom = std::max(bottom, object->top + object->height);
    }
    QPointF place(right, 0);
    // A new field needs 2.5 cm: when the top line already reaches 16 cm of a 17 cm printable
    // width, the field starts at the left edge below the lowest object instead.
    if (right + ReportUnits::fromCentimetres(2.5) > reportTemplate.page().printableSizeUnits().width())
        place = QPointF(0, bottom);
    const QString bandName = band->name;
    tryEdit([&] { document.addFieldText(bandName, place, dataSource, field); });
}

void TfrmReportDesignerView::showPreview() {
    // A refused SQL statement stops the preview before the old preview is deleted.
    if (!applyPendingEdits())
        return;
    // The old preview view is deleted before a new one is built, so the page only ever holds the
    // latest run; on a first visit there is none.
    if (m_preview)
        delete m_preview.data();
    const PreparedReport* report = nullptr;
    {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        report = m_model.generatePreview();
        QApplication::restoreOverrideCursor();
    }
    // Without a prepared report the Design page is shown again.
    if (!report) {
        m_pages->setCurrentIndex(DesignPage);
        return;
    }
    ReportPreview::Hooks hooks;
    // Printing from the embedded preview goes through a printer widget parented to this dialog.
    hooks.print = [this](const PreparedReport& prepared, int currentPage, const ReportPreview::Progress& progress) {
        return WidgetReportPrinter(this).printReport(prepared, currentPage, progress);
    };
    auto previewModel = std::make_unique<ReportPreview>(m_model.prompt(), *report, hooks);
    previewModel->setFolder(m_model.reportFolder());
    auto* view = new ReportPreviewView(std::move(previewModel), QString(), nullptr, m_previewPage);
    // Qt::Widget makes the preview view a child widget inside the page instead of a window of its
    // own.
    view->setWindowFlags(Qt::Widget);
    // Inside the designer the preview's tool bar serves: a second menu bar would mark File and View twice, and
    // a shortcut both windows use (Ctrl+S) would fire neither.
    view->menuBar()->hide();
    QList<QKeySequence> designerKeys;
    // Shortcuts of all actions whose parent is this dialog, including the clipboard actions shown
    // on the canvas, since findChildren follows object parents.
    for (const QAction* own : findChildren<QAction*>(Qt::FindDirectChildrenOnly))
        designerKeys << own->shortcut();
    // Preview actions keep their shortcut only when the designer does not use the same key.
    for (QAction* previewAction : view->findChildren<QAction*>())
        if (!previewAction->shortcut().isEmpty() && designerKeys.contains(previewAction->shortcut()))
            previewAction->setShortcut(QKeySequence());
    m_previewPage->layout()->addWidget(view);
    view->show();
    m_preview = view;
}

// Only the SQL page holds edits outside the document; true means the statement was applied or
// unchanged.
bool TfrmReportDesignerView::applyPendingEdits() {
    return m_sqlEditor->apply();
}

// Runs one document change and turns a ChvError into a warning, so a refused edit leaves the
// dialog open and working.
void TfrmReportDesignerView::tryEdit(const std::function<void()>& change) {
    try {
        change();
    } catch (const ChvError& error) {
        ShowMessageBox(m_model.prompt(), error.message(), MessageIcon::Warning);
    }
}

// Close, the Escape key and the window's close button all end here; the dialog stays open when the
// SQL editor or the model refuses.
void TfrmReportDesignerView::reject() {
    if (!applyPendingEdits() || !m_model.mayClose())
        return;
    QDialog::reject();
}

void TfrmReportDesignerView::closeEvent(QCloseEvent* event) {
    // The event is ignored so the window stays open unless reject goes on to QDialog::reject.
    event->ignore();
    reject();
}
