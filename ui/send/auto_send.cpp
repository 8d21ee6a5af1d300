#include "core/send/period_field.h"
#include "serial/serial_control.h"
#include "ui/controls/check_box.h"
#include "ui/controls/line_edit.h"
#include "ui/form1.h"
#include "ui/send/send_steps.h"

#include <stdexcept>

namespace {

[[noreturn]] void throwNotAnInteger(const QString& text) {
    throw std::runtime_error(notAnIntegerMessage(text).toStdString());
}

} // namespace

void TForm1::Auto_SendClick() {
    if (!Auto_Send->isChecked()) {
        Timer2.setEnabled(false);
        return;
    }
    Send.tickFailures.forget();
    // The timer starts before the period is read: a field the conversion refuses leaves it
    // running at its previous period.
    Timer2.setEnabled(true);
    const QString text = AutoSend_Time->text();
    const std::optional<int32_t> period = toInt32(text);
    if (!period) {
        throwNotAnInteger(text);
    }
    Timer2.setInterval(*period);
}

void TForm1::AutoSend_TimeChange() {
    const QString text = AutoSend_Time->text();
    const PeriodCheck check = checkPeriodText(text);
    switch (check.verdict) {
    case PeriodVerdict::NotADigit:
        platform.messageBox("请输入数字!", "输入错误");
        AutoSend_Time->setText(QString::number(kResetPeriodMs)); // runs this handler again
        return;
    case PeriodVerdict::OutOfRange:
        platform.messageBox("定时范围:1~65535(ms)", "数据溢出");
        AutoSend_Time->setText(QString::number(kResetPeriodMs));
        return;
    case PeriodVerdict::NotAnInteger:
        throwNotAnInteger(text); // the field keeps its text, the period stays
    case PeriodVerdict::Accepted:
        Timer2.setInterval(check.period);
        if (State.FileSending)
            Send.pace.restart(Send.nowMs(), check.period);
        return;
    }
}

void TForm1::Timer2Timer() {
    if (State.FileSending && !State.PortEnabled) {
        // A paused file send owes nothing for the time it waits for the port.
        Send.pace.restart(Send.nowMs(), Timer2.interval());
    }
    try {
        const bool handedOver = State.FileSending && State.PortEnabled ? takeOwedFileSteps(*this)
                                                                       : sendWholeArea(*this) > 0;
        if (handedOver) {
            Send.tickFailures.forget(); // sending works again: the next failure is news
        }
    } catch (const SerialError& e) {
        // A failure that repeats on every tick is shown once; the timer ticks on. The positions
        // it kept from being taken are not owed later in one burst.
        if (State.FileSending)
            Send.pace.restart(Send.nowMs(), Timer2.interval());
        if (Send.tickFailures.shouldShow(QString::fromUtf8(e.what()))) {
            throw;
        }
    }
}
