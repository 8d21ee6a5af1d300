// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/script/script_input.h"
#include "core/script/test_report.h"
#include "script/script_channel.h"
#include "script/script_options.h"

#include <QElapsedTimer>
#include <functional>

struct lua_State;
class ScriptDevice;

// How a script's run ended.
struct ScriptResult {
    TestReport report;
    bool scriptError = false; // syntax, runtime error (also inside a test), memory limit
    bool checkFailed = false;
    bool stopped = false; // ended by a stop asked for from outside
    QString message;      // the error or the failed check that ended it; empty when none
};

// One sandboxed Lua state and a run of one script in it, on the thread that calls run(). The
// state has the base, string, table, math, utf8 and coroutine libraries only; dofile,
// loadfile and require are gone, load takes text chunks only, and print writes to the log.
// Its memory is capped by the allocator; a hook every few thousand instructions ends the run
// once a stop is asked for or the cap was reached, also where the script catches errors
// (pcall, xpcall and coroutine.resume pass those on). The API (port, tio and the globals) is
// registered from files of their own and reaches the engine through ScriptEngine::of().
class ScriptEngine {
  public:
    struct Events {
        std::function<void(const QString&)> logged;
        // A check was made: its name, whether it held, and its message when it did not.
        std::function<void(const QString&, bool, const QString&)> checked;
        // The words for the stop that was asked for.
        std::function<QString()> stopMessage;
    };

    ScriptEngine(ScriptChannel& channel, ScriptDevice& device, ScriptOptions options,
                 Events events);
    ~ScriptEngine();
    ScriptEngine(const ScriptEngine&) = delete;
    ScriptEngine& operator=(const ScriptEngine&) = delete;

    // Runs the script to its end.
    [[nodiscard]] ScriptResult run();

    // For the API's functions.
    [[nodiscard]] static ScriptEngine& of(lua_State* state);
    [[nodiscard]] ScriptChannel& channel() { return m_channel; }
    [[nodiscard]] ScriptDevice& device() { return m_device; }
    [[nodiscard]] const ScriptOptions& options() const { return m_options; }
    [[nodiscard]] ScriptInput& input() { return m_input; }
    // Moves what the session delivered into the input.
    void pullInput();
    // The next line of the input without its line end, waiting for it until the deadline;
    // nothing at the deadline or once the run must end (aborting() tells which).
    [[nodiscard]] std::optional<QString> waitForLine(ScriptChannel::Clock::time_point deadline);
    // Whether the run must end now: a stop was asked for or the memory cap was reached.
    [[nodiscard]] bool aborting() const;
    // Whether an error on its way out must not be caught by the script: aborting, or a failed
    // check ending its test or the script.
    [[nodiscard]] bool mustUnwind() const { return aborting() || m_checkUnwinding; }
    // Pushes the message of the abort and raises it; for use where aborting() holds.
    [[noreturn]] void raiseAbort(lua_State* state);
    void log(const QString& line);
    // Records a check in the test under way (or the script's own); false when it failed.
    bool check(bool holds, const QString& name);
    // What the last expect that gave up had received; empty after one that matched.
    void setArrived(const QString& arrived) { m_arrived = arrived; }
    // Runs the function on the top of the stack as a named test: 1 when it passed, 0 when it
    // failed or erred, -1 when a stop or limit ended it (its error left on the stack, to be
    // raised again).
    int runTest(lua_State* state, const QString& name);
    [[nodiscard]] bool inTest() const { return m_testIndex >= 0; }

  private:
    static void* allocate(void* self, void* block, size_t oldSize, size_t newSize);
    static void countHook(lua_State* state, struct lua_Debug* debug);
    void openSandbox();
    // The test a check or error belongs to: the one under way, else the script's own.
    TestCase& currentCase();
    void endRun(int status, ScriptResult& result);

    ScriptChannel& m_channel;
    ScriptDevice& m_device;
    ScriptOptions m_options;
    Events m_events;
    ScriptInput m_input;
    size_t m_usedBytes = 0;
    bool m_memoryExceeded = false;
    bool m_checkUnwinding = false;
    bool m_errorInTest = false;
    bool m_abortRecorded = false;
    QString m_arrived;
    TestReport m_report;
    qsizetype m_testIndex = -1;  // the named test under way in the report
    qsizetype m_scriptCase = -1; // index of the script's own test in the report, once made
    QElapsedTimer m_clock;
    lua_State* m_state = nullptr;
};
