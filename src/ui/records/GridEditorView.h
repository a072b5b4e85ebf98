#pragma once

#include "app/DisplayFormats.h"

#include <QDialog>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

class GridEditor;
class PickList;
class PickListCombo;
class QBoxLayout;
class QComboBox;
class QGridLayout;
class QLayout;
class QLineEdit;
class QPushButton;
class QTableWidget;
struct Command;
struct TextField;

// The window of a grid editor: the grid of rows above a form of labelled fields and a row of buttons. Fills the
// grid from a GridEditor, forwards the grid's selection, double-click and menu to it, binds the form's text
// fields and lists to the model's, and asks the model before closing. A subclass builds its own fields into
// form(), its buttons into a row of its own, and shows the rest of its model in applyForm().
class GridEditorView : public QDialog {
    Q_OBJECT
public:
    void done(int result) override;

protected:
    // The grid's menu: "Load" shows the current row, "Delete" deletes it.
    struct GridMenu {
        QString loadCaption;
        QString loadName;
        QString deleteCaption;
        QString deleteName;
    };

    // The form is laid out in columns of rowsPerColumn label and field pairs.
    GridEditorView(GridEditor& model, const QString& gridName, const GridMenu& menu, int rowsPerColumn,
                   QWidget* parent);

    QGridLayout* form() const { return m_form; }
    // Adds a label and its field in the next place of the form.
    void place(const QString& caption, QWidget* field);
    // Adds a field without a label in the field column of the next place of the form.
    void placeField(QWidget* field);
    void placeField(QLayout* field);
    // A text field bound to field (none for a field the view fills itself); typing goes to the model and stops
    // at width characters (0: no limit).
    QLineEdit* addEdit(const QString& name, const QString& caption, TextField* field, int width);
    // A list bound to values; choosing an entry selects it in the model.
    PickListCombo* addList(const QString& name, const QString& caption, PickList* values);
    // An editable list bound to field: the user types a text or picks one of the items that
    // applyTextPicker() shows; typing stops at width characters (0: no limit).
    QComboBox* addTextPicker(const QString& name, const QString& caption, TextField* field, int width);
    // The editable login list "Login ID:" bound to field.
    void addLoginPicker(TextField* field, int width);
    // Named push buttons for the commands, added to row; button() finds them again.
    void addButtons(QBoxLayout* row, const QList<const Command*>& commands);
    QPushButton* button(const QString& name) const;

    // Puts the grid, the form and the buttons into the window, translates it and opens the model.
    void finish(QLayout* buttons, int width, int height);
    // Shows the rest of the model; called with the echo of the model's own values suppressed.
    virtual void applyForm() = 0;
    // Shows the bound text fields and lists, read-only or disabled while readOnly.
    void applyFields(bool readOnly);
    void applyTextPicker(const QString& name, const QStringList& items, const TextField& field, bool readOnly);
    void applyLoginPicker(const QStringList& items, const TextField& field, bool readOnly);
    void applyButtons(const QList<const Command*>& commands);

    // The user changed a field of the form: tells the model (not while the view shows the model).
    void edited();

    // True while the view shows the model: the widgets' change signals are echoes, not the user's input.
    bool m_applying = false;

private:
    void applyModel();
    void fillGrid();

    GridEditor& m_editor;
    QList<DisplayFormats::GridColumn> m_columns;
    QList<QStringList> m_shownTexts;
    QTableWidget* m_grid = nullptr;
    QGridLayout* m_form = nullptr;
    int m_rowsPerColumn;
    int m_placed = 0;
    QMap<QString, QLineEdit*> m_edits;
    QMap<QString, TextField*> m_fields;
    QMap<QString, PickListCombo*> m_lists;
    QMap<QString, PickList*> m_listValues;
    QMap<QString, QComboBox*> m_pickers;
    QMap<QString, QPushButton*> m_buttons;
};
