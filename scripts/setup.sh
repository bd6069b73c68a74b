#!/usr/bin/env bash
# Makes sure the Debian packages the build needs are installed. As root it
# installs what is missing; otherwise it prints the command and stops.
set -euo pipefail

packages=(
  build-essential cmake pkg-config python3
  libpng-dev zlib1g-dev libplist-dev
  libegl-dev libgles-dev libegl-mesa0 libgl1-mesa-dri
  libsdl2-dev libsdl2-mixer-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  default-jdk-headless
  xvfb xauth xdotool
  clang libclang-rt-14-dev
)

source "$(dirname "$0")/packages.sh"
mapfile -t missing < <(missing_packages "${packages[@]}")
install_packages "${missing[@]}"
