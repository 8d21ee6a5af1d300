#pragma once

#include <QByteArray>
#include <cstdint>

// Display formats of received bytes; the values are those of TerminalState::DisplayFormat.
enum DisplayFormatValue : uint8_t { FmtText = 0, FmtHex = 1, FmtDec = 2 };

// The record the main window's handlers share. Every run starts from these values; the
// four line-setting texts start equal to the combo boxes' initial texts, so the first
// settings text is 9600,N,8,1 for port 1.
struct TerminalState {
    uint8_t PortEnabled = 1;
    uint8_t PortNumber = 1;
    QByteArray BaudText = "9600";
    QByteArray ParityText = "NONE";
    QByteArray DataBitsText = "8";
    QByteArray StopBitsText = "1";
    uint8_t DisplayOn = 1;
    uint8_t DisplayFormat = FmtText;
    uint32_t RxCount = 0;
    int32_t TxCount = 0;
    uint8_t FileSending = 0;
    uint8_t SaveNamed = 0;
    uint8_t OnTop = 0;
    int32_t FilePos = 1;

    friend bool operator==(const TerminalState&, const TerminalState&) = default;
};
