/*
 * A main window that previews a report held in a ReportPreview, which it owns. Its actions come
 * from the model's command list, and the menus and tool bars look them up by name, so buildActions
 * must run before them. The user's actions call the model; the model's signals refresh the widgets
 * through applyModel (guarded by m_applying), move the page view, or show the progress of long
 * work. The window restores its placement when it opens and saves it when it closes, and it
 * deletes itself on close.
 */
#include "ReportPreviewView.h"

#include "PreviewIcons.h"
#include "ReportPageView.h"
#include "app/ChvError.h"
#include "app/Messages.h"
#include "app/TLocalizer.h"
#include "app/WindowPlacementApplier.h"
#include "reports/preview/ReportPreview.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QProgressBar>
#include <QRegularExpression>
#include <QScreen>
#include <QSpinBox>
#include <QStatusBar>
#include <QToolBar>
#include <QToolButton>

namespace {

// Zoom list entries that are no percentage.
constexpr int FitWidthEntry = -1;
// Negative data values, so they can never clash with a percentage in the zoom list.
constexpr int WholePageEntry = -2;

} // namespace

ReportPreviewView::ReportPreviewView(std::unique_ptr<ReportPreview> model, const QString& settingsFile,
                                     const TLocalizer* localizer, QWidget* parent)
    : QMainWindow(parent, Qt::Window)
    , m_model(std::move(model))
    , m_settingsFile(settingsFile) {
    // The window takes the model's object name.
    setObjectName(m_model->objectName());
    // The window is deleted when it closes, and its unique_ptr destroys the model with it.
    setAttribute(Qt::WA_DeleteOnClose);
    m_pageView = new ReportPageView(*m_model, this);
    setCentralWidget(m_pageView);
    // Actions first: the menus, tool bar and find bar all look them up by name.
    buildActions();
    buildMenus();
    buildToolBar();
    buildFindBar();
    buildStatusBar();
    // The tool bar above the pages comes first for Tab, as it is seen.
    setTabOrder(m_edtPage, m_cboZoom);
    // Tab goes page number, then zoom, then pages.
    setTabOrder(m_cboZoom, m_pageView);

    // A page at a readable size in a window that fits the screen; the size the user gave it last time wins.
    QSize size(960, 1040);
    // 960 × 1040, shrunk to 90 % of the primary screen's available area when that is smaller.
    if (const QScreen* screen = QApplication::primaryScreen())
        size = size.boundedTo(screen->availableSize() * 0.9);
    resize(size);
    if (localizer)
        localizer->TranslateForm(this);
    // Signals are bound before the first applyModel, which then fills every widget at once.
    bindModel();
    applyModel();
    // A failure to restore the placement is shown as a warning, and the window still opens.
    if (!m_settingsFile.isEmpty()) {
        try {
            WindowPlacementApplier::restore(m_model->prompt(), this, m_settingsFile);
        } catch (const ChvError& error) {
            ShowMessageBox(m_model->prompt(), error.message(), MessageIcon::Warning);
        }
    }
    // The page view starts with the focus, so the keys scroll the pages at once.
    m_pageView->setFocus();
}

// If the window is destroyed while work is running, this pops the one wait cursor that workStarted
// pushed.
ReportPreviewView::~ReportPreviewView() {
    if (m_busy)
        QApplication::restoreOverrideCursor();
}

