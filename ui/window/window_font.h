// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QFont>

// The windows' font: a small sans-serif face that has the Chinese captions.
inline QFont windowFont() {
    QFont font("WenQuanYi Zen Hei");
    font.setPixelSize(12);
    return font;
}
