#pragma once

#include <QString>
#include <QWidget>

class QComboBox;
class QLabel;
class QTableWidget;
class QsciScintilla;
class TfrmReportDesigner;

// The SQL page of the report designer: the statement of the main report query (the template's SQL) or of the
// sub-report query (SubSQL) in an editor with SQL highlighting, and "Test", which runs the statement as the editor
// holds it with the report window's current filters and shows its first rows or the database's message. The edited
// statement goes into the template (one undo step) when the page is left, another statement is chosen, or the
// designer previews, saves or closes.
class DesignerSqlEditor : public QWidget {
    Q_OBJECT
public:
    explicit DesignerSqlEditor(TfrmReportDesigner& model, QWidget* parent = nullptr);

    QsciScintilla* editor() const { return m_editor; }
    // The data source whose statement is shown.
    QString dataSource() const;
    void setDataSource(const QString& dataSource);
    // Puts the edited statement into the template when it changed; returns false (after a warning) when refused.
    bool apply();
    // Runs the statement as the editor holds it.
    void test();

signals:
    // A statement of the template changed: the data tree reads its fields again.
    void statementApplied();

private:
    void load();

    TfrmReportDesigner& m_model;
    QComboBox* m_cboStatement;
    QsciScintilla* m_editor;
    QLabel* m_lblResult;
    QTableWidget* m_grdRows;
    QString m_shownSource;
    QString m_loadedText;
};
