#!/usr/bin/env bash
# Installs the Debian packages the project builds against, only those missing.
# As root it installs them itself; otherwise it prints the command to run and stops.
set -euo pipefail

packages=(
  build-essential cmake ninja-build ccache pkg-config lld
  clang libclang-rt-14-dev  # the fuzz preset: libFuzzer and the sanitizers with Clang
  libgtest-dev libgmock-dev libbenchmark-dev
  libssl-dev libcurl4-openssl-dev libpugixml-dev nlohmann-json3-dev libsimdjson-dev
  libutf8proc-dev libidn2-dev locales-all
  libbullet-dev libsdl2-dev libpng-dev libvorbis-dev fonts-dejavu-core libfreetype-dev libtinygltf-dev
  libepoxy-dev libimgui-dev libopenal-dev
  librsvg2-dev libstb-dev  # the UI art generator: SVG drawings packed into atlases
  xvfb xauth libgl1-mesa-dri
  python3
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done

[ ${#missing[@]} -eq 0 ] && exit 0

if [ "$(id -u)" -ne 0 ]; then
  echo "Missing packages. Run this once, then try again:" >&2
  echo "  sudo apt-get update && sudo apt-get install -y ${missing[*]}" >&2
  exit 1
fi

echo "Installing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
apt-get update -qq
apt-get install -y -qq --no-install-recommends "${missing[@]}"
