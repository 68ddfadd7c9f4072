#!/usr/bin/env bash
# Takes the README's pictures of the Trail and List windows, driving the
# program with xdotool under the screenshot tool's virtual X server:
#
#   scripts/screenshots.sh            # writes docs/trail-window.png and docs/list-window.png
#
# (The screenshot tool runs this script again with one of the two modes.)
set -u
repo=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-$repo/build}
tool=${SCREENSHOT:-/work/shared/tools/screenshot}

if [ $# -eq 0 ]; then
    "$tool" "$repo/docs/trail-window.png" 16 -- "$0" trail
    "$tool" "$repo/docs/list-window.png" 9 -- "$0" list
    # The top left of the screen holds everything shown.
    convert "$repo/docs/trail-window.png" -crop 1080x680+0+0 +repage "$repo/docs/trail-window.png"
    convert "$repo/docs/list-window.png" -crop 1180x760+0+0 +repage "$repo/docs/list-window.png"
    exit 0
fi

mkdir -p "${TMPDIR:-/tmp}/infero-pictures"
model=${TMPDIR:-/tmp}/infero-pictures/car.rkb
"$build/infero-cli" from-text "$repo/docs/car.txt" "$model" || exit 1
cd "$(dirname "$model")"
"$build/infero" "$model" &
sleep 3
xdotool key Return; sleep 1.5          # the About box
main=$(xdotool search --onlyvisible --name '^Infero' | head -1)

# Clicks answer $1 of the Question dialog, then OK.
answer() {
    local question
    question=$(xdotool search --onlyvisible --name '^Question$' | head -1)
    xdotool mousemove --window "$question" 16 $((107 + 27 * $1)) click 1; sleep 0.3
    xdotool key Return; sleep 1
}

case $1 in
trail)
    xdotool windowactivate --sync "$main" key alt+r; sleep 0.5; xdotool key q; sleep 1.2
    answer 1                            # the headlights are bright
    answer 2                            # the points are burned
    xdotool key Return; sleep 1         # decision 2 reached: go on
    # While the third question waits, the Trail window follows the consultation.
    xdotool windowactivate --sync "$main" key alt+v; sleep 0.5; xdotool key t; sleep 1.5
    trail=$(xdotool search --onlyvisible --name '^Trail$' | head -1)
    xdotool windowmove "$trail" 40 110 windowsize "$trail" 560 520
    question=$(xdotool search --onlyvisible --name '^Question$' | head -1)
    xdotool windowmove "$question" 640 300
    ;;
list)
    # Load opened the Builder: set aside to the right.
    builder=$(xdotool search --onlyvisible --name '^Builder$' | head -1)
    [ -n "$builder" ] && xdotool windowmove "$builder" 760 140
    xdotool windowactivate --sync "$main" key alt+v; sleep 0.5; xdotool key l; sleep 1.5
    list=$(xdotool search --onlyvisible --name '^Display Entire' | head -1)
    xdotool windowmove "$list" 40 110 windowsize "$list" 660 600
    ;;
esac
sleep 60
