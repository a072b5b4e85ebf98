/*
 * Builds the dialog for a TfrmReports model and keeps the two in step. Menu entries and buttons
 * take their captions, names, shortcuts, visibility and enabled state from the model's commands,
 * and their clicks go back through execute(). Edits in the tree and the filter fields are written
 * into the model. The model's changed, catalogueLoaded, closeWindow and busy signals drive
 * applyModel, showCatalogue, reject and the wait cursor. While the view itself writes model values
 * into widgets, m_applying is set, so the handlers those writes fire do not pass the values back.
 * Place and size are read from and written to the model's DefaultIniFile when the dialog opens and
 * closes.
 */
#include "TfrmReportsView.h"

#include "app/ChvError.h"
#include "app/FreeMnemonics.h"
#include "app/Messages.h"
#include "app/PickListCombo.h"
#include "app/TConfig.h"
#include "app/WindowPlacementApplier.h"

#include <QAction>
#include <QApplication>
#include <QCompleter>
#include <QDateEdit>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeySequence>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPageSetupDialog>
#include <QPrinter>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QSplitter>
#include <QStyle>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// Item data role that marks a catalogue node as a folder (true) or a report (false). The
// double-click handler and the expand and collapse handlers read it.
constexpr int kFolderRole = Qt::UserRole + 1;

// Mirrors the model's catalogue under parent depth first, keeping child order. It recurses into
// every child, so nodes below a report are shown too.
void addNodes(QTreeWidgetItem* parent, const ReportCatalogueNode& node, const QStyle* style) {
    for (const ReportCatalogueNode& child : node.children) {
        auto* item = new QTreeWidgetItem(parent, {child.text});
        item->setData(0, kFolderRole, child.folder);
        item->setIcon(0, style->standardIcon(child.folder ? QStyle::SP_DirClosedIcon : QStyle::SP_FileIcon));
        addNodes(item, child, style);
    }
}

} // namespace

// The order matters. buildMenus creates the dialog's QVBoxLayout, which buildFields casts and
// fills. bindModel needs every widget to exist. showCatalogue and applyModel come after bindModel,
// and both set m_applying, so the first fill does not call back into the model.
TfrmReportsView::TfrmReportsView(TfrmReports& model, QWidget* parent)
    : QDialog(parent)
    , m_model(model) {
    setObjectName(m_model.objectName());
    setWindowTitle(m_model.Caption);
    setSizeGripEnabled(true);
    buildMenus();
    buildFields();
    resize(760, 480);
    TranslateForm(this);
    bindModel();
    showCatalogue();
    applyModel();
    try {
        // A failure to restore the placement is only shown as a warning, and the dialog still
        // opens at the default 760x480.
        WindowPlacementApplier::restore(m_model.prompt(), this, m_model.config().DefaultIniFile);
    } catch (const ChvError& error) {
        ShowMessageBox(m_model.prompt(), error.message(), MessageIcon::Warning);
    }
    m_tree->setFocus();
}

// Every way of closing (accept, reject, Esc, or the model's closeWindow) ends here. The model
// hears Closing before the placement is saved, and a save error is reported without keeping the
// dialog open.
void TfrmReportsView::done(int result) {
    m_model.Closing();
    try {
        WindowPlacementApplier::save(m_model.prompt(), this, m_model.config().DefaultIniFile);
    } catch (const ChvError& error) {
        ShowMessageBox(m_model.prompt(), error.message(), MessageIcon::Warning);
    }
    QDialog::done(result);
}

