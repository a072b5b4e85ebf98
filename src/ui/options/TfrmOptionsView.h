#pragma once

#include <QDialog>
#include <QHash>

class QTabWidget;
class TfrmOptions;

// The options dialog: a tab per page of the model, and OK, Cancel and Help. OK closes only when the model's
// checks pass; a failed check shows its page and selects the field.
class TfrmOptionsView : public QDialog {
    Q_OBJECT
public:
    explicit TfrmOptionsView(TfrmOptions& model, QWidget* parent = nullptr);
    ~TfrmOptionsView() override;

private:
    void bindModel();
    void refresh();
    void selectField(const QString& page, const QString& field);

    TfrmOptions& m_model;
    QTabWidget* m_pages = nullptr;
    QHash<QString, QWidget*> m_pageWidgets;
};
