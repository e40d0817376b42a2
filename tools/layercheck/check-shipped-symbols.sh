#!/bin/sh
# check-shipped-symbols.sh <nm> <stamp> <library> <binary>...
#
# Fails when a shipped binary holds a symbol that the library defines. Only
# the library's strong definitions count: an inline function or a template
# instance (a weak symbol) may be the library's and the plug-in's alike.
set -eu
export LC_ALL=C
nm="$1"
stamp="$2"
library="$3"
shift 3

owned="$(mktemp)"
trap 'rm -f "$owned"' EXIT
"$nm" -C --defined-only "$library" | sed -n 's/^[0-9a-f]* [TDBR] //p' | sort -u > "$owned"

status=0
for binary in "$@"; do
    held="$("$nm" -C "$binary" | sed 's/^[0-9a-f ]* [A-Za-z] //' | sort -u | comm -12 - "$owned")"
    if [ -n "$held" ]; then
        echo "$binary holds $(echo "$held" | wc -l) symbols of $(basename "$library"), among them:" >&2
        echo "$held" | head -5 | sed 's/^/    /' >&2
        status=1
    fi
done

[ "$status" -eq 0 ] && touch "$stamp"
exit "$status"
