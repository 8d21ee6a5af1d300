// SPDX-License-Identifier: GPL-3.0-or-later
#include "script/script_engine.h"

#include "script/script_api.h"

#include <lua.hpp>

#include <cstdlib>

namespace {

// Instructions between two looks at whether the run must end: a busy loop runs this many in
// well under a millisecond.
constexpr int kHookInstructions = 4000;

// Only the text of the error. Whether a run must end is decided by aborting(), not by comparing
// this string.
constexpr const char* kAbortText = "script stopped";

// Calls the function in upvalue 1 with the arguments on the stack; gives how many results it
// left there.
int callWrapped(lua_State* state) {
    // With a and b on the stack and f in the upvalue, the stack becomes f, a, b, and after the
    // call it holds just the results from index 1 up. catchUnlessUnwinding relies on that to find
    // the error at index 2.
    const int arguments = lua_gettop(state);
    lua_pushvalue(state, lua_upvalueindex(1));
    lua_insert(state, 1);
    lua_call(state, arguments, LUA_MULTRET);
    return lua_gettop(state);
}

// Calls the function in upvalue 1 with the arguments given (pcall, xpcall or
// coroutine.resume: they catch errors); passes on an error the script must not catch.
int catchUnlessUnwinding(lua_State* state) {
    const int results = callWrapped(state);
    ScriptEngine& engine = ScriptEngine::of(state);
    // Asked after the wrapped call has returned, since the error it caught may be the stop itself.
    // Raising again at each level carries the stop out through nested pcalls.
    if (engine.aborting())
        engine.raiseAbort(state);
    if (engine.mustUnwind()) {
        // pcall and resume give false and the error: raise that error again.
        lua_pushvalue(state, 2);
        return lua_error(state);
    }
    return results;
}

// Wraps a function of table index (or of the globals) by its name.
void wrapCatcher(lua_State* state, int table, const char* name) {
    // The table must be an absolute index: the value pushed here would shift a relative one before
    // the final setfield.
    lua_getfield(state, table, name);
    lua_pushcclosure(state, catchUnlessUnwinding, 1);
    lua_setfield(state, table, name);
}

// An xpcall's message handler (upvalue 1), passed over once the run must end: Lua calls the
// handler again for each error raised inside it, so a handler that loops would never let
// the stop through.
int handleUnlessAborting(lua_State* state) {
    // Returning 1 hands back the error value on top of the stack unchanged.
    if (ScriptEngine::of(state).aborting())
        return 1;
    return callWrapped(state);
}

// xpcall(f, handler, ...) with the handler guarded as above; upvalue 1 is xpcall wrapped by
// catchUnlessUnwinding.
int guardedXpcall(lua_State* state) {
    // Raises for a missing handler first, because the copy and the replace below need a value at
    // index 2.
    luaL_checkany(state, 2);
    lua_pushvalue(state, 2);
    lua_pushcclosure(state, handleUnlessAborting, 1);
    lua_replace(state, 2);
    return callWrapped(state);
}

// load with the mode forced to text: a binary chunk never loads.
int loadText(lua_State* state) {
    lua_settop(state, 4);
    lua_pushliteral(state, "t");
    lua_replace(state, 3);
    return callWrapped(state);
}

// print writes to the script's log, its arguments separated by tabs.
int printToLog(lua_State* state) {
    const int count = lua_gettop(state);
    luaL_Buffer buffer;
    luaL_buffinit(state, &buffer);
    for (int i = 1; i <= count; ++i) {
        if (i > 1)
            luaL_addchar(&buffer, '\t');
        // luaL_tolstring pushes the text and luaL_addvalue takes it off again. Index i counts from
        // the bottom, so it stays right whatever the buffer keeps on the stack.
        luaL_tolstring(state, i, nullptr);
        luaL_addvalue(&buffer);
    }
    luaL_pushresult(&buffer);
    // The length is read as well, so a zero byte inside the text does not cut the line short.
    size_t length = 0;
    const char* text = lua_tolstring(state, -1, &length);
    ScriptEngine::of(state).log(QString::fromUtf8(text, qsizetype(length)));
    return 0;
}

QString errorText(lua_State* state, int index) {
    // lua_tostring gives null for a value that is neither string nor number, so error({}) is shown
    // as (error object is a table value).
    if (const char* text = lua_tostring(state, index))
        return QString::fromUtf8(text);
    return QStringLiteral("(error object is a %1 value)")
        .arg(QString::fromUtf8(luaL_typename(state, index)));
}

TestCase namedCase(const QString& name) {
    TestCase test;
    test.name = name;
    return test;
}

double secondsSince(const QElapsedTimer& clock, qint64 startNs) {
    return double(clock.nsecsElapsed() - startNs) / 1e9;
}

} // namespace

