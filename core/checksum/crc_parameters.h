// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QtGlobal>

// A cyclic redundancy check in the parameters that catalogues of CRCs give: the register's
// width in bits, the generator polynomial without its top bit, the register's start value,
// whether each input byte and the final register are bit-reversed, and the value the result
// is XORed with. Every value fits in the width.
struct CrcParameters {
    int width = 0;
    quint64 poly = 0;
    quint64 init = 0;
    bool refIn = false;
    bool refOut = false;
    quint64 xorOut = 0;

    friend bool operator==(const CrcParameters&, const CrcParameters&) = default;
};

// The widest register the checks compute, in bits.
inline constexpr int kMaxCrcWidth = 64;
