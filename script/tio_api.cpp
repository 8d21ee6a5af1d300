// SPDX-License-Identifier: GPL-3.0-or-later
// The table tio, as tio's own scripts use it: expect with a Lua pattern, write, read,
// readline, msleep, sleep and set, with the globals high, low and toggle. Its timeouts are in
// milliseconds, 0 or none meaning no limit.
#include "script/lua_values.h"
#include "script/script_api.h"
#include "script/script_device.h"
#include "script/script_engine.h"

#include <lua.hpp>

namespace {

using Clock = std::chrono::steady_clock;
using Change = ScriptDevice::LineChange;

Clock::time_point tioDeadline(lua_State* state, int index) {
    const lua_Integer ms = luaL_optinteger(state, index, 0);
    luaL_argcheck(state, ms >= 0, index, "a time cannot be negative");
    return ms == 0 ? Clock::time_point::max() : Clock::now() + std::chrono::milliseconds(ms);
}

// Waits for more input, or a stop; false once the deadline passed.
bool waitMore(ScriptEngine& engine, Clock::time_point deadline) {
    if (Clock::now() >= deadline)
        return false;
    engine.channel().waitForDelivery(deadline);
    return true;
}

// Waits until the Lua pattern (upvalue 1 is string.find) matches what arrived; gives the
// captures, or the match where the pattern has none, and then the match; nil at the timeout.
int tioExpect(lua_State* state) {
    luaL_checkstring(state, 1);
    const Clock::time_point deadline = tioDeadline(state, 2);
    ScriptEngine& engine = ScriptEngine::of(state);
    for (;;) {
        engine.pullInput();
        lua_settop(state, 2);
        lua_pushvalue(state, lua_upvalueindex(1));
        pushBytes(state, engine.input().bytes());
        lua_pushvalue(state, 1);
        lua_call(state, 2, LUA_MULTRET);
        if (!lua_isnil(state, 3)) {
            const lua_Integer end = lua_tointeger(state, 4);
            const int captures = lua_gettop(state) - 4;
            lua_pushlstring(state, engine.input().bytes().constData() + lua_tointeger(state, 3) - 1,
                            size_t(end - lua_tointeger(state, 3) + 1));
            if (captures == 0)
                lua_pushvalue(state, -1);
            (void)engine.input().takeBytes(qsizetype(end));
            return lua_gettop(state) - 4;
        }
        if (engine.aborting())
            engine.raiseAbort(state);
        if (!waitMore(engine, deadline)) {
            lua_pushnil(state);
            return 1;
        }
    }
}

int tioWrite(lua_State* state) {
    luaL_checkstring(state, 1);
    int results = 0;
    {
        const QByteArray bytes = bytesAt(state, 1);
        results = callDevice(state, [bytes](ScriptDevice& device) { return device.send(bytes); });
    }
    if (results == 1) {
        lua_pop(state, 1);
        lua_pushinteger(state, lua_Integer(lua_rawlen(state, 1)));
    }
    return finish(state, results);
}

// Up to size bytes, as soon as any have arrived; nil at the timeout.
int tioRead(lua_State* state) {
    const lua_Integer size = luaL_checkinteger(state, 1);
    luaL_argcheck(state, size > 0, 1, "a size is at least 1");
    const Clock::time_point deadline = tioDeadline(state, 2);
    ScriptEngine& engine = ScriptEngine::of(state);
    for (;;) {
        engine.pullInput();
        if (!engine.input().bytes().isEmpty()) {
            pushBytes(state, engine.input().takeBytes(qsizetype(size)));
            return 1;
        }
        if (engine.aborting())
            engine.raiseAbort(state);
        if (!waitMore(engine, deadline)) {
            lua_pushnil(state);
            return 1;
        }
    }
}

int tioReadLine(lua_State* state) {
    const Clock::time_point deadline = tioDeadline(state, 1);
    int results = -1;
    {
        ScriptEngine& engine = ScriptEngine::of(state);
        if (const std::optional<QString> line = engine.waitForLine(deadline)) {
            pushText(state, *line);
            results = 1;
        } else if (!engine.aborting()) {
            lua_pushnil(state);
            results = 1;
        }
    }
    return finish(state, results);
}

int sleepFor(lua_State* state, lua_Number ms) {
    luaL_argcheck(state, ms >= 0, 1, "a time cannot be negative");
    ScriptEngine& engine = ScriptEngine::of(state);
    const auto deadline = Clock::now() + std::chrono::microseconds(qint64(ms * 1000));
    if (!engine.channel().sleepUntil(deadline))
        engine.raiseAbort(state);
    return 0;
}

int tioMsleep(lua_State* state) {
    return sleepFor(state, luaL_checknumber(state, 1));
}

int tioSleep(lua_State* state) {
    return sleepFor(state, luaL_checknumber(state, 1) * 1000);
}

Change lineChange(lua_State* state, int table, const char* name) {
    Change change = Change::Keep;
    if (lua_getfield(state, table, name) != LUA_TNIL) {
        const lua_Integer value = lua_tointeger(state, -1);
        if (value < int(Change::High) || value > int(Change::Toggle))
            luaL_error(state, "tio.set: %s is high, low or toggle", name);
        change = Change(value);
    }
    lua_pop(state, 1);
    return change;
}

int tioSet(lua_State* state) {
    luaL_checktype(state, 1, LUA_TTABLE);
    const Change dtr = lineChange(state, 1, "DTR");
    const Change rts = lineChange(state, 1, "RTS");
    return finish(state, callDevice(state, [dtr, rts](ScriptDevice& device) {
                      return device.changeLines(dtr, rts);
                  }));
}

} // namespace

void registerTioApi(lua_State* state) {
    static const luaL_Reg functions[] = {
        {"write", tioWrite}, {"read", tioRead}, {"readline", tioReadLine}, {"msleep", tioMsleep},
        {"sleep", tioSleep}, {"set", tioSet},   {nullptr, nullptr}};
    luaL_newlib(state, functions);
    lua_getglobal(state, LUA_STRLIBNAME);
    lua_getfield(state, -1, "find");
    lua_remove(state, -2);
    lua_pushcclosure(state, tioExpect, 1);
    lua_setfield(state, -2, "expect");
    lua_setglobal(state, "tio");
    for (const auto& [name, change] :
         {std::pair{"high", Change::High}, {"low", Change::Low}, {"toggle", Change::Toggle}}) {
        lua_pushinteger(state, lua_Integer(change));
        lua_setglobal(state, name);
    }
}
