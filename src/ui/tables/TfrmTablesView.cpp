/*
 * Builds the data manager window over a TfrmTables model. It has a menu bar whose actions come
 * from the model's commands, a table picker with a navigator toolbar, a tab holding the SQL
 * console and grid, and one tab per form page. Data flows to the widgets through applyModel, which
 * runs whenever the model signals changed. Widget signals flow back through the model's setters.
 * While widgets are being filled, m_applying is raised so their change signals are not echoed
 * back. The gridReset signal first rebuilds the grid's columns, layout and filter boxes, then
 * applies the rest.
 */
#include "TfrmTablesView.h"

#include "BrowsedGridModel.h"
#include "ColumnFilterBar.h"
#include "TablesFindDialog.h"

#include "app/Messages.h"
#include "app/TConfig.h"
#include "app/WindowPlacementApplier.h"
#include "app/WorkstationLocale.h"
#include "data/TDM.h"
#include "tables/TfrmTables.h"

#include <Qsci/qscilexersql.h>
#include <Qsci/qsciscintilla.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDateEdit>
#include <QFontDatabase>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QProgressDialog>
#include <QPushButton>
#include <QScrollArea>
#include <QSplitter>
#include <QStatusBar>
#include <QStyledItemDelegate>
#include <QTabWidget>
#include <QTableView>
#include <QToolBar>
#include <QVBoxLayout>

namespace {

// A dynamic property that holds the field column on each form editor. It is read on focus change
// to tell the model which field has focus.
const char* const fieldProperty = "chvField";

// The date a date picker shows for "no date": its minimum, displayed blank.
const QDate noDate(1900, 1, 1);

// The grid's cell editor: Enter hands in the text and moves on to the next cell, as Tab does.
class EnterMovesOnDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

protected:
    // Runs on the open cell editor. Enter and Return commit the text and ask the view to open the
    // next cell, as Tab does.
    bool eventFilter(QObject* object, QEvent* event) override {
        auto* editor = qobject_cast<QWidget*>(object);
        if (editor && event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                emit commitData(editor);
                emit closeEditor(editor, QAbstractItemDelegate::EditNextItem);
                // Returning true stops the base filter from handling the same key again.
                return true;
            }
        }
        return QStyledItemDelegate::eventFilter(object, event);
    }
};

} // namespace

TfrmTablesView::TfrmTablesView(TfrmTables& model, QWidget* parent)
    : QDialog(parent)
    , m_model(model) {
    setObjectName(QStringLiteral("frmTables"));
    setWindowTitle(Translate(model.Caption));
    // The flag adds a maximize button, which a dialog has no default for.
    setWindowFlag(Qt::WindowMaximizeButtonHint);
    resize(1000, 640);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 0, 4, 0);
    auto* menus = new QMenuBar(this);
    layout->setMenuBar(menus);
    // The actions are made before the menus because each menu item below is looked up in m_actions
    // by name.
    buildMenus();
    for (const TfrmTables::Menu& menu : m_model.menus()) {
        QMenu* qmenu = menus->addMenu(Translate(menu.caption));
        qmenu->setObjectName(menu.name);
        for (const QString& item : menu.items) {
            // A "-" item becomes a separator.
            if (item == QLatin1String("-"))
                qmenu->addSeparator();
            else
                qmenu->addAction(m_actions.value(item));
        }
    }

    auto* top = new QHBoxLayout;
    auto* label = new QLabel(tr("Select Data to View"), this);
    label->setObjectName(QStringLiteral("lblSelectData"));
    m_lstTables = new QComboBox(this);
    m_lstTables->setObjectName(QStringLiteral("lstTables"));
    m_lstTables->setMinimumWidth(200);
    label->setBuddy(m_lstTables);
    top->addWidget(label);
    top->addWidget(m_lstTables);
    m_navigator = new QToolBar(this);
    m_navigator->setObjectName(QStringLiteral("DBNavigator1"));
    m_navigator->setToolButtonStyle(Qt::ToolButtonTextOnly);
    // Stretch 1 gives the navigator the spare width of the top row.
    top->addWidget(m_navigator, 1);
    layout->addLayout(top);

    m_pages = new QTabWidget(this);
    m_pages->setObjectName(QStringLiteral("PageControl1"));
    layout->addWidget(m_pages, 1);
    // The detail page is added first as tab 0, so form page p becomes tab p+1. ActivePage and
    // applyPage rely on that numbering.
    buildDetailPage();
    buildFormPages();

    auto* status = new QStatusBar(this);
    m_status = new QLabel(status);
    m_status->setObjectName(QStringLiteral("lblStatus"));
    status->addWidget(m_status, 1);
    layout->addWidget(status);

    // The progress dialog is made on the first callback and kept in the lambda's own shared
    // pointer, so it survives between calls. It is dropped when the export ends or is cancelled,
    // so the next export starts with a fresh one.
    m_model.ExportProgress = [this, progress = std::shared_ptr<QProgressDialog>()](qint64 done, qint64 total) mutable {
        // Small tables are written before a progress window would be worth showing.
        if (!progress) {
            progress = std::make_shared<QProgressDialog>(tr("Exporting rows..."), tr("Cancel"), 0, 100, this);
            progress->setWindowModality(Qt::WindowModal);
            progress->setMinimumDuration(500);
        }
        // Rows done become a percentage, so 250 of 1000 shows 25. A total of zero shows 0 instead
        // of dividing by zero.
        progress->setValue(total > 0 ? static_cast<int>(done * 100 / total) : 0);
        // Pending events are processed so the dialog paints and its Cancel button can be clicked
        // during a long export.
        QApplication::processEvents();
        const bool goOn = !progress->wasCanceled();
        if (done >= total || !goOn)
            progress.reset();
        // The result is the model's answer on whether to go on writing rows.
        return goOn;
    };
    // Calls must pair: each true pushes a wait cursor and each false pops one.
    m_model.BusyChanged = [](bool busy) {
        if (busy)
            QApplication::setOverrideCursor(Qt::WaitCursor);
        else
            QApplication::restoreOverrideCursor();
    };
    // The connections are made before FormShow, so any changed or gridReset it emits reaches the
    // view. applyModel then fills every widget once anyway.
    bindModel();
    TranslateForm(this);
    m_model.FormShow();
    applyModel();
}

