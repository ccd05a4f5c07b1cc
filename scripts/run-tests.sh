#!/usr/bin/env bash
# Installs what is needed, builds every test (plain and with AddressSanitizer +
# UndefinedBehaviorSanitizer), runs them all, then runs each fuzzer for a bounded time.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
jobs=$(nproc)
fuzz_seconds=${TAVRIN_FUZZ_SECONDS:-60}

bash scripts/install-deps.sh

passed=0
# Runs ctest in a build directory and adds its count to the total printed at the end.
run_ctest() {
    local dir=$1
    shift
    local log
    log=$(mktemp)
    (cd "$dir" && env "$@" ctest --output-on-failure -j "$jobs") | tee "$log"
    local count
    count=$(sed -n 's/.*tests passed, 0 tests failed out of \([0-9]*\).*/\1/p' "$log" | tail -n 1)
    passed=$((passed + ${count:-0}))
    rm -f "$log"
}

echo "== plain build"
cmake -S . -B build/test -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTAVRIN_BENCH=ON >/dev/null
cmake --build build/test -j "$jobs"
run_ctest build/test

if [ -f scripts/run-realwindow-tests.sh ]; then
    echo "== real-window tests"
    log=$(mktemp)
    bash scripts/run-realwindow-tests.sh build/test | tee "$log"
    count=$(sed -n 's/^realwindow: \([0-9]*\) passed, 0 failed$/\1/p' "$log" | tail -n 1)
    passed=$((passed + ${count:-0}))
    rm -f "$log"
fi

if [ -f scripts/run-wayland-tests.sh ]; then
    echo "== real-window tests on Wayland"
    log=$(mktemp)
    bash scripts/run-wayland-tests.sh build/test | tee "$log"
    count=$(sed -n 's/^wayland: \([0-9]*\) passed, 0 failed$/\1/p' "$log" | tail -n 1)
    passed=$((passed + ${count:-0}))
    rm -f "$log"
fi

echo "== the Debian package"
log=$(mktemp)
bash scripts/check-package.sh build/test | tee "$log"
count=$(sed -n 's/^package: \([0-9]*\) passed, 0 failed$/\1/p' "$log" | tail -n 1)
passed=$((passed + ${count:-0}))
rm -f "$log"

echo "== sanitizer build"
CC=clang CXX=clang++ cmake -S . -B build/asan -G Ninja -DCMAKE_BUILD_TYPE=Debug \
    -DTAVRIN_SANITIZE=ON -DTAVRIN_FUZZ=ON >/dev/null
cmake --build build/asan -j "$jobs"
# The random UI session runs long here: 100,000 events under the sanitizers.
run_ctest build/asan ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 \
    UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 TAVRIN_UI_SESSION_EVENTS=100000

echo "== fuzzing (${fuzz_seconds}s each)"
for fuzzer in build/asan/fuzz/fuzz_*; do
    [ -x "$fuzzer" ] || continue
    name=$(basename "$fuzzer")
    work=$(mktemp -d)
    cp -r "$root/fuzz/corpus/$name/." "$work/" 2>/dev/null || true
    echo "-- $name"
    "$fuzzer" -max_total_time="$fuzz_seconds" -print_final_stats=1 "$work" 2>&1 | tail -n 12
    rm -rf "$work"
done
# The sanitizer build cuts every line block apart, so the heap's own paths (loading whole runs of
# lines into its chunks) are fuzzed once more in a build that keeps them.
echo "== fuzzing the line heap's own paths (${fuzz_seconds}s)"
CC=clang CXX=clang++ cmake -S . -B build/fuzz-heap -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DTAVRIN_FUZZ=ON -DTAVRIN_PLATFORM=OFF -DTAVRIN_TESTS=OFF \
    "-DCMAKE_CXX_FLAGS=-fsanitize=undefined -fno-sanitize-recover=all" >/dev/null
cmake --build build/fuzz-heap -j "$jobs" --target fuzz_text_buffer
work=$(mktemp -d)
cp -r "$root/fuzz/corpus/fuzz_text_buffer/." "$work/"
build/fuzz-heap/fuzz/fuzz_text_buffer -max_total_time="$fuzz_seconds" -print_final_stats=1 "$work" 2>&1 | tail -n 12
rm -rf "$work"
echo "== all tests passed"
echo "tests: $passed passed, 0 failed"
