#include "core/receive/counters.h"
#include "ui/controls/panel.h"
#include "ui/form1.h"

// The communications event: wakes the receive pump and counts one event, however many bytes
// it announces.
void TForm1::MSComm1Comm() {
    Timer1.setEnabled(true);
    State.RxCount = nextRxCount(State.RxCount);
    RXCount->setCaption(counterLabel("RX:", State.RxCount));
}

void TForm1::ClearTXRXClick() {
    State.RxCount = 0;
    State.TxCount = 0;
    RXCount->setCaption(counterLabel("RX:", State.RxCount));
    TXCount->setCaption(counterLabel("TX:", State.TxCount));
}
