// SPDX-License-Identifier: GPL-3.0-or-later
// The table port of the script API. Each function is an entry of the table below: one more
// function is one more entry and its own small function.
#include "script/lua_values.h"
#include "script/script_api.h"
#include "script/script_device.h"
#include "script/script_engine.h"
#include "script/transfer_api.h"

#include <lua.hpp>

#include <QRegularExpression>

namespace {

using Clock = std::chrono::steady_clock;

// When no timeout is given, a wait gives up after this long.
constexpr qint64 kDefaultTimeoutMs = 10'000;

// The argument is checked before any C++ object exists, because luaL_checkstring may raise and a
// longjmp would skip destructors. The inner block then ends the life of the byte array before
// finish, which may raise the stop.
int portSend(lua_State* state) {
    luaL_checkstring(state, 1);
    int results = 0;
    {
        const QByteArray bytes = bytesAt(state, 1);
        results = callDevice(state, [bytes](ScriptDevice& device) { return device.send(bytes); });
    }
    return finish(state, results);
}

// Only the text goes through encodeText; the line ending is added afterwards as it stands. The
// order of check, block and finish is that of portSend.
int portSendLine(lua_State* state) {
    luaL_checkstring(state, 1);
    int results = 0;
    {
        const ScriptOptions& options = ScriptEngine::of(state).options();
        const QByteArray bytes =
            encodeText(options.encoding, textAt(state, 1)) + options.lineEnding;
        results = callDevice(state, [bytes](ScriptDevice& device) { return device.send(bytes); });
    }
    return finish(state, results);
}

// The patterns of an expect: a string, {plain = "..."}, or a list of these. Gives the
// problem, empty when they are good.
QString readPatterns(lua_State* state, int index, QList<QRegularExpression>& patterns) {
    // Appends a pattern only once it is known to be valid. As the first problem ends the reading,
    // a pattern's place in the list is its place in the script's list, which portExpect gives back
    // as index.
    const auto one = [&](int at) -> QString {
        QString pattern;
        if (lua_type(state, at) == LUA_TSTRING) {
            // The prefix makes PCRE take CR, LF or CRLF as a line end. With the multiline option
            // below, $ then matches before a CR as well as before an LF.
            pattern = QStringLiteral("(*ANYCRLF)") + textAt(state, at);
        } else if (lua_type(state, at) == LUA_TTABLE &&
                   lua_getfield(state, at, "plain") == LUA_TSTRING) {
            // Escaping makes special characters literal: the plain text a.b no longer matches axb.
            pattern = QRegularExpression::escape(textAt(state, -1));
            lua_pop(state, 1);
        } else {
            return QStringLiteral("a pattern is a string or {plain = \"...\"}");
        }
        QRegularExpression expression(pattern, QRegularExpression::MultilineOption);
        if (!expression.isValid())
            return QStringLiteral("bad pattern \"%1\": %2").arg(pattern, expression.errorString());
        patterns.append(expression);
        return QString();
    };
    // A table is one plain pattern or a list. A plain field of whatever type but nil leads to the
    // single-pattern path at the end, which refuses it unless it is a string. Otherwise the items
    // are read in order, and an empty list is a problem, since it could never match.
    if (lua_type(state, index) == LUA_TTABLE) {
        const int plain = lua_getfield(state, index, "plain");
        lua_pop(state, 1);
        if (plain == LUA_TNIL) {
            const lua_Integer count = luaL_len(state, index);
            for (lua_Integer i = 1; i <= count; ++i) {
                lua_geti(state, index, i);
                const QString problem = one(lua_gettop(state));
                lua_pop(state, 1);
                if (!problem.isEmpty())
                    return problem;
            }
            return patterns.isEmpty() ? QStringLiteral("no pattern to expect") : QString();
        }
    }
    return one(index);
}

// Group 0, the whole match, goes to key 0 and the captures follow from 1. For the pattern (a)|(b)
// on the text xb, key 0 is b, key 1 is false, key 2 is b and before is x.
void pushMatch(lua_State* state, const QRegularExpressionMatch& match, int index,
               const QString& text) {
    lua_createtable(state, match.lastCapturedIndex(), 2);
    for (int group = 0; group <= match.lastCapturedIndex(); ++group) {
        // A group that took no part gets false, so it leaves no hole in the list and differs from
        // a group that matched an empty string.
        if (match.capturedStart(group) < 0)
            lua_pushboolean(state, 0);
        else
            pushText(state, match.captured(group));
        lua_rawseti(state, -2, group);
    }
    lua_pushinteger(state, index);
    lua_setfield(state, -2, "index");
    pushText(state, text.first(match.capturedStart(0)));
    lua_setfield(state, -2, "before");
}

// Searches the whole unread text again after each delivery, so a match may span several. In
// results, 0 means still waiting, -1 a stop and -2 bad patterns, whose message is raised only
// after the block has destroyed the C++ objects.
int portExpect(lua_State* state) {
    const auto deadline = deadlineAt(state, 2, kDefaultTimeoutMs);
    // Drops the timeout, and makes index 1 a nil when the script gave nothing, which readPatterns
    // then reports as a bad pattern.
    lua_settop(state, 1);
    int results = 0;
    {
        ScriptEngine& engine = ScriptEngine::of(state);
        QList<QRegularExpression> patterns;
        if (const QString problem = readPatterns(state, 1, patterns); !problem.isEmpty()) {
            pushText(state, QStringLiteral("port.expect: %1").arg(problem));
            results = -2;
        }
        while (results == 0) {
            // The input is searched before the stop and the deadline are looked at, so a timeout
            // of 0 still tests once what has already arrived.
            engine.pullInput();
            const QString& text = engine.input().text();
            // The earliest match wins; of two at one place, the first pattern.
            QRegularExpressionMatch best;
            int bestIndex = 0;
            for (qsizetype i = 0; i < patterns.size(); ++i) {
                const QRegularExpressionMatch match = patterns.at(i).match(text);
                if (match.hasMatch() &&
                    (bestIndex == 0 || match.capturedStart(0) < best.capturedStart(0))) {
                    best = match;
                    bestIndex = int(i + 1);
                }
            }
            if (bestIndex > 0) {
                // The table is filled from text before dropText cuts the input at the end of the
                // match. For the text ab>cd and the pattern >, before is ab and cd stays for the
                // next call.
                pushMatch(state, best, bestIndex, text);
                engine.input().dropText(best.capturedEnd(0));
                engine.setArrived(QString());
                results = 1;
            } else if (engine.aborting()) {
                results = -1;
            } else if (Clock::now() >= deadline) {
                // Keeps the text for a check that fails afterwards, which stores it with the test.
                // The input itself is left as it is, so the next call still sees this text.
                engine.setArrived(text);
                lua_pushnil(state);
                pushText(state, text);
                results = 2;
            } else {
                engine.channel().waitForDelivery(deadline);
            }
        }
    }
    return results == -2 ? lua_error(state) : finish(state, results);
}

// At the timeout the bytes that did arrive are taken and given. Asking for 8 with 5 waiting gives
// a string of 5, and with none waiting nil, so a script must compare the length. A count of 0
// gives an empty string at once.
int portRead(lua_State* state) {
    const lua_Integer count = luaL_checkinteger(state, 1);
    luaL_argcheck(state, count >= 0, 1, "a count cannot be negative");
    const auto deadline = deadlineAt(state, 2, kDefaultTimeoutMs);
    int results = 0;
    {
        ScriptEngine& engine = ScriptEngine::of(state);
        while (results == 0) {
            engine.pullInput();
            const qsizetype waiting = engine.input().bytes().size();
            if (waiting >= count) {
                // Here count is at most waiting, so the cast loses nothing.
                pushBytes(state, engine.input().takeBytes(qsizetype(count)));
                results = 1;
            } else if (engine.aborting()) {
                results = -1;
            } else if (Clock::now() >= deadline) {
                if (waiting == 0)
                    lua_pushnil(state);
                else
                    pushBytes(state, engine.input().takeBytes(waiting));
                results = 1;
            } else {
                engine.channel().waitForDelivery(deadline);
            }
        }
    }
    return finish(state, results);
}

int portReadLine(lua_State* state) {
    const auto deadline = deadlineAt(state, 1, kDefaultTimeoutMs);
    // Starts as a stop, so the one case without a branch, a stop with no line, reaches finish as
    // -1.
    int results = -1;
    {
        ScriptEngine& engine = ScriptEngine::of(state);
        if (const std::optional<QString> line = engine.waitForLine(deadline)) {
            pushText(state, *line);
            results = 1;
        } else if (!engine.aborting()) {
            lua_pushnil(state);
            // The unfinished line is shown to the script but stays in the input, so a later call
            // can still complete it.
            pushText(state, engine.input().text());
            results = 2;
        }
    }
    return finish(state, results);
}

// True once ms passed with nothing received, counted from the later of the call and the
// last byte; false at the timeout.
int portSilence(lua_State* state) {
    const lua_Integer quietMs = luaL_checkinteger(state, 1);
    luaL_argcheck(state, quietMs >= 0, 1, "a time cannot be negative");
    const auto deadline = deadlineAt(state, 2, kDefaultTimeoutMs);
    const auto start = Clock::now();
    int results = 0;
    {
        ScriptEngine& engine = ScriptEngine::of(state);
        while (results == 0) {
            // Moves the bytes into the input, where later reads find them. Left in the channel,
            // they would make waitForDelivery return at once and the loop would spin.
            engine.pullInput();
            // Called at 0 ms with a quiet time of 200 and a last byte at 150, quietUntil is 350; a
            // timeout of 300 then ends the loop with false. Once both times have passed, the
            // answer is true.
            const auto quietFrom = std::max(start, engine.channel().lastDelivery());
            const auto quietUntil = quietFrom + std::chrono::milliseconds(quietMs);
            const auto now = Clock::now();
            if (now >= quietUntil || now >= deadline) {
                lua_pushboolean(state, now >= quietUntil);
                results = 1;
            } else if (engine.aborting()) {
                results = -1;
            } else {
                engine.channel().waitForDelivery(std::min(quietUntil, deadline));
            }
        }
    }
    return finish(state, results);
}

// An absent field keeps the line as it is, so nil and false differ. Other values follow Lua's
// truth, where 0 is true and sets the line high.
ScriptDevice::LineChange lineField(lua_State* state, int table, const char* name) {
    using Change = ScriptDevice::LineChange;
    Change change = Change::Keep;
    if (lua_getfield(state, table, name) != LUA_TNIL)
        change = lua_toboolean(state, -1) ? Change::High : Change::Low;
    lua_pop(state, 1);
    return change;
}

int portSet(lua_State* state) {
    luaL_checktype(state, 1, LUA_TTABLE);
    const ScriptDevice::LineChange dtr = lineField(state, 1, "dtr");
    const ScriptDevice::LineChange rts = lineField(state, 1, "rts");
    return finish(state, callDevice(state, [dtr, rts](ScriptDevice& device) {
                      return device.changeLines(dtr, rts);
                  }));
}

int portBreak(lua_State* state) {
    return finish(state, callDevice(
                             state, [](ScriptDevice& device) { return device.sendBreak(); }));
}

int portSettings(lua_State* state) {
    luaL_checkstring(state, 1);
    int results = 0;
    {
        const QString settings = textAt(state, 1);
        results = callDevice(
            state, [settings](ScriptDevice& device) { return device.applySettings(settings); });
    }
    return finish(state, results);
}

// Drops what was received and not yet read.
int portFlush(lua_State* state) {
    ScriptEngine& engine = ScriptEngine::of(state);
    // Without this pull, bytes still held by the channel would survive the flush and turn up in
    // the next read.
    engine.pullInput();
    engine.input().clear();
    lua_pushboolean(state, 1);
    return 1;
}

} // namespace

void registerPortApi(lua_State* state) {
    // The strings are the names scripts call. The pair of null pointers ends the list for
    // luaL_newlib and must stay last.
    static const luaL_Reg functions[] = {
        {"send", portSend},   {"sendline", portSendLine},  {"expect", portExpect},
        {"read", portRead},   {"readline", portReadLine},  {"silence", portSilence},
        {"set", portSet},     {"brk", portBreak},          {"settings", portSettings},
        {"flush", portFlush}, {"send_file", portSendFile}, {"receive_file", portReceiveFile},
        {nullptr, nullptr}};
    luaL_newlib(state, functions);
    lua_setglobal(state, "port");
}
