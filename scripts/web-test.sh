#!/usr/bin/env bash
# The browser checks (tests/web): builds the page (scripts/web.sh), installs
# Debian's headless Chromium and the pinned puppeteer-core (npm ci from the
# lock file; it never downloads a browser), and runs them with node's test
# runner against the native build's simulator and golden pictures (build/, or
# $TIARA_BUILD). Where Chromium cannot make a WebGL context the checks say so
# in one line and are skipped.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/web.sh >/dev/null

# A Node and npm from elsewhere (nodesource, nvm) serve as well as Debian's.
packages=(chromium-headless-shell)
command -v node >/dev/null && command -v npm >/dev/null || packages+=(nodejs npm)
source scripts/packages.sh
mapfile -t missing < <(missing_packages "${packages[@]}")
if [ ${#missing[@]} -gt 0 ] && [ "$(id -u)" -ne 0 ]; then
  echo "Skipped: the browser checks need these Debian packages: ${missing[*]}"
  exit 0
fi
install_packages "${missing[@]}" >/dev/null
export PUPPETEER_SKIP_DOWNLOAD=1 PUPPETEER_SKIP_CHROME_DOWNLOAD=1
(cd tests/web && npm ci --no-fund --no-audit --loglevel=error >/dev/null)
cd tests/web && exec node --test
