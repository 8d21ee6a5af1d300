// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// How a script run ended, and the exit code a headless run gives for it.
struct ScriptVerdict {
    bool timedOut = false;    // --timeout ran out
    bool scriptError = false; // a syntax or runtime error, also inside a test, or a limit
    bool portProblem = false; // a bad argument, the port could not be opened or went away
    bool checkFailed = false; // a check failed, inside a test or outside
};

// 0 when all went well; otherwise the first of 124, 3, 2 and 1 that applies.
[[nodiscard]] int scriptExitCode(const ScriptVerdict& verdict);
