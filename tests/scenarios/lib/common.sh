# Helpers the scenario scripts share; each script sets $bin and $tmp, then sources this file.

fail() { echo "FAIL: $*" >&2; exit 1; }

expect_json() {  # JSON, a Python expression over d, what it means
    python3 - "$1" "$2" <<'PY' || fail "$3"
import json, sys
d = json.loads(sys.argv[1])
if not eval(sys.argv[2]):
    sys.exit(f"not {sys.argv[2]}: {sys.argv[1]}")
PY
}

json_replies() {  # game flags; script on stdin; prints the JSON replies, one a line
    run_script "$@"
    grep '^{' "$tmp/out"
}

run_script() {  # game flags; script on stdin; runs it headless, keeping $tmp/script and $tmp/out
    cat >"$tmp/script"
    "$bin" --headless --data-dir "$tmp/data" "$@" --script "$tmp/script" >"$tmp/out" \
        2>"$tmp/err" || fail "the script failed: $(cat "$tmp/err")"
}

# COMMAND [N [SCRIPT [OUT]]]: the reply to the Nth (first by default) line of SCRIPT that is
# COMMAND, word for word, in the output OUT ($tmp/script and $tmp/out by default). Every command
# carried out replies one line, and blank and comment lines none, so the replies pair with them.
reply_to() {
    python3 - "${3:-$tmp/script}" "${4:-$tmp/out}" "$1" "${2:-1}" <<'PY' ||
import re, sys
script, out, command, nth = sys.argv[1], sys.argv[2], sys.argv[3].split(), int(sys.argv[4])
lines = [re.sub(r"(^|[ \t])#.*", "", line).split() for line in open(script)]
commands = [words for words in lines if words]
replies = open(out).read().splitlines()
at = [i for i, words in enumerate(commands) if words == command]
if len(at) < nth or at[nth - 1] >= len(replies):
    sys.exit(f"{len(at)} lines run '{sys.argv[3]}', {len(replies)} replies")
print(replies[at[nth - 1]])
PY
        fail "no reply to '$1' number ${2:-1}"
}

# DATA_DIR: starts the game headless on it, reading commands from a pipe; sets $pid, and
# $to_game, the pipe's end. The game's stderr goes to $tmp/err.
start_piped_game() {
    coproc GAME { exec "$bin" --headless --data-dir "$1" --script - 2>"$tmp/err"; }
    pid=$GAME_PID
    to_game=${GAME[1]}
}

# COMMAND: sends it to the piped game; sets $reply, false when none came.
ask_game() {
    echo "$1" >&"${GAME[1]}" 2>/dev/null || return 1
    read -r -t 20 reply <&"${GAME[0]}"
}

# COMMAND: sends it and expects the reply ok.
send_ok() {
    ask_game "$1" || fail "no reply to '$1': $(cat "$tmp/err")"
    [ "$reply" = ok ] || fail "'$1' replied '$reply'"
}

# The data dir ($tmp/data) of a player who has already accepted the privacy policy, so that a
# first start goes straight to the start screen's own buttons.
consent_given() {
    mkdir -p "$tmp/data"
    echo "set pref PrivacyPolicyApplyWindow.Appear int 1" |
        "$bin" --headless --data-dir "$tmp/data" --set network=off \
            --set pomvex.baseUrl=http://127.0.0.1:9 --script - >/dev/null 2>&1 ||
        fail "could not store the consent in $tmp/data"
}
