#pragma once

#include <QComboBox>

class PickList;
class QStandardItemModel;

// A drop-down list that shows a PickList: three columns in the pop-up (shown text, divider, other text), the
// first column in the box, type-ahead on the first column.
class PickListCombo : public QComboBox {
    Q_OBJECT
public:
    explicit PickListCombo(QWidget* parent = nullptr);

    // Shows the rows and the selection of the list.
    void showList(const PickList& list);
    void setTypeAhead(bool on);

private:
    QStandardItemModel* m_model;
};
