// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>

// The bytes with every line break made CR LF: a CR not followed by LF and an LF not preceded
// by CR each become CR LF; CR LF pairs stay as they are.
[[nodiscard]] QByteArray withCrLfLineBreaks(const QByteArray& bytes);
