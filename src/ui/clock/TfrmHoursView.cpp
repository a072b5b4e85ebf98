/*
 * Shows a TfrmHours model in a dialog. The dialog holds a date, up to three account rows with pick
 * lists and new-account buttons, an hours field, an editable comments box, a status line, Save and
 * Cancel buttons, and a menu bar that runs the model's commands by name. The constructor builds
 * the menus, then the fields, translates the form, binds the signals, applies the model once and
 * restores the placement from the config's default settings file; done saves the placement back.
 * The user's edits flow into the model, and the model's changed signal runs applyModel, which
 * m_applying keeps from echoing. showModal reports whether any Save succeeded.
 */
#include "TfrmHoursView.h"

#include "app/ChvError.h"
#include "app/Messages.h"
#include "app/PickListCombo.h"
#include "app/TConfig.h"
#include "app/TLocalizer.h"
#include "app/WindowPlacementApplier.h"

#include <QAction>
#include <QCompleter>
#include <QDateEdit>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMap>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

namespace {

// The button takes its object name and hint from the command. TabFocus lets Tab reach it while a
// mouse click leaves the focus where it was.
QToolButton* newAccountButton(const Command& command, QWidget* parent) {
    auto* button = new QToolButton(parent);
    button->setObjectName(command.name);
    button->setText(QStringLiteral("+"));
    button->setToolTip(command.hint);
    button->setAccessibleName(command.hint);
    button->setFocusPolicy(Qt::TabFocus);
    return button;
}

// A label caption with a mnemonic on the letter at position, the term itself being data the user chose.
QString withMnemonic(const QString& text, int position) {
    // Empty text is returned as it is, which also keeps the clamp below from producing an index of
    // -1.
    if (text.isEmpty())
        return text;
    QString escaped = text;
    // Ampersands in the user's own term are doubled, so they show as plain characters and not as
    // mnemonic markers.
    escaped.replace(QLatin1Char('&'), QStringLiteral("&&"));
    // The position is clamped to the last character. For "Job" with position 5, at becomes 2 and
    // the result is "Jo&b".
    const int at = std::min(position, static_cast<int>(escaped.size()) - 1);
    return escaped.left(at) + QLatin1Char('&') + escaped.mid(at);
}

} // namespace

TfrmHoursView::TfrmHoursView(TfrmHours& model, QWidget* parent)
    : QDialog(parent)
    , m_model(model) {
    setObjectName(m_model.objectName());
    setWindowTitle(m_model.Caption);
    setSizeGripEnabled(true);
    // buildMenus must run first, because it installs the QVBoxLayout that buildFields fetches with
    // layout() and casts.
    buildMenus();
    buildFields();
    resize(480, sizeHint().height());
    // The form is translated after every widget exists and before the model's texts are applied
    // over it.
    TranslateForm(this);
    bindModel();
    applyModel();
    try {
        // A placement that cannot be restored is reported as a warning, and the window still opens
        // at its default size.
        WindowPlacementApplier::restore(m_model.prompt(), this, m_model.config().DefaultIniFile);
    } catch (const ChvError& error) {
        ShowMessageBox(m_model.prompt(), error.message(), MessageIcon::Warning);
    }
    // The hours field holds the focus at the start, and Save returns the focus to it as well.
    m_edtHours->setFocus();
}

bool TfrmHoursView::showModal(TfrmHours& model, QWidget* parent) {
    TfrmHoursView view(model, parent);
    view.exec();
    // m_saved stays true once any Save has succeeded, even if the user later cancels or a later
    // Save fails.
    return view.m_saved;
}

void TfrmHoursView::done(int result) {
    try {
        // Cancel, the model's closeWindow request and the window's own close all reach done, so
        // every closing saves the placement. A failure only warns, and the dialog still closes.
        WindowPlacementApplier::save(m_model.prompt(), this, m_model.config().DefaultIniFile);
    } catch (const ChvError& error) {
        ShowMessageBox(m_model.prompt(), error.message(), MessageIcon::Warning);
    }
    QDialog::done(result);
}