TfrmTablesView::~TfrmTablesView() {
    // The callbacks and connections capture this. In showModal the model outlives the view, so
    // they are cleared here.
    m_model.ExportProgress = nullptr;
    m_model.BusyChanged = nullptr;
    m_model.disconnect(this);
}

void TfrmTablesView::showModal(TDM& dm, UserPrompt& prompt, WindowFactory& windows, Clock& clock, QWidget* parent) {
    // The view is declared after the model, so it is destroyed first and its destructor can still
    // reach the model.
    TfrmTables model(dm, prompt, windows, clock);
    TfrmTablesView view(model, parent);
    view.exec();
}

void TfrmTablesView::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Placement is restored only on the first show, not each time the window is shown again.
    if (!m_placed) {
        m_placed = true;
        try {
            WindowPlacementApplier::restore(m_model.prompt(), this, m_model.config().DefaultIniFile);
        } catch (const std::exception&) {
            // A settings file that cannot be read leaves the window where it opened.
        }
    }
}

void TfrmTablesView::done(int result) {
    // An open find dialog is closed first, since it works on the model.
    if (m_find)
        m_find->close();
    // The grid's editor hands in what was typed before the window goes.
    m_grid->setFocus();
    // FormClose runs after the editor commit, so it sees the last edit.
    m_model.FormClose();
    try {
        // A failed save is ignored, so closing never stops on the settings file.
        WindowPlacementApplier::save(m_model.prompt(), this, m_model.config().DefaultIniFile);
    } catch (const std::exception&) {
    }
    QDialog::done(result);
}

void TfrmTablesView::buildMenus() {
    for (const TfrmTables::Menu& menu : m_model.menus()) {
        for (const QString& item : menu.items) {
            // A command listed in several menus shares one action.
            if (item == QLatin1String("-") || m_actions.contains(item))
                continue;
            const Command& command = m_model.command(item);
            auto* action = new QAction(Translate(command.caption), this);
            action->setObjectName(command.name);
            if (!command.shortcut.isEmpty())
                action->setShortcut(QKeySequence(command.shortcut));
            // item is captured by value, so each action runs its own command.
            connect(action, &QAction::triggered, this, [this, item] { runCommand(item); });
            m_actions.insert(item, action);
        }
    }
}