// Makes one QAction per model command, stored in m_actions by command name.
void ReportPreviewView::buildActions() {
    for (const Command& command : m_model->commands) {
        auto* entry = new QAction(command.caption, this);
        entry->setObjectName(command.name);
        entry->setStatusTip(command.hint);
        if (!command.shortcut.isEmpty()) {
            entry->setShortcut(QKeySequence(command.shortcut));
            // The tool tip shows the hint with the shortcut in the platform's own notation.
            entry->setToolTip(
                QStringLiteral("%1 (%2)").arg(command.hint, entry->shortcut().toString(QKeySequence::NativeText)));
        } else {
            entry->setToolTip(command.hint);
        }
        // Icons are drawn in the palette's button-text colour so that they match the theme; names
        // without a figure get an empty icon.
        entry->setIcon(PreviewIcons::icon(command.name, palette().color(QPalette::ButtonText)));
        entry->setIconVisibleInMenu(false);
        const QString name = command.name;
        // Export1 is not connected to Execute; its menu of formats does the work.
        if (name != QLatin1String("Export1")) // it opens the menu of formats
            connect(entry, &QAction::triggered, this, [this, name] { m_model->Execute(name); });
        // Added to the window, so its shortcut works wherever the focus is inside it.
        addAction(entry); // its key works wherever the focus is in the window
        m_actions.insert(name, entry);
    }
    // The keys most keyboards give for zooming besides Ctrl++ and Ctrl+-.
    action(QStringLiteral("ZoomIn1"))
        ->setShortcuts({QKeySequence(QStringLiteral("Ctrl++")), QKeySequence(QStringLiteral("Ctrl+="))});
    // setShortcuts replaces the command's single shortcut with both keys.
    action(QStringLiteral("ZoomOut1"))
        ->setShortcuts({QKeySequence(QStringLiteral("Ctrl+-")), QKeySequence(QStringLiteral("Ctrl+_"))});
    // The three zoom modes are checkable; applyModel sets their checked state from the model.
    for (const QString& name :
         {QStringLiteral("ZoomActualSize1"), QStringLiteral("ZoomFitWidth1"), QStringLiteral("ZoomWholePage1")})
        action(name)->setCheckable(true);

    // The export formats: Export1 opens their menu.
    auto* formats = new QMenu(this);
    formats->setObjectName(QStringLiteral("ExportMenu"));
    for (ReportExportFormat format : m_model->exportFormats()) {
        QAction* entry = formats->addAction(ReportPreview::exportCaption(format));
        // The object name is "Export" followed by the upper-cased suffix; for a suffix of pdf,
        // that gives ExportPDF.
        entry->setObjectName(QStringLiteral("Export%1").arg(ReportExportSuffix(format).toUpper()));
        connect(entry, &QAction::triggered, this, [this, format] { m_model->exportTo(format); });
        m_exportActions << entry;
    }
    // A tool button for this action shows its menu.
    QAction* exportAction = action(QStringLiteral("Export1"));
    exportAction->setMenu(formats);
}

void ReportPreviewView::buildMenus() {
    QMenuBar* bar = menuBar();
    bar->setObjectName(QStringLiteral("MainMenu1"));
    // In each list, an empty string stands for a separator.
    const auto addMenu = [this, bar](const char* name, const QString& caption, const QStringList& entries) {
        QMenu* menu = bar->addMenu(caption);
        menu->setObjectName(QLatin1String(name));
        for (const QString& entry : entries) {
            if (entry.isEmpty())
                menu->addSeparator();
            else
                menu->addAction(action(entry));
        }
        return menu;
    };
    addMenu("File1", QStringLiteral("&File"),
            {QStringLiteral("Print1"), QStringLiteral("Export1"), QStringLiteral("SendMail1"), QString(),
             QStringLiteral("OpenReport1"), QStringLiteral("SaveReport1"), QString(), QStringLiteral("Close1")});
    addMenu("View1", QStringLiteral("&View"),
            {QStringLiteral("ZoomIn1"), QStringLiteral("ZoomOut1"), QString(), QStringLiteral("ZoomActualSize1"),
             QStringLiteral("ZoomFitWidth1"), QStringLiteral("ZoomWholePage1")});
    addMenu("Go1", QStringLiteral("&Go"),
            {QStringLiteral("FirstPage1"), QStringLiteral("PriorPage1"), QStringLiteral("NextPage1"),
             QStringLiteral("LastPage1"), QString(), QStringLiteral("GoToPage1")});
    addMenu("Search1", QStringLiteral("&Search"),
            {QStringLiteral("Find1"), QStringLiteral("FindNext1"), QStringLiteral("FindPrevious1")});
}

