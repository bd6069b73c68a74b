# How to install missing Debian packages, said by the scripts that need them
# when they are not run as root: the plain commands, to run as root, and the
# same with sudo where there is one (a system with only root has none).
#
#   source scripts/install-hint.sh
#   install_hint [--arch ARCH]... PACKAGE...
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