void TfrmHoursView::buildMenus() {
    auto* bar = new QMenuBar(this);
    bar->setObjectName(QStringLiteral("MainMenu1"));
    // Each tuple gives a menu's object name, its caption and the command names it lists. The entry
    // captions come from the model's commands.
    const QList<std::tuple<const char*, QString, QStringList>> menus{
        {"File1", QStringLiteral("&File"), {QStringLiteral("Exit1")}},
        {"View1", QStringLiteral("&View"), {QStringLiteral("Reports1"), QStringLiteral("DataManager1")}},
        {"Help1",
         QStringLiteral("&Help"),
         {QStringLiteral("HelpAddHours1"), QStringLiteral("Contents1"), QStringLiteral("KeywordSearch1")}}};
    for (const auto& [name, caption, entries] : menus) {
        QMenu* menu = bar->addMenu(caption);
        menu->setObjectName(QLatin1String(name));
        for (const QString& entry : entries) {
            const Command& command = m_model.command(entry);
            QAction* action = menu->addAction(command.caption);
            action->setObjectName(command.name);
            // entry is captured by value, so each action passes its own command name to Execute.
            connect(action, &QAction::triggered, this, [this, entry] { m_model.Execute(entry); });
            // m_actions lets applyModel enable or disable each action from the command named by
            // its object name.
            m_actions << action;
        }
    }
    auto* layout = new QVBoxLayout(this);
    // setMenuBar places the bar above the layout's contents instead of adding it as one of the
    // layout's items.
    layout->setMenuBar(bar);
    layout->setContentsMargins(12, 10, 12, 10);
}

void TfrmHoursView::buildFields() {
    // The cast is valid only because buildMenus has already installed a QVBoxLayout on this
    // dialog.
    auto* layout = static_cast<QVBoxLayout*>(this->layout());
    m_grid = new QGridLayout;
    m_grid->setHorizontalSpacing(8);
    m_grid->setVerticalSpacing(6);
    // Column 1 holds the fields and takes any extra width, while the label and button columns keep
    // their size.
    m_grid->setColumnStretch(1, 1);
    layout->addLayout(m_grid);

    m_lblDate = new QLabel(QStringLiteral("&Date"), this);
    m_lblDate->setObjectName(QStringLiteral("lblDate"));
    m_date = new QDateEdit(this);
    m_date->setObjectName(QStringLiteral("DateEdit1"));
    m_date->setCalendarPopup(true);
    m_lblDate->setBuddy(m_date);

    // Fills one account row through its out-parameters: a label with no text yet, a pick list set
    // as the label's buddy, and the command's new-account button. The label text arrives later
    // from the model in applyModel.
    const auto accountRow = [this](const char* labelName, QLabel** label, const char* listName, PickListCombo** list,
                                   const Command& command, QToolButton** button) {
        *label = new QLabel(this);
        (*label)->setObjectName(QLatin1String(labelName));
        *list = new PickListCombo(this);
        (*list)->setObjectName(QLatin1String(listName));
        (*list)->setMinimumContentsLength(24);
        (*label)->setBuddy(*list);
        *button = newAccountButton(command, this);
    };
    accountRow("lblClient", &m_lblClient, "cboClient", &m_cboClient, m_model.btnNewClient, &m_btnNewClient);
    accountRow("lblProject", &m_lblProject, "cboProject", &m_cboProject, m_model.btnNewProject, &m_btnNewProject);
    accountRow("lblTask", &m_lblTask, "cboTask", &m_cboTask, m_model.btnNewTask, &m_btnNewTask);

    m_lblHours = new QLabel(QStringLiteral("H&ours"), this);
    m_lblHours->setObjectName(QStringLiteral("lblHours"));
    m_edtHours = new QLineEdit(this);
    m_edtHours->setObjectName(QStringLiteral("edtHours"));
    m_edtHours->setMaximumWidth(120);
    m_lblHours->setBuddy(m_edtHours);

    m_lblComments = new QLabel(QStringLiteral("Co&mments"), this);
    m_lblComments->setObjectName(QStringLiteral("lblComments"));
    m_cboComments = new QComboBox(this);
    m_cboComments->setObjectName(QStringLiteral("cboComments"));
    m_cboComments->setEditable(true);
    // NoInsert keeps typed comments out of the drop-down, so the list stays exactly what the model
    // supplies.
    m_cboComments->setInsertPolicy(QComboBox::NoInsert);
    m_cboComments->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    m_cboComments->setMinimumContentsLength(24);
    m_lblComments->setBuddy(m_cboComments);
    // placeRows can run only once every row widget has been created.
    placeRows();

    layout->addStretch(1);
    auto* line = new QFrame(this);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    layout->addWidget(line);
    auto* bottom = new QHBoxLayout;
    m_lblStatus = new QLabel(this);
    m_lblStatus->setObjectName(QStringLiteral("lblStatus"));
    m_lblStatus->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_btnSave = new QPushButton(m_model.btnSave.caption, this);
    m_btnSave->setObjectName(m_model.btnSave.name);
    m_btnSave->setToolTip(m_model.btnSave.hint);
    // Save is the default button, so Enter in a field saves. Cancel has auto-default switched off,
    // so it never becomes the default button when it gains the focus.
    m_btnSave->setDefault(true);
    m_btnCancel = new QPushButton(m_model.btnCancel.caption, this);
    m_btnCancel->setObjectName(m_model.btnCancel.name);
    m_btnCancel->setAutoDefault(false);
    bottom->addWidget(m_lblStatus, 1);
    bottom->addWidget(m_btnSave);
    bottom->addWidget(m_btnCancel);
    layout->addLayout(bottom);
}

