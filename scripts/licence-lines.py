#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Every source file of Velmora (C++, CMake, shell, Python) names its licence in its first line,
or in its second after a #! line:

    // SPDX-License-Identifier: GPL-3.0-or-later      (C++)
    # SPDX-License-Identifier: GPL-3.0-or-later       (CMake, shell, Python)

Prints each file without the line and fails; with --add, writes the line into those files.
Build trees (build*/ at the root) and data files are left alone."""
import os
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
IDENTIFIER = "SPDX-License-Identifier: GPL-3.0-or-later"
CPP = (".cpp", ".h", ".h.in")
HASH = (".sh", ".py", ".cmake")


def comment_of(path):
    """The comment marker of the file's language, or None for a file that is not source."""
    name = os.path.basename(path)
    if name.endswith(CPP):
        return "//"
    if name.endswith(HASH) or name == "CMakeLists.txt":
        return "#"
    with open(path, "rb") as source:
        return "#" if source.read(2) == b"#!" else None


def source_files():
    for folder, subfolders, names in os.walk(ROOT):
        subfolders[:] = sorted(
            name for name in subfolders
            if name != ".git" and not (folder == ROOT and name.startswith("build")))
        for name in sorted(names):
            path = os.path.join(folder, name)
            comment = comment_of(path)
            if comment:
                yield path, comment


def main():
    add = sys.argv[1:] == ["--add"]
    if sys.argv[1:] not in ([], ["--add"]):
        print("usage: licence-lines.py [--add]", file=sys.stderr)
        return 2
    missing = []
    for path, comment in source_files():
        with open(path, encoding="utf-8") as source:
            lines = source.readlines()
        at = 1 if lines and lines[0].startswith("#!") else 0
        if IDENTIFIER in "".join(lines[:at + 1]):
            continue
        missing.append(os.path.relpath(path, ROOT))
        if add:
            lines.insert(at, f"{comment} {IDENTIFIER}\n")
            with open(path, "w", encoding="utf-8") as source:
                source.writelines(lines)
    for path in missing:
        print(f"{path}: {'licence line added' if add else 'no licence line'}")
    return 0 if add or not missing else 1


if __name__ == "__main__":
    sys.exit(main())
