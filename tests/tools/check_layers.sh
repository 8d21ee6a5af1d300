#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The layer check on small source trees of its own: each include that breaks a layer gives one
# line naming the file, the line and the header, and exit code 1, whatever else the tree holds
# (bytes that are not UTF-8 before the include, a folder named like a header); allowed includes
# give nothing and exit code 0.
set -uo pipefail
check=$(dirname "$0")/../../scripts/check-layers.py
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

# The tree: a file of each layer with a line that any layer may include and a comment in
# Latin-1, and a folder named like a header.
fresh_tree() {
    rm -rf "$work/tree"
    mkdir -p "$work/tree/core/receive" "$work/tree/serial" "$work/tree/core/stray.h" \
        "$work/tree/script"
    printf '#pragma once\n#include <QString>\n// \xe9t\xe9\n' >"$work/tree/core/receive/model.h"
    printf '#include "serial/port.h"\n// \xd6\xd0\n#include <vector>\n' >"$work/tree/serial/port.cpp"
    printf '#include "session/session.h"\n#include <lua.hpp>\n' >"$work/tree/script/run.cpp"
}

# file|line added at its end|what the report must name ("" when the include is allowed)
cases=(
    'core/receive/model.h|#include <QtWidgets/QWidget>|<QtWidgets/QWidget> (QtWidgets)'
    'core/receive/model.h|#include <QWidget>|<QWidget> (QtWidgets)'
    'core/receive/model.h|#include <../QtWidgets/QWidget>|<../QtWidgets/QWidget> (QtWidgets)'
    'core/receive/model.h|  #  include "ui/window/main_window.h"|"ui/window/main_window.h"'
    'core/receive/model.h|#include "serial/port.h"|"serial/port.h"'
    'core/receive/model.h|#include "generated.h"|"generated.h"'
    'serial/port.cpp|#include <QtGui/QColor>|<QtGui/QColor> (QtGui)'
    'core/receive/model.h|#include <QtCore/QByteArray>|'
    'core/receive/model.h|#include "core/cp936.h"|'
    'serial/port.cpp|#include "core/cp936.h"|'
    'serial/port.cpp|#include <QSerialPort>|'
    'serial/port.cpp|#include <sys/ioctl.h>|'
    'script/run.cpp|#include "ui/window/main_window.h"|"ui/window/main_window.h"'
    'script/run.cpp|#include "serial/qt_serial_port.h"|"serial/qt_serial_port.h"'
    'script/run.cpp|#include <QWidget>|<QWidget> (QtWidgets)'
    'script/run.cpp|#include <QSerialPort>|<QSerialPort> (QtSerialPort)'
    'script/run.cpp|#include "core/script/test_report.h"|'
    'script/run.cpp|#include "script/script_engine.h"|'
)
for entry in "${cases[@]}"; do
    IFS='|' read -r file line expected <<<"$entry"
    fresh_tree
    echo "$line" >>"$work/tree/$file"
    number=$(wc -l <"$work/tree/$file")
    python3 "$check" "$work/tree" >"$work/out" 2>&1
    rc=$?
    label="'$line' in $file"
    if [ -z "$expected" ]; then
        [ "$rc" -eq 0 ] || fail "$label: exit code $rc, expected 0: $(cat "$work/out")"
        [ ! -s "$work/out" ] || fail "$label: printed $(cat "$work/out")"
        continue
    fi
    [ "$rc" -eq 1 ] || fail "$label: exit code $rc, expected 1: $(cat "$work/out")"
    [ "$(wc -l <"$work/out")" -eq 1 ] || fail "$label: not one line: $(cat "$work/out")"
    grep -qF "$file:$number: includes $expected, which the ${file%%/*} layer may not use" \
        "$work/out" || fail "$label: printed $(cat "$work/out")"
done

# Every broken include is named, each on its own line.
fresh_tree
printf '#include <QWidget>\n#include "ui/x.h"\n' >>"$work/tree/core/receive/model.h"
echo '#include <QtGui/QColor>' >>"$work/tree/serial/port.cpp"
python3 "$check" "$work/tree" >"$work/out" 2>&1
[ $? -eq 1 ] && [ "$(wc -l <"$work/out")" -eq 3 ] || fail "three broken includes: $(cat "$work/out")"
echo "PASS: ${#cases[@]} includes"
