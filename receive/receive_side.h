#pragma once

// State the receive side keeps beside the window's controls.
struct ReceiveSide {};
