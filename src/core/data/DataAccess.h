#pragma once

// The data-access functions in one include: look-ups and existence checks, the account pick-list loaders,
// the time-record queries and the invoice functions. All take the data module, whose connection they use.
#include "data/AccountLists.h"
#include "data/Invoicing.h"
#include "data/Lookups.h"
#include "data/TDM.h"
#include "data/TimeRecords.h"
