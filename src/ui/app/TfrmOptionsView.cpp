/*
 * Shows a TfrmOptions model with one tab per page, plus OK, Cancel and Help buttons. m_pageWidgets
 * maps a page name to its widget. Whenever the model emits changed, refresh rebuilds the tabs from
 * the model's visible pages and current page, and tab changes made by the user go back to the
 * model. selectField lets the model bring a named field on a page into focus.
 */
#include "TfrmOptionsView.h"

#include "NetworkOptionsPageView.h"
#include "app/Messages.h"
#include "app/NetworkOptionsPage.h"
#include "app/TfrmOptions.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QPushButton>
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
    layout->addWidget(m_pages);

    // One widget per page of the model; pages without a widget yet are not offered.
    m_pageWidgets.insert(m_model.Network.name(), new NetworkOptionsPageView(m_model.Network, m_pages));

    auto* buttons = new QDialogButtonBox(this);
    // Each button takes its caption, translated, and its object name from the model's command.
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
    // OK closes the dialog only when the model's OK returns true; otherwise the dialog stays open.
    connect(ok, &QPushButton::clicked, this, [this] {
        if (m_model.OK())
            accept();
    });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(help, &QPushButton::clicked, this, [this] { m_model.Help(); });

    bindModel();
    refresh();
}

void TfrmOptionsView::bindModel() {
    connect(&m_model, &TfrmOptions::changed, this, &TfrmOptionsView::refresh);
    connect(&m_model, &TfrmOptions::selectField, this, &TfrmOptionsView::selectField);
    connect(m_pages, &QTabWidget::currentChanged, this, [this](int index) {
        // The network page reports the model's page name; any other tab reports its tab text.
        if (index >= 0)
            m_model.setCurrentPage(m_pages->widget(index)->objectName() == QLatin1String("tsNetwork")
                                       ? m_model.Network.name()
                                       : m_pages->tabText(index));
    });
}

void TfrmOptionsView::refresh() {
    // Signals are blocked so that clearing and re-adding tabs does not report the passing tabs to
    // the model as the user's choice.
    const QSignalBlocker blocker(m_pages);
    const QStringList shown = m_model.visiblePages();
    // clear removes the tabs without deleting the page widgets, which stay in m_pageWidgets to be
    // added again.
    m_pages->clear();
    for (const QString& name : shown) {
        if (QWidget* page = m_pageWidgets.value(name))
            m_pages->addTab(page, Translate(name));
    }
    // A current page that has no widget leaves the tab control's own choice.
    if (QWidget* current = m_pageWidgets.value(m_model.currentPage()))
        m_pages->setCurrentWidget(current);
}

void TfrmOptionsView::selectField(const QString& page, const QString& field) {
    QWidget* pageWidget = m_pageWidgets.value(page);
    // An unknown page does nothing.
    if (!pageWidget)
        return;
    // Signals are not blocked here, so a change of tab also reaches the model through
    // currentChanged.
    m_pages->setCurrentWidget(pageWidget);
    QWidget* widget = pageWidget->findChild<QWidget*>(field);
    // A field not found by object name leaves only the page switched.
    if (!widget)
        return;
    widget->setFocus();
    // Text in a line edit, or in an editable combo's edit, is selected so that typing replaces it.
    if (auto* edit = qobject_cast<QLineEdit*>(widget))
        edit->selectAll();
    else if (auto* combo = qobject_cast<QComboBox*>(widget); combo && combo->lineEdit())
        combo->lineEdit()->selectAll();
}
