// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The program's half that needs the window's libraries (Qt Widgets and Gui, the plot, the
// console's engine), built as a module of its own that main() loads only when that half is
// wanted: the window, and every text printed in the user's language (the usage, a refused
// argument, the version, no display). A run without a window never loads it, so that it starts
// with Qt Core, Network and SerialPort and Lua alone.
//
// The module's entry takes the program's arguments as main() got them and gives the exit code.
// It reads the arguments itself: nothing made before it is shared with it.
extern "C" int velmoraWindowMain(int* argc, char** argv);
using WindowMain = int (*)(int* argc, char** argv);
inline constexpr char kWindowMainSymbol[] = "velmoraWindowMain";
// The module's file name, beside the program in a build tree and in the program's own library
// folder once installed.
inline constexpr char kWindowModuleName[] = "velmora-window.so";
