#!/usr/bin/env bash
# Installs the Debian packages that building, running and testing Pictavo need, if any are missing.
set -euo pipefail

packages=(
    build-essential cmake ninja-build pkg-config
    qt6-base-dev qt6-base-private-dev qt6-svg-dev libgl-dev
    qt6-tools-dev qt6-l10n-tools qt6-translations-l10n
    fonts-noto-cjk fonts-noto-cjk-extra fonts-noto-color-emoji
    libfreetype-dev libfontconfig-dev
    libgtest-dev libgmock-dev libbenchmark-dev
    libssl-dev openssl clang libclang-rt-14-dev zlib1g-dev libpng-dev
    xvfb xauth hyperfine imagemagick jq time libimage-exiftool-perl
    desktop-file-utils appstream groff-base man-db dpkg-dev file
)

missing=()
for p in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
        missing+=("$p")
    fi
done

[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing missing packages: ${missing[*]}"
if [ "$(id -u)" -eq 0 ]; then
    sudo_cmd=()
elif command -v sudo >/dev/null; then
    sudo_cmd=(sudo)
else
    echo "These Debian packages are missing and neither root nor sudo is available: ${missing[*]}" >&2
    exit 1
fi
"${sudo_cmd[@]}" apt-get update -qq
DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
