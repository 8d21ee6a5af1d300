#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Each layer includes only itself and the layers below it: core uses Qt Core alone, serial
adds Qt SerialPort, ui adds the widgets. Prints every include that breaks this and fails.

Linking cannot hold this: Qt's include root lets <QtWidgets/QWidget> compile anywhere, and the
project's root lets any layer name another's headers."""
import glob
import os
import re
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
QT = next(d for d in ("/usr/include/x86_64-linux-gnu/qt6", "/usr/include/aarch64-linux-gnu/qt6",
                      "/usr/include/qt6") if os.path.isdir(d))
LAYERS = {
    "core": ({"core"}, {"QtCore"}),
    "serial": ({"core", "serial"}, {"QtCore", "QtSerialPort"}),
}
INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]')


def qt_module(header):
    if "/" in header:
        module = header.split("/")[0]
        return module if module.startswith("Qt") else None
    for module in sorted(os.listdir(QT)):
        if os.path.isfile(os.path.join(QT, module, header)):
            return module
    return None


def main():
    broken = []
    for layer, (folders, modules) in LAYERS.items():
        for path in sorted(glob.glob(os.path.join(ROOT, layer, "**", "*.*"), recursive=True)):
            if not path.endswith((".h", ".cpp")):
                continue
            with open(path, encoding="utf-8") as source:
                for number, line in enumerate(source, 1):
                    match = INCLUDE.match(line)
                    if not match:
                        continue
                    kind, header = match.groups()
                    if kind == '"':
                        allowed = header.split("/")[0] in folders
                    else:
                        module = qt_module(header)
                        allowed = module is None or module in modules
                    if not allowed:
                        broken.append(f"{os.path.relpath(path, ROOT)}:{number}: {line.strip()}")
    for line in broken:
        print(f"{line}  (not allowed in this layer)")
    return 1 if broken else 0


if __name__ == "__main__":
    sys.exit(main())
