#!/usr/bin/env bash
# The black hole scene's first entry against a local object store: moto_server on a free loopback port
# (signature checks on) holds the scene archives, the program opens "SceneBlackHole", the download
# panel counts up, the scene appears, and a picked video plays on its screen.
#
#   scripts/demo/black-hole-download.sh        # screenshots under out/demo-blackhole/
#   SCENE=SceneCitySquare scripts/demo/black-hole-download.sh
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
build="$root/build"
out="$root/out/demo-blackhole"
scene="${SCENE:-SceneBlackHole}"
cmake --build "$build" --target quelmora scene_assets >/dev/null

rm -rf "$out"
mkdir -p "$out/shots"
port="$(/usr/bin/python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')"
endpoint="http://127.0.0.1:$port"
moto_server -H 127.0.0.1 -p "$port" >"$out/moto.log" 2>&1 &
moto=$!
trap 'kill "$moto" 2>/dev/null; wait "$moto" 2>/dev/null || true' EXIT

# An IAM user whose key signs the requests (moto routes these set-up calls by the header only).
iam() {
  curl -sf -H 'Authorization: AWS4-HMAC-SHA256 Credential=setup/20250101/us-east-1/iam/aws4_request, SignedHeaders=host, Signature=0' \
    --data "$1" "$endpoint/"
}
for _ in $(seq 200); do iam 'Action=CreateUser&UserName=demo&Version=2010-05-08' >/dev/null && break; sleep 0.05; done
key="$(iam 'Action=CreateAccessKey&UserName=demo&Version=2010-05-08')"
iam "Action=PutUserPolicy&UserName=demo&PolicyName=all&Version=2010-05-08&PolicyDocument=$(
  /usr/bin/python3 -c 'import urllib.parse; print(urllib.parse.quote("{\"Version\":\"2012-10-17\",\"Statement\":[{\"Effect\":\"Allow\",\"Action\":\"*\",\"Resource\":\"*\"}]}"))')" >/dev/null
curl -sf -H 'Content-Type: text/plain' --data 0 "$endpoint/moto-api/reset-auth" >/dev/null  # signatures checked

# The example configuration, pointed at this store with the demo key (kept in out/, never committed).
KEY="$key" ENDPOINT="$endpoint" /usr/bin/python3 - "$root/config/quelmora.example.json" "$out/quelmora.json" <<'EOS'
import json, os, re, sys
cfg = json.load(open(sys.argv[1]))
key = os.environ["KEY"]
cfg["accId"] = re.search(r"<AccessKeyId>(.*?)</AccessKeyId>", key).group(1)
cfg["accSecret"] = re.search(r"<SecretAccessKey>(.*?)</SecretAccessKey>", key).group(1)
cfg["objectStorage"]["endpoint"] = os.environ["ENDPOINT"]
cfg["urlqorv"] = os.environ["ENDPOINT"] + "/quelmora/apps/quelmora/"
json.dump(cfg, open(sys.argv[2], "w"), indent=2)
EOS
"$build/make_scene_assets" --upload "$out/quelmora.json" "$build/scene-assets"

camera="$root/out/gallery/storage/emulated/0/DCIM/Camera"
mkdir -p "$camera"
[[ -s "$camera/sample.mp4" ]] ||
  ffmpeg -loglevel error -y -f lavfi -i testsrc2=size=1280x720:rate=30 -t 8 -pix_fmt yuv420p -c:v libx264 "$camera/sample.mp4"
cat >"$out/script.txt" <<'EOS'
# After the scene is in place: double-tap the start hint, then the picker's "video" button.
at 7 double-tap 960 540
at 8 tap 420 150
EOS
"$build/quelmora" --control touch --config "$out/quelmora.json" --data "$out/data" --cache "$out/cache" \
  --scene "$scene" --seconds 12 --gallery "$root/out/gallery" --permissions granted --pick "$camera/sample.mp4" \
  --script "$out/script.txt" --screenshot-every 0.5 "$out/shots" --screenshot "$out/final.png"
echo "demo: screenshots in $out/shots, the last one in $out/final.png"
