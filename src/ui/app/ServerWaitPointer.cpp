/*
 * Pairs each wait with exactly one override cursor. Qt stacks override cursors, so m_shown keeps
 * repeated waitBegins from pushing a second one, and waitEnds and the destructor restore only a
 * cursor that was set.
 */
#include "ServerWaitPointer.h"

#include <QCursor>
#include <QGuiApplication>

ServerWaitPointer::~ServerWaitPointer() {
    if (m_shown)
        QGuiApplication::restoreOverrideCursor();
}

void ServerWaitPointer::waitBegins() {
    if (m_shown)
        return;
    QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
    m_shown = true;
}

void ServerWaitPointer::waitEnds() {
    if (!m_shown)
        return;
    QGuiApplication::restoreOverrideCursor();
    m_shown = false;
}
