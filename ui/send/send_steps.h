#pragma once

#include <QtGlobal>

class TForm1;

// Timer2's period whenever no auto-send or file send sets another one.
inline constexpr int kResetPeriodMs = 1000;

// The manual send: every byte of the send area except CR and LF goes to the serial control
// on its own, in order, and is counted. Sends nothing while PortEnabled is clear. A serial
// failure ends the run at that byte. Returns how many bytes were handed over.
qsizetype sendWholeArea(TForm1& form);

// One tick of a file send: takes the positions its pace owes, each the byte at FilePos, until
// the send ends past the end of the text. Returns true when a byte was handed over.
bool takeOwedFileSteps(TForm1& form);
