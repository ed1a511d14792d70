#!/usr/bin/env bash
# The play frame (BM_HostGameFrame, levels 0 and 10) at 1920x1080 against its floors, through
# each drawing path: offscreen with the software renderer, then under Xvfb with the software
# renderer and with the GL ones (Mesa's llvmpipe). Given two benchmark binaries, their runs
# alternate in one sitting, so both see the same machine load.
# Usage: tools/measure_frame.sh [bench [other-bench]] (rounds from ROUNDS, default 2)
set -euo pipefail
benches=("${1:-build/release/bench/greyhide_bench}")
[ $# -ge 2 ] && benches+=("$2")
rounds=${ROUNDS:-2}
"$(dirname "$0")/install_packages.sh" xvfb xauth libgl1-mesa-dri

# One run: the path's name, the binary, then the environment for it; a line per level.
run() {
    local name=$1 bench=$2
    shift 2
    env "$@" "${wrap[@]}" "$bench" --benchmark_filter='BM_HostGameFrame' --benchmark_format=csv \
        2>/dev/null | awk -F, -v path="$name" -v bin="$(basename "$bench")" '
        /^name,/ { for (i = 1; i <= NF; ++i) { h = $i; gsub(/"/, "", h); column[h] = i }; next }
        /^"BM_HostGameFrame/ {
            id = $1; gsub(/"/, "", id); sub(/\/iterations.*/, "", id)
            printf "%-19s %-16s %-19s median %6.3f ms  longest %6.2f ms  floor %6.3f ms (x%5.2f)  raw replay %6.3f ms (x%4.2f)  allocs %5.1f\n",
                path, bin, id, $column["medianMs"], $column["longestMs"], $column["floorMs"],
                $column["xFloor"], $column["rawReplayMs"], $column["xRawReplay"],
                $column["allocs/frame"]
        }'
}

wrap=()
xvfb=(xvfb-run -a -s "-screen 0 1920x1080x24")
for ((round = 1; round <= rounds; ++round)); do
    for bench in "${benches[@]}"; do
        wrap=()
        run "offscreen/software" "$bench" SDL_VIDEODRIVER=offscreen
        wrap=("${xvfb[@]}")
        run "x11/software" "$bench" SDL_VIDEODRIVER=x11
        run "x11/opengl" "$bench" SDL_VIDEODRIVER=x11 SDL_RENDER_DRIVER=opengl
        run "x11/opengles2" "$bench" SDL_VIDEODRIVER=x11 SDL_RENDER_DRIVER=opengles2
    done
done
