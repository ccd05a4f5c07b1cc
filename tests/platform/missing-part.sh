#!/usr/bin/env bash
# A part of the platform that is missing fails the build instead of vanishing from it: a copy of
# the sources without one group's source list does not configure, and windows.h without one of
# its headers does not compile (while it does with all of them).
# Usage: missing-part.sh SOURCE_DIR CXX
set -u
source_dir=$1 compiler=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

mkdir "$work/include"
cp "$source_dir"/platform/include/*.h "$work/include/"
printf '#include "windows.h"\n' >"$work/probe.cpp"
"$compiler" -std=c++20 -fsyntax-only -I "$work/include" "$work/probe.cpp" ||
    { echo "windows.h does not compile with all its headers"; exit 1; }
rm "$work/include/wingdi.h"
if "$compiler" -std=c++20 -fsyntax-only -I "$work/include" "$work/probe.cpp" 2>/dev/null; then
    echo "windows.h compiled without wingdi.h"
    exit 1
fi

mkdir "$work/src"
(cd "$source_dir" && tar --exclude=./build --exclude=./.git -cf - .) | tar -xf - -C "$work/src"
rm "$work/src/platform/gdi/sources.cmake"
if cmake -S "$work/src" -B "$work/build" >"$work/cmake.log" 2>&1; then
    echo "the platform configured without platform/gdi/sources.cmake"
    exit 1
fi
echo "a missing part fails the build"
