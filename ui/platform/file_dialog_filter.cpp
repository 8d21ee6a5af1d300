// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/platform/file_dialog_filter.h"

// Turns "Text|*.txt" into "Text (*.txt)"; without a bar or pattern, the shown text is returned
// alone.
QString qtFileFilter(const QString& filter) {
    const QString shown = filter.section('|', 0, 0);
    const QString pattern = filter.section('|', 1, 1);
    return pattern.isEmpty() ? shown : QString("%1 (%2)").arg(shown, pattern);
}
