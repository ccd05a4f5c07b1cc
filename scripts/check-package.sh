#!/usr/bin/env bash
# Builds the Debian package from BUILD_DIR with CPack, lists its contents and checks that it holds
# what a desktop needs (the program, its help file, the desktop entry, the icons, the man page),
# and that the desktop entry is valid. Prints a line per check and exits non-zero on any failure.
# Usage: check-package.sh BUILD_DIR
set -uo pipefail
cd "$(dirname "$0")/.."
build=${1:?usage: check-package.sh BUILD_DIR}
out=$build/package
rm -rf "$out"
mkdir -p "$out"

passed=0
failed=0
check() {
    local what=$1
    shift
    if "$@"; then
        echo "PASS $what"
        passed=$((passed + 1))
    else
        echo "FAIL $what"
        failed=$((failed + 1))
    fi
}

if ! (cd "$out" && cpack -G DEB --config "$(realpath "../CPackConfig.cmake")") >"$out/cpack.log" 2>&1; then
    cat "$out/cpack.log"
    echo "package: 0 passed, 1 failed"
    exit 1
fi
deb=$(ls "$out"/tavedit_*.deb | head -n 1)
echo "== $(basename "$deb")"
dpkg-deb -c "$deb" | awk '{print $6}' | tee "$out/contents.txt"
dpkg-deb -f "$deb" Package Version Depends | tee "$out/control.txt"

holds() { grep -qx "$1" "$out/contents.txt"; }
check "the program" holds ./usr/bin/tavedit
check "the help file" holds ./usr/share/tavedit/tavedit.hlp
check "the desktop entry" holds ./usr/share/applications/tavedit.desktop
check "the man page" holds ./usr/share/man/man1/tavedit.1
for size in 16 24 32 48 64 128 256; do
    check "the ${size}px icon" holds "./usr/share/icons/hicolor/${size}x${size}/apps/tavedit.png"
done
check "the libraries it needs are named" grep -q 'libsdl2' "$out/control.txt"
check "the desktop entry is valid" desktop-file-validate resources/desktop/tavedit.desktop

echo "package: $passed passed, $failed failed"
[ "$failed" -eq 0 ]
