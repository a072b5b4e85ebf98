/*
 * Shows the network page of the options model in a fixed grid of caption, widget and, on the
 * protocol row, the setup button, each widget tied to one named member of NetworkOptionsPage.
 * Typing writes straight into the member's TextField; only leaving the IP address, changing the
 * protocol, ticking the check box and pressing the setup button reach further into the model. The
 * model's changed signal runs refresh, which copies the members back into the widgets under
 * m_refreshing so the guarded handlers ignore that echo.
 */
#include "NetworkOptionsPageView.h"

#include "app/Messages.h"
#include "options/NetworkOptionsPage.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

NetworkOptionsPageView::NetworkOptionsPageView(NetworkOptionsPage& model, QWidget* parent)
    : QWidget(parent)
    , m_model(model) {
    setObjectName(QStringLiteral("tsNetwork"));
    auto* grid = new QGridLayout(this);
    // The grid must exist before the first addLine, which fetches it as this widget's layout.
    m_ipAddress = addLine(QStringLiteral("edtIPAddress"), QStringLiteral("IP address:"), 0);
    m_ipAddress->setToolTip(
        Translate(QStringLiteral("The database server. For PostgreSQL several servers, separated by "
                                 "commas, each with an optional \":port\": db1, db2:5433")));
    m_port = addLine(QStringLiteral("edtPort"), QStringLiteral("Server port:"), 1);

    m_protocol = new QComboBox(this);
    m_protocol->setObjectName(QStringLiteral("cboProtocol"));
    m_protocol->setEditable(true);
    m_protocol->addItems(m_model.cboProtocolItems);
    m_protocol->setInsertPolicy(QComboBox::NoInsert);
    if (!m_model.protocolAutoComplete)
        m_protocol->setCompleter(nullptr);
    auto* protocolLabel = new QLabel(Translate(QStringLiteral("Protocol:")), this);
    protocolLabel->setBuddy(m_protocol);
    grid->addWidget(protocolLabel, 2, 0);
    grid->addWidget(m_protocol, 2, 1);
    m_setupAdo = new QPushButton(Translate(m_model.btnSetupADO.caption), this);
    m_setupAdo->setObjectName(m_model.btnSetupADO.name);
    grid->addWidget(m_setupAdo, 2, 2);

    m_database = addLine(QStringLiteral("edtDatabase"), QStringLiteral("Database:"), 3);
    m_userName = addLine(QStringLiteral("edtUserName"), QStringLiteral("User name:"), 4);
    m_password = addLine(QStringLiteral("edtPassword"), QStringLiteral("Password:"), 5);
    m_password->setEchoMode(QLineEdit::Password);
    m_timeServer = addLine(QStringLiteral("edtTimeServer"), QStringLiteral("Time server:"), 6);
    m_useNetworkTime = new QCheckBox(Translate(m_model.chkUseNetworkTime.caption), this);
    m_useNetworkTime->setObjectName(m_model.chkUseNetworkTime.name);
    grid->addWidget(m_useNetworkTime, 7, 1);
    m_compression = addLine(QStringLiteral("edtCompression"), QStringLiteral("Compression level:"), 8);
    // The empty row 9 takes the spare height, keeping rows 0 to 8 at the top, and column 1, the
    // fields, takes the spare width.
    grid->setRowStretch(9, 1);
    grid->setColumnStretch(1, 1);

    bindModel();
    refresh();
}

// Puts the translated caption in column 0 and the edit in column 1 of the given row; the caption
// is the edit's buddy, so its shortcut focuses the edit.
QLineEdit* NetworkOptionsPageView::addLine(const QString& objectName, const QString& caption, int row) {
    auto* grid = static_cast<QGridLayout*>(layout());
    auto* edit = new QLineEdit(this);
    edit->setObjectName(objectName);
    auto* label = new QLabel(Translate(caption), this);
    label->setBuddy(edit);
    grid->addWidget(label, row, 0);
    grid->addWidget(edit, row, 1);
    return edit;
}

void NetworkOptionsPageView::bindModel() {
    const auto bindText = [this](QLineEdit* edit, TextField& field) {
        // The typed text goes into the model's TextField without notifying the model; textEdited
        // is not emitted for refresh's setText, so there is no echo.
        connect(edit, &QLineEdit::textEdited, this, [&field](const QString& text) { field.text = text; });
    };
    bindText(m_ipAddress, m_model.edtIPAddress);
    bindText(m_port, m_model.edtPort);
    bindText(m_database, m_model.edtDatabase);
    bindText(m_userName, m_model.edtUserName);
    bindText(m_password, m_model.edtPassword);
    bindText(m_timeServer, m_model.edtTimeServer);
    // ipAddressLeft runs only after a user edit since the last time, and not while refresh sets
    // the text.
    connect(m_ipAddress, &QLineEdit::editingFinished, this, [this] {
        if (!m_refreshing && m_ipAddress->isModified()) {
            m_ipAddress->setModified(false);
            m_model.ipAddressLeft();
        }
    });
    // currentTextChanged also fires for refresh's setCurrentText, hence the test.
    connect(m_protocol, &QComboBox::currentTextChanged, this, [this](const QString& text) {
        if (!m_refreshing)
            m_model.protocolChanged(text);
    });
    // No guard here: refresh's setChecked only writes back the model's own value.
    connect(m_useNetworkTime, &QCheckBox::toggled, this,
            [this](bool checked) { m_model.chkUseNetworkTime.checked = checked; });
    connect(m_setupAdo, &QPushButton::clicked, this, [this] { m_model.SetupADO(); });
    connect(&m_model, &NetworkOptionsPage::changed, this, &NetworkOptionsPageView::refresh);
}

void NetworkOptionsPageView::refresh() {
    m_refreshing = true;
    const auto show = [](QLineEdit* edit, const TextField& field) {
        // Only differing text is set, so a refresh does not move the cursor of a field being typed
        // in.
        if (edit->text() != field.text)
            edit->setText(field.text);
        edit->setEnabled(field.enabled);
    };
    show(m_ipAddress, m_model.edtIPAddress);
    show(m_port, m_model.edtPort);
    show(m_database, m_model.edtDatabase);
    show(m_userName, m_model.edtUserName);
    show(m_password, m_model.edtPassword);
    show(m_timeServer, m_model.edtTimeServer);
    show(m_compression, m_model.edtCompression);
    if (m_protocol->currentText() != m_model.cboProtocol.text)
        m_protocol->setCurrentText(m_model.cboProtocol.text);
    m_useNetworkTime->setChecked(m_model.chkUseNetworkTime.checked);
    m_setupAdo->setEnabled(m_model.btnSetupADO.enabled);
    // The setup button can be hidden altogether, leaving only the protocol on its row.
    m_setupAdo->setVisible(m_model.btnSetupADO.visible);
    m_refreshing = false;
}