void TfrmTablesView::runCommand(const QString& name) {
    // Nothing copied leaves the clipboard as it was.
    if (name == QLatin1String("Copy1") || name == QLatin1String("Cut1")) {
        const QString rows = name == QLatin1String("Copy1") ? m_model.CopyRows() : m_model.CutRows();
        if (!rows.isEmpty())
            QGuiApplication::clipboard()->setText(rows);
    } else if (name == QLatin1String("Paste1")) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        m_model.PasteRows(QGuiApplication::clipboard()->text());
        QApplication::restoreOverrideCursor();
    } else if (name == QLatin1String("Find1") || name == QLatin1String("Replace1")) {
        // The model handles Find1 or Replace1 first; then the matching dialog opens.
        m_model.runCommand(name);
        showFind(name == QLatin1String("Replace1"));
    } else {
        m_model.runCommand(name);
    }
}

void TfrmTablesView::showFind(bool replace) {
    // Only one find dialog is open at a time: the old one closes and frees itself before the new
    // one opens.
    if (m_find)
        m_find->close();
    m_find = new TablesFindDialog(m_model, replace, this);
    m_find->show();
}

void TfrmTablesView::buildDetailPage() {
    auto* page = new QWidget(m_pages);
    page->setObjectName(QStringLiteral("tsDetail"));
    auto* layout = new QVBoxLayout(page);
    auto* splitter = new QSplitter(Qt::Vertical, page);

    m_console = new QWidget(splitter);
    m_console->setObjectName(QStringLiteral("pnlConsole"));
    auto* consoleLayout = new QVBoxLayout(m_console);
    consoleLayout->setContentsMargins(0, 0, 0, 0);
    m_editor = new QsciScintilla(m_console);
    m_editor->setObjectName(QStringLiteral("memSQL"));
    auto* lexer = new QsciLexerSQL(m_editor);
    lexer->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    m_editor->setLexer(lexer);
    // Margin 0 shows line numbers and is wide enough for four digits.
    m_editor->setMarginLineNumbers(0, true);
    m_editor->setMarginWidth(0, QStringLiteral("0000"));
    m_editor->setAutoIndent(true);
    m_editor->setBraceMatching(QsciScintilla::SloppyBraceMatch);
    consoleLayout->addWidget(m_editor, 1);
    auto* consoleBar = new QHBoxLayout;
    auto* run = new QPushButton(tr("&Run (Ctrl+Enter)"), m_console);
    run->setObjectName(QStringLiteral("btnRunSQL"));
    auto* runKey = new QAction(m_editor);
    runKey->setShortcuts(
        {QKeySequence(Qt::CTRL | Qt::Key_Return), QKeySequence(Qt::CTRL | Qt::Key_Enter), QKeySequence(Qt::Key_F5)});
    // The shortcuts act only while focus is inside the console panel, so Ctrl+Enter in the grid or
    // F5 elsewhere does not run SQL.
    runKey->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    m_console->addAction(runKey);
    m_consoleMessage = new QLabel(m_console);
    m_consoleMessage->setObjectName(QStringLiteral("lblSQLMessage"));
    m_consoleMessage->setWordWrap(true);
    m_consoleMessage->setTextInteractionFlags(Qt::TextSelectableByMouse);
    consoleBar->addWidget(run);
    consoleBar->addWidget(m_consoleMessage, 1);
    consoleLayout->addLayout(consoleBar);
    const auto runConsole = [this] {
        // The editor text is copied into the model before each run.
        m_model.ConsoleText = m_editor->text();
        QApplication::setOverrideCursor(Qt::WaitCursor);
        m_model.RunConsole();
        QApplication::restoreOverrideCursor();
    };
    connect(run, &QPushButton::clicked, this, runConsole);
    connect(runKey, &QAction::triggered, this, runConsole);

    auto* gridPanel = new QWidget(splitter);
    auto* gridLayout = new QVBoxLayout(gridPanel);
    gridLayout->setContentsMargins(0, 0, 0, 0);
    gridLayout->setSpacing(0);
    m_grid = new QTableView(gridPanel);
    m_grid->setObjectName(QStringLiteral("DBGrid1"));
    m_gridModel = new BrowsedGridModel(m_model, this);
    m_grid->setModel(m_gridModel);
    // The delegate is parented to the grid, so it is freed with the grid.
    m_grid->setItemDelegate(new EnterMovesOnDelegate(m_grid));
    m_grid->setSelectionBehavior(QAbstractItemView::SelectItems);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grid->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                            QAbstractItemView::AnyKeyPressed);
    m_grid->horizontalHeader()->setSectionsMovable(true);
    m_grid->horizontalHeader()->setSectionsClickable(true);
    m_grid->horizontalHeader()->setHighlightSections(false);
    // Rows have a fixed height of one text line plus 6 pixels and never resize to their contents.
    m_grid->verticalHeader()->setDefaultSectionSize(m_grid->fontMetrics().height() + 6);
    m_grid->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    m_grid->setWordWrap(false);
    // Passing 1 skips the check-box column, so the box under view column i filters field i-1.
    m_filters = new ColumnFilterBar(*m_grid->horizontalHeader(), 1, gridPanel);
    m_filters->setObjectName(QStringLiteral("pnlFilters"));
    gridLayout->addWidget(m_filters);
    gridLayout->addWidget(m_grid, 1);
    splitter->addWidget(m_console);
    splitter->addWidget(gridPanel);
    // The grid panel takes any extra height; the console keeps its size.
    splitter->setStretchFactor(1, 1);
    layout->addWidget(splitter);
    // The caption is entry 0 of PageCaptions; an empty list gives an empty caption.
    m_pages->addTab(page, Translate(m_model.PageCaptions.value(0)));
}

