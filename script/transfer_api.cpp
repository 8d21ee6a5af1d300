// SPDX-License-Identifier: GPL-3.0-or-later
#include "script/transfer_api.h"

#include "core/transfer/transfer_options.h"
#include "script/lua_values.h"
#include "script/script_device.h"

#include <lua.hpp>

#include <cstring>
#include <limits>

namespace {

constexpr int kFilesArgument = 1;
constexpr int kProtocolArgument = 2;
constexpr int kOptionsArgument = 3;

// Lua raises with longjmp: every function here that may raise holds only plain values.

// The whole number on the top of the stack, the value of option key, of at least least.
int wholeOption(lua_State* state, const char* key, int least) {
    int whole = 0;
    const lua_Integer value =
        lua_type(state, -1) == LUA_TNUMBER ? lua_tointegerx(state, -1, &whole) : 0;
    if (!whole || value < least || value > std::numeric_limits<int>::max())
        luaL_argerror(
            state, kOptionsArgument,
            lua_pushfstring(state, "option %s is a whole number of at least %d", key, least));
    return int(value);
}

bool booleanOption(lua_State* state, const char* key) {
    if (!lua_isboolean(state, -1))
        luaL_argerror(state, kOptionsArgument,
                      lua_pushfstring(state, "option %s is true or false", key));
    return lua_toboolean(state, -1);
}

ModemCheck checkOption(lua_State* state) {
    static constexpr struct {
        const char* name;
        ModemCheck check;
    } kChecks[] = {{"auto", ModemCheck::Auto}, {"crc", ModemCheck::Crc}, {"sum", ModemCheck::Sum}};
    if (lua_type(state, -1) == LUA_TSTRING)
        for (const auto& known : kChecks)
            if (std::strcmp(lua_tostring(state, -1), known.name) == 0)
                return known.check;
    luaL_argerror(state, kOptionsArgument, "option checksum is \"auto\", \"crc\" or \"sum\"");
    return ModemCheck::Auto;
}

// The block size asked for, as the protocol: XMODEM's 128-byte blocks or XMODEM-1K's; a
// YMODEM sender sends 1024-byte blocks (and 128 for a short end), a receiver takes either.
void applyBlock(lua_State* state, int block, bool sending, TransferOptions& options) {
    if (block != 128 && block != 1024)
        luaL_argerror(state, kOptionsArgument, "option block is 128 or 1024");
    if (options.protocol == TransferProtocol::Xmodem ||
        options.protocol == TransferProtocol::Xmodem1k)
        options.protocol = block == 128 ? TransferProtocol::Xmodem : TransferProtocol::Xmodem1k;
    else if (options.protocol == TransferProtocol::Ymodem && sending && block == 128)
        luaL_argerror(state, kOptionsArgument,
                      "option block = 128 is for xmodem: ymodem sends 1024-byte blocks");
}

// The options table, if any, over the defaults the dialog starts with.
void readOptions(lua_State* state, bool sending, TransferOptions& options) {
    if (lua_isnoneornil(state, kOptionsArgument))
        return;
    luaL_checktype(state, kOptionsArgument, LUA_TTABLE);
    int block = 0;
    lua_pushnil(state);
    while (lua_next(state, kOptionsArgument) != 0) {
        if (lua_type(state, -2) != LUA_TSTRING)
            luaL_argerror(state, kOptionsArgument, "an option's name is a string");
        const char* key = lua_tostring(state, -2);
        if (std::strcmp(key, "checksum") == 0)
            options.check = checkOption(state);
        else if (std::strcmp(key, "block") == 0)
            block = wholeOption(state, key, 0);
        else if (std::strcmp(key, "retries") == 0)
            options.retries = wholeOption(state, key, 0);
        else if (std::strcmp(key, "timeout_ms") == 0)
            options.timeoutMs = wholeOption(state, key, 1);
        else if (std::strcmp(key, "delay_ms") == 0)
            options.delayMs = wholeOption(state, key, 0);
        else if (std::strcmp(key, "trim") == 0)
            options.trim = booleanOption(state, key);
        else if (std::strcmp(key, "replace") == 0)
            options.replace = booleanOption(state, key);
        else
            luaL_argerror(state, kOptionsArgument,
                          lua_pushfstring(state, "unknown option '%s'", key));
        lua_pop(state, 1);
    }
    if (block != 0)
        applyBlock(state, block, sending, options);
}

// A path, or for a send a list of paths.
void checkFiles(lua_State* state, bool sending) {
    if (lua_type(state, kFilesArgument) == LUA_TSTRING)
        return;
    if (sending && lua_type(state, kFilesArgument) == LUA_TTABLE) {
        const lua_Unsigned count = lua_rawlen(state, kFilesArgument);
        for (lua_Unsigned i = 1; i <= count; ++i) {
            const int type = lua_rawgeti(state, kFilesArgument, lua_Integer(i));
            lua_pop(state, 1);
            if (type != LUA_TSTRING)
                luaL_argerror(state, kFilesArgument, "a file's path is a string");
        }
        return;
    }
    luaL_argerror(state, kFilesArgument,
                  sending ? "a file's path, or a list of them" : "a folder or a file's path");
}

TransferProtocol protocolArgument(lua_State* state) {
    const char* name = luaL_checkstring(state, kProtocolArgument);
    const std::optional<TransferProtocol> protocol =
        transferProtocolFromName(QString::fromUtf8(name));
    if (!protocol)
        luaL_argerror(state, kProtocolArgument,
                      lua_pushfstring(state,
                                      "unknown protocol '%s' (raw, xmodem, xmodem-1k, ymodem, "
                                      "zmodem or kermit)",
                                      name));
    return protocol.value_or(TransferProtocol::Raw);
}

int transferFiles(lua_State* state, bool sending) {
    checkFiles(state, sending);
    TransferOptions options;
    options.protocol = protocolArgument(state);
    readOptions(state, sending, options);
    int results = 0;
    {
        ScriptTransfer request;
        request.sending = sending;
        request.options = options;
        if (!sending) {
            request.target = textAt(state, kFilesArgument);
        } else if (lua_type(state, kFilesArgument) == LUA_TSTRING) {
            request.paths << textAt(state, kFilesArgument);
        } else {
            const lua_Unsigned count = lua_rawlen(state, kFilesArgument);
            for (lua_Unsigned i = 1; i <= count; ++i) {
                lua_rawgeti(state, kFilesArgument, lua_Integer(i));
                request.paths << textAt(state, -1);
                lua_pop(state, 1);
            }
        }
        results = awaitDevice(
            state, [request](ScriptDevice& device, std::function<void(const QString&)> done) {
                device.transfer(request, std::move(done));
            });
    }
    return finish(state, results);
}

} // namespace

int portSendFile(lua_State* state) {
    return transferFiles(state, true);
}

int portReceiveFile(lua_State* state) {
    return transferFiles(state, false);
}
