#pragma once

#include "records/TRecordEditor.h"

#include <QDialog>
#include <QMap>

class PickListCombo;
class QCheckBox;
class QLineEdit;
class QPushButton;

// The window of every record editor: the record list (or the ID field in its place), the fields the model
// lists, and the New, Edit, Save, Delete, Help and OK buttons. It shows a TRecordEditor and forwards the user's
// actions; every way of closing asks the model first, so unsaved changes are offered for saving.
class RecordEditorView : public QDialog {
    Q_OBJECT
public:
    RecordEditorView(TRecordEditor& model, const QString& objectName, QWidget* parent = nullptr);

    void done(int result) override;

private:
    void buildFields();
    void bindModel();
    void applyModel();
    QWidget* editorOf(const RecordField& field);

    TRecordEditor& m_model;
    PickListCombo* m_cboRecord = nullptr;
    QLineEdit* m_edtID = nullptr;
    QMap<QString, QLineEdit*> m_edits;
    QMap<QString, QCheckBox*> m_checks;
    QMap<QString, PickListCombo*> m_lookups;
    QMap<QString, QPushButton*> m_buttons;
    bool m_applying = false;
};
