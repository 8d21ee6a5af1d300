#include "core/receive/format_received_byte.h"
#include "core/receive/line_limits.h"
#include "serial/serial_control.h"
#include "ui/controls/check_box.h"
#include "ui/form1.h"
#include "ui/receive/receive_view.h"

#include <QElapsedTimer>

namespace {

// A tick hands the window back to the event loop after this long, so it stays responsive
// however fast bytes come.
constexpr qint64 kTickBudgetMs = 8;
// How long a lead byte waits for its partner when it has not arrived yet.
constexpr int kPartnerWaitMs = 2;
// The clock is read once per this many bytes.
constexpr int kBytesPerClockCheck = 64;

} // namespace

// The receive pump: takes the waiting bytes one (or one pair) at a time, shows each by the
// display format and keeps the area within its line limits after each.
void TForm1::Timer1Timer() {
    try {
        // Bytes known to wait: the serial control is asked again once they are taken.
        int waiting = MSComm1.inBufferCount();
        if (waiting == 0) {
            // Nothing waits: rest until the next communications event wakes the pump.
            Timer1.setEnabled(false);
            Receive.failures.forget();
            return;
        }
        ReceiveLines& lines = DISPLAY->lines();
        const bool autoClear = T_AutoClear->isChecked();
        if (!State.DisplayOn || !State.PortEnabled) {
            // Nothing is taken, but the limits still apply.
            ApplyLineLimits(lines, autoClear);
            Receive.failures.forget();
            return;
        }
        const std::function<uint8_t()> takePartner = [this, &waiting]() -> uint8_t {
            if (waiting == 0) {
                waiting = MSComm1.inBufferCount();
                if (waiting == 0) {
                    if (!MSComm1.waitForInput(kPartnerWaitMs)) {
                        return 0;
                    }
                    waiting = 1;
                }
            }
            --waiting;
            return MSComm1.ReadOneByte();
        };
        QElapsedTimer spent;
        spent.start();
        int taken = 0;
        do {
            --waiting;
            const ReceivedText shown =
                FormatReceivedByte(State.DisplayFormat, MSComm1.ReadOneByte(), takePartner);
            if (shown.newLine) {
                lines.addLine();
            } else if (State.DisplayFormat == FmtHex || State.DisplayFormat == FmtDec) {
                lines.appendItem(shown.text());
            } else {
                lines.append(shown.text());
            }
            ApplyLineLimits(lines, autoClear);
        } while ((++taken % kBytesPerClockCheck != 0 || !spent.hasExpired(kTickBudgetMs)) &&
                 (waiting > 0 || (waiting = MSComm1.inBufferCount()) > 0));
        Receive.failures.forget();
    } catch (const SerialError& error) {
        if (Receive.failures.shouldShow(QString::fromUtf8(error.what()))) {
            throw;
        }
    }
}