void ReportPreviewView::buildToolBar() {
    m_toolBar = addToolBar(QStringLiteral("Preview"));
    m_toolBar->setObjectName(QStringLiteral("ToolBar1"));
    m_toolBar->setMovable(false);
    m_toolBar->setFloatable(false);
    m_toolBar->setIconSize(QSize(20, 20));
    m_toolBar->setToolButtonStyle(Qt::ToolButtonIconOnly);
    // Adds an action whose tool button shows its caption beside the icon.
    const auto withCaption = [this](const QString& name) {
        m_toolBar->addAction(action(name));
        auto* button = qobject_cast<QToolButton*>(m_toolBar->widgetForAction(action(name)));
        button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        return button;
    };
    withCaption(QStringLiteral("Print1"));
    // InstantPopup opens the format menu on any click, because Export1 itself does nothing when
    // triggered.
    withCaption(QStringLiteral("Export1"))->setPopupMode(QToolButton::InstantPopup);
    m_toolBar->addAction(action(QStringLiteral("SendMail1")));
    m_toolBar->addSeparator();

    m_toolBar->addAction(action(QStringLiteral("FirstPage1")));
    m_toolBar->addAction(action(QStringLiteral("PriorPage1")));
    m_edtPage = new QSpinBox(m_toolBar);
    m_edtPage->setObjectName(QStringLiteral("edtPage"));
    // Without spin buttons, the box is a page-number field that shows "Page N of M".
    m_edtPage->setButtonSymbols(QAbstractSpinBox::NoButtons);
    // valueChanged fires only when the editing is done, not on every digit typed.
    m_edtPage->setKeyboardTracking(false);
    m_edtPage->setAlignment(Qt::AlignCenter);
    m_edtPage->setAccessibleName(QStringLiteral("Page number"));
    m_edtPage->setToolTip(action(QStringLiteral("GoToPage1"))->toolTip());
    m_toolBar->addWidget(m_edtPage);
    m_toolBar->addAction(action(QStringLiteral("NextPage1")));
    m_toolBar->addAction(action(QStringLiteral("LastPage1")));
    m_toolBar->addSeparator();

    m_toolBar->addAction(action(QStringLiteral("ZoomOut1")));
    m_cboZoom = new QComboBox(m_toolBar);
    m_cboZoom->setObjectName(QStringLiteral("cboZoom"));
    // Editable, so that a percentage can be typed; NoInsert keeps typed values out of the list.
    m_cboZoom->setEditable(true);
    m_cboZoom->setInsertPolicy(QComboBox::NoInsert);
    m_cboZoom->setAccessibleName(QStringLiteral("Zoom"));
    m_cboZoom->setToolTip(QStringLiteral("Zoom: a fitting or a percentage"));
    // The item data tells a fitting from a percentage in the activated handler.
    m_cboZoom->addItem(QStringLiteral("Fit width"), FitWidthEntry);
    m_cboZoom->addItem(QStringLiteral("Whole page"), WholePageEntry);
    for (int percent : ReportPreview::ZoomSteps())
        m_cboZoom->addItem(QStringLiteral("%1 %").arg(percent), percent);
    m_cboZoom->setMinimumContentsLength(10);
    m_toolBar->addWidget(m_cboZoom);
    m_toolBar->addAction(action(QStringLiteral("ZoomIn1")));
    m_toolBar->addSeparator();

    m_toolBar->addAction(action(QStringLiteral("Find1")));
}

