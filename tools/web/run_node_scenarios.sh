#!/usr/bin/env bash
# Runs the scenario scripts that make sense for the Node build against it: the ones that need a
# window (screenshots), the local web server or a second process holding the data dir's lock
# (Node has no file locks) are left out. Prints one line per script and fails if any does.
#
#   tools/web/run_node_scenarios.sh BINARY
set -u
bin="$1"
root="$(cd "$(dirname "$0")/../.." && pwd)"
scenarios=(
    ads_rewarded ads_screen_changes autoplay_levels choose_unlocks command_line damaged_prefs
    desktop_controls enemies_tutorial_and_runs fresh_install game_slice_field
    game_slice_gradient invalid_text level_countdown_pause level_revive level_win_next
    levels_map pipe_driving prefs_survive_kill privacy_consent script_errors
    start_screen_flows time_and_waits unusable_data_dir
)
failed=0
for name in "${scenarios[@]}"; do
    if output=$(bash "$root/tests/scenarios/$name.sh" "$bin" 2>&1); then
        echo "$name: ok"
    else
        echo "$name: FAILED"
        echo "$output" | tail -n 5 | sed 's/^/    /'
        failed=$((failed + 1))
    fi
done
echo "${#scenarios[@]} scenarios, $failed failed"
[ "$failed" -eq 0 ]
