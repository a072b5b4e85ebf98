#pragma once

#include <QList>
#include <QWidget>

class QHeaderView;
class QLineEdit;

// A row of filter boxes above a table view, one under each column title, following the columns as they are
// resized, moved, hidden and scrolled. A box reports its text when the user presses Enter or leaves it.
class ColumnFilterBar : public QWidget {
    Q_OBJECT
public:
    // Follows header (a horizontal header); firstColumn is the first logical column that gets a box.
    ColumnFilterBar(QHeaderView& header, int firstColumn, QWidget* parent = nullptr);

    // Builds the boxes again for the header's columns with their texts (by logical column).
    void rebuild(const QStringList& texts);

signals:
    // The text of the box under the logical column was confirmed.
    void filterEdited(int logicalColumn, const QString& text);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void place();

    QHeaderView& m_header;
    int m_firstColumn;
    QList<QLineEdit*> m_boxes; // by logical column - firstColumn
};
