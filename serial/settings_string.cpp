/*
 * Joins four setting texts with commas, cutting parity to its first character: 9600,N,8,1.
 */
#include "serial/settings_string.h"

#include "app/terminal_state.h"

QByteArray BuildSettingsString(const TerminalState& state) {
    return state.BaudText + ',' + state.ParityText.left(1) + ',' + state.DataBitsText + ',' +
           state.StopBitsText;
}
