// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/checksum/crc_parameters.h"

#include <QByteArrayView>
#include <array>

// A CRC of any parameters that crcParametersError accepts, computed a byte at a time from a
// table built for them when it is made: the speed of a table for parameters that are known
// only at run time. A reflected CRC shifts its register right with the polynomial reflected;
// any other shifts it left, aligned to the top of 64 bits, so that every width from 1 to 64
// takes whole bytes.
class CrcTable {
  public:
    explicit CrcTable(const CrcParameters& parameters);

    // The CRC of the bytes, right-aligned.
    [[nodiscard]] quint64 of(QByteArrayView bytes) const;

  private:
    CrcParameters m_parameters;
    std::array<quint64, 256> m_table{};
};
