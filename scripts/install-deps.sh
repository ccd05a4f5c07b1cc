#!/usr/bin/env bash
# Installs what building, running and testing the editor needs on Debian 12.
# Idempotent: packages already present are skipped, and apt is only asked when something is missing.
set -euo pipefail

packages=(
    build-essential cmake ninja-build pkg-config git
    clang libclang-rt-dev
    googletest libgtest-dev libgmock-dev libbenchmark-dev
    libcairo2-dev libfontconfig-dev libfreetype-dev
    fonts-dejavu-core fonts-dejavu-extra fonts-wqy-microhei fonts-symbola poppler-utils
    libsdl2-dev libx11-dev libxtst-dev xvfb xdotool xclip openbox x11-apps x11-utils netpbm wmctrl
    libxkbcommon-dev libwayland-dev x11-xkb-utils xkb-data
    weston
    desktop-file-utils dpkg-dev file
    paps # the printing benchmark's reference
)

missing=()
for p in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
        missing+=("$p")
    fi
done

if [ ${#missing[@]} -eq 0 ]; then
    echo "install-deps: everything is present"
    exit 0
fi

echo "install-deps: installing ${missing[*]}"
if [ "$(id -u)" -ne 0 ]; then
    SUDO=sudo
else
    SUDO=
fi
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -q
$SUDO apt-get install -y -q --no-install-recommends "${missing[@]}"
