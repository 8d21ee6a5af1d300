// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Screen readers and UI automation read a menu's entries through one accessible item per
// entry (QAction), which Qt 6.4 makes when the entry is first read and ties to the menu it was
// read in. An entry kept longer than its menu (an action or submenu that an area keeps and adds
// to the right-click menu built at each opening) is then no longer reported once that first
// menu is deleted, or is reported as part of another menu that shares it.
//
// Installed once for the program: whenever a menu opens, every entry of it and of its
// submenus whose item belongs to another menu gets a fresh item, so that each menu reports
// exactly the entries it draws. Menus need do nothing for it, however their entries are made.
void keepMenuEntriesAccessible();
