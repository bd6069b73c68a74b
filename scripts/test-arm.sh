#!/usr/bin/env bash
# Builds the library and its tests for the phones' CPUs, 64-bit ARM (arm64)
# and 32-bit ARM (armhf), with Debian's cross compilers, and runs the tests
# under qemu-user. Installs what it needs when run as root.
#
#   scripts/test-arm.sh            both architectures
#   scripts/test-arm.sh arm64      one of them
#
# Builds go to build-arm64/ and build-armhf/. JOBS sets the parallelism
# (default: the number of CPUs). The desktop player is not built there (no
# SDL for ARM is installed), so its two tests count as skipped.
#
# Left out under emulation: the draw-call budget test (see below) and the JVM
# host tests (jvm_host, jvm_host_visit.*, jvm_host_product_library). They
# need a JVM of the target CPU to load the ARM library, and an ARM JDK
# installed beside the host's would compete for the host's java and javac.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=${JOBS:-$(nproc)}
arches=("$@")
[ ${#arches[@]} -gt 0 ] || arches=(arm64 armhf)

declare -A triplet=([arm64]=aarch64-linux-gnu [armhf]=arm-linux-gnueabihf)
declare -A qemu=([arm64]=aarch64 [armhf]=arm)
for arch in "${arches[@]}"; do
  if [ -z "${triplet[$arch]:-}" ]; then
    echo "test-arm.sh: unknown architecture $arch (arm64 or armhf)" >&2
    exit 1
  fi
done

# The host's own packages first: the ARM libraries must sit beside them at
# the same versions, never replace them.
scripts/setup.sh

# The target's libraries (multiarch, beside the host's) and the tools.
target_dev=(libpng-dev zlib1g-dev libplist-dev libegl-dev libgles-dev libegl-mesa0 libgl1-mesa-dri
            libgtest-dev libgmock-dev)
packages=(qemu-user-static)
for arch in "${arches[@]}"; do
  packages+=("g++-${triplet[$arch]}")
  for p in "${target_dev[@]}"; do packages+=("$p:$arch"); done
done
source scripts/packages.sh
mapfile -t missing < <(missing_packages "${packages[@]}")
if [ ${#missing[@]} -gt 0 ]; then
  if [ "$(id -u)" -ne 0 ]; then
    echo "These Debian packages are missing: ${missing[*]}"
    add_arch=()
    for arch in "${arches[@]}"; do add_arch+=(--arch "$arch"); done
    install_hint "${add_arch[@]}" "${missing[@]}"
    exit 1
  fi
  for arch in "${arches[@]}"; do
    dpkg --print-foreign-architectures | grep -qx "$arch" || dpkg --add-architecture "$arch"
  done
  echo "Installing: ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  apt-get -o DPkg::Lock::Timeout=600 update
  apt-get -o DPkg::Lock::Timeout=600 install -y --no-install-recommends "${missing[@]}"
  # Nothing of the host's build may have gone in the exchange.
  scripts/setup.sh
fi

# The kernel hands ARM programs to qemu, so the test scripts that start the
# simulator themselves run it as they would on the host. Debian's qemu-user-static
# ships the entries; they are registered here where no service did it at boot.
binfmt=/proc/sys/fs/binfmt_misc
# Where the kernel cannot be told (a container without the right to mount it),
# the test programs still run through CMake's emulator setting; only the tests
# that start the simulator from Python are left out.
# The draw-call budget test draws every frame of every script through Mesa,
# which under emulation takes longer than the test's time limit; the counts
# it checks do not depend on the CPU, and every host run checks them.
left_out='^jvm_host|^DrawCallBudget\.'
# What this run registers (and mounts) it takes away again when it ends, so
# the machine's kernel is left as it was found; entries that were already
# there stay.
registered=()
mounted=
undo_binfmt() {
  local name
  for name in "${registered[@]}"; do
    echo -1 > "$binfmt/$name" 2>/dev/null || echo "test-arm.sh: could not unregister $binfmt/$name" >&2
  done
  if [ -n "$mounted" ]; then
    umount "$binfmt" 2>/dev/null || echo "test-arm.sh: could not unmount $binfmt" >&2
  fi
  return 0
}
trap undo_binfmt EXIT
for arch in "${arches[@]}"; do
  name=qemu-${qemu[$arch]}
  [ -e "$binfmt/$name" ] && continue
  if [ "$(id -u)" -eq 0 ] && [ ! -e "$binfmt/register" ] && mount -t binfmt_misc binfmt_misc "$binfmt" 2>/dev/null; then
    mounted=yes
  fi
  if [ "$(id -u)" -eq 0 ] && [ -e "$binfmt/register" ] &&
     cat "/usr/lib/binfmt.d/$name.conf" > "$binfmt/register" 2>/dev/null; then
    registered+=("$name")
    continue
  fi
  echo "test-arm.sh: ARM programs cannot be handed to qemu here ($binfmt/$name);" \
       "the tests that start the simulator from Python are left out" >&2
  left_out="$left_out|^(scenario|sim|golden|tour|asset_pack|player)"
done

summary=()
status=0
for arch in "${arches[@]}"; do
  dir=build-$arch
  echo "== $arch: build =="
  start=$SECONDS
  cmake -S . -B "$dir" -DCMAKE_TOOLCHAIN_FILE="$PWD/cmake/toolchains/linux-$arch.cmake" \
        -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
  cmake --build "$dir" -j"$jobs"
  built=$((SECONDS - start))

  echo "== $arch: tests under qemu-${qemu[$arch]} =="
  # Mesa's llvmpipe, run under qemu-arm, samples every texel of a textured
  # quad from one corner (the same tests pass with softpipe and on arm64);
  # Mesa's plain software rasteriser draws the 32-bit runs correctly.
  driver=()
  [ "$arch" = armhf ] && driver=(env GALLIUM_DRIVER=softpipe)
  start=$SECONDS
  if ! (cd "$dir" && "${driver[@]}" ctest --output-on-failure -j"$jobs" --timeout 600 \
          -E "$left_out"); then
    status=1
  fi
  tested=$((SECONDS - start))
  summary+=("$arch: build ${built} s, tests ${tested} s")
done

printf '%s\n' "${summary[@]}"
exit $status
