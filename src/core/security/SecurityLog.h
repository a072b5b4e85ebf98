#pragma once

#include <QLoggingCategory>

// The log category of logins and stored passwords. Never given a password, typed or stored.
Q_DECLARE_LOGGING_CATEGORY(lcSecurity)