// Each menu is listed as an object name, a caption and command names, where an empty name stands
// for a separator. Every action triggers execute() with its name and is kept in m_actions, so
// applyModel can enable it from its command.
void TfrmReportsView::buildMenus() {
    auto* bar = new QMenuBar(this);
    bar->setObjectName(QStringLiteral("MainMenu1"));
    const QList<std::tuple<const char*, QString, QStringList>> menus{
        {"File1",
         QStringLiteral("&File"),
         {QStringLiteral("PrintSetup1"), QStringLiteral("Print1"), QStringLiteral("PrintPreview1"),
          QStringLiteral("EMailReport1"), QStringLiteral("UpgradeReports1"), QString(),
          QStringLiteral("RefreshReports1"), QString(), QStringLiteral("Close1")}},
        {"CustomReports1",
         QStringLiteral("&Custom Reports"),
         {QStringLiteral("NewReport1"), QStringLiteral("EditReport1"), QString(), QStringLiteral("PrintCustomReport1"),
          QStringLiteral("PreviewCustomReport1")}},
        {"Help1",
         QStringLiteral("&Help"),
         {QStringLiteral("Reporting1"), QStringLiteral("GettingStarted1"), QStringLiteral("ReportDesigner1")}}};
    for (const auto& [name, caption, entries] : menus) {
        QMenu* menu = bar->addMenu(caption);
        menu->setObjectName(QLatin1String(name));
        // The whole Custom Reports menu is kept, so applyModel can switch it on or off with
        // CustomReportsEnabled.
        if (QLatin1String(name) == QLatin1String("CustomReports1"))
            m_customMenu = menu;
        for (const QString& entry : entries) {
            if (entry.isEmpty()) {
                menu->addSeparator();
                continue;
            }
            const Command& command = m_model.command(entry);
            QAction* action = menu->addAction(command.caption);
            action->setObjectName(command.name);
            // Esc closes the dialog itself.
            if (!command.shortcut.isEmpty() && command.shortcut != QLatin1String("Esc"))
                action->setShortcut(QKeySequence(command.shortcut, QKeySequence::PortableText));
            action->setVisible(command.visible);
            connect(action, &QAction::triggered, this, [this, entry] { execute(entry); });
            m_actions << action;
        }
    }
    // This layout becomes the dialog's only layout. It holds the menu bar, and buildFields relies
    // on it being a QVBoxLayout.
    auto* layout = new QVBoxLayout(this);
    layout->setMenuBar(bar);
    layout->setContentsMargins(10, 8, 10, 10);
}

// Puts the catalogue tree and the Filters group side by side in a splitter above a right-aligned
// row of buttons. Each label is the buddy of its field, so the label's mnemonic moves focus to
// that field.
void TfrmReportsView::buildFields() {
    auto* layout = static_cast<QVBoxLayout*>(this->layout());
    auto* splitter = new QSplitter(Qt::Horizontal, this);
    m_tree = new QTreeWidget(splitter);
    m_tree->setObjectName(QStringLiteral("tvReports"));
    m_tree->setHeaderHidden(true);
    m_tree->setMinimumWidth(260);

    auto* filters = new QGroupBox(QStringLiteral("Filters"), splitter);
    filters->setObjectName(QStringLiteral("gbFilters"));
    auto* form = new QFormLayout(filters);
    form->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
    // Only creates the label and date edit pair. The two rows are added afterwards, so From comes
    // before To.
    const auto dateField = [this](const char* name, const QString& caption, QLabel** label, QDateEdit** edit) {
        *label = new QLabel(caption, this);
        (*label)->setObjectName(QLatin1String(name) + QStringLiteral("Label"));
        *edit = new QDateEdit(this);
        (*edit)->setObjectName(QLatin1String(name));
        (*edit)->setCalendarPopup(true);
        (*label)->setBuddy(*edit);
    };
    dateField("edtFromDate", QStringLiteral("F&rom"), &m_lblFrom, &m_from);
    dateField("edtToDate", QStringLiteral("&To"), &m_lblTo, &m_to);
    form->addRow(m_lblFrom, m_from);
    form->addRow(m_lblTo, m_to);
    // Unlike dateField, this also adds the form row. The labels start out empty, and applyModel
    // sets their texts from the model.
    const auto accountField = [this, form](const char* labelName, QLabel** label, const char* name,
                                           PickListCombo** list) {
        *label = new QLabel(this);
        (*label)->setObjectName(QLatin1String(labelName));
        *list = new PickListCombo(this);
        (*list)->setObjectName(QLatin1String(name));
        (*list)->setMinimumContentsLength(20);
        (*label)->setBuddy(*list);
        form->addRow(*label, *list);
    };
    accountField("lblClient", &m_lblClient, "cboClient", &m_cboClient);
    accountField("lblProject", &m_lblProject, "cboProject", &m_cboProject);
    accountField("lblTask", &m_lblTask, "cboTask", &m_cboTask);
    m_lblUser = new QLabel(this);
    m_lblUser->setObjectName(QStringLiteral("lblUser"));
    m_cboUser = new QComboBox(this);
    m_cboUser->setObjectName(QStringLiteral("cboUser"));
    // An editable combo with NoInsert keeps typed text out of the item list. The text reaches the
    // model only through currentTextChanged.
    m_cboUser->setEditable(true);
    m_cboUser->setInsertPolicy(QComboBox::NoInsert);
    m_lblUser->setBuddy(m_cboUser);
    form->addRow(m_lblUser, m_cboUser);
    // Equal stretch factors share extra width evenly between the tree and the filters.
    splitter->setStretchFactor(0, 1);
    splitter->setStretchFactor(1, 1);
    layout->addWidget(splitter, 1);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    // The button names are looked up as model commands. Each button's objectName is set to the
    // command's name, which bindModel and applyModel later use to find its command again.
    for (const char* name : {"btnPrint", "btnPreview", "btnEdit", "btnHelp", "btnClose"}) {
        const Command& command = m_model.command(QLatin1String(name));
        auto* button = new QPushButton(command.caption, this);
        button->setObjectName(command.name);
        // Turning auto-default off stops a focused button from taking the Enter key. Index 1 is
        // btnPreview, so Enter previews the selected report.
        button->setAutoDefault(false);
        buttons->addWidget(button);
        m_buttons << button;
    }
    m_buttons[1]->setDefault(true);
    layout->addLayout(buttons);
}

