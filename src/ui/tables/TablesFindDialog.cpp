/*
 * Builds a non-modal find or replace dialog that forwards each button to TfrmTables. Only find
 * mode creates the match-case box and the Up button, so in replace mode their pointers stay null.
 * Find Next tests both pointers before reading them, which makes replace mode case-insensitive and
 * downward. Replace and Replace All pass both texts exactly as typed. Find Next also picks the
 * message icon by mode.
 */
#include "TablesFindDialog.h"

#include "app/Messages.h"
#include "tables/TfrmTables.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

TablesFindDialog::TablesFindDialog(TfrmTables& model, bool replace, QWidget* parent)
    : QDialog(parent)
    , m_model(model)
    , m_replace(replace) {
    setObjectName(replace ? QStringLiteral("ReplaceDialog1") : QStringLiteral("FindDialog1"));
    setWindowTitle(replace ? tr("Replace") : tr("Find"));
    // Closing frees the dialog, so each opening builds a new one.
    setAttribute(Qt::WA_DeleteOnClose);
    auto* layout = new QHBoxLayout(this);
    auto* left = new QVBoxLayout;
    auto* form = new QFormLayout;
    m_edtFind = new QLineEdit(this);
    m_edtFind->setObjectName(QStringLiteral("edtFind"));
    form->addRow(tr("Fi&nd what:"), m_edtFind);
    if (replace) {
        m_edtReplace = new QLineEdit(this);
        m_edtReplace->setObjectName(QStringLiteral("edtReplace"));
        form->addRow(tr("Re&place with:"), m_edtReplace);
    }
    left->addLayout(form);
    if (!replace) {
        auto* options = new QHBoxLayout;
        m_chkMatchCase = new QCheckBox(tr("Match &case"), this);
        m_chkMatchCase->setObjectName(QStringLiteral("chkMatchCase"));
        options->addWidget(m_chkMatchCase);
        auto* direction = new QGroupBox(tr("Direction"), this);
        auto* directionLayout = new QHBoxLayout(direction);
        m_rbUp = new QRadioButton(tr("&Up"), direction);
        m_rbUp->setObjectName(QStringLiteral("rbUp"));
        auto* down = new QRadioButton(tr("&Down"), direction);
        // Down is the default and is never stored: the direction is read only from m_rbUp.
        down->setChecked(true); // the search runs down from the first row
        directionLayout->addWidget(m_rbUp);
        directionLayout->addWidget(down);
        options->addWidget(direction);
        left->addLayout(options);
    }
    left->addStretch();
    layout->addLayout(left);

    auto* buttons = new QDialogButtonBox(Qt::Vertical, this);
    auto* findNext = buttons->addButton(tr("&Find Next"), QDialogButtonBox::ActionRole);
    findNext->setObjectName(QStringLiteral("btnFindNext"));
    // Enter in either text box presses Find Next.
    findNext->setDefault(true);
    connect(findNext, &QPushButton::clicked, this, [this] {
        // With Up checked the third argument is false. With Down checked, or in replace mode where
        // m_rbUp is null, it is true.
        m_model.FindNext(m_edtFind->text(), m_chkMatchCase && m_chkMatchCase->isChecked(),
                         !(m_rbUp && m_rbUp->isChecked()), m_replace ? MessageIcon::Information : MessageIcon::Warning);
    });
    if (replace) {
        auto* one = buttons->addButton(tr("&Replace"), QDialogButtonBox::ActionRole);
        one->setObjectName(QStringLiteral("btnReplace"));
        connect(one, &QPushButton::clicked, this,
                [this] { m_model.ReplaceOne(m_edtFind->text(), m_edtReplace->text()); });
        auto* all = buttons->addButton(tr("Replace &All"), QDialogButtonBox::ActionRole);
        all->setObjectName(QStringLiteral("btnReplaceAll"));
        connect(all, &QPushButton::clicked, this,
                [this] { m_model.ReplaceAll(m_edtFind->text(), m_edtReplace->text()); });
    }
    auto* cancel = buttons->addButton(QDialogButtonBox::Cancel);
    cancel->setObjectName(QStringLiteral("btnCancel"));
    // Only the Cancel button's role emits rejected. The action-role buttons leave the dialog open
    // for repeated searches.
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
    TranslateForm(this);
}
