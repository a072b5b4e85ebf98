#pragma once

#include "app/ChvError.h"

// The database server could not be reached, also after reconnecting: the statement was not carried out. The
// detail holds the driver's text.
class DbUnreachableError : public ChvError {
public:
    using ChvError::ChvError;
};
