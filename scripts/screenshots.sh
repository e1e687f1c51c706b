#!/usr/bin/env bash
# Renders the pictures for the README and the AppStream metainfo into docs/screenshots/: every
# screen drawn by pictavo-cli from the sample pictures, and the window under a virtual X server.
# Usage: scripts/screenshots.sh [BUILD_DIR]   (needs xvfb, xdotool and imagemagick)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
cli=$build/cli/pictavo-cli
out=docs/screenshots
samples=resources/samples
mkdir -p "$out"

scratch=$(mktemp -d)
xvfb_pid=
cleanup() {
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
    rm -rf "$scratch"
}
trap cleanup EXIT

# Half size and a reduced palette keep the committed pictures small.
shrink() { convert "$1" -resize 50% -strip -colors 200 "PNG8:$2"; }

render() {
    local screen=$1
    shift
    local args=()
    for field in "$@"; do args+=(--set "$field"); done
    PICTAVO_CACHE_DIR= "$cli" render "$screen" "${args[@]}" -o "$scratch/$screen.png"
    shrink "$scratch/$screen.png" "$out/$screen.png"
}

render chat-transfer self_avatar=$samples/avatar1.svg partner_avatar=$samples/avatar2.svg
render pay-transfer avatar=$samples/avatar3.svg
render redpacket-card avatar=$samples/avatar1.svg
render redpacket-detail nickname=小鲸 amount=88.88
photo=(attachment=$samples/photo1.svg attachment_width=2700 attachment_height=2700)
render moments-feed avatar=$samples/avatar1.svg name=林小鲸 "${photo[@]}" \
    "text=周末去海边走了走，风很大，心情很好。"
render moments-detail avatar=$samples/avatar2.svg name=林小鲸 "${photo[@]}" \
    "text=新拍的照片。" liker0=$samples/avatar1.svg liker1=$samples/avatar3.svg \
    liker2=$samples/avatar4.svg comment0_avatar=$samples/avatar3.svg comment0_name=韩梅梅 \
    "comment0_text=拍得真好！"
render wallet amount=1288.50

# The window, on a screen of its own; the version check is pointed at a closed port so that
# it fails at once, and its box is closed before the picture is taken.
display=:$((90 + RANDOM % 9))
Xvfb "$display" -screen 0 1280x900x24 -nolisten tcp >/dev/null 2>&1 &
xvfb_pid=$!
sleep 1
DISPLAY=$display PICTAVO_UPDATE_URL=http://127.0.0.1:9/ "$build/app/pictavo" &
app_pid=$!
sleep 3
DISPLAY=$display xdotool key Escape || true
sleep 1
DISPLAY=$display import -window root "$scratch/root.png"
kill "$app_pid" 2>/dev/null || true
# The root window is black around the program's window.
convert "$scratch/root.png" -trim +repage "$scratch/window.png"
convert "$scratch/window.png" -strip -colors 200 "PNG8:$out/window.png"
ls -l "$out"
