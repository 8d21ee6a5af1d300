// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>
#include <chrono>
#include <functional>

struct lua_State;
class ScriptDevice;

// Small helpers the API's functions share. Lua raises errors with longjmp: a function that
// raises must hold no C++ object with a destructor at that point, so those that may raise
// take and give plain values.

// The string at index as bytes (the script's strings are bytes, as the port's are).
[[nodiscard]] QByteArray bytesAt(lua_State* state, int index);
// The string at index read as UTF-8 text.
[[nodiscard]] QString textAt(lua_State* state, int index);
void pushBytes(lua_State* state, const QByteArray& bytes);
void pushText(lua_State* state, const QString& text);
// nil and the reason, as a function gives what it could not do; 2 results.
int pushRefusal(lua_State* state, const QString& reason);
// A time in milliseconds at index, or fallback where none is given; raises on a negative one.
[[nodiscard]] std::chrono::steady_clock::time_point deadlineAt(lua_State* state, int index,
                                                               qint64 fallbackMs);

// Runs a call on the session's thread and pushes true, or nil and the reason; -1 when a stop
// came first (nothing pushed).
[[nodiscard]] int callDevice(lua_State* state, const std::function<QString(ScriptDevice&)>& call);
// The same for a call that ends later, when it calls the function it is handed.
[[nodiscard]] int
awaitDevice(lua_State* state,
            const std::function<void(ScriptDevice&, std::function<void(const QString&)>)>& call);
// What a function that waits or calls the device ends with: its results, or the stop raised.
int finish(lua_State* state, int results);
