// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>
#include <optional>

enum class Parity { None, Odd, Even, Space, Mark };

// The baud rates a device is asked for: any whole number in this range, listed or not.
inline constexpr qint32 MinBaudRate = 50;
inline constexpr qint32 MaxBaudRate = 4'000'000;

// The line settings a settings text such as "9600,N,8,1" stands for.
struct LineSettings {
    qint32 baudRate = 9600;
    Parity parity = Parity::None;
    int dataBits = 8; // 5 to 8
    int stopBits = 1; // 1 or 2

    friend bool operator==(const LineSettings&, const LineSettings&) = default;
};

// The outcome of reading a settings text: the settings, or why the text is refused.
struct LineSettingsResult {
    std::optional<LineSettings> settings; // set when the text is accepted
    QString error;                        // the reason for a refusal; empty when accepted

    [[nodiscard]] bool accepted() const { return settings.has_value(); }
};

// Reads "baud,parity,data bits,stop bits": a whole baud rate from 50 to 4,000,000, a parity letter
// N, O, E, S or M (either case), 5 to 8 data bits and 1 or 2 stop bits, with no spaces.
[[nodiscard]] LineSettingsResult parseLineSettings(const QString& text);

// The settings text of the four texts the settings boxes show: the baud rate, the first letter
// of the parity, the data bits and the stop bits, joined by commas ("9600,N,8,1"). An empty
// text leaves its place between the commas empty, for the parse to refuse.
[[nodiscard]] QString formatSettingsText(const QString& baudRate, const QString& parity,
                                         const QString& dataBits, const QString& stopBits);

// The texts the four settings boxes show for the settings, in the order baud rate, parity
// item ("EVEN"), data bits, stop bits.
[[nodiscard]] QStringList settingsBoxTexts(const LineSettings& settings);

// The items the settings boxes offer, in order.
[[nodiscard]] const QStringList& baudRateItems();
[[nodiscard]] const QStringList& parityItems();
[[nodiscard]] const QStringList& dataBitsItems();
[[nodiscard]] const QStringList& stopBitsItems();
