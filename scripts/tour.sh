#!/usr/bin/env bash
# A screenshot tour: drives the program through each of its screens, one run per screen (each on a
# fresh data folder, so first-run panels show), several runs at a time, and writes out/tour/NAME.png
# per screen plus out/tour/index.html, which shows them side by side with their names.
#
#   scripts/tour.sh            set up and build as ./run.sh does, then take every screen
#   scripts/tour.sh menu lens  only the screens whose names contain one of these words (the index
#                              then shows those; the other pictures stay)
#
# JOBS=N runs N screens at a time (default: half the cores, 2 to 8). QUELMORA=path/to/quelmora skips
# the setup and the build and tours that program instead.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
out="$root/out/tour"
started=$SECONDS

if [[ -z "${QUELMORA:-}" ]]; then
  bash "$root/scripts/deps.sh"
  cmake -S "$root" -B "$root/build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
  cmake --build "$root/build" --parallel "$(($(nproc) < 8 ? $(nproc) : 8))" --target quelmora
  QUELMORA="$root/build/quelmora"
fi
if [[ -z "${JOBS:-}" ]]; then
  JOBS=$(($(nproc) / 2))
  ((JOBS < 2)) && JOBS=2
  ((JOBS > 8)) && JOBS=8
fi

# The phone's gallery: a sample video and picture as ./run.sh makes them, a file that is no video
# (the error overlay), and a folder album of two pictures.
gallery="$out/gallery"
camera="$gallery/storage/emulated/0/DCIM/Camera"
album="$gallery/storage/emulated/0/Pictures/Trip"
mkdir -p "$camera" "$album"
if [[ ! -s "$camera/sample.mp4" ]]; then
  ffmpeg -loglevel error -y -f lavfi -i testsrc2=size=1280x720:rate=30 -t 8 -pix_fmt yuv420p -c:v libx264 \
    "$camera/sample.mp4" ||
    ffmpeg -loglevel error -y -f lavfi -i testsrc2=size=1280x720:rate=30 -t 8 -c:v mpeg4 "$camera/sample.mp4"
fi
[[ -s "$camera/sample.png" ]] ||
  ffmpeg -loglevel error -y -f lavfi -i testsrc=size=1024x768 -frames:v 1 "$camera/sample.png"
[[ -s "$camera/broken.mp4" ]] || head -c 4096 /dev/urandom >"$camera/broken.mp4"
[[ -s "$album/red.png" ]] ||
  ffmpeg -loglevel error -y -f lavfi -i color=c=0xC03030:size=800x600 -frames:v 1 "$album/red.png"
[[ -s "$album/mandel.png" ]] ||
  ffmpeg -loglevel error -y -f lavfi -i mandelbrot=size=640x960 -frames:v 1 "$album/mandel.png"

