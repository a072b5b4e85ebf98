/*
 * Keeps one QLineEdit under each header column from firstColumn onward, on a strip one line edit
 * tall. place() repositions the boxes whenever the header resizes, moves or changes geometry, or
 * the view scrolls sideways. rebuild() deletes the old boxes and makes new ones from the header's
 * current count, so it must run again after the model's columns change. Each box reports through
 * filterEdited with its logical column, either when typed text is confirmed or when it is emptied
 * while it has no focus.
 */
#include "ColumnFilterBar.h"

#include <QAbstractItemView>
#include <QHeaderView>
#include <QLineEdit>
#include <QScrollBar>

ColumnFilterBar::ColumnFilterBar(QHeaderView& header, int firstColumn, QWidget* parent)
    : QWidget(parent)
    , m_header(header)
    , m_firstColumn(firstColumn) {
    // The height is measured from a throwaway default QLineEdit, so the strip matches the boxes it
    // holds.
    setFixedHeight(QLineEdit().sizeHint().height());
    connect(&header, &QHeaderView::sectionResized, this, &ColumnFilterBar::place);
    connect(&header, &QHeaderView::sectionMoved, this, &ColumnFilterBar::place);
    connect(&header, &QHeaderView::geometriesChanged, this, &ColumnFilterBar::place);
    // Horizontal scrolling shifts sections without resizing them, so the scroll bar is followed as
    // well.
    if (auto* view = qobject_cast<QAbstractItemView*>(header.parentWidget()))
        connect(view->horizontalScrollBar(), &QScrollBar::valueChanged, this, &ColumnFilterBar::place);
}

void ColumnFilterBar::rebuild(const QStringList& texts) {
    // Deleting the boxes also removes their connections, so no lambda for an old column fires
    // later.
    qDeleteAll(m_boxes);
    m_boxes.clear();
    for (int column = m_firstColumn; column < m_header.count(); ++column) {
        auto* box = new QLineEdit(this);
        box->setObjectName(QStringLiteral("edtFilter%1").arg(column - m_firstColumn));
        box->setPlaceholderText(tr("filter"));
        box->setToolTip(tr("Contains; or =x, <x, >x, <=x, >=x, a..b, empty. Enter applies it."));
        box->setClearButtonEnabled(true);
        // A list shorter than the column count gives the extra boxes an empty text.
        box->setText(texts.value(column - m_firstColumn));
        connect(box, &QLineEdit::editingFinished, this, [this, box, column] {
            // The modified flag skips a box that was left without typing, and clearing it stops a
            // second report when Enter is followed by leaving the box.
            if (box->isModified()) {
                box->setModified(false);
                emit filterEdited(column, box->text());
            }
        });
        // The clear button empties the box without Enter: that is a confirmed empty filter too.
        connect(box, &QLineEdit::textChanged, this, [this, box, column](const QString& text) {
            // Emptying the box by typing while it has focus waits for Enter or leaving, which the
            // editingFinished handler covers.
            if (text.isEmpty() && !box->hasFocus())
                emit filterEdited(column, text);
        });
        box->show();
        m_boxes << box;
    }
    // The boxes stand above the grid: Tab reaches them first, then the grid.
    if (auto* view = qobject_cast<QAbstractItemView*>(m_header.parentWidget()); view && !m_boxes.isEmpty())
        QWidget::setTabOrder(m_boxes.last(), view);
    place();
}

void ColumnFilterBar::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    place();
}

void ColumnFilterBar::place() {
    // The header starts right of the row numbers: the boxes start there too.
    const int origin = m_header.geometry().left();
    for (int i = 0; i < m_boxes.size(); ++i) {
        const int column = i + m_firstColumn;
        QLineEdit* box = m_boxes[i];
        if (m_header.isSectionHidden(column)) {
            box->hide();
            continue;
        }
        // The viewport position goes negative for columns scrolled off to the left. Adding origin
        // lines each box up with its section on screen.
        box->setGeometry(origin + m_header.sectionViewportPosition(column), 0, m_header.sectionSize(column), height());
        // A box scrolled wholly left of the header's start is hidden so it does not cover the
        // row-number area.
        box->setVisible(box->geometry().right() > origin);
    }
}
