#pragma once

#include <QLoggingCategory>

// The data store's log category: connections, schema creation, retried statements. Never a password or a value.
Q_DECLARE_LOGGING_CATEGORY(lcDb)