void TfrmTablesView::buildFormPages() {
    const WorkstationLocale& locale = WorkstationLocale::current();
    // Form page p becomes tab p+1 and m_fields[p]. applyPage depends on both indexes.
    for (int p = 0; p < FormPages().size(); ++p) {
        const FormPage& formPage = FormPages()[p];
        auto* scroll = new QScrollArea(m_pages);
        // The object name is "ts" followed by the caption with its spaces removed.
        scroll->setObjectName(QStringLiteral("ts") + QString(formPage.caption).remove(QLatin1Char(' ')));
        scroll->setWidgetResizable(true);
        auto* inner = new QWidget(scroll);
        auto* form = new QFormLayout(inner);
        QHash<QString, QWidget*> widgets;
        for (const FormField& field : formPage.fields) {
            const QString column = field.column;
            QWidget* widget = nullptr;
            switch (field.editor) {
            case FieldEditor::Edit:
            case FieldEditor::ReadOnly: {
                auto* edit = new QLineEdit(inner);
                edit->setReadOnly(field.editor == FieldEditor::ReadOnly);
                connect(edit, &QLineEdit::editingFinished, this, [this, edit, column] {
                    // Only text the user changed is sent, and never while applyModel is filling
                    // the box.
                    if (edit->isModified() && !m_applying) {
                        edit->setModified(false);
                        m_model.setPageValue(column, edit->text());
                    }
                });
                widget = edit;
                break;
            }
            case FieldEditor::Memo: {
                auto* memo = new QPlainTextEdit(inner);
                memo->setMinimumHeight(80);
                connect(memo, &QPlainTextEdit::textChanged, this, [this, memo, column] {
                    if (!m_applying) {
                        m_applying = true; // the memo keeps its cursor while the model takes the text
                        m_model.setPageValue(column, memo->toPlainText());
                        m_applying = false;
                    }
                });
                widget = memo;
                break;
            }
            case FieldEditor::Lookup:
            case FieldEditor::LoginList: {
                auto* combo = new QComboBox(inner);
                combo->setEditable(true);
                // NoInsert keeps typed text out of the item list, which applyPage rebuilds from
                // the model.
                combo->setInsertPolicy(QComboBox::NoInsert);
                connect(combo, &QComboBox::activated, this, [this, combo, column](int index) {
                    if (!m_applying)
                        m_model.setPageValue(column, combo->itemData(index).toString());
                });
                connect(combo->lineEdit(), &QLineEdit::editingFinished, this, [this, combo, column] {
                    if (!m_applying && combo->lineEdit()->isModified()) {
                        combo->lineEdit()->setModified(false);
                        // A typed text names the ID itself: what precedes the description, if any.
                        m_model.setPageValue(column, combo->currentText().section(QStringLiteral(" \u2014 "), 0, 0));
                    }
                });
                widget = combo;
                break;
            }
            case FieldEditor::DatePicker: {
                auto* date = new QDateEdit(inner);
                date->setCalendarPopup(true);
                date->setDisplayFormat(locale.fullYearDateFormat());
                date->setMinimumDate(noDate);
                // The minimum date shows as a single space, so noDate looks empty.
                date->setSpecialValueText(QStringLiteral(" "));
                connect(date, &QDateEdit::dateChanged, this, [this, column](const QDate& value) {
                    if (!m_applying)
                        m_model.setPageValue(column, value == noDate
                                                         ? QVariant(QDateTime())
                                                         : QVariant(QDateTime(value, QTime(0, 0), Qt::UTC)));
                });
                widget = date;
                break;
            }
            case FieldEditor::CheckBox: {
                auto* check = new QCheckBox(inner);
                connect(check, &QCheckBox::toggled, this, [this, column](bool on) {
                    if (!m_applying)
                        m_model.setPageValue(column, on ? 1 : 0);
                });
                widget = check;
                break;
            }
            case FieldEditor::Choice: {
                auto* combo = new QComboBox(inner);
                for (const QString& choice : field.choices)
                    combo->addItem(Translate(choice));
                connect(combo, &QComboBox::activated, this, [this, column](int index) {
                    if (!m_applying)
                        m_model.setPageValue(column, index);
                });
                widget = combo;
                break;
            }
            }
            widget->setObjectName(QStringLiteral("db") + column);
            // An editable combo's line edit gets the property too, because focus lands there
            // rather than on the combo.
            widget->setProperty(fieldProperty, column);
            if (auto* combo = qobject_cast<QComboBox*>(widget); combo && combo->lineEdit())
                combo->lineEdit()->setProperty(fieldProperty, column);
            // When the model has no label, the field name plus a colon is used.
            auto* label = new QLabel(m_model.FieldLabels.value(column, column + QLatin1Char(':')), inner);
            label->setObjectName(QStringLiteral("lbl") + column);
            label->setBuddy(widget);
            form->addRow(label, widget);
            widgets.insert(column, widget);
        }
        scroll->setWidget(inner);
        m_pages->addTab(scroll, Translate(formPage.caption));
        // m_fields[p] maps each column of form page p to its editor.
        m_fields << widgets;
    }
}

