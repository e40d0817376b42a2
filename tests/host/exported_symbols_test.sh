#!/bin/bash
# A plug-in binary exports its format's entry points and nothing else of its
# own: the loader looks up every symbol a binary exports, for each reference
# to it, whenever a host loads the binary (at each of its scans). Template
# code of the C++ library (weak, vague and unique symbols) is left aside: the
# library's headers give it default visibility.
#
# Usage: exported_symbols_test.sh <binary> <entry point>...
set -u

binary=$1
shift
expected=$(printf '%s\n' "$@" | sort)
exported=$(nm -D --defined-only "$binary" | awk '$2 !~ /^[WVu]$/ { print $3 }' | sort) || exit 1

if [ "$exported" != "$expected" ]; then
    echo "$binary exports:"
    echo "$exported"
    echo "expected only:"
    echo "$expected"
    exit 1
fi
