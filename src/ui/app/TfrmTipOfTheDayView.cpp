/*
 * Shows a TfrmTipOfTheDay model in a dialog: a framed tip text under an icon and heading, the tip
 * number, a "show tips" check box and Previous, Next and Close buttons. The buttons and the check
 * box call straight into the model. The model's changed signal redraws the labels through
 * applyModel. Every way of closing passes through done, so the model's Close runs before the
 * dialog ends.
 */
#include "TfrmTipOfTheDayView.h"

#include "app/Messages.h"
#include "app/TfrmTipOfTheDay.h"

#include <QCheckBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

TfrmTipOfTheDayView::TfrmTipOfTheDayView(TfrmTipOfTheDay& model, QWidget* parent)
    : QDialog(parent)
    , m_model(model) {
    setObjectName(QStringLiteral("frmTipOfTheDay"));
    setWindowTitle(m_model.Caption());

    auto* heading = new QLabel(Translate(QStringLiteral("Did you know?")), this);
    heading->setObjectName(QStringLiteral("lblDidYouKnow"));
    QFont headingFont = heading->font();
    headingFont.setPointSizeF(headingFont.pointSizeF() * 1.3);
    headingFont.setBold(true);
    heading->setFont(headingFont);
    auto* icon = new QLabel(this);
    icon->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxInformation).pixmap(32, 32));

    m_tip = new QLabel(this);
    m_tip->setObjectName(QStringLiteral("lblTip"));
    m_tip->setWordWrap(true);
    m_tip->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_tip->setTextInteractionFlags(Qt::TextSelectableByMouse);
    QFont tipFont = m_tip->font();
    tipFont.setPointSizeF(tipFont.pointSizeF() * 1.1);
    m_tip->setFont(tipFont);
    // Room for the longest tip without the window changing size from tip to tip.
    m_tip->setMinimumHeight(m_tip->fontMetrics().lineSpacing() * 6);
    auto* tipFrame = new QFrame(this);
    tipFrame->setFrameShape(QFrame::StyledPanel);
    tipFrame->setBackgroundRole(QPalette::Base);
    tipFrame->setAutoFillBackground(true);
    auto* tipLayout = new QVBoxLayout(tipFrame);
    auto* headingRow = new QHBoxLayout;
    headingRow->addWidget(icon);
    headingRow->addWidget(heading, 1);
    tipLayout->addLayout(headingRow);
    tipLayout->addWidget(m_tip, 1);

    m_number = new QLabel(this);
    m_number->setObjectName(QStringLiteral("lblTipNumber"));
    m_showTips = new QCheckBox(Translate(m_model.chkShowTips.caption), this);
    m_showTips->setObjectName(m_model.chkShowTips.name);
    m_previous = new QPushButton(Translate(m_model.btnPrevious.caption), this);
    m_previous->setObjectName(m_model.btnPrevious.name);
    // Only Next is the default button, so Enter steps to the next tip even while focus is on
    // Previous or Close.
    m_previous->setAutoDefault(false);
    m_next = new QPushButton(Translate(m_model.btnNext.caption), this);
    m_next->setObjectName(m_model.btnNext.name);
    m_next->setDefault(true);
    m_close = new QPushButton(Translate(m_model.btnClose.caption), this);
    m_close->setObjectName(m_model.btnClose.name);
    m_close->setAutoDefault(false);

    auto* status = new QHBoxLayout;
    status->addWidget(m_showTips);
    status->addStretch(1);
    status->addWidget(m_number);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_previous);
    buttons->addWidget(m_next);
    buttons->addWidget(m_close);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(tipFrame, 1);
    layout->addLayout(status);
    layout->addLayout(buttons);
    setTabOrder(m_showTips, m_previous);
    setTabOrder(m_previous, m_next);
    setTabOrder(m_next, m_close);
    resize(480, 280);
    // The minimum is the layout's own minimum, but never less than 400 by 240.
    setMinimumSize(minimumSizeHint().expandedTo(QSize(400, 240)));

    connect(m_previous, &QPushButton::clicked, &m_model, &TfrmTipOfTheDay::Previous);
    connect(m_next, &QPushButton::clicked, &m_model, &TfrmTipOfTheDay::Next);
    connect(m_close, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_showTips, &QCheckBox::toggled, &m_model, &TfrmTipOfTheDay::SetShowTips);
    // Previous and Next only change the model; the view learns of the new tip through this signal.
    connect(&m_model, &TfrmTipOfTheDay::changed, this, &TfrmTipOfTheDayView::applyModel);
    // Fills the labels and the check box once, since the model may not emit changed before the
    // dialog is shown.
    applyModel();
    TranslateForm(this);
    // Focus goes to Next after the layout is built, matching its role as the default button.
    m_next->setFocus();
}

void TfrmTipOfTheDayView::applyModel() {
    m_tip->setText(m_model.TipText());
    m_number->setText(m_model.TipNumberText());
    // Blocks toggled while the check box copies the model. Without this, setChecked would call
    // SetShowTips back into the model for a value it already holds.
    const QSignalBlocker blocker(m_showTips);
    m_showTips->setChecked(m_model.chkShowTips.checked);
}

// Close, Escape and the title bar all end in done, so Close reaches the model on each path before
// the dialog closes.
void TfrmTipOfTheDayView::done(int result) {
    m_model.Close();
    QDialog::done(result);
}
