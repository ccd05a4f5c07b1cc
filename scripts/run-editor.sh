#!/usr/bin/env bash
# Installs what is needed, builds the editor and runs it.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DTAVRIN_TESTS=OFF >/dev/null
cmake --build build/release -j "$(nproc)"

if [ -x build/release/shell/tavedit ]; then
    exec build/release/shell/tavedit
fi
echo "run-editor: the text engine and platform libraries are built; the editor program itself is not part of the build yet."
