# The Debian packages a script needs, said once for every script:
#
#   source scripts/packages.sh
#   missing_packages PACKAGE...   prints those not installed, one a line
#   install_packages PACKAGE...   installs them as root; otherwise says how
#                                 (install_hint) and returns 1
#   install_hint [--arch ARCH]... PACKAGE...
#                                 the plain commands, to run as root, and the
#                                 same with sudo where there is one (a system
#                                 with only root has none)

missing_packages() {
  local p
  for p in "$@"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || echo "$p"
  done
}

install_packages() {
  [ $# -gt 0 ] || return 0
  if [ "$(id -u)" -ne 0 ]; then
    echo "These Debian packages are missing: $*"
    install_hint "$@"
    return 1
  fi
  echo "Installing: $*"
  export DEBIAN_FRONTEND=noninteractive
  apt-get update
  apt-get install -y --no-install-recommends "$@"
}

install_hint() {
  local steps=()
  while [ "${1:-}" = --arch ]; do
    steps+=("dpkg --add-architecture $2")
    shift 2
  done
  steps+=("apt-get update" "apt-get install -y --no-install-recommends $*")
  local plain="" with_sudo="" step
  for step in "${steps[@]}"; do
    plain+="${plain:+ && }$step"
    with_sudo+="${with_sudo:+ && }sudo $step"
  done
  echo "Install them as root with:"
  echo "  $plain"
  if command -v sudo >/dev/null 2>&1; then
    echo "or with sudo:"
    echo "  $with_sudo"
  fi
}