ScriptEngine::ScriptEngine(ScriptChannel& channel, ScriptDevice& device, ScriptOptions options,
                           Events events)
    : m_channel(channel), m_device(device), m_options(std::move(options)),
      m_events(std::move(events)), m_input(m_options.encoding) {
    m_report.suite = m_options.fileName;
    // lua_newstate already calls allocate, which reads the memory limit, so the options must be in
    // place by now. If it fails, the state stays null and run reports it.
    m_state = lua_newstate(&ScriptEngine::allocate, this);
    // Lua copies the main thread's extra space into each new coroutine, so of() finds the engine
    // from there too.
    if (m_state)
        *static_cast<ScriptEngine**>(lua_getextraspace(m_state)) = this;
}

ScriptEngine::~ScriptEngine() {
    // Closing the state still calls allocate, so it must happen while the engine's members exist.
    if (m_state)
        lua_close(m_state);
}

ScriptEngine& ScriptEngine::of(lua_State* state) {
    return **static_cast<ScriptEngine**>(lua_getextraspace(state));
}

void* ScriptEngine::allocate(void* self, void* block, size_t oldSize, size_t newSize) {
    auto* engine = static_cast<ScriptEngine*>(self);
    // For a new block Lua passes a type tag as oldSize, which must not be counted as bytes.
    const size_t held = block ? oldSize : 0;
    if (newSize == 0) {
        std::free(block);
        engine->m_usedBytes -= held;
        return nullptr;
    }
    // Only growth is held against the limit. With a limit of 1000 and 900 used, growing a block
    // from 100 to 180 adds 80 and passes, while growing it to 220 adds 120 and is refused. The
    // flag makes aborting() true, so the run ends even when the script catches Lua's memory error.
    if (newSize > held &&
        engine->m_usedBytes + (newSize - held) > size_t(engine->m_options.memoryBytes)) {
        engine->m_memoryExceeded = true;
        return nullptr;
    }
    void* moved = std::realloc(block, newSize);
    // A failed realloc leaves the old block valid, so the count stays as it was.
    if (moved)
        engine->m_usedBytes = engine->m_usedBytes - held + newSize;
    return moved;
}

// Ends a loop that calls no API function. It may hold no C++ object with a destructor, since
// raiseAbort does not come back.
void ScriptEngine::countHook(lua_State* state, lua_Debug*) {
    ScriptEngine& engine = of(state);
    if (engine.aborting())
        engine.raiseAbort(state);
}

bool ScriptEngine::aborting() const {
    return m_memoryExceeded || m_channel.stopRequested();
}

// The error goes to the nearest protected call. A wrapped catcher there sees aborting() and raises
// again, until the lua_pcall of runTest or run is reached.
void ScriptEngine::raiseAbort(lua_State* state) {
    lua_pushstring(state, kAbortText);
    lua_error(state);
    std::abort(); // lua_error does not return
}

void ScriptEngine::pullInput() {
    m_input.append(m_channel.takeDelivered());
}

// A line is looked for before the stop and the deadline, so a deadline already past still gives a
// line that has arrived. An empty result means a timeout or a stop; the caller asks aborting()
// which, as portReadLine does.
std::optional<QString> ScriptEngine::waitForLine(ScriptChannel::Clock::time_point deadline) {
    for (;;) {
        pullInput();
        if (std::optional<QString> line = m_input.takeLine())
            return line;
        if (aborting() || ScriptChannel::Clock::now() >= deadline)
            return std::nullopt;
        m_channel.waitForDelivery(deadline);
    }
}

