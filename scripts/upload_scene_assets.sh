#!/usr/bin/env bash
# Uploads the environment scenes' downloaded archives (made by the build under build/scene-assets) to
# the object store of a configuration: its objectStorage endpoint, region, bucket and archivePrefix,
# with its accId/accSecret pair.
#
#   scripts/upload_scene_assets.sh CONFIG.json [BUILD_DIR]
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
config="${1:?usage: $0 CONFIG.json [BUILD_DIR]}"
build="${2:-$here/build}"
cmake --build "$build" --target scene_assets >/dev/null
exec "$build/make_scene_assets" --upload "$config" "$build/scene-assets"
