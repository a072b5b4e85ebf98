#pragma once

#include <QListWidget>
#include <QStringList>

class QMimeData;

// A list of account IDs whose drags carry the dragged IDs in a format of this program, marked with the list
// they came from, so that a drop target can tell its own list's drags from any other.
class AccountDragList : public QListWidget {
    Q_OBJECT
public:
    static const QString MimeType;

    explicit AccountDragList(QWidget* parent = nullptr);

    // The account IDs of a drag that started in this list, in list order; empty for any other drag.
    QStringList draggedAccounts(const QMimeData* dragged) const;

protected:
    QStringList mimeTypes() const override;
    QMimeData* mimeData(const QList<QListWidgetItem*>& items) const override;

private:
    QByteArray marker() const;
};