void ScriptEngine::log(const QString& line) {
    if (m_events.logged)
        m_events.logged(line);
}

// Only the listed libraries are opened, so io, os, package and debug are absent. They must be open
// before their functions are removed or wrapped below.
void ScriptEngine::openSandbox() {
    static const luaL_Reg libraries[] = {
        {LUA_GNAME, luaopen_base},       {LUA_STRLIBNAME, luaopen_string},
        {LUA_TABLIBNAME, luaopen_table}, {LUA_MATHLIBNAME, luaopen_math},
        {LUA_UTF8LIBNAME, luaopen_utf8}, {LUA_COLIBNAME, luaopen_coroutine}};
    for (const luaL_Reg& library : libraries) {
        luaL_requiref(m_state, library.name, library.func, 1);
        lua_pop(m_state, 1);
    }
    lua_pushglobaltable(m_state);
    const int globals = lua_gettop(m_state);
    for (const char* removed : {"dofile", "loadfile", "require"}) {
        lua_pushnil(m_state);
        lua_setfield(m_state, globals, removed);
    }
    lua_getfield(m_state, globals, "load");
    lua_pushcclosure(m_state, loadText, 1);
    lua_setfield(m_state, globals, "load");
    lua_pushcfunction(m_state, printToLog);
    lua_setfield(m_state, globals, "print");
    wrapCatcher(m_state, globals, "pcall");
    // xpcall gets two layers. This inner one passes on a stop as for pcall; guardedXpcall then
    // takes it as its upvalue and guards the handler before calling it, so the two steps must keep
    // this order.
    wrapCatcher(m_state, globals, "xpcall");
    lua_getfield(m_state, globals, "xpcall");
    lua_pushcclosure(m_state, guardedXpcall, 1);
    lua_setfield(m_state, globals, "xpcall");
    lua_getfield(m_state, globals, LUA_COLIBNAME);
    wrapCatcher(m_state, lua_gettop(m_state), "resume");
    lua_pop(m_state, 2);
    lua_sethook(m_state, &ScriptEngine::countHook, LUA_MASKCOUNT, kHookInstructions);
}

// Outside a test, one case named after the file stands for the script. It is made when first
// needed, so a script that works only in tests gets no extra case. The reference is good until the
// list of cases grows.
TestCase& ScriptEngine::currentCase() {
    if (m_testIndex >= 0)
        return m_report.cases[m_testIndex];
    if (m_scriptCase < 0) {
        m_scriptCase = m_report.cases.size();
        m_report.cases.append(namedCase(m_options.fileName));
    }
    return m_report.cases[m_scriptCase];
}

// Records the outcome but raises nothing itself. After a failure, m_checkUnwinding tells runTest
// and endRun that the error they meet is a failed check and already recorded. A third check
// without a name is shown as check 3.
bool ScriptEngine::check(bool holds, const QString& name) {
    TestCase& test = currentCase();
    ++test.checks;
    const QString shown = name.isEmpty() ? QStringLiteral("check %1").arg(test.checks) : name;
    QString message;
    if (!holds) {
        message = QStringLiteral("check failed: %1").arg(shown);
        test.failure = message;
        test.arrived = m_arrived;
        m_checkUnwinding = true;
    }
    if (m_events.checked)
        m_events.checked(shown, holds, message);
    return holds;
}

