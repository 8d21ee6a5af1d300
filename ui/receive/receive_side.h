#pragma once

#include "core/tick_failure_filter.h"

// State the receive side keeps beside the window's controls.
struct ReceiveSide {
    // A serial failure that repeats on every pump tick is shown once.
    TickFailureFilter failures;
};
