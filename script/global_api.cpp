// SPDX-License-Identifier: GPL-3.0-or-later
// The globals of the script API: sleep, log, hex, tohex, crc, check and test.
#include "core/checksum/checksum.h"
#include "core/send/hex_text.h"
#include "script/lua_values.h"
#include "script/script_api.h"
#include "script/script_engine.h"

#include <lua.hpp>

namespace {

// Gives scripts their global functions, which read Lua arguments, work through the state's
// ScriptEngine or the core parsers, and push their results. A Lua error can leave a function by a
// jump that runs no destructors. Functions that build Qt values before failing therefore do so in
// an inner block, leave the message on the Lua stack and raise it after the block.
int scriptSleep(lua_State* state) {
    // The argument is in milliseconds; none given counts as 0, and a negative one is an error
    // before any wait.
    const auto deadline = deadlineAt(state, 1, 0);
    ScriptEngine& engine = ScriptEngine::of(state);
    if (!engine.channel().sleepUntil(deadline))
        engine.raiseAbort(state);
    return 0;
}

int scriptLog(lua_State* state) {
    // Counted before the buffer starts, since the buffer may keep a slot of its own on the stack.
    const int count = lua_gettop(state);
    luaL_Buffer buffer;
    luaL_buffinit(state, &buffer);
    for (int i = 1; i <= count; ++i) {
        if (i > 1)
            luaL_addchar(&buffer, ' ');
        // Converts as Lua's tostring does, so log(1, nil) gives "1 nil"; luaL_addvalue then pops
        // the copy.
        luaL_tolstring(state, i, nullptr);
        luaL_addvalue(&buffer);
    }
    luaL_pushresult(&buffer);
    ScriptEngine::of(state).log(textAt(state, -1));
    return 0;
}

// Bytes written in hex as hex send reads them; a malformed item is an error of the script.
int scriptHex(lua_State* state) {
    // Runs while no Qt value exists, since a refusal raises at once. A number passes and is read
    // as its text.
    luaL_checkstring(state, 1);
    bool valid = false;
    {
        const HexVerdict verdict = parseHexText(textAt(state, 1));
        valid = verdict.valid;
        if (valid)
            pushBytes(state, verdict.bytes);
        else
            pushText(state, QStringLiteral("hex: not a byte: \"%1\" at column %2")
                                .arg(verdict.item)
                                .arg(verdict.column));
    }
    // The verdict is gone by now, and the message lies on top of the stack, where lua_error takes
    // it.
    return valid ? 1 : lua_error(state);
}

int scriptToHex(lua_State* state) {
    luaL_checkstring(state, 1);
    // Bytes 13 and 10 give "0D 0A".
    pushBytes(state, bytesAt(state, 1).toHex(' ').toUpper());
    return 1;
}

// The checksum's bytes in the order the send area appends them.
int scriptCrc(lua_State* state) {
    luaL_checkstring(state, 1);
    luaL_checkstring(state, 2);
    bool known = false;
    {
        const ChecksumVerdict verdict = parseChecksum(textAt(state, 1));
        // A name that parses as the "none" kind is refused like an unknown one.
        known = verdict.checksum.has_value() && verdict.checksum->kind() != Checksum::Kind::None;
        if (known)
            pushBytes(state, verdict.checksum->bytesOf(bytesAt(state, 2)));
        else
            pushText(state, QStringLiteral("crc: unknown checksum \"%1\"").arg(textAt(state, 1)));
    }
    return known ? 1 : lua_error(state);
}

// Records the check; a failed one ends its test, or outside a test the script.
int scriptCheck(lua_State* state) {
    // check() with no argument is an error, while check(nil) is a failed check. By Lua's rule only
    // nil and false fail, so check(0) passes.
    luaL_checkany(state, 1);
    const bool holds = lua_toboolean(state, 1);
    bool held = false;
    {
        const QString name = lua_isnoneornil(state, 2) ? QString() : textAt(state, 2);
        held = ScriptEngine::of(state).check(holds, name);
        if (!held)
            pushText(state, QStringLiteral("check failed: %1").arg(name));
    }
    if (!held)
        return lua_error(state);
    lua_pushboolean(state, 1);
    return 1;
}

int scriptTest(lua_State* state) {
    luaL_checkstring(state, 1);
    luaL_checktype(state, 2, LUA_TFUNCTION);
    ScriptEngine& engine = ScriptEngine::of(state);
    if (engine.inTest())
        return luaL_error(state, "test() cannot run inside another test");
    // Puts the function on top even when the script passed more than two arguments.
    lua_pushvalue(state, 2);
    const int outcome = engine.runTest(state, textAt(state, 1));
    // A negative outcome raises the value on top of the stack; otherwise 0 returns false to the
    // script and anything else true.
    if (outcome < 0)
        return lua_error(state);
    lua_pushboolean(state, outcome);
    return 1;
}

} // namespace

void registerGlobalApi(lua_State* state) {
    static const luaL_Reg functions[] = {{"sleep", scriptSleep}, {"log", scriptLog},
                                         {"hex", scriptHex},     {"tohex", scriptToHex},
                                         {"crc", scriptCrc},     {"check", scriptCheck},
                                         {"test", scriptTest},   {nullptr, nullptr}};
    lua_pushglobaltable(state);
    luaL_setfuncs(state, functions, 0);
    lua_pop(state, 1);
}
