/*
 * Shows a PickList in a combo box whose pop-up is a header-less tree view laid out as a table.
 * showList rebuilds the model rows only when the list's revision and its rows both differ from
 * those last shown. It then copies the selection and the enabled state while signals are blocked.
 * setTypeAhead switches the box to an editable one with inline completion.
 */
#include "PickListCombo.h"

#include "app/PickList.h"

#include <QCompleter>
#include <QHeaderView>
#include <QSignalBlocker>
#include <QStandardItemModel>
#include <QTreeView>

PickListCombo::PickListCombo(QWidget* parent)
    : QComboBox(parent)
    , m_model(new QStandardItemModel(this)) {
    m_model->setColumnCount(PickList::ColumnCount);
    setModel(m_model);
    auto* popup = new QTreeView(this);
    popup->setHeaderHidden(true);
    popup->setRootIsDecorated(false);
    popup->setAllColumnsShowFocus(true);
    popup->setUniformRowHeights(true);
    popup->header()->setStretchLastSection(true);
    // Columns size to their contents, and the last one fills the remaining width.
    popup->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    setView(popup);
    setModelColumn(0);
    setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    setMinimumContentsLength(18);
    setInsertPolicy(QComboBox::NoInsert);
}

void PickListCombo::showList(const PickList& list) {
    const QSignalBlocker blocker(this); // a selection made by the program is no user's change
    // Lists are often loaded again with the same rows: a new revision is compared before anything is rebuilt.
    if (list.revision() != m_shownRevision && list.rows() != m_shownRows) {
        m_model->removeRows(0, m_model->rowCount());
        for (const PickList::Row& row : list.rows()) {
            QList<QStandardItem*> items;
            for (const QString& text : row)
                items << new QStandardItem(text);
            // The middle column is the divider. It shows "|" unless the first and third texts are
            // both empty, so a row ("", x, "") shows no divider. Each row needs at least three
            // texts.
            items[1]->setText(row[0].isEmpty() && row[2].isEmpty() ? QString() : QStringLiteral("|"));
            m_model->appendRow(items);
        }
        m_shownRows = list.rows();
        setCurrentIndex(-1); // the selection below is shown anew
    }
    m_shownRevision = list.revision();
    // The index is set only when it changes; an itemIndex of -1 leaves no row selected, as for any
    // QComboBox.
    if (currentIndex() != list.itemIndex())
        setCurrentIndex(list.itemIndex());
    setEnabled(list.enabled);
}

void PickListCombo::setTypeAhead(bool on) {
    // The first call always applies its setting; later calls return when the editable state
    // already matches.
    if (m_typeAheadSet && isEditable() == on)
        return;
    m_typeAheadSet = true;
    setEditable(on);
    if (on) {
        // Typed text adds no rows, and completion fills in the rest of the first matching row
        // regardless of case.
        setInsertPolicy(QComboBox::NoInsert);
        completer()->setCompletionMode(QCompleter::InlineCompletion);
        completer()->setCaseSensitivity(Qt::CaseInsensitive);
    }
}
