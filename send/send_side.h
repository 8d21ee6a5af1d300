#pragma once

// State the send side keeps beside the window's controls.
struct SendSide {};
