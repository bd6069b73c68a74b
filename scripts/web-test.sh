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
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  if [ "$(id -u)" -eq 0 ]; then
    echo "Installing: ${missing[*]}"
    export DEBIAN_FRONTEND=noninteractive
    apt-get update >/dev/null
    apt-get install -y --no-install-recommends "${missing[@]}" >/dev/null
  else
    echo "Skipped: the browser checks need these Debian packages: ${missing[*]}"
    exit 0
  fi
fi
export PUPPETEER_SKIP_DOWNLOAD=1 PUPPETEER_SKIP_CHROME_DOWNLOAD=1
(cd tests/web && npm ci --no-fund --no-audit --loglevel=error >/dev/null)
cd tests/web && exec node --test
