#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Each layer includes only itself and the layers below it: core uses Qt Core alone, serial
adds Qt SerialPort and Qt Network, session uses both, script (the
Lua host) uses core and session alone, ui adds the widgets. Prints every include that breaks this and fails.

Linking cannot hold this: Qt's include root lets <QtWidgets/QWidget> compile anywhere, and the
project's root lets any layer name another's headers."""
import glob
import os
import re
import sys

# Usage: check-layers.py [source root]. One line for each include that breaks a layer: the file,
# the line, what it includes; exit code 1.
ROOT = (sys.argv[1] if len(sys.argv) > 1 else
        os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
QT = next((d for d in ("/usr/include/x86_64-linux-gnu/qt6", "/usr/include/aarch64-linux-gnu/qt6",
                       "/usr/include/qt6") if os.path.isdir(d)), None)
LAYERS = {
    "core": ({"core"}, {"QtCore"}),
    "serial": ({"core", "serial"}, {"QtCore", "QtNetwork", "QtSerialPort"}),
    "session": ({"core", "serial", "session"}, {"QtCore", "QtSerialPort"}),
    "script": ({"core", "session", "script"}, {"QtCore"}),
}
INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]')


def qt_module(header):
    # A path through ".." reaches the same module: <../QtWidgets/QWidget> is QtWidgets.
    parts = [part for part in header.split("/") if part not in ("", ".", "..")]
    if len(parts) > 1:
        return parts[0] if parts[0].startswith("Qt") else None
    header = parts[0] if parts else header
    for module in sorted(os.listdir(QT)):
        if os.path.isfile(os.path.join(QT, module, header)):
            return module
    return None


def main():
    if QT is None:
        print("check-layers.py: no Qt 6 headers found (qt6-base-dev)")
        return 2
    broken = []
    for layer, (folders, modules) in LAYERS.items():
        for path in sorted(glob.glob(os.path.join(ROOT, layer, "**", "*.*"), recursive=True)):
            if not path.endswith((".h", ".cpp")) or not os.path.isfile(path):
                continue
            # Bytes that are not UTF-8 (a comment in another encoding) cannot hide an include.
            with open(path, encoding="utf-8", errors="replace") as source:
                for number, line in enumerate(source, 1):
                    match = INCLUDE.match(line)
                    if not match:
                        continue
                    kind, header = match.groups()
                    if kind == '"':
                        allowed = header.split("/")[0] in folders
                        what = f'"{header}"'
                    else:
                        module = qt_module(header)
                        allowed = module is None or module in modules
                        what = f"<{header}> ({module})"
                    if not allowed:
                        broken.append(f"{os.path.relpath(path, ROOT)}:{number}: includes {what}, "
                                      f"which the {layer} layer may not use")
    for line in broken:
        print(line)
    return 1 if broken else 0


if __name__ == "__main__":
    sys.exit(main())