// Walks from item up to its top-level ancestor, prepending each text, so the root comes first. For
// example, report "Summary" in folder "Time" under root "Reports" gives ["Reports", "Time",
// "Summary"]. A null item gives an empty list.
QStringList TfrmReportsView::pathOf(const QTreeWidgetItem* item) {
    QStringList path;
    for (; item; item = item->parent())
        path.prepend(item->text(0));
    return path;
}

// Only the first top-level item is searched, which is the single root that showCatalogue creates.
// At each level the first child whose text matches is taken, so duplicate names resolve to the
// earliest one. Any miss gives nullptr, and a one-element path gives the root.
QTreeWidgetItem* TfrmReportsView::itemAt(const QStringList& path) const {
    if (path.isEmpty() || m_tree->topLevelItemCount() == 0 || m_tree->topLevelItem(0)->text(0) != path.first())
        return nullptr;
    QTreeWidgetItem* item = m_tree->topLevelItem(0);
    for (qsizetype i = 1; i < path.size() && item; ++i) {
        QTreeWidgetItem* next = nullptr;
        for (int c = 0; c < item->childCount() && !next; ++c) {
            if (item->child(c)->text(0) == path[i])
                next = item->child(c);
        }
        item = next;
    }
    return item;
}

// The model is not called for PrintSetup1. The dialog edits a local QPrinter, and every other name
// goes to the model's Execute.
void TfrmReportsView::execute(const QString& name) {
    if (name == QLatin1String("PrintSetup1")) {
        // The printer's page set-up belongs to the desktop; the report's own paper is preset when printing.
        QPrinter printer;
        QPageSetupDialog dialog(&printer, this);
        dialog.exec();
        return;
    }
    m_model.Execute(name);
}

// currentItemChanged is ignored while m_applying is set, because clearing and rebuilding the tree
// also change the current item. The client, project and task combos use activated, which fires
// only on user choices, so they need no guard. The date edits and the user combo also fire on
// programmatic changes, so they check m_applying.
void TfrmReportsView::bindModel() {
    connect(m_tree, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* current) {
        if (!m_applying && current)
            m_model.SelectNode(pathOf(current));
    });
    connect(m_tree, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* item) {
        // Only reports below the root open a preview; folders and the root itself do nothing. The
        // preview is asked of the model directly rather than through execute().
        if (!item->data(0, kFolderRole).toBool() && item->parent())
            m_model.Execute(QStringLiteral("PrintPreview1"));
    });
    connect(m_tree, &QTreeWidget::itemExpanded, this, [this](QTreeWidgetItem* item) {
        if (item->data(0, kFolderRole).toBool())
            item->setIcon(0, style()->standardIcon(QStyle::SP_DirOpenIcon));
    });
    connect(m_tree, &QTreeWidget::itemCollapsed, this, [this](QTreeWidgetItem* item) {
        if (item->data(0, kFolderRole).toBool())
            item->setIcon(0, style()->standardIcon(QStyle::SP_DirClosedIcon));
    });
    connect(m_from, &QDateEdit::dateChanged, this, [this](const QDate& date) {
        if (!m_applying)
            m_model.edtFromDate = date;
    });
    connect(m_to, &QDateEdit::dateChanged, this, [this](const QDate& date) {
        if (!m_applying)
            m_model.edtToDate = date;
    });
    connect(m_cboClient, &QComboBox::activated, this, [this](int index) { m_model.ClientChosen(index); });
    connect(m_cboProject, &QComboBox::activated, this, [this](int index) { m_model.ProjectChosen(index); });
    connect(m_cboTask, &QComboBox::activated, this, [this](int index) { m_model.TaskChosen(index); });
    connect(m_cboUser, &QComboBox::currentTextChanged, this, [this](const QString& text) {
        if (!m_applying)
            m_model.cboUser.text = text;
    });
    for (QPushButton* button : m_buttons) {
        const QString name = button->objectName();
        connect(button, &QPushButton::clicked, this, [this, name] { execute(name); });
    }
    connect(&m_model, &TfrmReports::closeWindow, this, &QDialog::reject);
    connect(&m_model, &TfrmReports::changed, this, &TfrmReportsView::applyModel);
    connect(&m_model, &TfrmReports::catalogueLoaded, this, &TfrmReportsView::showCatalogue);
    // Override cursors stack, so each busy(true) must be matched by one busy(false) to bring the
    // normal cursor back.
    connect(&m_model, &TfrmReports::busy, this, [](bool on) {
        if (on)
            QApplication::setOverrideCursor(Qt::WaitCursor);
        else
            QApplication::restoreOverrideCursor();
    });
}