void TfrmTablesView::bindModel() {
    connect(&m_model, &TfrmTables::changed, this, &TfrmTablesView::applyModel);
    connect(&m_model, &TfrmTables::gridReset, this, &TfrmTablesView::resetGrid);
    // The model can ask the window to close; it then closes as rejected, through done.
    connect(&m_model, &TfrmTables::closeWindow, this, [this] { done(QDialog::Rejected); });
    connect(m_lstTables, &QComboBox::activated, this, [this](int index) {
        if (m_applying)
            return;
        m_grid->setFocus(); // an open cell editor hands in its text first
        QApplication::setOverrideCursor(Qt::WaitCursor);
        m_model.PickEntry(index);
        QApplication::restoreOverrideCursor();
    });
    // Tab changes made by applyModel are not echoed back to the model.
    connect(m_pages, &QTabWidget::currentChanged, this, [this](int page) {
        if (!m_applying)
            m_model.ChangePage(page);
    });
    connect(m_grid->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int section) {
        // Section 0 is the check-box column and does not sort. Section n sorts field n-1.
        if (section > 0) {
            QApplication::setOverrideCursor(Qt::WaitCursor);
            m_model.SortByColumn(section - 1);
            QApplication::restoreOverrideCursor();
        }
    });
    // Moves are reported even while applying; reportLayout checks m_applying itself.
    connect(m_grid->horizontalHeader(), &QHeaderView::sectionMoved, this, [this] { reportLayout(); });
    connect(m_grid->horizontalHeader(), &QHeaderView::sectionResized, this, [this] {
        if (!m_applying)
            reportLayout();
    });
    connect(m_filters, &ColumnFilterBar::filterEdited, this, [this](int column, const QString& text) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        // The bar passes view columns and the model takes field indexes, which are one less.
        m_model.setFilterText(column - 1, text);
        QApplication::restoreOverrideCursor();
    });
    connect(m_grid->selectionModel(), &QItemSelectionModel::currentChanged, this, [this](const QModelIndex& current) {
        if (m_applying || !current.isValid())
            return;
        // The current cell is copied into the model. A cell in the check-box column changes the
        // row but keeps the previous SelectedColumn.
        m_model.CurrentRow = current.row();
        if (current.column() > 0)
            m_model.SelectedColumn = current.column() - 1;
    });
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
        // Only widgets that carry the field property report focus. Focus moving anywhere else
        // keeps the last field.
        if (now && now->property(fieldProperty).isValid())
            m_model.FocusedField = now->property(fieldProperty).toString();
    });

    // The button captions and handlers are in toolbar order. They are matched by index with the
    // object names below.
    const QList<std::pair<QString, std::function<void()>>> navigator{
        {tr("First"), [this] { m_model.navFirst(); }},
        {tr("Prior"), [this] { m_model.navPrior(); }},
        {tr("Next"), [this] { m_model.navNext(); }},
        {tr("Last"), [this] { m_model.navLast(); }},
        {tr("Insert"), [this] { m_model.navInsert(); }},
        {tr("Delete"), [this] { m_model.navDelete(); }},
        {tr("Post"),
         [this] {
             // Focus moves to the grid first, so an open cell editor commits before the post.
             m_grid->setFocus();
             m_model.navPost();
         }},
        {tr("Cancel"), [this] { m_model.navCancel(); }},
        {tr("Refresh"), [this] { m_model.navRefresh(); }},
    };
    const QStringList names{QStringLiteral("nbFirst"), QStringLiteral("nbPrior"),  QStringLiteral("nbNext"),
                            QStringLiteral("nbLast"),  QStringLiteral("nbInsert"), QStringLiteral("nbDelete"),
                            QStringLiteral("nbPost"),  QStringLiteral("nbCancel"), QStringLiteral("nbRefresh")};
    for (int i = 0; i < navigator.size(); ++i) {
        QAction* action = m_navigator->addAction(navigator[i].first);
        action->setObjectName(names[i]);
        connect(action, &QAction::triggered, this, navigator[i].second);
    }
}

