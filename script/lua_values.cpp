// SPDX-License-Identifier: GPL-3.0-or-later
#include "script/lua_values.h"

#include "script/script_engine.h"

#include <lua.hpp>

// Carries strings, refusals and device calls between Lua and Qt. Strings are copied by length both
// ways, so NUL bytes survive. callDevice and awaitDevice send a call through the engine's channel
// and return a count of pushed results, or -1 when no answer came; finish turns that -1 into an
// abort, which lets a caller drop its C++ values first.
QByteArray bytesAt(lua_State* state, int index) {
    size_t length = 0;
    const char* bytes = lua_tolstring(state, index, &length);
    return QByteArray(bytes, qsizetype(length));
}

QString textAt(lua_State* state, int index) {
    size_t length = 0;
    const char* bytes = lua_tolstring(state, index, &length);
    // Malformed UTF-8 turns into replacement characters here, so raw data has to go through
    // bytesAt.
    return QString::fromUtf8(bytes, qsizetype(length));
}

void pushBytes(lua_State* state, const QByteArray& bytes) {
    lua_pushlstring(state, bytes.constData(), size_t(bytes.size()));
}

void pushText(lua_State* state, const QString& text) {
    pushBytes(state, text.toUtf8());
}

int pushRefusal(lua_State* state, const QString& reason) {
    lua_pushnil(state);
    pushText(state, reason);
    return 2;
}

std::chrono::steady_clock::time_point deadlineAt(lua_State* state, int index, qint64 fallbackMs) {
    const lua_Integer ms = luaL_optinteger(state, index, fallbackMs);
    luaL_argcheck(state, ms >= 0, index, "a time cannot be negative");
    // The steady clock keeps the deadline unmoved when the system time is set.
    return std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
}

namespace {

// true, or nil and the reason; -1 for no answer (a stop came first).
int pushAnswer(lua_State* state, const std::optional<QString>& refusal) {
    // Three cases: no value is no answer, an empty text is success, any other text is the reason.
    if (!refusal)
        return -1;
    if (!refusal->isEmpty())
        return pushRefusal(state, *refusal);
    lua_pushboolean(state, 1);
    return 1;
}

} // namespace

int callDevice(lua_State* state, const std::function<QString(ScriptDevice&)>& call) {
    ScriptEngine& engine = ScriptEngine::of(state);
    return pushAnswer(
        state, engine.channel().callOwner([&engine, call] { return call(engine.device()); }));
}

int awaitDevice(
    lua_State* state,
    const std::function<void(ScriptDevice&, std::function<void(const QString&)>)>& call) {
    ScriptEngine& engine = ScriptEngine::of(state);
    // The device reports through done, with an empty text for success.
    return pushAnswer(state, engine.channel().awaitOwner([&engine, call](ScriptChannel::Done done) {
        call(engine.device(), std::move(done));
    }));
}

int finish(lua_State* state, int results) {
    if (results < 0)
        ScriptEngine::of(state).raiseAbort(state);
    return results;
}