mkdir -p "$out/runs"
names=() captions=()
filter=""
(($# > 0)) && filter="$(IFS='|'; echo "$*")"

# shot NAME SECONDS "CAPTION" [PROGRAM OPTIONS...] <<< SCRIPT: one screen, its script on stdin.
# Every run answers the first run's control panel with touch unless its options say --control none.
shot() {
  local name=$1 seconds=$2 caption=$3
  shift 3
  if [[ -n "$filter" ]] && ! grep -qE "$filter" <<<"$name"; then
    cat >/dev/null
    return
  fi
  local dir="$out/runs/$name"
  rm -rf "$dir" "$out/$name.png"
  mkdir -p "$dir"
  cat >"$dir/script.txt"
  local control=(--control touch) options=()
  while (($# > 0)); do
    if [[ $1 == --control && ${2:-} == none ]]; then control=(); shift 2; else options+=("$1"); shift; fi
  done
  set -- "${options[@]}"
  printf '%s\0' --quiet --seconds "$seconds" --data "$dir/data" --cache "$dir/cache" --config "$dir/none.json" \
    --gallery "$gallery" --permissions granted --script "$dir/script.txt" --screenshot "$out/$name.png" \
    "${control[@]}" "$@" >"$dir/args"
  names+=("$name")
  captions+=("$caption")
}


video=(--pick "$camera/sample.mp4")
# Double-tap the start hint, press the picker's "video" button: the sample plays from about 3 s.
play=$'at 2 double-tap 960 540\nat 3 tap 420 150'
# ... and open the screen menu at 5 s.
menu=$'at 2 double-tap 960 540\nat 3 tap 420 150\nat 5 tap 80 1000'
# The stereo scene's in-view menu: a click of the headset button.
world=$'at 3 fire1 down\nat 3.1 fire1 up'

shot 01-startup-panel 3 "First run: the control-method panel" --control none <<<""
shot 02-flat-empty-first-run 3 "Flat scene, empty, first run: the start hint" <<<""
shot 02-finger-hint 3 "First run on a phone that names no language (English): the finger hint" --locale unknown <<<""
shot 03-picker 3.5 "Double tap: the picker (video, picture, cancel)" <<<"at 2 double-tap 960 540"
shot 04-permission-ask 4.5 "Picker with the read permission still to ask" --permissions ask <<<"$play"
shot 05-permission-denied 4.5 "Picker with the read permission denied" --permissions denied <<<"$play"
shot 06-flat-playing 6 "Flat scene playing the sample video" "${video[@]}" <<<"$play"
shot 07-volume-popup 6 "Volume popup: a vertical drag on the video" "${video[@]}" <<<"$play
at 5 drag 960 400 960 700 0.4"
shot 08-speed-popup 6.5 "Speed popup (the speed button)" "${video[@]}" <<<"$play
at 5 tap 1840 78"
shot 09-error-overlay 6 "Error overlay: a file that is no video" --pick "$camera/broken.mp4" <<<"$play"
shot 10-screen-menu 6.5 "Screen menu over the playing video" "${video[@]}" <<<"$menu"
shot 11-scene-list 7 "Screen menu, scenes: the scene list" "${video[@]}" <<<"$menu
at 5.5 tap 240 440"
shot 12-item-card 8 "Scene list, an item's info button: the item card" "${video[@]}" <<<"$menu
at 5.5 tap 240 440
at 6.5 tap 910 729"
shot 13-favourites-empty 7 "Screen menu, favourites (none yet)" "${video[@]}" <<<"$menu
at 5.5 tap 600 440"
shot 14-favourites 8.5 "Favourites after the heart marked the video" "${video[@]}" <<<"$menu
at 5.5 tap 179 141
at 6.5 tap 600 440"
shot 15-import 7 "Screen menu, import: the import panel" "${video[@]}" <<<"$menu
at 5.5 tap 960 440"
shot 16-lens-panel 7 "Screen menu, lens adjustment" "${video[@]}" <<<"$menu
at 5.5 tap 960 308"
shot 17-colour-panel 7 "Screen menu, colour adjustment" "${video[@]}" <<<"$menu
at 5.5 tap 1319 308"
shot 18-two-screens 14 "Two screens side by side: video in A, picture in B, pinched" "${video[@]}" \
  --pick "$camera/sample.png" <<<"$menu
at 5.5 tap 1320 440
at 9 double-tap 1400 540
at 10 tap 960 150
at 13 pinch 1400 540 200 400 0.5"
shot 19-instructions 7 "Screen menu, instructions" "${video[@]}" <<<"$menu
at 5.5 tap 1500 139"
shot 21-settings 7 "Screen menu, settings" "${video[@]}" <<<"$menu
at 5.5 tap 1260 139"
# The settings' buttons, from the top left.
i=22
for entry in "login 579 790" "contact 1340 790" "control-method 579 638" "update-check 1340 638" \
  "no-button-menu 579 488" "registration 1340 488" "gyroscope-type 579 338" "privacy 579 188" \
  "quit 1340 188"; do
  read -r what x y <<<"$entry"
  shot "$i-settings-$what" 8 "Settings, $what" "${video[@]}" <<<"$menu
at 5.5 tap 1260 139
at 6.5 tap $x $y"
  i=$((i + 1))
done
shot 31-split-empty 5 "Stereo scene, empty" --scene SceneGeneralLR <<<""
shot 32-split-playing 9 "Stereo scene playing the sample video" --scene SceneGeneralLR "${video[@]}" <<<"at 4 double-tap 960 540
at 5 tap 420 150"
shot 33-in-view-menu 5 "Stereo scene, the in-view menu (headset button)" --scene SceneGeneralLR <<<"$world"
shot 34-countdown 5.7 "In-view menu open, double click: the re-centre countdown" --scene SceneGeneralLR <<<"$world
at 5 fire1 down
at 5.05 fire1 up
at 5.15 fire1 down
at 5.2 fire1 up"
# The in-view menu's buttons take the gaze: look up and left at "album" and dwell on it for 2 s.
shot 35-folder-album 7.5 "In-view menu, album (by gaze): the folder album" --scene SceneGeneralLR <<<"$world
at 3.5 gyro -15 -5 0 0.5"
shot 36-xr-failure 5 "Stereo scene when the viewer's XR facility fails" --scene SceneGeneralLR --xr-fail <<<""

if ((${#names[@]} == 0)); then
  echo "tour: no screen matches \"$*\"" >&2
  exit 2
fi

# Each run: its own folders and script; its log next to them.
echo "tour: ${#names[@]} screens, $JOBS at a time"
for name in "${names[@]}"; do
  while (($(jobs -rp | wc -l) >= JOBS)); do wait -n || true; done
  (
    dir="$out/runs/$name"
    if xargs -0 -a "$dir/args" "$QUELMORA" >"$dir/log" 2>&1; then echo "  $name"
    else echo "  $name: the run failed (exit $?): see $dir/log"; fi
  ) &
done
wait

failed=()
{
  cat <<'EOH'
<!doctype html>
<html lang="en"><head><meta charset="utf-8"><title>Screen tour</title>
<style>
body { background: #202124; color: #e8eaed; font: 14px sans-serif; margin: 16px; }
main { display: grid; grid-template-columns: repeat(auto-fill, minmax(480px, 1fr)); gap: 16px; }
figure { margin: 0; } img { width: 100%; border: 1px solid #5f6368; }
figcaption b { display: block; } .missing { color: #f28b82; }
</style></head><body><h1>Screen tour</h1><main>
EOH
  for i in "${!names[@]}"; do
    name=${names[$i]}
    if [[ -s "$out/$name.png" ]]; then
      printf '<figure><a href="%s.png"><img src="%s.png" alt="%s"></a><figcaption><b>%s</b>%s</figcaption></figure>\n' \
        "$name" "$name" "$name" "$name" "${captions[$i]}"
    else
      failed+=("$name")
      printf '<figure><figcaption class="missing"><b>%s</b>no screenshot: see runs/%s/log</figcaption></figure>\n' \
        "$name" "$name"
    fi
  done
  echo '</main></body></html>'
} >"$out/index.html"

echo "tour: $((${#names[@]} - ${#failed[@]})) of ${#names[@]} screens in $out/index.html ($((SECONDS - started)) s)"
if ((${#failed[@]} > 0)); then
  echo "tour: no screenshot for: ${failed[*]}" >&2
  exit 1
fi