void TfrmTablesView::applyModel() {
    // Raised so the widget signals caused by the updates below are not sent back to the model.
    m_applying = true;
    // The table list is rebuilt only when its count differs from the model's.
    if (m_lstTables->count() != m_model.lstTables.size()) {
        m_lstTables->clear();
        m_lstTables->addItems(m_model.lstTables);
    }
    m_lstTables->setCurrentIndex(m_model.TableIndex);
    m_pages->setCurrentIndex(m_model.ActivePage);
    for (auto it = m_actions.cbegin(); it != m_actions.cend(); ++it) {
        const Command& command = m_model.command(it.key());
        it.value()->setEnabled(command.enabled);
        it.value()->setVisible(command.visible);
    }
    // The console shows only while the SQL file entry is picked and the detail page is active, and
    // never for a non-admin user.
    const bool sqlFile = m_model.TableIndex == SqlFileEntry && !m_model.nonAdmin();
    m_console->setVisible(sqlFile && m_model.ActivePage == 0);
    // The editor is not overwritten while it has focus, so text being typed is not lost.
    if (sqlFile && m_editor->text() != m_model.ConsoleText && !m_editor->hasFocus())
        m_editor->setText(m_model.ConsoleText);
    // An error replaces the result text and shows in red.
    if (!m_model.ConsoleError.isEmpty()) {
        m_consoleMessage->setStyleSheet(QStringLiteral("color: #b00020;"));
        m_consoleMessage->setText(m_model.ConsoleError);
    } else {
        m_consoleMessage->setStyleSheet(QString());
        m_consoleMessage->setText(m_model.ConsoleResult);
    }
    m_filters->setVisible(m_model.GridTable() != nullptr);
    // The detail page counts grid rows; a form page counts the rows behind it.
    const qint64 rows = m_model.ActivePage == 0 ? m_model.gridRowCount() : m_model.PageRows.count();
    QString status = tr("%1 rows").arg(rows);
    // For example, "120 rows, 3 checked". On a form page with PageRow 3 the text becomes "Row 4 of
    // 120", and " - editing" or " - inserting" is added outside browse state.
    if (m_model.ActivePage == 0 && m_model.checkedCount() > 0)
        status += QStringLiteral(", ") + tr("%1 checked").arg(m_model.checkedCount());
    if (m_model.ActivePage != 0 && m_model.PageRow >= 0)
        status = tr("Row %1 of %2").arg(m_model.PageRow + 1).arg(rows);
    if (m_model.State != TfrmTables::EditState::Browse)
        status +=
            QStringLiteral(" - ") + (m_model.State == TfrmTables::EditState::Insert ? tr("inserting") : tr("editing"));
    m_status->setText(status);
    // Lowered before the row or page sync, each of which raises it again itself.
    m_applying = false;
    if (m_model.ActivePage == 0)
        selectCurrentRow();
    else
        applyPage();
}

