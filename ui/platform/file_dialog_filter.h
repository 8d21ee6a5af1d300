// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// A dialog filter written as "shown text|pattern" in Qt's form "shown text (pattern)".
QString qtFileFilter(const QString& filter);
