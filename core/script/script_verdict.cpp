// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/script/script_verdict.h"

int scriptExitCode(const ScriptVerdict& verdict) {
    if (verdict.timedOut)
        return 124;
    if (verdict.scriptError)
        return 3;
    if (verdict.portProblem)
        return 2;
    if (verdict.checkFailed)
        return 1;
    return 0;
}