void TfrmTablesView::selectCurrentRow() {
    // An out-of-range row, including -1 for no row, leaves the grid as it is.
    if (m_model.CurrentRow < 0 || m_model.CurrentRow >= m_gridModel->rowCount())
        return;
    const QModelIndex current = m_grid->currentIndex();
    const int column = m_model.SelectedColumn + 1;
    // When the grid is already on that cell there is no move, so the view does not jump.
    if (current.row() == m_model.CurrentRow && current.column() == column)
        return;
    // Raised so currentChanged does not write the same row back to the model.
    m_applying = true;
    const QModelIndex index = m_gridModel->index(static_cast<int>(m_model.CurrentRow), column);
    m_grid->setCurrentIndex(index);
    m_grid->scrollTo(index);
    m_applying = false;
}

void TfrmTablesView::applyPage() {
    // Tab 0 is the detail page, so tab 2 shows form page 1.
    const int page = m_model.ActivePage - 1;
    if (page < 0 || page >= m_fields.size())
        return;
    const BrowsedTable* table = m_model.PageRows.table();
    m_applying = true;
    for (const FormField& field : FormPages()[page].fields) {
        QWidget* widget = m_fields[page].value(field.column);
        if (!widget)
            continue;
        // A field missing from the current table shows an empty value.
        const int index = table ? table->indexOf(field.column) : -1;
        const QVariant value = index >= 0 ? m_model.PageValues.value(index) : QVariant();
        const bool readOnly = m_model.PageReadOnly || field.editor == FieldEditor::ReadOnly;
        if (auto* edit = qobject_cast<QLineEdit*>(widget)) {
            // A line edit with unsent typing keeps it. Otherwise its text comes from pageText
            // rather than the raw value.
            if (!edit->isModified())
                edit->setText(m_model.pageText(field.column));
            edit->setReadOnly(readOnly);
        } else if (auto* memo = qobject_cast<QPlainTextEdit*>(widget)) {
            // Text is set only when it differs, so the memo keeps its cursor.
            if (memo->toPlainText() != value.toString())
                memo->setPlainText(value.toString());
            memo->setReadOnly(readOnly);
        } else if (auto* date = qobject_cast<QDateEdit*>(widget)) {
            const QDateTime dateTime = value.toDateTime();
            // A null date shows as noDate, which is displayed blank.
            date->setDate(dateTime.isValid() ? dateTime.date() : noDate);
            date->setReadOnly(readOnly);
        } else if (auto* check = qobject_cast<QCheckBox*>(widget)) {
            check->setChecked(value.toInt() != 0);
            check->setEnabled(!readOnly);
        } else if (auto* combo = qobject_cast<QComboBox*>(widget)) {
            if (field.editor == FieldEditor::Choice) {
                combo->setCurrentIndex(value.toInt());
            } else {
                // Lookup and login lists are rebuilt from the model on each apply.
                combo->clear();
                if (field.editor == FieldEditor::LoginList) {
                    for (const QString& login : m_model.LoginList)
                        combo->addItem(login, login);
                } else {
                    for (const LookupEntry& entry : m_model.Lookups.value(field.column))
                        combo->addItem(entry.text.isEmpty() ? entry.id
                                                            : entry.id + QStringLiteral(" \u2014 ") + entry.text,
                                       entry.id);
                }
                // A value that is not in the list still shows as the edit text.
                const int found = combo->findData(value.toString());
                if (found >= 0)
                    combo->setCurrentIndex(found);
                else
                    combo->setEditText(value.toString());
            }
            combo->setEnabled(!readOnly);
        }
        // The ID labels follow the firm's terms.
        if (auto* label = qobject_cast<QLabel*>(
                m_pages->widget(page + 1)->findChild<QLabel*>(QStringLiteral("lbl") + field.column)))
            label->setText(m_model.FieldLabels.value(field.column, field.column + QLatin1Char(':')));
    }
    m_applying = false;
}

