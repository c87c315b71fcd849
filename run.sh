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

# Without arguments: a small sample video and picture of our own in a phone gallery under out/, a
# double tap on the start hint, the picker's video button, a few seconds of playback, and a picture of
# what the screen slot shows in out/screenshot.png.
if [[ $# -eq 0 ]]; then
  out="$root/out"
  camera="$out/gallery/storage/emulated/0/DCIM/Camera"
  mkdir -p "$camera"
  if [[ ! -s "$camera/sample.mp4" ]]; then
    ffmpeg -loglevel error -y -f lavfi -i testsrc2=size=1280x720:rate=30 -t 8 -pix_fmt yuv420p -c:v libx264 \
      "$camera/sample.mp4" ||
      ffmpeg -loglevel error -y -f lavfi -i testsrc2=size=1280x720:rate=30 -t 8 -c:v mpeg4 "$camera/sample.mp4"
  fi
  [[ -s "$camera/sample.png" ]] ||
    ffmpeg -loglevel error -y -f lavfi -i testsrc=size=1024x768 -frames:v 1 "$camera/sample.png"
  script="$out/sample-script.txt"
  cat >"$script" <<'EOS'
# Double-tap the start hint in the middle of the screen, then press the picker's "video" button.
at 2 double-tap 960 540
at 3 tap 420 150
EOS
  set -- --seconds 8 --gallery "$out/gallery" --permissions granted --pick "$camera/sample.mp4" \
    --script "$script" --screenshot "$out/screenshot.png"
fi

# Stay in the caller's directory, so relative paths among the arguments mean what they say.
exec "$build/quelmora" --control touch "$@"
