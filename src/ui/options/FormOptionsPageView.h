#pragma once

#include <QHash>
#include <QWidget>

class FormOptionsPage;
class QAbstractButton;
class QButtonGroup;
class QComboBox;
class QLabel;
class QLineEdit;

// An options page of plain fields: builds a widget per field of the page model (named after the field), groups
// them in boxes as the model says, and forwards the user's edits to the model.
class FormOptionsPageView : public QWidget {
    Q_OBJECT
public:
    FormOptionsPageView(FormOptionsPage& model, const QString& objectName, QWidget* parent = nullptr);

    // Shows the model's texts, check marks and enabled states.
    void refresh();

private:
    void build();

    FormOptionsPage& m_model;
    QHash<QString, QLineEdit*> m_lines;
    QHash<QString, QComboBox*> m_lists;
    QHash<QString, QAbstractButton*> m_checks;
    QHash<QString, QButtonGroup*> m_radios;
    QHash<QString, QWidget*> m_buttons;
    QHash<QString, QLabel*> m_notes;
    bool m_refreshing = false;
};
