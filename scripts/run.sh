#!/usr/bin/env bash
# Builds the plug-in (Release) and opens the Standalone.
source "$(dirname "$0")/common.sh"
ensure_packages
configure_and_build build -DCMAKE_BUILD_TYPE=Release
exec "$ROOT/build/Tessarin_artefacts/Release/Standalone/Tessarin VST" "$@"
