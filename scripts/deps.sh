#!/usr/bin/env bash
# Installs the Debian 12 packages the build and the tests need, and only those that are missing:
# an equipped machine installs nothing and touches no network.
set -euo pipefail

PACKAGES=(
  build-essential cmake ninja-build pkg-config
  libsqlite3-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  libcurl4-openssl-dev nlohmann-json3-dev libzip-dev libssl-dev
  libavformat-dev libavcodec-dev libavutil-dev libswscale-dev libswresample-dev ffmpeg
  libpng-dev libturbojpeg0-dev libjpeg62-turbo-dev libmpg123-dev
  libfreetype-dev fonts-noto-cjk
  libcpp-httplib-dev python3-aiosmtpd openssl
)

installed() {
  # A package removed but for its config files, or half installed, counts as missing.
  dpkg-query -W -f='${db:Status-Status}\n' "$1" 2>/dev/null | grep -qx installed
}

missing=()
for pkg in "${PACKAGES[@]}"; do
  installed "$pkg" || missing+=("$pkg")
done

if ((${#missing[@]} == 0)); then
  echo "deps: all ${#PACKAGES[@]} packages present"
else
  echo "deps: installing ${#missing[@]} package(s): ${missing[*]}"
  if [[ $(id -u) -eq 0 ]]; then
    asroot=(env DEBIAN_FRONTEND=noninteractive)
  elif command -v sudo >/dev/null 2>&1; then
    # sudo resets the environment, so the variable travels through env.
    asroot=(sudo env DEBIAN_FRONTEND=noninteractive)
  else
    echo "deps: not root and no sudo: install these by hand: ${missing[*]}" >&2
    exit 1
  fi
  # Another apt run on the machine holds the lock for a while; wait for it instead of failing.
  apt_opts=(-o DPkg::Lock::Timeout=600 -o Acquire::Retries=3)
  "${asroot[@]}" apt-get "${apt_opts[@]}" update
  "${asroot[@]}" apt-get "${apt_opts[@]}" install -y --no-install-recommends "${missing[@]}"

  still=()
  for pkg in "${missing[@]}"; do
    installed "$pkg" || still+=("$pkg")
  done
  if ((${#still[@]} > 0)); then
    echo "deps: still missing after apt-get: ${still[*]}" >&2
    exit 1
  fi
  echo "deps: installed ${missing[*]}"
fi

# The object-storage tests use moto_server, which no Debian package ships; it comes with the
# machine image. Say so early rather than as a failing test.
if ! command -v moto_server >/dev/null 2>&1; then
  echo "deps: warning: moto_server not found on PATH: the object-storage tests need it" >&2
fi
