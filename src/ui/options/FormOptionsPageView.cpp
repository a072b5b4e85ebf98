/*
 * Builds a form from the page model's list of fields and keeps both sides in step. build() makes
 * one widget per field, named after it, places it by the field's group and kind, and files it in a
 * per-kind hash under the field's name. refresh() walks the fields again and copies each field's
 * text, check mark and enabled state into the widget it finds there. User edits go the other way:
 * they write into the field's TextField or Command and then call fieldChanged, fieldLeft or
 * execute. The model's changed signal runs refresh, and m_refreshing is set meanwhile so that the
 * values refresh puts into the widgets are not reported back as edits.
 */
#include "FormOptionsPageView.h"

#include "app/Messages.h"
#include "options/FormOptionsPage.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QCompleter>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

FormOptionsPageView::FormOptionsPageView(FormOptionsPage& model, const QString& objectName, QWidget* parent)
    : QWidget(parent)
    , m_model(model) {
    setObjectName(objectName);
    // build must come first: both the connection's refresh and the call below look widgets up in
    // the hashes that build fills, and before build every lookup would find nothing.
    build();
    connect(&m_model, &FormOptionsPage::changed, this, &FormOptionsPageView::refresh);
    refresh();
}

void FormOptionsPageView::build() {
    // Fields without a group go into the left column as a form; each group is a box in the right column.
    // A folder field (a long path) takes the whole width above the two columns.
    auto* page = new QVBoxLayout(this);
    auto* wide = new QFormLayout;
    page->addLayout(wide);
    auto* outer = new QHBoxLayout;
    page->addLayout(outer, 1);
    auto* left = new QVBoxLayout;
    auto* form = new QFormLayout;
    left->addLayout(form);
    auto* right = new QVBoxLayout;
    outer->addLayout(left, 1);
    outer->addLayout(right, 1);
    // Maps the untranslated group name to the form inside its box; a box is made when the first
    // field of its group comes up, so boxes stand in the order their groups first appear and later
    // fields of the group join that box.
    QHash<QString, QFormLayout*> groups;
    auto* buttonRow = new QHBoxLayout;
    const std::vector<OptionsField> fields = m_model.fields();
    // A page of groups alone stacks them on the left, above its buttons.
    const bool plainFields = std::any_of(fields.cbegin(), fields.cend(), [](const OptionsField& field) {
        // Buttons do not count. Example: an ungrouped Check plus group "X" puts box X on the
        // right; only group "X" and an ungrouped Button puts box X on the left, above the button
        // row.
        return field.group.isEmpty() && field.kind != OptionsField::Kind::Button;
    });
    QVBoxLayout* groupColumn = plainFields ? right : left;

    const auto formFor = [&](const OptionsField& field) -> QFormLayout* {
        if (field.group.isEmpty())
            return form;
        if (QFormLayout* existing = groups.value(field.group))
            return existing;
        auto* box = new QGroupBox(Translate(field.group), this);
        // The object name is "gb" plus the untranslated group without spaces or hyphens: group
        // "Start-up Times" gives "gbStartupTimes".
        box->setObjectName(QStringLiteral("gb") +
                           QString(field.group).remove(QLatin1Char(' ')).remove(QLatin1Char('-')));
        auto* boxForm = new QFormLayout(box);
        groups.insert(field.group, boxForm);
        groupColumn->addWidget(box);
        return boxForm;
    };
    // With an empty suffix the widget is returned unchanged; otherwise it goes into a margin-free
    // row with the translated suffix as a label after it, the widget taking the spare width.
    const auto withSuffix = [this](QWidget* widget, const QString& suffix) -> QWidget* {
        if (suffix.isEmpty())
            return widget;
        auto* holder = new QWidget(this);
        auto* row = new QHBoxLayout(holder);
        row->setContentsMargins(0, 0, 0, 0);
        row->addWidget(widget, 1);
        row->addWidget(new QLabel(Translate(suffix), holder));
        return holder;
    };

    for (const OptionsField& field : fields) {
        const QString name = field.name;
        switch (field.kind) {
        case OptionsField::Kind::Check: {
            auto* box = new QCheckBox(Translate(field.caption), this);
            box->setObjectName(name);
            formFor(field)->addRow(box);
            m_checks.insert(name, box);
            // A check box writes into the field's command, not into a text; toggled also fires for
            // refresh's setChecked, which the m_refreshing test drops.
            connect(box, &QCheckBox::toggled, this, [this, name, command = field.command](bool checked) {
                if (m_refreshing)
                    return;
                command->checked = checked;
                m_model.fieldChanged(name);
            });
            break;
        }
        case OptionsField::Kind::Line:
        case OptionsField::Kind::Time:
        case OptionsField::Kind::Folder:
        case OptionsField::Kind::Password:
        case OptionsField::Kind::ReadOnly: {
            // These five kinds share one line edit; they differ only in echo mode, read-only
            // state, validator and what stands beside the edit.
            auto* edit = new QLineEdit(this);
            edit->setObjectName(name);
            if (!field.inputMask.isEmpty())
                edit->setInputMask(field.inputMask);
            if (field.kind == OptionsField::Kind::Password)
                edit->setEchoMode(QLineEdit::Password);
            edit->setReadOnly(field.kind == OptionsField::Kind::ReadOnly);
            auto* label = new QLabel(Translate(field.caption), this);
            label->setBuddy(edit);
            // shown is what goes into the layout: the edit itself, or the edit in a holder with
            // its suffix; the Time and Folder branches below replace it.
            QWidget* shown = withSuffix(edit, field.suffix);
            if (field.kind == OptionsField::Kind::Time) {
                // Digits, the separators and the day half only; the model completes "9" or "9:30p" on leaving.
                edit->setValidator(
                    new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9:., aApPmM]{0,12}")), edit));
                edit->setPlaceholderText(Translate(field.placeholder));
                edit->setToolTip(Translate(QStringLiteral("A time of day as %1; empty for none."))
                                     .arg(Translate(field.placeholder)));
                // At most twice the width of "00:00:00 AM" in the edit's own font, so a time field
                // stays short.
                edit->setMaximumWidth(edit->fontMetrics().horizontalAdvance(QStringLiteral("00:00:00 AM")) * 2);
                // For a time field the placeholder, the expected format, also stands as the label
                // after the edit.
                shown = withSuffix(edit, field.placeholder);
            } else if (field.kind == OptionsField::Kind::Folder && field.command) {
                auto* holder = new QWidget(this);
                auto* row = new QHBoxLayout(holder);
                row->setContentsMargins(0, 0, 0, 0);
                row->addWidget(edit, 1);
                auto* browse = new QPushButton(Translate(field.command->caption), holder);
                browse->setObjectName(field.command->name);
                browse->setToolTip(Translate(field.command->hint));
                row->addWidget(browse);
                // Filed under the command's name so refresh can enable the browse button by the
                // command's state.
                m_buttons.insert(field.command->name, browse);
                connect(browse, &QPushButton::clicked, this,
                        [this, commandName = field.command->name] { m_model.execute(commandName); });
                edit->setMinimumWidth(edit->fontMetrics().averageCharWidth() * 32);
                shown = holder;
            }
            // An ungrouped folder goes to the full-width form at the top; a folder in a group
            // stays in its box.
            if (field.kind == OptionsField::Kind::Folder && field.group.isEmpty())
                wide->addRow(label, shown);
            else
                formFor(field)->addRow(label, shown);
            m_lines.insert(name, edit);
            TextField* text = field.text;
            // textEdited fires only for the user's typing, not for setText, so the field's text
            // follows each keystroke without a model call and without an echo from refresh.
            connect(edit, &QLineEdit::textEdited, this, [text](const QString& typed) { text->text = typed; });
            // editingFinished fires on Return and on losing the focus; fieldLeft runs only when
            // the user changed the text since the last time, and the flag is cleared so leaving
            // again without typing calls nothing.
            connect(edit, &QLineEdit::editingFinished, this, [this, edit, name, text] {
                if (m_refreshing || !edit->isModified())
                    return;
                edit->setModified(false);
                text->text = edit->text();
                m_model.fieldLeft(name);
            });
            break;
        }
        case OptionsField::Kind::List: {
            auto* combo = new QComboBox(this);
            combo->setObjectName(name);
            combo->setEditable(true);
            // NoInsert keeps typed text out of the item list; without typeAhead the completer is
            // removed, so typing does not complete to an item.
            combo->setInsertPolicy(QComboBox::NoInsert);
            combo->addItems(*field.items);
            if (!field.typeAhead)
                combo->setCompleter(nullptr);
            auto* label = new QLabel(Translate(field.caption), this);
            label->setBuddy(combo);
            formFor(field)->addRow(label, combo);
            m_lists.insert(name, combo);
            // currentTextChanged fires on typing, on choosing and on refresh's setCurrentText; the
            // last is dropped by m_refreshing.
            connect(combo, &QComboBox::currentTextChanged, this, [this, name, text = field.text](const QString& now) {
                if (m_refreshing)
                    return;
                text->text = now;
                m_model.fieldChanged(name);
            });
            break;
        }
        case OptionsField::Kind::Radio: {
            auto* group = new QButtonGroup(this);
            auto* holder = new QWidget(this);
            holder->setObjectName(name);
            auto* row = new QHBoxLayout(holder);
            row->setContentsMargins(0, 0, 0, 0);
            const QStringList& items = *field.items;
            for (int i = 0; i < items.size(); ++i) {
                auto* radio = new QRadioButton(Translate(items[i]), holder);
                radio->setObjectName(name + items[i]);
                // Each radio's id is its item's index, which maps a click back to the item text
                // and the model's text back to a button.
                group->addButton(radio, i);
                row->addWidget(radio);
            }
            formFor(field)->addRow(holder);
            m_radios.insert(name, group);
            // idClicked fires only for user clicks, not for refresh's setChecked, so no
            // m_refreshing test is needed; items is captured as a copy, and an id outside it gives
            // an empty text.
            connect(group, &QButtonGroup::idClicked, this, [this, name, text = field.text, items](int id) {
                text->text = items.value(id);
                m_model.fieldChanged(name);
            });
            break;
        }
        case OptionsField::Kind::Note: {
            auto* note = new QLabel(this);
            note->setObjectName(name);
            note->setWordWrap(true);
            // A note has no caption; refresh fills it with the field's text, translated.
            formFor(field)->addRow(note);
            m_notes.insert(name, note);
            break;
        }
        case OptionsField::Kind::Button: {
            auto* button = new QPushButton(Translate(field.caption), this);
            button->setObjectName(name);
            // An ungrouped button joins the row under the left column; a grouped one is a row of
            // its box.
            if (field.group.isEmpty())
                buttonRow->addWidget(button);
            else
                formFor(field)->addRow(button);
            m_buttons.insert(name, button);
            connect(button, &QPushButton::clicked, this, [this, name] { m_model.execute(name); });
            break;
        }
        }
    }
    // The stretch keeps the buttons to the left; the row is added after all fields, so it sits
    // below them.
    buttonRow->addStretch(1);
    left->addLayout(buttonRow);
    if (plainFields) {
        // The groups stand in the right column: Tab walks the left column first, then the groups, as the page
        // reads, whatever order the fields were made in.
        QList<QWidget*> leftStops;
        QList<QWidget*> rightStops;
        // findChildren lists the page's widgets in creation order; only those taking Tab focus
        // become stops.
        for (QWidget* widget : findChildren<QWidget*>()) {
            if (!(widget->focusPolicy() & Qt::TabFocus))
                continue;
            bool inGroup = false;
            // A widget counts as grouped when any parent up to the page is a QGroupBox. Example:
            // check A (no group), line B (group G), line C (no group) give the Tab order A, C, B.
            for (QWidget* up = widget->parentWidget(); up && up != this; up = up->parentWidget())
                inGroup = inGroup || qobject_cast<QGroupBox*>(up);
            (inGroup ? rightStops : leftStops) << widget;
        }
        const QList<QWidget*> stops = leftStops + rightStops;
        for (qsizetype i = 1; i < stops.size(); ++i)
            setTabOrder(stops[i - 1], stops[i]);
    }
    // Stretches below both columns keep the rows packed at the top.
    left->addStretch(1);
    right->addStretch(1);
}

