// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

struct lua_State;

// port.send_file(path or {paths}, protocol [, options]) and port.receive_file(folder or path,
// protocol [, options]): a file transfer through the script's session, as the transfer window
// runs one. Each waits for the transfer's end and gives true, or nil and the line the window
// shows for the failure; a bad protocol, an unknown option or a bad value is an error of the
// script, naming it. A relative path is taken from the program's current folder, as the
// command line's paths are.
int portSendFile(lua_State* state);
int portReceiveFile(lua_State* state);
