// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class QDialogButtonBox;
class QString;
class QWidget;

// The OK and Cancel buttons of a box of the program's own, captioned in the language of the
// moment ("确定", "取消"); the OK button carries okName as its objectName, for tests and tools.
[[nodiscard]] QDialogButtonBox* okCancelButtons(QWidget* parent, const QString& okName);
