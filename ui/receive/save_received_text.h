#pragma once

#include "ui/platform.h"

// Opens the save dialog; on confirmation its file name is the chosen path, with the default
// extension when the name had none. False when the user cancelled.
bool chooseSaveFile(Platform& platform, FileDialogState& dialog);
