// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QColor>

// The window's named colours.
namespace Colors {
// The numbers are red, green and blue, from 0 to 255. Being inline, each colour is one object
// shared by the sources including this.
inline const QColor kSkyBlue{166, 202, 240};
inline const QColor kTeal{0, 128, 128};
inline const QColor kRed{255, 0, 0};
inline const QColor kMaroon{128, 0, 0};
inline const QColor kBlack{0, 0, 0};
inline const QColor kYellow{255, 255, 0};
inline const QColor kAqua{0, 255, 255};
inline const QColor kFuchsia{255, 0, 255};
inline const QColor kLightCyan{128, 255, 255};
} // namespace Colors
