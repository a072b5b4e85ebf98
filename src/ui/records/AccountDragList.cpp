/*
 * Packs the texts of the dragged items into a format of this program, led by a marker line naming
 * this process and this list, and reads them back only when that marker matches. mimeData writes
 * the marker, a newline, then one item text per line in row order. draggedAccounts splits the
 * payload at the first newline, compares the marker and returns the remaining lines.
 */
#include "AccountDragList.h"

#include <QCoreApplication>
#include <QMimeData>
#include <algorithm>

const QString AccountDragList::MimeType = QStringLiteral("application/x-chronvale-account-ids");

AccountDragList::AccountDragList(QWidget* parent)
    : QListWidget(parent) {}

QByteArray AccountDragList::marker() const {
    // The process and the list: a drag from another window or program never matches.
    return QByteArray::number(QCoreApplication::applicationPid()) + ':' +
           QByteArray::number(reinterpret_cast<quintptr>(this), 16);
}

QStringList AccountDragList::mimeTypes() const {
    // The base list's formats stay on offer, so its own item payload still travels next to the
    // account IDs.
    return QListWidget::mimeTypes() << MimeType;
}

QMimeData* AccountDragList::mimeData(const QList<QListWidgetItem*>& items) const {
    QMimeData* payload = QListWidget::mimeData(items);
    // Without a base payload a fresh one still carries the IDs.
    if (!payload)
        payload = new QMimeData;
    // Items arrive in selection order; sorting by row gives list order, so selecting row 3 and
    // then row 1 still puts row 1's ID first.
    QList<QListWidgetItem*> ordered = items;
    std::sort(ordered.begin(), ordered.end(),
              [this](QListWidgetItem* a, QListWidgetItem* b) { return row(a) < row(b); });
    QStringList ids;
    for (const QListWidgetItem* item : ordered)
        ids << item->text();
    // The payload reads "marker\nID1\nID2".
    payload->setData(MimeType, marker() + '\n' + ids.join(QLatin1Char('\n')).toUtf8());
    return payload;
}

QStringList AccountDragList::draggedAccounts(const QMimeData* dragged) const {
    if (!dragged || !dragged->hasFormat(MimeType))
        return {};
    const QByteArray payload = dragged->data(MimeType);
    const qsizetype end = payload.indexOf('\n');
    // No newline or another marker means the drag began in another list, window or process.
    if (end < 0 || payload.left(end) != marker())
        return {};
    // SkipEmptyParts drops the empty remainder that a drag of no items leaves after the marker.
    return QString::fromUtf8(payload.mid(end + 1)).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}
