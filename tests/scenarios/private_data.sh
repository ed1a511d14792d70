#!/usr/bin/env bash
# The data dir and the files in it are the player's alone whatever the umask: the folder (and
# any folder made on the way) 0700, the store, log, analytics and lock 0600, and files an older
# build left readable are narrowed. A data dir others may write to is refused, and a link in the
# log's or the analytics' place is never written through.
set -euo pipefail
bin=$1
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
source "$(dirname "$0")/lib/common.sh"

# The ad manager reports the interstitial it opens, so the analytics file gets written.
play() {  # DATA_DIR
    printf 'wait 1\nset var ADS.countADS 4\ncall ADS.ShowInterstitialAndLoadScene Levels\n%s\n' \
        'frames 4' 'set pref RuneCount_SaveKey int 3' | "$bin" --headless --data-dir "$1" --fps 20 \
        --set ads.loadSeconds=0.5 --set ads.interstitialFill=true \
        --set pomvex.baseUrl=http://127.0.0.1:9 --script - >"$tmp/out" 2>"$tmp/err"
}

mode() { stat -c %a "$1"; }

for mask in 022 000 077 002; do
    dir="$tmp/umask$mask/share/greyhide"
    (umask "$mask" && play "$dir") || fail "umask $mask: the game failed: $(cat "$tmp/err")"
    for folder in "$tmp/umask$mask/share" "$dir"; do
        [ "$(mode "$folder")" = 700 ] || fail "umask $mask: $folder is $(mode "$folder")"
    done
    for name in prefs.sqlite3 log.txt analytics.jsonl lock; do
        [ -f "$dir/$name" ] || fail "umask $mask: no $name in $(ls "$dir")"
    done
    for file in "$dir"/*; do
        [ "$(mode "$file")" = 600 ] || fail "umask $mask: $file is $(mode "$file")"
    done
done

# What an older build left readable by all is made private.
old="$tmp/old"
(umask 022 && mkdir "$old" && touch "$old/log.txt" "$old/analytics.jsonl")
play "$old" || fail "the old data dir: $(cat "$tmp/err")"
[ "$(mode "$old")" = 700 ] || fail "the old data dir stays $(mode "$old")"
for file in "$old"/*; do
    [ "$(mode "$file")" = 600 ] || fail "$file stays $(mode "$file")"
done

# A folder others may write to is refused, naming it, and nothing is written there.
for shared in 777 775 1777; do
    open="$tmp/open$shared"
    mkdir "$open" && chmod "$shared" "$open"
    status=0
    play "$open" || status=$?
    [ "$status" -eq 1 ] || fail "a $shared data dir: exit $status, not 1"
    grep -qF "$open" "$tmp/err" || fail "the refusal does not name the folder: $(cat "$tmp/err")"
    grep -qi "other users may write" "$tmp/err" || fail "the refusal says no why: $(cat "$tmp/err")"
    [ -z "$(ls -A "$open")" ] || fail "a $shared data dir was written to: $(ls -A "$open")"
done

# Links in the log's and the analytics' place: the files they point at stay as they were.
linked="$tmp/linked"
mkdir -m 700 "$linked"
echo "not the game's" >"$tmp/victim-log"
echo "not the game's" >"$tmp/victim-analytics"
ln -s "$tmp/victim-analytics" "$linked/analytics.jsonl"
play "$linked" || fail "a linked analytics file stopped the game: $(cat "$tmp/err")"
grep -q "Analytics: cannot write" "$linked/log.txt" || fail "the refused analytics file is not logged"
ln -s "$tmp/victim-log" "$linked/log.txt.new" && mv -T "$linked/log.txt.new" "$linked/log.txt"
status=0
play "$linked" || status=$?
[ "$status" -eq 1 ] || fail "a linked log: exit $status, not 1"
grep -qF "$linked/log.txt" "$tmp/err" || fail "the refusal does not name the log: $(cat "$tmp/err")"
for victim in "$tmp/victim-log" "$tmp/victim-analytics"; do
    [ "$(cat "$victim")" = "not the game's" ] || fail "$victim was written through a link"
    [ "$(mode "$victim")" = 644 ] || [ "$(mode "$victim")" = 664 ] || fail "$victim changed mode"
done
echo "private_data: ok"
