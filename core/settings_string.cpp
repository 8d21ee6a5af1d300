#include "core/settings_string.h"

#include "core/terminal_state.h"

QByteArray BuildSettingsString(const TerminalState& state) {
    return state.BaudText + ',' + state.ParityText.left(1) + ',' + state.DataBitsText + ',' +
           state.StopBitsText;
}