void TfrmTablesView::resetGrid() {
    // Stays raised while columns are moved and resized, so those header signals report no layout
    // back.
    m_applying = true;
    QHash<QString, QString> titles;
    // Only saved columns with a title override the shown name.
    for (const GridColumnLayout& column : m_model.GridLayout)
        if (!column.title.isEmpty())
            titles.insert(column.field, column.title);
    m_gridModel->setTitles(titles);
    m_gridModel->reset();
    QHeaderView* header = m_grid->horizontalHeader();
    // Default columns: every column shown in table order, sized to its title and first rows.
    for (int logical = 0; logical < header->count(); ++logical) {
        header->setSectionHidden(logical, false);
        const int visual = header->visualIndex(logical);
        // moveSection works on visual places. After the loop every column sits at the place equal
        // to its logical index.
        if (visual != logical)
            header->moveSection(visual, logical);
    }
    // The check-box column is 24 pixels wide.
    m_grid->setColumnWidth(0, 24);
    for (int column = 1; column < m_gridModel->columnCount(); ++column) {
        const ColumnKind kind = m_model.gridColumnKind(column - 1);
        // The base width is 260 for memos, 170 for date-times and 110 otherwise, and a flag takes
        // half, 55. A column is never narrower than its name plus 28 pixels, so a name 90 pixels
        // wide gives 118.
        const int base = kind == ColumnKind::Memo ? 260 : kind == ColumnKind::DateTime ? 170 : 110;
        m_grid->setColumnWidth(
            column, std::max(base / (kind == ColumnKind::Flag ? 2 : 1),
                             m_grid->fontMetrics().horizontalAdvance(m_model.gridColumnName(column - 1)) + 28));
    }
    // The saved layout then overrides these defaults.
    applyLayout();
    QStringList filters;
    for (int column = 0; column < m_model.gridColumnCount(); ++column)
        filters << m_model.filterText(column);
    // The filter boxes are rebuilt for the new columns with the model's text for each field.
    m_filters->rebuild(filters);
    m_applying = false;
    // Runs after m_applying drops, so the row and then the rest of the window sync normally.
    selectCurrentRow();
    applyModel();
}

void TfrmTablesView::applyLayout() {
    const BrowsedTable* table = m_model.GridTable();
    // With no table or no saved layout, the defaults stay.
    if (!table || m_model.GridLayout.isEmpty())
        return;
    QHeaderView* header = m_grid->horizontalHeader();
    for (int position = 0; position < m_model.GridLayout.size(); ++position) {
        const GridColumnLayout& column = m_model.GridLayout[position];
        // A saved field missing from the table gives indexOf -1, hence logical 0, and is skipped.
        const int logical = table->indexOf(column.field) + 1;
        if (logical <= 0)
            continue;
        // Entry p of the saved list goes to visual place p+1, after the check-box column.
        header->moveSection(header->visualIndex(logical), position + 1);
        // A width of -1 hides the column, 0 keeps the default width and a positive value sets it.
        if (column.width < 0)
            header->setSectionHidden(logical, true);
        else if (column.width > 0)
            m_grid->setColumnWidth(logical, column.width);
    }
}

void TfrmTablesView::reportLayout() {
    const BrowsedTable* table = m_model.GridTable();
    if (!table || m_applying)
        return;
    QHeaderView* header = m_grid->horizontalHeader();
    QList<GridColumnLayout> layout;
    // Columns are saved in visual order from place 1. The check-box column, logical 0, is skipped
    // wherever it was moved.
    for (int visual = 1; visual < header->count(); ++visual) {
        const int logical = header->logicalIndex(visual);
        if (logical <= 0)
            continue;
        GridColumnLayout column;
        column.field = table->columns.value(logical - 1).name;
        // A hidden column is saved as width -1, the value applyLayout reads as hidden.
        column.width = header->isSectionHidden(logical) ? -1 : header->sectionSize(logical);
        // The title defaults to the field name. A saved entry for the same field replaces it with
        // its title.
        column.title = column.field;
        for (const GridColumnLayout& saved : m_model.GridLayout)
            if (saved.field == column.field)
                column.title = saved.title;
        column.readOnly = !m_model.gridEditable(logical - 1);
        layout << column;
    }
    // The model receives the whole layout each time, not just the column that changed.
    m_model.GridLayoutChanged(layout);
}
