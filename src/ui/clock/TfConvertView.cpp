/*
 * Shows a TfConvert model in a dialog of three line edits and an error label, and keeps the two in
 * step in both directions. Text the user types is copied into the model's fields as it changes.
 * Leaving the elapsed or hours field, or pressing Enter in the calculator, calls the model's
 * handler for that field. The model's changed signal then brings its texts back into the widgets
 * through applyModel, and the m_applying flag stops that write-back from echoing into the model.
 * With a placement file, the window's place and size are restored from it on construction and
 * written back to it in done.
 */
#include "TfConvertView.h"

#include "app/ChvError.h"
#include "app/WidgetPrompt.h"
#include "app/WindowPlacementApplier.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QVBoxLayout>

TfConvertView::TfConvertView(TfConvert& model, const QString& placementFile, QWidget* parent)
    : QDialog(parent)
    , m_model(model)
    , m_placementFile(placementFile) {
    setObjectName(m_model.objectName());
    setWindowTitle(m_model.Caption);
    // Makes a line edit with an object name, and gives it the model field's hint as both its
    // tooltip and its accessible name.
    const auto edit = [this](const char* name, const TextField& field) {
        auto* line = new QLineEdit(this);
        line->setObjectName(QLatin1String(name));
        line->setToolTip(field.hint);
        line->setAccessibleName(field.hint);
        return line;
    };
    m_edtElapsed = edit("edtElapsed", m_model.edtElapsed);
    m_edtHours = edit("edtHours", m_model.edtHours);
    m_edtCalculator = edit("edtCalculator", m_model.edtCalculator);
    m_edtCalculator->setAlignment(Qt::AlignRight);
    m_lblCalculatorError = new QLabel(this);
    m_lblCalculatorError->setObjectName(QStringLiteral("lblCalculatorError"));
    // The error label's window text is dark red, which sets the calculator's message apart from
    // the labels above it.
    QPalette warning = m_lblCalculatorError->palette();
    warning.setColor(QPalette::WindowText, Qt::darkRed);
    m_lblCalculatorError->setPalette(warning);

    auto* form = new QFormLayout;
    form->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
    // The labels' texts stay as the window names them; the mnemonics only mark a letter.
    const QList<std::tuple<const char*, QString, QLineEdit*>> rows{
        {"lblElapsed", m_model.lblElapsed.text, m_edtElapsed},
        {"lblHours", m_model.lblHours.text, m_edtHours},
        {"lblCalculator", m_model.lblCalculator.text, m_edtCalculator}};
    // Each number is the index in its label's text before which one ampersand is inserted. At 0 it
    // leads the text, so "Hours" becomes "&Hours"; at 1 it follows the first letter, so
    // "Calculator" becomes "C&alculator".
    const QList<int> mnemonics{14, 0, 1}; // Enter Elapsed &Time, &Hours, C&alculator
    for (qsizetype i = 0; i < rows.size(); ++i) {
        const auto& [name, text, field] = rows[i];
        const int at = mnemonics[i];
        auto* label = new QLabel(text.left(at) + QLatin1Char('&') + text.mid(at), this);
        label->setObjectName(QLatin1String(name));
        // The buddy makes the label's mnemonic move the focus into the field of the same row.
        label->setBuddy(field);
        form->addRow(label, field);
    }
    // A row with an empty label puts the error message in the field column, under the calculator.
    form->addRow(QString(), m_lblCalculatorError);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    QPushButton* close = buttons->button(QDialogButtonBox::Close);
    close->setObjectName(QStringLiteral("btnClose"));
    close->setText(QStringLiteral("&Close"));
    // Enter belongs to the fields (it converts and calculates); it must not close the window.
    close->setAutoDefault(false);
    close->setDefault(false);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addStretch(1);
    layout->addWidget(buttons);
    // The width is fixed at 420 and the height comes from the layout's size hint; a placement
    // restored below may replace both.
    resize(420, sizeHint().height());

    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    const QList<std::pair<QLineEdit*, TextField*>> typed{{m_edtElapsed, &m_model.edtElapsed},
                                                         {m_edtHours, &m_model.edtHours},
                                                         {m_edtCalculator, &m_model.edtCalculator}};
    for (const auto& [line, field] : typed) {
        TextField* target = field;
        // Each connection captures its own model field, so every edit writes only to the field
        // paired with it in the list above.
        connect(line, &QLineEdit::textChanged, this, [this, target](const QString& text) {
            // textChanged also fires when applyModel sets a text, so the guard keeps the model's
            // own values from being written back into it.
            if (!m_applying)
                target->text = text;
        });
    }
    connect(m_edtElapsed, &QLineEdit::editingFinished, &m_model, &TfConvert::ElapsedExit);
    connect(m_edtHours, &QLineEdit::editingFinished, &m_model, &TfConvert::HoursExit);
    connect(m_edtCalculator, &QLineEdit::returnPressed, &m_model, &TfConvert::CalculatorEnter);
    connect(&m_model, &TfConvert::changed, this, &TfConvertView::applyModel);
    // One direct call shows the model's state before any changed signal has arrived.
    applyModel();
    if (!m_placementFile.isEmpty()) {
        try {
            WidgetPrompt prompt;
            WindowPlacementApplier::restore(prompt, this, m_placementFile);
        } catch (const ChvError&) {
            // An unreadable settings file only costs the remembered size.
        }
    }
}

bool TfConvertView::showModal(const QString& focus, QWidget* parent, const QString& placementFile) {
    // Both the model and the view live on this stack frame, so they exist only for this one modal
    // showing.
    TfConvert model;
    TfConvertView view(model, placementFile, parent);
    if (focus == QLatin1String("calculator"))
        view.m_edtCalculator->setFocus();
    else
        view.m_edtElapsed->setFocus();
    view.exec();
    // The result of exec is not looked at; the function always returns true.
    return true;
}

void TfConvertView::done(int result) {
    // The Close button's rejected signal leads through reject to done, so the placement is saved
    // as the dialog closes and before the base class ends it.
    if (!m_placementFile.isEmpty()) {
        try {
            WidgetPrompt prompt;
            WindowPlacementApplier::save(prompt, this, m_placementFile);
        } catch (const ChvError&) {
            // As above: the size is not remembered, nothing else is lost.
        }
    }
    QDialog::done(result);
}

void TfConvertView::applyModel() {
    // The rollback sets m_applying for this scope and restores its earlier value on return, even
    // when applyModel runs nested inside another call.
    const QScopedValueRollback<bool> applying(m_applying, true);
    for (const auto& [line, field] :
         {std::pair{m_edtElapsed, &m_model.edtElapsed}, std::pair{m_edtHours, &m_model.edtHours},
          std::pair{m_edtCalculator, &m_model.edtCalculator}}) {
        // A text is set only when it differs, so the cursor of a user who is typing stays put and
        // no textChanged fires without need.
        if (line->text() != field->text)
            line->setText(field->text);
    }
    m_lblCalculatorError->setText(m_model.lblCalculatorError.text);
}
