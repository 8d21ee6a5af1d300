#include "core/receive/counters.h"
#include "ui/controls/panel.h"
#include "ui/form1.h"

void TForm1::CountTransmittedByte() {
    // The count is 32 bits wide and has no bound of its own: past 2147483647 it wraps as
    // two's complement, and the label shows the wrapped value.
    State.TxCount = static_cast<int32_t>(static_cast<uint32_t>(State.TxCount) + 1u);
    TXCount->setCaption(counterLabel("TX:", State.TxCount));
}