void FormOptionsPageView::refresh() {
    m_refreshing = true;
    // Disabling the page disables every widget on it, whatever the field states say.
    setEnabled(m_model.enabled);
    for (const OptionsField& field : m_model.fields()) {
        // Each field is looked up by name in the hashes in turn; the first hash holding it decides
        // how it is shown.
        if (QLineEdit* edit = m_lines.value(field.name)) {
            // setText only when the text differs, so a refresh during typing keeps the cursor and
            // the modified flag that editingFinished checks.
            if (edit->text() != field.text->text)
                edit->setText(field.text->text);
            // A ReadOnly field stays enabled whatever its text's state says; it cannot be edited
            // anyway.
            edit->setEnabled(field.text->enabled || field.kind == OptionsField::Kind::ReadOnly);
            if (field.kind == OptionsField::Kind::Folder && field.command) {
                if (QWidget* browse = m_buttons.value(field.command->name))
                    browse->setEnabled(field.command->enabled);
            }
        } else if (QComboBox* combo = m_lists.value(field.name)) {
            if (combo->currentText() != field.text->text)
                combo->setCurrentText(field.text->text);
            combo->setEnabled(field.text->enabled);
        } else if (QAbstractButton* box = m_checks.value(field.name)) {
            box->setChecked(field.command->checked);
            box->setEnabled(field.command->enabled);
        } else if (QButtonGroup* group = m_radios.value(field.name)) {
            // indexOf gives -1 for a text that is not an item, and button(-1) gives no button, so
            // the checked radio then stays as it was.
            if (QAbstractButton* radio = group->button(static_cast<int>(field.items->indexOf(field.text->text))))
                radio->setChecked(true);
        } else if (QWidget* button = m_buttons.value(field.name)) {
            button->setEnabled(field.command->enabled);
        } else if (QLabel* note = m_notes.value(field.name)) {
            note->setText(Translate(field.text->text));
        }
    }
    m_refreshing = false;
}
