#!/usr/bin/env bash
# Installs the Debian 12 packages the build and the tests need, skipping
# those already present. Run as root.
set -euo pipefail
packages=(
  g++ cmake ninja-build pkg-config
  libwxgtk3.2-dev libpcre2-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  clang-14 libclang-rt-14-dev
  xvfb xauth fonts-liberation shared-mime-info xclip poppler-utils
  snmpd snmp iproute2
)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
