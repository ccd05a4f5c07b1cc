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
skipped=0
# Runs ctest in a build directory and adds its count to the totals printed at the end. A skipped
# test is not a passed one: it is counted apart, and its name and reason are printed.
run_ctest() {
    local dir=$1
    shift
    local log
    log=$(mktemp)
    (cd "$dir" && env "$@" ctest --output-on-failure -j "$jobs") | tee "$log"
    local count skips
    count=$(sed -n 's/.*tests passed, 0 tests failed out of \([0-9]*\).*/\1/p' "$log" | tail -n 1)
    skips=$(grep -cE '^[[:space:]]*[0-9]+ - .* \(Skipped\)$' "$log" || true)
    if [ "$skips" -gt 0 ]; then
        echo "skipped in $dir:"
        awk '/^\[ RUN      \]/ { name = $4 } /: Skipped$/ { getline why; print "  " name ": " why }' \
            "$dir/Testing/Temporary/LastTest.log"
    fi
    passed=$((passed + ${count:-0} - skips))
    skipped=$((skipped + skips))
    rm -f "$log"
}

echo "== plain build"
cmake -S . -B build/test -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTAVRIN_BENCH=ON >/dev/null
# The tests and programs first; the benchmarks are built after the tests have run.
cmake --build build/test -j "$jobs"
run_ctest build/test

if [ -f scripts/run-realwindow-tests.sh ]; then
    echo "== real-window tests"
    log=$(mktemp)
    # Each test is bounded by the script itself; this bounds the whole, whatever hangs.
    timeout --kill-after=30 1800 bash scripts/run-realwindow-tests.sh build/test | tee "$log"
    count=$(sed -n 's/^realwindow: \([0-9]*\) passed, 0 failed$/\1/p' "$log" | tail -n 1)
    passed=$((passed + ${count:-0}))
    rm -f "$log"
fi

if [ -f scripts/run-wayland-tests.sh ]; then
    echo "== real-window tests on Wayland"
    log=$(mktemp)
    timeout --kill-after=30 1200 bash scripts/run-wayland-tests.sh build/test | tee "$log"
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

echo "== benchmarks (built, not run)"
cmake --build build/test -j "$jobs" --target benchmarks

echo "== sanitizer build"
CC=clang CXX=clang++ cmake -S . -B build/asan -G Ninja -DCMAKE_BUILD_TYPE=Debug \
    -DTAVRIN_SANITIZE=ON -DTAVRIN_FUZZ=ON >/dev/null
cmake --build build/asan -j "$jobs"
# The random sessions run with a fresh seed here, the UI session long (10,000 events): a failure
# names its seed, and TAVRIN_SEED=<seed> replays it.
seed=${TAVRIN_SEED:-$(od -An -N4 -tu4 /dev/urandom | tr -d ' ')}
echo "random sessions: TAVRIN_SEED=$seed"
run_ctest build/asan ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 \
    UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 TAVRIN_UI_SESSION_EVENTS=10000 TAVRIN_SEED="$seed"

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
echo "tests: $passed passed, 0 failed, $skipped skipped"
