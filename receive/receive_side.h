#pragma once

#include <QString>
#include <optional>

// State the receive side keeps beside the window's controls.
struct ReceiveSide {
    // The serial failure the pump showed last: one that repeats on every tick is shown once.
    std::optional<QString> failureShown;
};
