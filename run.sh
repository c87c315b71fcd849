#!/usr/bin/env bash
# Sets up the machine, builds the program in build/ and runs it on its embedded defaults.
# Extra arguments go to the program (./run.sh --seconds 5 --locale en); later options win, so
# --control controller replaces the default answer to the first-run control-method panel.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
build="$root/build"

bash "$root/scripts/deps.sh"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build "$build" --parallel "$(nproc)" --target quelmora

# Stay in the caller's directory, so relative paths among the arguments mean what they say.
exec "$build/quelmora" --control touch "$@"
