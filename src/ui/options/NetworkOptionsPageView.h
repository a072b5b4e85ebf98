#pragma once

#include <QWidget>

class NetworkOptionsPage;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;

// The "Network" page of the options dialog: shows the page model and forwards the user's edits.
class NetworkOptionsPageView : public QWidget {
    Q_OBJECT
public:
    explicit NetworkOptionsPageView(NetworkOptionsPage& model, QWidget* parent = nullptr);

    // Shows the model's texts and enabled states.
    void refresh();

private:
    void bindModel();
    QLineEdit* addLine(const QString& objectName, const QString& caption, int row);

    NetworkOptionsPage& m_model;
    QLineEdit* m_ipAddress = nullptr;
    QLineEdit* m_port = nullptr;
    QComboBox* m_protocol = nullptr;
    QLineEdit* m_database = nullptr;
    QLineEdit* m_userName = nullptr;
    QLineEdit* m_password = nullptr;
    QLineEdit* m_timeServer = nullptr;
    QLineEdit* m_compression = nullptr;
    QCheckBox* m_useNetworkTime = nullptr;
    QPushButton* m_setupAdo = nullptr;
    bool m_refreshing = false;
};
