#!/usr/bin/env bash
# The program's frame beside the ffmpeg command line doing the same pixel work, in one run, as ratios:
#   - SceneGeneralLR (the split eye view) against, per eye, crop + scale to 960 x 960 + lenscorrection
#     (bilinear), then hstack + pad to the screen + RGBA;
#   - SceneGeneral (the flat scene) against decode + fps 60 + RGBA;
# both on a 1080p H.264 clip of 1,200 frames made here by ffmpeg, on a 1920 x 1080 screen; then the
# lens blit of one eye, shader against lens warp (bench_side_by_side).
#
# The program's frame is the whole program (video clock and decode, scripts, layout, compositing): two
# runs of the same start-up and pick, WARM and WARM + FRAMES frames long, and the difference divided by
# FRAMES, so start-up does not count. CPU is user + system time of all threads. Each figure is the best
# of REPS rounds; the machine's other load moves wall times more than CPU times. BEFORE=path/to/quelmora
# (an older build) adds its frames in both scenes, measured in the same rounds, and the ratio to them,
# and compares the screenshots that both builds take at the end of the same run: the largest channel
# difference and how many pixels differ by more than one unit.
#
#   bench/side_by_side.sh                 # FRAMES=960 WARM=240 REPS=1 SCREEN=1920x1080 BUILD=build
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${BUILD:-$root/build}"
out="${OUT:-$root/out/bench}"
frames="${FRAMES:-960}"
warm="${WARM:-240}"
reps="${REPS:-1}"
screen="${SCREEN:-1920x1080}"
clip_frames=1200

if [[ ! -d "$build" ]]; then
  cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
fi
cmake --build "$build" --parallel 8 --target quelmora bench_side_by_side >/dev/null

camera="$out/gallery/storage/emulated/0/DCIM/Camera"
clip="$camera/clip1080.mp4"
mkdir -p "$camera"
if [[ ! -s "$clip" ]]; then
  echo "making the clip: 1920 x 1080 H.264, $clip_frames frames at 60 fps" >&2
  ffmpeg -loglevel error -y -f lavfi -i "testsrc2=size=1920x1080:rate=60" -frames:v "$clip_frames" \
    -pix_fmt yuv420p -c:v libx264 -preset veryfast "$clip.part.mp4"
  mv "$clip.part.mp4" "$clip"
fi
script="$out/pick.txt"
printf 'at 2 double-tap 960 540\nat 3 tap 420 150\n' >"$script"

# Runs a command; prints "WALL CPU" in seconds. Its output goes to $out/last.log.
timed() {
  local TIMEFORMAT='%R %U %S' t
  t=$({ time "$@" >"$out/last.log" 2>&1; } 2>&1) || {
    echo "failed: $*" >&2
    tail -5 "$out/last.log" >&2
    exit 1
  }
  awk '{ printf "%.4f %.4f\n", $1, $2 + $3 }' <<<"$t"
}

# A program binary in a scene for N frames, from a fresh data folder; checks that the clip is playing.
program() {
  local bin="$1" scene="$2" n="$3" data="$out/data"
  rm -rf "$data"
  local args=(--control touch --data "$data" --cache "$data/cache" --config "$data/none.json"
    --gallery "$out/gallery" --permissions granted --pick "$clip" --script "$script" --frames "$n")
  [[ "$scene" != SceneGeneral ]] && args+=(--scene "$scene")
  [[ "$screen" != 1920x1080 ]] && args+=(--screen "$screen")  # the default: older builds lack the option
  local tag=now
  [[ "$bin" != "$build/quelmora" ]] && tag=before
  args+=(--screenshot "$out/shot-$tag-$scene-$n.png")
  timed "$bin" "${args[@]}"
  grep -q "status: scene $scene, .*slot 0: $clip video playing" "$out/last.log" || {
    echo "the clip is not playing in $scene at the end of the run:" >&2
    grep "status:" "$out/last.log" >&2
    exit 1
  }
}

# Milliseconds a frame of the program: the difference of a WARM and a WARM + FRAMES run.
program_frame() {
  local a b
  a=$(program "$1" "$2" "$warm")
  b=$(program "$1" "$2" $((warm + frames)))
  awk -v a="$a" -v b="$b" -v n="$frames" 'BEGIN { split(a, x, " "); split(b, y, " ");
    printf "%.3f %.3f\n", (y[1] - x[1]) * 1000 / n, (y[2] - x[2]) * 1000 / n }'
}

# Milliseconds a frame of an ffmpeg command over the whole clip.
ffmpeg_frame() {
  local t
  t=$(timed ffmpeg -hide_banner -nostats -loglevel error -i "$clip" "$@" -f null -)
  awk -v n="$clip_frames" '{ printf "%.3f %.3f\n", $1 * 1000 / n, $2 * 1000 / n }' <<<"$t"
}