// Builds the find bar at the bottom, hidden until focusField shows it.
void ReportPreviewView::buildFindBar() {
    // Below the pages, shown by Ctrl+F; Esc in it hides it again.
    m_findBar = new QToolBar(QStringLiteral("Find"), this);
    m_findBar->setObjectName(QStringLiteral("FindBar1"));
    m_findBar->setMovable(false);
    m_findBar->setFloatable(false);
    m_findBar->setIconSize(QSize(20, 20));
    m_findBar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    addToolBar(Qt::BottomToolBarArea, m_findBar);
    auto* label = new QLabel(QStringLiteral("Fin&d:"), m_findBar);
    label->setObjectName(QStringLiteral("lblFind"));
    label->setContentsMargins(6, 0, 6, 0);
    m_findBar->addWidget(label);
    m_edtFind = new QLineEdit(m_findBar);
    m_edtFind->setObjectName(QStringLiteral("edtFind"));
    m_edtFind->setPlaceholderText(QStringLiteral("Text to find"));
    m_edtFind->setClearButtonEnabled(true);
    m_edtFind->setMinimumWidth(220);
    m_edtFind->setMaximumWidth(360);
    // The filter catches Esc in this field.
    m_edtFind->installEventFilter(this);
    label->setBuddy(m_edtFind);
    m_findBar->addWidget(m_edtFind);
    m_findBar->addAction(action(QStringLiteral("FindPrevious1")));
    m_findBar->addAction(action(QStringLiteral("FindNext1")));
    auto* spacer = new QWidget(m_findBar);
    spacer->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    m_findBar->addWidget(spacer);
    QAction* hide = m_findBar->addAction(
        PreviewIcons::icon(QStringLiteral("Close1"), palette().color(QPalette::ButtonText)), QStringLiteral("Hide"));
    hide->setObjectName(QStringLiteral("HideFind1"));
    hide->setToolTip(QStringLiteral("Hide the find bar (Esc)"));
    // The hide button shows only its icon, though the bar shows text beside icons.
    qobject_cast<QToolButton*>(m_findBar->widgetForAction(hide))->setToolButtonStyle(Qt::ToolButtonIconOnly);
    connect(hide, &QAction::triggered, this, &ReportPreviewView::hideFindBar);
    m_findBar->hide();
}

// Hides the bar and gives the focus back to the pages.
void ReportPreviewView::hideFindBar() {
    m_findBar->hide();
    m_pageView->setFocus();
}

// Esc comes first as a ShortcutOverride and then as a KeyPress. Accepting the override keeps any
// window shortcut on Esc from firing.
bool ReportPreviewView::eventFilter(QObject* watched, QEvent* event) {
    // Esc in the find field hides the find bar instead of closing the window.
    if (watched == m_edtFind && (event->type() == QEvent::ShortcutOverride || event->type() == QEvent::KeyPress) &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape &&
        static_cast<QKeyEvent*>(event)->modifiers() == Qt::NoModifier) {
        // The override is accepted but passed on, so the key then arrives as a KeyPress.
        event->accept();
        if (event->type() == QEvent::KeyPress)
            hideFindBar();
        // Only the KeyPress is consumed, after it has hidden the bar.
        return event->type() == QEvent::KeyPress;
    }
    return QMainWindow::eventFilter(watched, event);
}

void ReportPreviewView::buildStatusBar() {
    QStatusBar* bar = statusBar();
    bar->setObjectName(QStringLiteral("StatusBar1"));
    m_lblStatus = new QLabel(bar);
    m_lblStatus->setObjectName(QStringLiteral("lblStatus"));
    // The status text takes all the spare width, and the permanent widgets sit on the right.
    bar->addWidget(m_lblStatus, 1);
    m_progress = new QProgressBar(bar);
    m_progress->setObjectName(QStringLiteral("pbWork"));
    m_progress->setMaximumWidth(160);
    m_progress->setTextVisible(false);
    // Hidden until workStarted shows it.
    m_progress->hide();
    bar->addPermanentWidget(m_progress);
    m_lblPage = new QLabel(bar);
    m_lblPage->setObjectName(QStringLiteral("lblPage"));
    bar->addPermanentWidget(m_lblPage);
    m_lblZoom = new QLabel(bar);
    m_lblZoom->setObjectName(QStringLiteral("lblZoom"));
    // Wide enough for "400 %" plus 8 pixels, so the status bar does not shift as the zoom text
    // changes.
    m_lblZoom->setMinimumWidth(m_lblZoom->fontMetrics().horizontalAdvance(QStringLiteral("400 %")) + 8);
    m_lblZoom->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    bar->addPermanentWidget(m_lblZoom);
}