// Rebuilds the tree from scratch. When the model reports an empty catalogue, the tree is left
// empty. Only the root is expanded and given the open-folder icon; deeper folders start collapsed
// with the closed icon.
void TfrmReportsView::showCatalogue() {
    const QScopedValueRollback<bool> applying(m_applying, true);
    m_tree->clear();
    if (m_model.tvReportsEmpty())
        return;
    auto* root = new QTreeWidgetItem(m_tree, {m_model.tvReports.text});
    root->setData(0, kFolderRole, true);
    root->setIcon(0, style()->standardIcon(QStyle::SP_DirOpenIcon));
    addNodes(root, m_model.tvReports, style());
    root->setExpanded(true);
}

// Pushes the whole model state into the widgets under m_applying, so none of the writes below
// reach the model again. The date edits and their labels are enabled together by datesEnabled.
void TfrmReportsView::applyModel() {
    const QScopedValueRollback<bool> applying(m_applying, true);
    m_from->setDate(m_model.edtFromDate);
    m_to->setDate(m_model.edtToDate);
    for (QWidget* widget : {static_cast<QWidget*>(m_from), static_cast<QWidget*>(m_to),
                            static_cast<QWidget*>(m_lblFrom), static_cast<QWidget*>(m_lblTo)})
        widget->setEnabled(m_model.datesEnabled);
    // The four account labels get their model texts through FreeMnemonics::label, which is also
    // given the dialog.
    FreeMnemonics::label(this, {{m_lblClient, m_model.lblClient.text},
                                {m_lblProject, m_model.lblProject.text},
                                {m_lblTask, m_model.lblTask.text},
                                {m_lblUser, m_model.lblUser.text}});
    m_cboClient->showList(m_model.cboClient);
    m_cboProject->showList(m_model.cboProject);
    m_cboTask->showList(m_model.cboTask);
    for (PickListCombo* combo : {m_cboClient, m_cboProject, m_cboTask})
        combo->setTypeAhead(m_model.AutoFill);
    m_cboClient->setEnabled(m_model.cboClient.enabled);
    m_cboProject->setEnabled(m_model.cboProject.enabled);
    m_cboTask->setEnabled(m_model.cboTask.enabled);
    m_lblClient->setEnabled(m_model.lblClient.enabled);
    m_lblProject->setEnabled(m_model.lblProject.enabled);
    m_lblTask->setEnabled(m_model.lblTask.enabled);
    // The user list is rebuilt only when its items differ from the model's list. Otherwise
    // clearing it on every changed signal would also wipe the text being typed.
    QStringList shown;
    for (int i = 0; i < m_cboUser->count(); ++i)
        shown << m_cboUser->itemText(i);
    if (shown != m_model.cboUserList) {
        m_cboUser->clear();
        m_cboUser->addItems(m_model.cboUserList);
    }
    // The index is the text's position in the model's list, or -1 when the text is not an item,
    // which leaves nothing selected. setEditText then restores the exact text. For example, with
    // list ["ann", "bob"] and text "bo", the index is -1 and the field shows "bo".
    if (m_cboUser->currentText() != m_model.cboUser.text) {
        const int index = m_model.cboUserList.indexOf(m_model.cboUser.text);
        m_cboUser->setCurrentIndex(index);
        m_cboUser->setEditText(m_model.cboUser.text);
    }
    // With AutoFill the existing completer switches to inline completion; without it the completer
    // is removed.
    if (m_model.AutoFill) {
        if (QCompleter* completer = m_cboUser->completer())
            completer->setCompletionMode(QCompleter::InlineCompletion);
    } else {
        m_cboUser->setCompleter(nullptr);
    }
    m_cboUser->setEnabled(m_model.cboUser.enabled);
    m_lblUser->setEnabled(m_model.lblUser.enabled);
    m_customMenu->setEnabled(m_model.CustomReportsEnabled);
    // Every action and button is re-enabled from its command on each change, by looking it up
    // through its objectName.
    for (QAction* action : m_actions)
        action->setEnabled(m_model.command(action->objectName()).enabled);
    for (QPushButton* button : m_buttons)
        button->setEnabled(m_model.command(button->objectName()).enabled);
}
