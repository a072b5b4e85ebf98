#pragma once

#include "app/PickList.h"

#include <QComboBox>
#include <vector>

class QStandardItemModel;

// A drop-down list that shows a PickList: three columns in the pop-up (shown text, divider, other text), the
// first column in the box, type-ahead on the first column.
class PickListCombo : public QComboBox {
    Q_OBJECT
public:
    explicit PickListCombo(QWidget* parent = nullptr);

    // Shows the rows and the selection of the list; the rows are built again only when they changed.
    void showList(const PickList& list);
    void setTypeAhead(bool on);

private:
    QStandardItemModel* m_model;
    // The rows shown and the revision of the list they came from.
    std::vector<PickList::Row> m_shownRows;
    quint64 m_shownRevision = 0;
    bool m_typeAheadSet = false;
};