// Model signals refresh the view; widget signals call the model.
void ReportPreviewView::bindModel() {
    connect(m_model.get(), &ReportPreview::changed, this, &ReportPreviewView::applyModel);
    connect(m_model.get(), &ReportPreview::zoomChanged, this, &ReportPreviewView::applyZoomText);
    connect(m_model.get(), &ReportPreview::closeWindow, this, &QWidget::close);
    connect(m_model.get(), &ReportPreview::fieldRequested, this, &ReportPreviewView::focusField);
    connect(m_model.get(), &ReportPreview::workStarted, this, &ReportPreviewView::workStarted);
    connect(m_model.get(), &ReportPreview::workProgress, this, &ReportPreviewView::workProgress);
    connect(m_model.get(), &ReportPreview::workFinished, this, &ReportPreviewView::workFinished);

    // The box counts pages from 1 and the model from 0. While applyModel is setting the value,
    // nothing goes back to the model.
    connect(m_edtPage, &QSpinBox::valueChanged, this, [this](int page) {
        if (!m_applying)
            m_model->goToPage(page - 1);
    });
    // activated fires only on a pick from the list, so it applies the chosen fitting or percentage
    // and then returns the focus to the pages.
    connect(m_cboZoom, &QComboBox::activated, this, [this](int index) {
        const int entry = m_cboZoom->itemData(index).toInt();
        if (entry == FitWidthEntry)
            m_model->setZoomMode(ReportPreview::ZoomMode::FitWidth);
        else if (entry == WholePageEntry)
            m_model->setZoomMode(ReportPreview::ZoomMode::WholePage);
        else
            m_model->setZoomPercent(entry);
        m_pageView->setFocus();
    });
    // A typed zoom is read when Enter is pressed.
    connect(m_cboZoom->lineEdit(), &QLineEdit::returnPressed, this, &ReportPreviewView::zoomTyped);
    // Every change to the find text goes straight to the model, and Enter finds the next match.
    connect(m_edtFind, &QLineEdit::textChanged, m_model.get(), &ReportPreview::setFindText);
    connect(m_edtFind, &QLineEdit::returnPressed, m_model.get(), &ReportPreview::findNext);
}

// Refreshes every widget from the model. m_applying is set throughout, so that value changes made
// here are not sent back to the model.
void ReportPreviewView::applyModel() {
    m_applying = true;
    setWindowTitle(m_model->Caption());
    for (const Command& command : m_model->commands) {
        QAction* entry = action(command.name);
        entry->setEnabled(command.enabled);
        // Only the zoom-mode actions are checkable.
        if (entry->isCheckable())
            entry->setChecked(command.checked);
    }
    // The format entries follow the Export1 command's enabled state.
    for (QAction* entry : m_exportActions)
        entry->setEnabled(m_model->command(QStringLiteral("Export1")).enabled);
    const int pages = m_model->pageCount();
    // With no pages or one page, the page field is disabled, and its range stays 1 to 1.
    m_edtPage->setEnabled(pages > 1);
    m_edtPage->setRange(1, std::max(pages, 1));
    m_edtPage->setPrefix(Translate(QStringLiteral("Page")) + QLatin1Char(' '));
    // With the translations, the box reads, for example, "Page 3 of 12".
    m_edtPage->setSuffix(QLatin1Char(' ') + Translate(QStringLiteral("of %1")).arg(pages));
    m_edtPage->setValue(m_model->currentPage() + 1);
    // The width fits the widest text with the full page count, plus 24 pixels of padding.
    m_edtPage->setMinimumWidth(
        m_edtPage->fontMetrics().horizontalAdvance(m_edtPage->prefix() + QString::number(pages) + m_edtPage->suffix()) +
        24);
    // The text is set only when it differs, since setText would emit textChanged back to
    // setFindText and move the user's cursor.
    if (m_edtFind->text() != m_model->findText())
        m_edtFind->setText(m_model->findText());
    m_lblPage->setText(m_model->pageStatus());
    // While work runs, the label keeps the work's text.
    if (!m_busy)
        m_lblStatus->setText(m_model->statusMessage());
    applyZoomText();
    m_applying = false;
}

