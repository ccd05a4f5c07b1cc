#!/usr/bin/env bash
# Installs what is needed, builds the editor and runs it on the files named, if any.
# Usage: run-editor.sh [FILE...]   (names are taken from the folder the command is run in)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)

bash "$root/scripts/install-deps.sh"
cmake -S "$root" -B "$root/build/release" -G Ninja -DCMAKE_BUILD_TYPE=Release -DTAVRIN_TESTS=OFF >/dev/null
cmake --build "$root/build/release" -j "$(nproc)"

exec "$root/build/release/shell/tavedit" "$@"
