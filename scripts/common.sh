# Shared by the set-up scripts: installs what is missing and sets up ccache.
set -euo pipefail

ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
JOBS="$(nproc)"

# ensure_packages [list]: installs the Debian packages of a list (default
# scripts/packages.txt) that are missing.
ensure_packages()
{
    local list="${1:-$ROOT/scripts/packages.txt}"
    local missing=()
    while read -r pkg; do
        case "$pkg" in ''|'#'*) continue ;; esac
        dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed" || missing+=("$pkg")
    done < "$list"

    if [ ${#missing[@]} -gt 0 ]; then
        echo "Installing: ${missing[*]}"
        local sudo=""
        [ "$(id -u)" -eq 0 ] || sudo="sudo"
        $sudo apt-get update -qq
        DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
    fi
}

# ccache makes a rebuild of JUCE take seconds; these settings let clones in other
# folders share the cache, and let it cache sources compiled with a
# precompiled header.
export CCACHE_SLOPPINESS=pch_defines,time_macros
export CCACHE_BASEDIR="$ROOT"

# The plain (Release) build's generators, which the other builds borrow.
PLAIN_BANKGEN="$ROOT/build/tools/tamro_bankgen"
PLAIN_SKINGEN="$ROOT/build/tools/tamro_skingen_artefacts/Release/tamro_skingen"

# configure_and_build <build dir> [cmake options...]
configure_and_build()
{
    local dir="$1"
    shift
    cmake -S "$ROOT" -B "$ROOT/$dir" -G Ninja "$@"
    cmake --build "$ROOT/$dir" --parallel "$JOBS"
}
