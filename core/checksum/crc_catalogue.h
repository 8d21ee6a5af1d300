// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/checksum/crc_parameters.h"

#include <QByteArrayView>
#include <QString>
#include <QStringView>
#include <optional>
#include <span>

// A named algorithm of the catalogue and its published check value: the CRC of the nine ASCII
// bytes "123456789".
struct CrcAlgorithm {
    const char* name;
    CrcParameters parameters;
    quint64 check;
    const char* aliases; // other names it is known by, separated by spaces; may be empty
};

// Every algorithm, in the catalogue's order (by width, then by name).
[[nodiscard]] std::span<const CrcAlgorithm> crcCatalogue();
// The algorithm with this name or alias, compared without regard to case; nullptr if none.
[[nodiscard]] const CrcAlgorithm* crcByName(QStringView name);
// The algorithm of the catalogue with exactly these parameters; nullptr if none.
[[nodiscard]] const CrcAlgorithm* crcByParameters(const CrcParameters& parameters);

// The CRC of the bytes, right-aligned in the result. An algorithm of the catalogue is computed
// from a table built when the program is compiled; other parameters build a CrcTable at each
// call (keep a CrcTable to check many frames).
[[nodiscard]] quint64 crcOf(const CrcAlgorithm& algorithm, QByteArrayView bytes);
[[nodiscard]] quint64 crcOf(const CrcParameters& parameters, QByteArrayView bytes);

// Why the parameters cannot make a CRC, naming the first parameter at fault ("poly ..."), or
// nullopt when they can.
[[nodiscard]] std::optional<QString> crcParametersError(const CrcParameters& parameters);
