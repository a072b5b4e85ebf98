/*
 * Shows the options model as a dialog of tabs, one page widget per model page, kept in
 * m_pageWidgets under the page's name. The constructor builds the widgets; refresh decides from
 * visiblePages and currentPage which of them are tabs and which is current, and tab changes go
 * back through setCurrentPage. OK closes the dialog only when the model's OK() passes; the model's
 * selectField signal brings a page forward and focuses the widget whose object name is the field
 * name.
 */
#include "TfrmOptionsView.h"

#include "FormOptionsPageView.h"
#include "NetworkOptionsPageView.h"
#include "TimeSheetOptionsPageView.h"
#include "app/Messages.h"
#include "options/BillingOptionsPage.h"
#include "options/EmailOptionsPage.h"
#include "options/GeneralOptionsPage.h"
#include "options/NetworkOptionsPage.h"
#include "options/ReportingOptionsPage.h"
#include "options/TermsOptionsPage.h"
#include "options/TfrmOptions.h"
#include "options/TimeSheetOptionsPage.h"
#include "options/WorkingDayOptionsPage.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFontDatabase>
#include <QFontDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

TfrmOptionsView::TfrmOptionsView(TfrmOptions& model, QWidget* parent)
    : QDialog(parent)
    , m_model(model) {
    setObjectName(QStringLiteral("TfrmOptions"));
    setWindowTitle(m_model.Caption());
    setModal(true);
    auto* layout = new QVBoxLayout(this);
    m_pages = new QTabWidget(this);
    m_pages->setObjectName(QStringLiteral("PageControl1"));
    // Every page's tab stays in sight: the dialog is at least as wide as the tab bar instead of scrolling it.
    m_pages->tabBar()->setUsesScrollButtons(false);
    layout->addWidget(m_pages);

    // One widget per page of the model, built only for the pages shown.
    const QStringList shown = m_model.visiblePages();
    // Form pages are built only when listed in visiblePages now; a page listed later has no
    // widget, and refresh skips it.
    const auto addForm = [&](FormOptionsPage& page, const char* objectName) {
        if (shown.contains(page.name()))
            m_pageWidgets.insert(page.name(), new FormOptionsPageView(page, QString::fromLatin1(objectName), m_pages));
    };
    addForm(m_model.General, "tsGeneral");
    addForm(m_model.WorkingDay, "tsWorkingDay");
    addForm(m_model.Reporting, "tsReporting");
    addForm(m_model.Terms, "tsTerms");
    if (shown.contains(m_model.TimeSheet.name()))
        m_pageWidgets.insert(m_model.TimeSheet.name(), new TimeSheetOptionsPageView(m_model.TimeSheet, m_pages));
    addForm(m_model.Billing, "tsBilling");
    addForm(m_model.Email, "tsEmail");
    // The network page is built whatever visiblePages says; it becomes a tab only when refresh
    // finds it listed.
    m_pageWidgets.insert(m_model.Network.name(), new NetworkOptionsPageView(m_model.Network, m_pages));
    // The General page learns the dialog's font size and family, with a callback that asks the
    // font database whether a family is installed.
    m_model.General.setDialogFontSize(font().pointSize());
    m_model.General.setDesktopFont(font().family(),
                                   [](const QString& family) { return QFontDatabase::hasFamily(family); });

    auto* buttons = new QDialogButtonBox(this);
    const auto addButton = [&](const Command& command, QDialogButtonBox::ButtonRole role) {
        QPushButton* button = buttons->addButton(Translate(command.caption), role);
        button->setObjectName(command.name);
        return button;
    };
    QPushButton* ok = addButton(m_model.btnOK, QDialogButtonBox::AcceptRole);
    ok->setDefault(true);
    QPushButton* cancel = addButton(m_model.btnCancel, QDialogButtonBox::RejectRole);
    QPushButton* help = addButton(m_model.btnHelp, QDialogButtonBox::HelpRole);
    layout->addWidget(buttons);
    // OK is connected by hand instead of through the button box's accepted signal, so a failed
    // OK() leaves the dialog open.
    connect(ok, &QPushButton::clicked, this, [this] {
        if (m_model.OK())
            accept();
    });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(help, &QPushButton::clicked, this, [this] { m_model.Help(); });

    bindModel();
    refresh();
}

TfrmOptionsView::~TfrmOptionsView() {
    // A field that loses the focus while the window goes is no user's edit: nothing may reach the models now.
    for (QWidget* child : findChildren<QWidget*>())
        child->blockSignals(true);
    // Drops every connection from the model's signals to this dialog, so a later changed or
    // selectField does not reach a dialog being destroyed.
    m_model.disconnect(this);
}

void TfrmOptionsView::bindModel() {
    connect(&m_model, &TfrmOptions::changed, this, &TfrmOptionsView::refresh);
    connect(&m_model, &TfrmOptions::selectField, this, &TfrmOptionsView::selectField);
    // index is -1 when no tab is left; otherwise the tab's widget is mapped back to its page name.
    connect(m_pages, &QTabWidget::currentChanged, this, [this](int index) {
        if (index >= 0)
            m_model.setCurrentPage(m_pageWidgets.key(m_pages->widget(index)));
    });
    connect(&m_model.General, &GeneralOptionsPage::fontRequested, this, [this] {
        bool chosen = false;
        // The font dialog opens on the font named in the font field; only a confirmed choice
        // reaches the model.
        const QFont font = QFontDialog::getFont(&chosen, QFont(m_model.General.edtFont.text), this);
        if (chosen)
            m_model.General.fontChosen(font.family());
    });
}

void TfrmOptionsView::refresh() {
    // With the tab widget's signals blocked, clear, addTab and setCurrentWidget do not report a
    // page change back to the model.
    const QSignalBlocker blocker(m_pages);
    QList<QWidget*> wanted;
    for (const QString& name : m_model.visiblePages()) {
        if (QWidget* page = m_pageWidgets.value(name))
            wanted << page;
    }
    QList<QWidget*> present;
    for (int i = 0; i < m_pages->count(); ++i)
        present << m_pages->widget(i);
    // The tabs are rebuilt only when the set of pages changes, so that editing a field keeps the focus.
    if (present != wanted) {
        // clear removes the tabs without deleting the page widgets, so the same widgets are added
        // again, captioned with their translated page names.
        m_pages->clear();
        for (QWidget* page : wanted)
            m_pages->addTab(page, Translate(m_pageWidgets.key(page)));
    }
    // Pages the login may not change stay visible but cannot be edited.
    for (FormOptionsPage* page : std::initializer_list<FormOptionsPage*>{&m_model.Terms, &m_model.Email}) {
        if (QWidget* widget = m_pageWidgets.value(page->name()))
            m_pages->setTabEnabled(m_pages->indexOf(widget), page->enabled);
    }
    if (QWidget* current = m_pageWidgets.value(m_model.currentPage()); current && m_pages->currentWidget() != current)
        m_pages->setCurrentWidget(current);
}

void TfrmOptionsView::selectField(const QString& page, const QString& field) {
    QWidget* pageWidget = m_pageWidgets.value(page);
    if (!pageWidget)
        return;
    m_pages->setCurrentWidget(pageWidget);
    // findChild searches all descendants by object name, which the page views set to the field
    // names.
    QWidget* widget = pageWidget->findChild<QWidget*>(field);
    if (!widget)
        return;
    widget->setFocus();
    if (auto* edit = qobject_cast<QLineEdit*>(widget))
        edit->selectAll();
    else if (auto* combo = qobject_cast<QComboBox*>(widget); combo && combo->lineEdit())
        combo->lineEdit()->selectAll();
}
