#!/usr/bin/env bash
# Sets up the machine, builds everything in build/ and runs the tests.
# Extra arguments go to ctest: ./test.sh -L engine, ./test.sh -R Settings
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
build="$root/build"
jobs="$(nproc)"

bash "$root/scripts/deps.sh"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build "$build" --parallel "$jobs"

# A hung test fails after the timeout instead of holding the run; a run that finds no test fails too.
exec ctest --test-dir "$build" --output-on-failure -j"$jobs" --timeout 300 --no-tests=error "$@"
