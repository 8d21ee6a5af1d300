#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Brings translations/velmora_en.ts up to date with the translatable texts of the sources:
# new texts come in unfinished (translate them, for example with linguist, or by hand),
# texts no longer used go away. With --check, changes nothing and fails when a text of the
# sources has no finished English translation or the file holds a text no longer used.
set -euo pipefail
cd "$(dirname "$0")/.."
# Qt 6's own lupdate: the one on the PATH may be qtchooser's, which picks Qt 5 once a package
# has brought Qt 5's development files.
lupdate=/usr/lib/qt6/bin/lupdate
[ -x "$lupdate" ] || lupdate=$(command -v lupdate6 || command -v lupdate || true)
[ -x "$lupdate" ] || { echo "lupdate not found: install qt6-l10n-tools" >&2; exit 1; }
ts=translations/velmora_en.ts
sources=(core serial session script ui main.cpp)
options=(-silent -I . -locations none -source-language zh_CN -target-language en -extensions cpp,h)

if [ "${1:-}" != "--check" ]; then
    "$lupdate" "${options[@]}" -no-obsolete "${sources[@]}" -ts "$ts"
    unfinished=$(grep -c 'type="unfinished"' "$ts" || true)
    echo "$ts: $unfinished text(s) still to translate"
    exit 0
fi

copy=$(mktemp --suffix=.ts)
trap 'rm -f "$copy"' EXIT
cp "$ts" "$copy"
"$lupdate" "${options[@]}" "${sources[@]}" -ts "$copy"
python3 - "$copy" <<'PY'
import sys
import xml.etree.ElementTree as ET

wrong = []
for context in ET.parse(sys.argv[1]).getroot().iter("context"):
    name = context.findtext("name")
    for message in context.iter("message"):
        translation = message.find("translation")
        kind = translation.get("type") if translation is not None else "missing"
        text = "".join(translation.itertext()) if translation is not None else ""
        if kind in ("unfinished", "missing") or not text.strip():
            wrong.append(f"{name}: {message.findtext('source')!r} has no finished translation")
        elif kind in ("vanished", "obsolete"):
            wrong.append(f"{name}: {message.findtext('source')!r} is no longer in the sources")
for line in wrong:
    print(line)
if wrong:
    print("Run scripts/update-translations.sh and translate what it marks unfinished.")
sys.exit(1 if wrong else 0)
PY
