// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QColor>

// The window's named colours.
namespace Colors {
// The numbers are red, green and blue, 0 to 255. inline lets many sources include this header and
// still share one object per colour.
inline const QColor SkyBlue{166, 202, 240};
inline const QColor Teal{0, 128, 128};
inline const QColor Red{255, 0, 0};
inline const QColor Maroon{128, 0, 0};
inline const QColor Black{0, 0, 0};
inline const QColor Yellow{255, 255, 0};
inline const QColor Aqua{0, 255, 255};
inline const QColor Fuchsia{255, 0, 255};
inline const QColor LightCyan{128, 255, 255};
} // namespace Colors