// Puts the date, the visible account rows in their rank order, the hours and the comments into the grid; the
// tab order follows the rows.
void TfrmHoursView::placeRows() {
    struct Row {
        QLabel* label;
        PickListCombo* field;
        QToolButton* button;
    };
    // The map only finds the widgets that belong to a row; the order on screen comes from
    // visibleRows below.
    const QMap<TfrmHours::AccountRow, Row> rows{
        {TfrmHours::AccountRow::Client, {m_lblClient, m_cboClient, m_btnNewClient}},
        {TfrmHours::AccountRow::Project, {m_lblProject, m_cboProject, m_btnNewProject}},
        {TfrmHours::AccountRow::Task, {m_lblTask, m_cboTask, m_btnNewTask}}};
    // Every account row is hidden first, so a row that visibleRows does not list stays hidden.
    for (const Row& row : rows) {
        row.label->hide();
        row.field->hide();
        row.button->hide();
    }
    int gridRow = 0;
    m_grid->addWidget(m_lblDate, gridRow, 0);
    m_grid->addWidget(m_date, gridRow, 1, Qt::AlignLeft);
    ++gridRow;
    QWidget* previous = m_date;
    for (TfrmHours::AccountRow which : m_model.visibleRows()) {
        const Row& row = rows[which];
        m_grid->addWidget(row.label, gridRow, 0);
        m_grid->addWidget(row.field, gridRow, 1);
        m_grid->addWidget(row.button, gridRow, 2);
        row.label->show();
        row.field->show();
        row.button->show();
        // Tab runs from the date through each visible row's list and then its button, and on to
        // the hours and the comments. With no visible rows it goes straight from the date to the
        // hours.
        setTabOrder(previous, row.field);
        setTabOrder(row.field, row.button);
        previous = row.button;
        ++gridRow;
    }
    m_grid->addWidget(m_lblHours, gridRow, 0);
    m_grid->addWidget(m_edtHours, gridRow, 1, Qt::AlignLeft);
    ++gridRow;
    m_grid->addWidget(m_lblComments, gridRow, 0);
    // The comments box spans columns 1 and 2, under both the fields and the buttons.
    m_grid->addWidget(m_cboComments, gridRow, 1, 1, 2);
    setTabOrder(previous, m_edtHours);
    setTabOrder(m_edtHours, m_cboComments);
}

