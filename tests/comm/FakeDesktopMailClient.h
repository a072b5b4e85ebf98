#pragma once

#include "comm/DesktopMailClient.h"

#include <QList>

// Records what would have been handed to the desktop mail program and answers with a set code.
class FakeDesktopMailClient : public DesktopMailClient {
public:
    int result = Success;
    QList<MailMessage> composed;

    int compose(const MailMessage& message) override {
        composed << message;
        return result;
    }
};