// Expects the test's function on top of the stack. Gives 1 for a pass, 0 for a failure or an
// error, and -1 when the run must end, in which case the error value stays on the stack.
int ScriptEngine::runTest(lua_State* state, const QString& name) {
    m_testIndex = m_report.cases.size();
    m_report.cases.append(namedCase(name));
    const qint64 startNs = m_clock.nsecsElapsed();
    // This is the C function, not the wrapped global, so a failed check ends here and the script
    // can go on to its next test.
    const int status = lua_pcall(state, 0, 0, 0);
    TestCase& test = m_report.cases[m_testIndex];
    test.seconds = secondsSince(m_clock, startNs);
    if (status != LUA_OK && aborting()) {
        // The stop or the limit ends the test as an error, and then the script.
        test.error = m_memoryExceeded ? QStringLiteral("script memory limit reached")
                                      : m_events.stopMessage();
        m_testIndex = -1;
        // Tells endRun that the reason is already in this case, so it is not written to the
        // script's case as well.
        m_abortRecorded = true;
        return -1;
    }
    if (status != LUA_OK && !m_checkUnwinding) {
        test.error = errorText(state, -1);
        // The script may still end well after this, so endRun needs the flag to count the run as a
        // script error.
        m_errorInTest = true;
        log(QStringLiteral("error in test %1: %2").arg(name, test.error));
    }
    if (status != LUA_OK)
        lua_pop(state, 1);
    // Left set, it would make a later plain error pass for a failed check.
    m_checkUnwinding = false;
    m_testIndex = -1;
    return test.passed() ? 1 : 0;
}

ScriptResult ScriptEngine::run() {
    // Started first, because the times of the tests and of the whole run are read from this clock.
    m_clock.start();
    ScriptResult result;
    if (!m_state) {
        result.scriptError = true;
        result.message = QStringLiteral("no memory for the script");
        return result;
    }
    openSandbox();
    registerGlobalApi(m_state);
    registerPortApi(m_state);
    registerTioApi(m_state);
    lua_createtable(m_state, int(m_options.arguments.size()), 1);
    for (qsizetype i = 0; i < m_options.arguments.size(); ++i) {
        lua_pushstring(m_state, m_options.arguments.at(i).toUtf8().constData());
        // Lua counts from 1: with the arguments a and b, arg[1] is a and arg[2] is b, while arg[0]
        // below is the script's name.
        lua_rawseti(m_state, -2, i + 1);
    }
    lua_pushstring(m_state, m_options.fileName.toUtf8().constData());
    lua_rawseti(m_state, -2, 0);
    lua_setglobal(m_state, "arg");

    // The @ tells Lua that the name is a file name, so messages begin like test.lua:3:.
    const QByteArray chunkName = '@' + m_options.fileName.toUtf8();
    // The mode t refuses binary chunks. A syntax error skips the call below, and endRun treats
    // both kinds of failure by the same status.
    int status = luaL_loadbufferx(m_state, m_options.source.constData(),
                                  size_t(m_options.source.size()), chunkName.constData(), "t");
    if (status == LUA_OK)
        status = lua_pcall(m_state, 0, 0, 0);
    endRun(status, result);
    return result;
}

void ScriptEngine::endRun(int status, ScriptResult& result) {
    result.stopped = m_channel.stopRequested();
    if (status != LUA_OK) {
        QString message;
        // The order decides which reason is told when several hold: the memory limit, then a stop,
        // then a failed check, then the error's own text.
        if (m_memoryExceeded) {
            message = QStringLiteral("script memory limit of %1 MB reached")
                          .arg(m_options.memoryBytes / (1024 * 1024));
        } else if (result.stopped) {
            message = m_events.stopMessage();
        } else if (m_checkUnwinding) {
            message = currentCase().failure.value_or(QString());
            result.checkFailed = true;
        } else {
            message = errorText(m_state, -1);
        }
        result.message = message;
        if (!result.checkFailed) {
            // A stop alone is no script error, but the memory limit is one even when a stop came
            // as well.
            result.scriptError = !result.stopped || m_memoryExceeded;
            // A stop or limit that ended a test is recorded there already.
            if (!m_abortRecorded)
                currentCase().error = message;
        }
    }
    // A script without checks or tests still gets one case, so the report is not empty.
    if (m_report.cases.isEmpty())
        currentCase();
    // Counted from 0, the script's case covers the whole run, including the time spent in tests.
    if (m_scriptCase >= 0)
        m_report.cases[m_scriptCase].seconds = secondsSince(m_clock, 0);
    m_report.seconds = secondsSince(m_clock, 0);
    // Errors and failed checks inside tests do not end the script, so status alone would miss
    // them; they are gathered here and from the cases below.
    result.scriptError = result.scriptError || m_errorInTest;
    for (const TestCase& test : m_report.cases)
        result.checkFailed = result.checkFailed || test.failure.has_value();
    result.report = m_report;
}
