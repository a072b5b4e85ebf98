/*
 * Builds the property panel and keeps it in step with the document. Each selection or template
 * change schedules a single queued rebuild. The rebuild works out the targets (the selected
 * objects, or else the band) and the properties they all share. It then builds a fresh form with
 * one editor per property, named by editorName(), and swaps that form into the scroll area. Each
 * editor passes its new value to commit(), which applies it to m_targets through the document. On
 * success the document's own signals bring about the next rebuild; on a refused value commit()
 * schedules one itself.
 */
#include "DesignerPropertyPanel.h"

#include "app/ChvError.h"
#include "app/Messages.h"
#include "reports/ReportTemplate.h"
#include "reports/designer/DesignerDocument.h"
#include "reports/designer/DesignerProperties.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QEvent>
#include <QFontDatabase>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>

namespace {

using P = DesignerProperty;

// A valid colour shows its name on its own background, in white text when the colour is dark
// (lightness below 128) and black otherwise. An invalid colour means none: the button reads "None"
// with the default style.
void setSwatch(QPushButton* button, const QColor& color) {
    if (color.isValid()) {
        button->setText(color.name());
        button->setStyleSheet(
            QStringLiteral("QPushButton { background: %1; color: %2; }")
                .arg(color.name(), color.lightness() < 128 ? QStringLiteral("white") : QStringLiteral("black")));
    } else {
        button->setText(Translate(QStringLiteral("None")));
        button->setStyleSheet(QString());
    }
}

} // namespace

