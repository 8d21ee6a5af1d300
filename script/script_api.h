// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

struct lua_State;

// The script API, each part registered into a fresh state by a function of its own file:
// the globals (sleep, log, hex, tohex, crc, check, test), the table port, and the table tio
// that tio's scripts use.
void registerGlobalApi(lua_State* state);
void registerPortApi(lua_State* state);
void registerTioApi(lua_State* state);