eye=$(( ${screen#*x} < ${screen%x*} / 2 ? ${screen#*x} : ${screen%x*} / 2 ))  # what the eye rig places
pad_y=$(( (${screen#*x} - eye) / 2 ))
half=$(( 1920 / 2 ))
lens="lenscorrection=k1=0.5:i=bilinear"  # the rig's distort of 1 over the eye's half diagonal
split_graph="[0:v]split=2[a][b];[a]crop=$half:1080:0:0,scale=$eye:$eye,$lens[l];[b]crop=$half:1080:$half:0,scale=$eye:$eye,$lens[r];[l][r]hstack=inputs=2,pad=${screen%x*}:${screen#*x}:$(( ${screen%x*} / 2 - eye )):$pad_y,format=rgba"

best() {  # the smaller of two "WALL CPU" pairs, per column
  awk -v a="$1" -v b="$2" 'BEGIN { if (a == "") { print b; exit } split(a, x, " "); split(b, y, " ");
    printf "%.3f %.3f\n", (y[1] < x[1] ? y[1] : x[1]), (y[2] < x[2] ? y[2] : x[2]) }'
}

before="${BEFORE:-}"
lr="" lr_ref="" flat="" flat_ref="" lr_old="" flat_old=""
for ((r = 1; r <= reps; ++r)); do
  echo "round $r of $reps ..." >&2
  lr=$(best "$lr" "$(program_frame "$build/quelmora" SceneGeneralLR)")
  lr_ref=$(best "$lr_ref" "$(ffmpeg_frame -filter_complex "$split_graph")")
  [[ -n "$before" ]] && lr_old=$(best "$lr_old" "$(program_frame "$before" SceneGeneralLR)")
  flat=$(best "$flat" "$(program_frame "$build/quelmora" SceneGeneral)")
  flat_ref=$(best "$flat_ref" "$(ffmpeg_frame -vf fps=60,format=rgba)")
  [[ -n "$before" ]] && flat_old=$(best "$flat_old" "$(program_frame "$before" SceneGeneral)")
done

row() { awk -v l="$1" -v v="$2" 'BEGIN { split(v, x, " "); printf "  %-66s %8.2f ms %8.2f ms\n", l, x[1], x[2] }'; }
ratio() { awk -v l="$1" -v a="$2" -v b="$3" 'BEGIN { split(a, x, " "); split(b, y, " ");
  printf "  %-66s %8.2fx    %8.2fx\n", l, x[1] / y[1], x[2] / y[2] }'; }

echo
echo "frame at $screen, 1080p H.264 clip (program: $frames frames after $warm; best of $reps)"
printf "  %-66s %11s %11s\n" "" "wall" "CPU"
row "SceneGeneralLR, whole program" "$lr"
row "ffmpeg: per eye crop, scale ${eye}x$eye, lenscorrection; hstack, pad, RGBA" "$lr_ref"
ratio "ratio (program / ffmpeg)" "$lr" "$lr_ref"
if [[ -n "$before" ]]; then
  row "SceneGeneralLR, whole program, $before" "$lr_old"
  ratio "ratio (program / that build)" "$lr" "$lr_old"
fi
row "SceneGeneral, whole program" "$flat"
row "ffmpeg: decode, fps 60, RGBA" "$flat_ref"
ratio "ratio (program / ffmpeg)" "$flat" "$flat_ref"
if [[ -n "$before" ]]; then
  row "SceneGeneral, whole program, $before" "$flat_old"
  ratio "ratio (program / that build)" "$flat" "$flat_old"
fi
# The largest channel difference of two PNGs and the pixels that differ by more than one unit.
compare_shots() {
  local a="$1" b="$2"
  ffmpeg -loglevel error -y -i "$a" -f rawvideo -pix_fmt rgba "$out/a.rgba"
  ffmpeg -loglevel error -y -i "$b" -f rawvideo -pix_fmt rgba "$out/b.rgba"
  /usr/bin/python3 - "$out/a.rgba" "$out/b.rgba" <<'EOP'
import sys
a = open(sys.argv[1], 'rb').read()
b = open(sys.argv[2], 'rb').read()
if len(a) != len(b):
    print("sizes differ")
    sys.exit()
worst, over = 0, 0
for i in range(0, len(a), 4):
    d = max(abs(a[i + k] - b[i + k]) for k in range(4))
    worst = max(worst, d)
    over += d > 1
print(f"largest channel difference {worst}, {over} pixel(s) differ by more than 1")
EOP
}
if [[ -n "$before" ]]; then
  for scene in SceneGeneralLR SceneGeneral; do
    n=$((warm + frames))
    printf "  screenshots at frame %d, %s, against that build: %s\n" "$n" "$scene" \
      "$(compare_shots "$out/shot-now-$scene-$n.png" "$out/shot-before-$scene-$n.png")"
  done
fi

echo
"$build/bench_side_by_side" --side "$eye"