// Shows the zoom in the status bar and in the zoom list.
void ReportPreviewView::applyZoomText() {
    m_lblZoom->setText(m_model->zoomStatus());
    // The list is left alone while the user is typing in it.
    if (m_cboZoom->lineEdit()->hasFocus())
        return; // the user is typing a zoom
    switch (m_model->zoomMode()) {
    case ReportPreview::ZoomMode::FitWidth:
        m_cboZoom->setCurrentIndex(m_cboZoom->findData(FitWidthEntry));
        break;
    case ReportPreview::ZoomMode::WholePage:
        m_cboZoom->setCurrentIndex(m_cboZoom->findData(WholePageEntry));
        break;
    case ReportPreview::ZoomMode::Percent:
        // If the rounded percentage is not in the list, findData gives −1 and no entry is
        // selected; the next line still shows the model's zoom text.
        m_cboZoom->setCurrentIndex(m_cboZoom->findData(qRound(m_model->zoomFactor() * 100)));
        m_cboZoom->setEditText(m_model->zoomStatus());
        break;
    }
}

// A typed value such as "130" or "130%" becomes "130" once the % is removed and the spaces
// trimmed.
void ReportPreviewView::zoomTyped() {
    // "130", "130 %" or "130%"; a fitting typed by its name is picked by activated.
    const QString typed = m_cboZoom->currentText().remove(QLatin1Char('%')).trimmed();
    bool number = false;
    const double percent = typed.toDouble(&number);
    // Text that is not a number, such as a fitting's name, is ignored here.
    if (number)
        m_model->setZoomPercent(percent);
    // The focus moves first, so that applyZoomText no longer sees the list as being typed in and
    // rewrites its text from the model.
    m_pageView->setFocus();
    applyZoomText();
}

// The model asks for a field by name: edtPage focuses the page field, and any other name opens the
// find bar.
void ReportPreviewView::focusField(const QString& fieldName) {
    if (fieldName == QLatin1String("edtPage")) {
        m_edtPage->setFocus(Qt::ShortcutFocusReason);
        m_edtPage->selectAll(); // the number, without "Page" and "of M"
    } else {
        // The find bar may be hidden, so it is shown before it gets the focus.
        m_findBar->show();
        m_edtFind->setFocus(Qt::ShortcutFocusReason);
        m_edtFind->selectAll();
    }
}

// The model's work runs synchronously, so the view shows its start at once.
void ReportPreviewView::workStarted(const QString& text) {
    // Only one wait cursor is pushed, however many times work starts before it finishes.
    if (!m_busy)
        QApplication::setOverrideCursor(Qt::WaitCursor);
    m_busy = true;
    m_lblStatus->setText(text);
    // A range of 0 to 0 shows a busy bar until workProgress gives a total.
    m_progress->setRange(0, 0);
    m_progress->show();
    // The work runs before the event loop comes back: the status bar is painted now.
    statusBar()->repaint();
}

// For example, 3 done of 10 fills the bar to 30 %; the status bar is repainted at once because the
// event loop is not running.
void ReportPreviewView::workProgress(int done, int total) {
    // Setting a real range ends the busy display.
    m_progress->setRange(0, total);
    m_progress->setValue(done);
    statusBar()->repaint();
}

// Pops the wait cursor and shows the model's status again.
void ReportPreviewView::workFinished() {
    // The cursor is popped only if workStarted pushed it.
    if (m_busy)
        QApplication::restoreOverrideCursor();
    m_busy = false;
    m_progress->hide();
    m_lblStatus->setText(m_model->statusMessage());
}

// Saves the window's placement and always lets the window close; a failure to save only shows a
// warning.
void ReportPreviewView::closeEvent(QCloseEvent* event) {
    if (!m_settingsFile.isEmpty()) {
        try {
            WindowPlacementApplier::save(m_model->prompt(), this, m_settingsFile);
        } catch (const ChvError& error) {
            ShowMessageBox(m_model->prompt(), error.message(), MessageIcon::Warning);
        }
    }
    event->accept();
}