DesignerPropertyPanel::DesignerPropertyPanel(DesignerDocument& document, UserPrompt& prompt, QWidget* parent)
    : QWidget(parent)
    , m_document(document)
    , m_prompt(prompt) {
    setObjectName(QStringLiteral("DesignerPropertyPanel"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    m_title = new QLabel(this);
    m_title->setObjectName(QStringLiteral("lblSelection"));
    QFont bold = m_title->font();
    bold.setBold(true);
    m_title->setFont(bold);
    layout->addWidget(m_title);
    m_scroll = new QScrollArea(this);
    m_scroll->setWidgetResizable(true);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    layout->addWidget(m_scroll, 1);
    connect(&m_document, &DesignerDocument::selectionChanged, this, &DesignerPropertyPanel::scheduleRebuild);
    connect(&m_document, &DesignerDocument::templateChanged, this, &DesignerPropertyPanel::scheduleRebuild);
    rebuild();
}

// The names are fixed per property, so rebuild() can find the focused editor again in the new form
// by name.
QString DesignerPropertyPanel::editorName(DesignerProperty property) {
    switch (property) {
    case P::Name:
        return QStringLiteral("edtName");
    case P::Left:
        return QStringLiteral("edtLeft");
    case P::Top:
        return QStringLiteral("edtTop");
    case P::Width:
        return QStringLiteral("edtWidth");
    case P::Height:
        return QStringLiteral("edtHeight");
    case P::Text:
        return QStringLiteral("edtText");
    case P::FontFamily:
        return QStringLiteral("cboFont");
    case P::FontSize:
        return QStringLiteral("edtFontSize");
    case P::Bold:
        return QStringLiteral("chkBold");
    case P::Italic:
        return QStringLiteral("chkItalic");
    case P::Underline:
        return QStringLiteral("chkUnderline");
    case P::Color:
        return QStringLiteral("btnColor");
    case P::Fill:
        return QStringLiteral("btnFill");
    case P::HorizontalAlignment:
        return QStringLiteral("cboAlign");
    case P::VerticalAlignment:
        return QStringLiteral("cboVAlign");
    case P::FrameLeft:
        return QStringLiteral("chkFrameLeft");
    case P::FrameTop:
        return QStringLiteral("chkFrameTop");
    case P::FrameRight:
        return QStringLiteral("chkFrameRight");
    case P::FrameBottom:
        return QStringLiteral("chkFrameBottom");
    case P::FrameWidth:
        return QStringLiteral("edtFrameWidth");
    case P::FrameColor:
        return QStringLiteral("btnFrameColor");
    case P::WordWrap:
        return QStringLiteral("chkWordWrap");
    case P::Stretch:
        return QStringLiteral("chkStretch");
    case P::Format:
        return QStringLiteral("cboFormat");
    case P::FormatPattern:
        return QStringLiteral("edtFormatPattern");
    case P::LineWidth:
        return QStringLiteral("edtLineWidth");
    case P::KeepAspectRatio:
        return QStringLiteral("chkKeepAspectRatio");
    case P::DataSource:
        return QStringLiteral("cboDataSource");
    case P::Condition:
        return QStringLiteral("edtCondition");
    case P::StartNewPage:
        return QStringLiteral("chkStartNewPage");
    case P::ReprintOnNewPage:
        return QStringLiteral("chkReprintOnNewPage");
    case P::KeepTogether:
        return QStringLiteral("chkKeepTogether");
    }
    // Reached only for a value outside the enumerators.
    return QString();
}

void DesignerPropertyPanel::scheduleRebuild() {
    // Later, not inside the signal: the editor that sent a change may be the one the rebuild replaces.
    if (m_rebuildPending)
        return;
    m_rebuildPending = true;
    QMetaObject::invokeMethod(this, &DesignerPropertyPanel::rebuild, Qt::QueuedConnection);
}

void DesignerPropertyPanel::rebuild() {
    m_rebuildPending = false;
    // The focused editor is remembered by object name, since the widget itself goes away with the
    // old form.
    QWidget* focused = m_form && m_form->isAncestorOf(focusWidget()) ? focusWidget() : nullptr;
    const QString focusedName = focused ? focused->objectName() : QString();

    const DesignerSelection& selection = m_document.selection();
    const ReportTemplate& reportTemplate = m_document.reportTemplate();
    QList<P> properties;
    m_targets.clear();
    const ReportObject* first = nullptr;
    const ReportBand* band = nullptr;
    // The list starts from the first object's properties and is narrowed by each selected object's
    // list, so only shared properties remain. Names that no longer resolve are skipped. If the
    // first object is not found, the list stays empty.
    if (!selection.objects.isEmpty()) {
        m_targets = selection.objects;
        first = reportTemplate.findObject(selection.objects.first());
        if (first)
            properties = DesignerProperties::of(*first);
        for (const QString& name : selection.objects) {
            if (const ReportObject* other = reportTemplate.findObject(name)) {
                const QList<P> its = DesignerProperties::of(*other);
                properties.removeIf([&its](P property) { return !its.contains(property); });
            }
        }
        // With more than one object selected, Name is left out, so one name is never written to
        // several targets at once.
        if (selection.objects.size() > 1) {
            properties.removeAll(P::Name);
            m_title->setText(Translate(QStringLiteral("%1 objects")).arg(selection.objects.size()));
        } else {
            m_title->setText(selection.objects.first());
        }
    } else if (!selection.band.isEmpty() && (band = reportTemplate.findBand(selection.band))) {
        m_targets = {selection.band};
        properties = DesignerProperties::of(*band);
        m_title->setText(selection.band);
    } else {
        m_title->setText(Translate(QStringLiteral("Nothing selected")));
    }

    // A new form is built on every rebuild, before the old one is taken out.
    auto* form = new QWidget;
    auto* layout = new QFormLayout(form);
    layout->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
    // Line objects get signed width and height editors (see editorFor).
    const bool line = first && first->kind() == ReportObject::Kind::Line;
    for (P property : properties) {
        // With several objects selected, the editors show the first object's values, while
        // commit() writes to every target.
        const QVariant value =
            first ? DesignerProperties::value(*first, property) : DesignerProperties::value(*band, property);
        QWidget* editor = editorFor(property, value, line);
        editor->setObjectName(editorName(property));
        layout->addRow(Translate(DesignerProperties::label(property)), editor);
    }
    // takeWidget() keeps setWidget() from deleting the old form outright. deleteLater() removes it
    // only after the current event is done.
    QWidget* old = m_scroll->takeWidget();
    m_scroll->setWidget(form);
    m_form = form;
    if (old)
        old->deleteLater();
    // Focus comes back only when the new form has an editor for the same property.
    if (!focusedName.isEmpty()) {
        if (auto* again = form->findChild<QWidget*>(focusedName))
            again->setFocus();
    }
}

// Builds an editor of the property's kind showing value, wired so that a user change calls
// commit().
QWidget* DesignerPropertyPanel::editorFor(DesignerProperty property, const QVariant& value, bool lineGeometry) {
    switch (property) {
    case P::Left:
    case P::Top:
    case P::Width:
    case P::Height:
    case P::FontSize:
    case P::FrameWidth:
    case P::LineWidth: {
        auto* spin = new QDoubleSpinBox;
        // Only the four geometry properties get the centimetre suffix; font size, frame width and
        // line width have none.
        const bool centimetres =
            property == P::Left || property == P::Top || property == P::Width || property == P::Height;
        spin->setDecimals(2);
        // The ranges are: line width and height from -200 to 200, other geometry from 0 to 200,
        // and font size from 0 to 400.
        const bool signedSize = lineGeometry && (property == P::Width || property == P::Height);
        spin->setRange(signedSize ? -200 : 0, property == P::FontSize ? 400 : 200);
        if (centimetres)
            spin->setSuffix(QStringLiteral(" cm"));
        spin->setSingleStep(property == P::FontSize ? 1 : 0.05);
        // With keyboard tracking off, typing does not change the value until editing finishes.
        spin->setKeyboardTracking(false);
        spin->setValue(value.toDouble());
        // The value is read back because the spin box rounds and clamps. Given 1.234 it shows
        // 1.23, and given 250 it shows 200. Comparing against what is shown means leaving an
        // untouched editor writes nothing back.
        const double shown = spin->value();
        connect(spin, &QDoubleSpinBox::editingFinished, this, [this, spin, property, shown] {
            if (std::abs(spin->value() - shown) > 1e-9)
                commit(property, spin->value());
        });
        return spin;
    }
    case P::Bold:
    case P::Italic:
    case P::Underline:
    case P::FrameLeft:
    case P::FrameTop:
    case P::FrameRight:
    case P::FrameBottom:
    case P::WordWrap:
    case P::Stretch:
    case P::KeepAspectRatio:
    case P::StartNewPage:
    case P::ReprintOnNewPage:
    case P::KeepTogether: {
        auto* check = new QCheckBox;
        check->setChecked(value.toBool());
        // Checking happens before the connection, so showing the value commits nothing; each user
        // toggle commits at once.
        connect(check, &QCheckBox::toggled, this, [this, property](bool on) { commit(property, on); });
        return check;
    }
    case P::Color:
    case P::FrameColor:
    case P::Fill: {
        auto* button = new QPushButton;
        setSwatch(button, value.value<QColor>());
        const QColor current = value.value<QColor>();
        // The dialog opens on the current colour, or white when there is none. A cancelled dialog
        // returns an invalid colour, so nothing is committed.
        connect(button, &QPushButton::clicked, this, [this, property, current] {
            const QColor chosen = QColorDialog::getColor(current.isValid() ? current : QColor(Qt::white), this);
            if (chosen.isValid())
                commit(property, chosen);
        });
        if (property != P::Fill)
            return button;
        // A fill may be taken away again.
        auto* holder = new QWidget;
        auto* row = new QHBoxLayout(holder);
        row->setContentsMargins(0, 0, 0, 0);
        row->addWidget(button, 1);
        auto* none = new QToolButton;
        none->setObjectName(QStringLiteral("btnNoFill"));
        none->setText(QStringLiteral("\u00d7"));
        none->setToolTip(Translate(QStringLiteral("No fill")));
        // The clear button is disabled while there is no fill.
        none->setEnabled(current.isValid());
        // Committing an invalid QColor stores "no fill".
        connect(none, &QToolButton::clicked, this, [this] { commit(P::Fill, QColor()); });
        row->addWidget(none);
        // The holder gets the editorName() in rebuild(), so the colour button inside it needs a
        // name of its own.
        button->setObjectName(QStringLiteral("btnFillColour"));
        return holder;
    }
    case P::HorizontalAlignment:
    case P::VerticalAlignment:
    case P::Format:
    case P::DataSource:
    case P::FontFamily: {
        auto* combo = new QComboBox;
        // Long font names must not widen the panel.
        combo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        combo->setMinimumContentsLength(8);
        // Each item's text is the translated label; its data is the value stored in the template
        // and passed to commit().
        if (property == P::HorizontalAlignment) {
            combo->addItem(Translate(QStringLiteral("Left")), QStringLiteral("left"));
            combo->addItem(Translate(QStringLiteral("Centre")), QStringLiteral("center"));
            combo->addItem(Translate(QStringLiteral("Right")), QStringLiteral("right"));
            combo->addItem(Translate(QStringLiteral("Justify")), QStringLiteral("justify"));
        } else if (property == P::VerticalAlignment) {
            combo->addItem(Translate(QStringLiteral("Top")), QStringLiteral("top"));
            combo->addItem(Translate(QStringLiteral("Centre")), QStringLiteral("center"));
            combo->addItem(Translate(QStringLiteral("Bottom")), QStringLiteral("bottom"));
        } else if (property == P::Format) {
            combo->addItem(Translate(QStringLiteral("(none)")), QString());
            combo->addItem(Translate(QStringLiteral("Number")), QStringLiteral("number"));
            combo->addItem(Translate(QStringLiteral("Currency")), QStringLiteral("currency"));
            combo->addItem(Translate(QStringLiteral("Date")), QStringLiteral("date"));
            combo->addItem(Translate(QStringLiteral("Boolean")), QStringLiteral("boolean"));
        } else if (property == P::DataSource) {
            combo->addItem(ReportTemplate::MainDataSource, ReportTemplate::MainDataSource);
            combo->addItem(ReportTemplate::DetailDataSource, ReportTemplate::DetailDataSource);
        } else {
            combo->setEditable(true);
            for (const QString& family : QFontDatabase::families())
                combo->addItem(family, family);
        }
        // A value missing from the list, such as a font family that is not installed, is added as
        // an item of its own so it is shown unchanged.
        int index = combo->findData(value.toString());
        if (index < 0) {
            combo->addItem(value.toString(), value.toString());
            index = combo->count() - 1;
        }
        combo->setCurrentIndex(index);
        // Activated, unlike currentIndexChanged, is not emitted by the setCurrentIndex above, so
        // showing the value commits nothing.
        connect(combo, &QComboBox::activated, this,
                [this, combo, property](int chosen) { commit(property, combo->itemData(chosen)); });
        return combo;
    }
    case P::Text: {
        // The text editor has no commit signal of its own; eventFilter() commits on focus-out.
        // Clearing the modified flag here means only user edits count.
        auto* edit = new QPlainTextEdit;
        edit->setPlainText(value.toString());
        edit->document()->setModified(false);
        // Tab moves the focus instead of typing a tab, which in turn fires the focus-out that
        // commits.
        edit->setTabChangesFocus(true);
        edit->setMaximumHeight(80);
        edit->installEventFilter(this);
        return edit;
    }
    case P::Name:
    case P::FormatPattern:
    case P::Condition: {
        auto* edit = new QLineEdit(value.toString());
        // isModified() is set only by user edits, so the initial text does not count. The flag is
        // cleared before committing, so a second editingFinished (Enter, then leaving the field)
        // does not commit again.
        connect(edit, &QLineEdit::editingFinished, this, [this, edit, property] {
            if (edit->isModified()) {
                edit->setModified(false);
                commit(property, edit->text());
            }
        });
        return edit;
    }
    }
    // A property with no editor kind still gets its row, holding an empty widget.
    return new QWidget;
}

bool DesignerPropertyPanel::eventFilter(QObject* watched, QEvent* event) {
    // The text is applied when its editor loses the focus.
    if (event->type() == QEvent::FocusOut) {
        // The flag is cleared before committing, so a later focus-out without further edits
        // commits nothing.
        if (auto* edit = qobject_cast<QPlainTextEdit*>(watched); edit && edit->document()->isModified()) {
            edit->document()->setModified(false);
            commit(P::Text, edit->toPlainText());
        }
    }
    // The event is passed on, not consumed, so the editor still handles its own focus-out.
    return QWidget::eventFilter(watched, event);
}

// Applies one value to all current targets through the document. If the document refuses it, the
// warning is shown and a rebuild puts the template's values back in the editors in place of the
// refused one.
void DesignerPropertyPanel::commit(DesignerProperty property, const QVariant& value) {
    try {
        m_document.setProperty(m_targets, property, value);
    } catch (const ChvError& error) {
        ShowMessageBox(m_prompt, error.message(), MessageIcon::Warning);
        scheduleRebuild();
    }
}
