#!/bin/sh
# Regenerates foundation/localization/JVPinyinInitialsTable.inc. Run it by
# hand after an ICU upgrade; the build only reads the generated file.
set -eu
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
c++ -std=c++17 -O1 -o "$work/generate" "$here/generate.cpp" $(pkg-config --cflags --libs icu-i18n icu-uc)
"$work/generate" "$root/foundation/localization/JVPinyinInitialsTable.inc"
