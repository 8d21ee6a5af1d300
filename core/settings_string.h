#pragma once

#include <QByteArray>

struct TerminalState;

// The settings text handed to the serial control: baud, the first character of the parity,
// data bits and stop bits, joined by commas ("9600,N,8,1"). An empty text leaves its place
// between the commas empty.
QByteArray BuildSettingsString(const TerminalState& state);