void TfrmHoursView::bindModel() {
    // applyModel's setDate also fires dateChanged, and the guard keeps that change out of the
    // model.
    connect(m_date, &QDateEdit::dateChanged, this, [this](const QDate& date) {
        if (!m_applying)
            m_model.DateEdit1 = date;
    });
    // activated fires only when the user chooses an item, so these connections need no m_applying
    // guard.
    connect(m_cboClient, &QComboBox::activated, this, [this](int index) { m_model.ClientChosen(index); });
    connect(m_cboProject, &QComboBox::activated, this, [this](int index) { m_model.ProjectChosen(index); });
    connect(m_cboTask, &QComboBox::activated, this, [this](int index) { m_model.TaskChosen(index); });
    for (QToolButton* button : {m_btnNewClient, m_btnNewProject, m_btnNewTask}) {
        const QString name = button->objectName();
        // The button's object name is its command's name, given by newAccountButton, so Execute
        // runs the command that created the button.
        connect(button, &QToolButton::clicked, this, [this, name] { m_model.Execute(name); });
    }
    connect(m_edtHours, &QLineEdit::textChanged, this, [this](const QString& text) {
        if (!m_applying)
            m_model.edtHours.text = text;
    });
    connect(m_edtHours, &QLineEdit::editingFinished, this, [this] {
        // Leaving the field, or pressing Enter in it, hands the hours text to the model's
        // HoursExit, but not while applyModel is changing the text.
        if (!m_applying)
            m_model.HoursExit();
    });
    connect(m_cboComments, &QComboBox::currentTextChanged, this, [this](const QString& text) {
        if (!m_applying)
            m_model.cboComments.text = text;
    });
    connect(m_btnSave, &QPushButton::clicked, this, [this] {
        // The result of Save only sets m_saved. The dialog stays open for the next entry, with the
        // focus back on the hours field.
        if (m_model.Save())
            m_saved = true;
        m_edtHours->setFocus();
    });
    connect(m_btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    // The model can close the window itself; that path also runs through reject and done, so the
    // placement is saved.
    connect(&m_model, &TfrmHours::closeWindow, this, &QDialog::reject);
    connect(&m_model, &TfrmHours::changed, this, &TfrmHoursView::applyModel);
}

void TfrmHoursView::applyModel() {
    const QScopedValueRollback<bool> applying(m_applying, true);
    m_date->setDate(m_model.DateEdit1);
    m_date->setEnabled(m_model.DateEdit1Enabled);
    // The terms are user data, so withMnemonic escapes them. Position 1 marks the second letter of
    // the client term, and 0 marks the first letter of the others.
    m_lblClient->setText(withMnemonic(m_model.lblClient.text, 1));
    m_lblProject->setText(withMnemonic(m_model.lblProject.text, 0));
    m_lblTask->setText(withMnemonic(m_model.lblTask.text, 0));
    m_cboClient->showList(m_model.cboClient);
    m_cboProject->showList(m_model.cboProject);
    m_cboTask->showList(m_model.cboTask);
    for (PickListCombo* combo : {m_cboClient, m_cboProject, m_cboTask})
        combo->setTypeAhead(m_model.AutoFill);
    // The text is set only when it differs, so the cursor of a user who is typing is not moved.
    if (m_edtHours->text() != m_model.edtHours.text)
        m_edtHours->setText(m_model.edtHours.text);
    QStringList shown;
    for (int i = 0; i < m_cboComments->count(); ++i)
        shown << m_cboComments->itemText(i);
    // The list is rebuilt only when the items shown differ from the model's list, because clear()
    // would also wipe the text being edited.
    if (shown != m_model.cboCommentsList) {
        m_cboComments->clear();
        m_cboComments->addItems(m_model.cboCommentsList);
    }
    if (m_cboComments->currentText() != m_model.cboComments.text) {
        // Clearing the index first leaves no item selected, so the box shows exactly the model's
        // text even when that text matches no entry.
        m_cboComments->setCurrentIndex(-1);
        m_cboComments->setEditText(m_model.cboComments.text);
    }
    // With AutoFill on, the box's existing completer completes inline and ignores case. With
    // AutoFill off, the completer is removed.
    if (m_model.AutoFill) {
        if (QCompleter* completer = m_cboComments->completer()) {
            completer->setCompletionMode(QCompleter::InlineCompletion);
            completer->setCaseSensitivity(Qt::CaseInsensitive);
        }
    } else {
        m_cboComments->setCompleter(nullptr);
    }
    m_lblStatus->setText(m_model.lblStatus.text);
    // Each menu action is enabled from the model command that matches the action's object name.
    for (QAction* action : m_actions)
        action->setEnabled(m_model.command(action->objectName()).enabled);
}
