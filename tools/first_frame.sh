# Sourced by the speed tools: first_frame CACHE [OPTIONS...] prints the milliseconds from the
# start of one run of "$bin" to its first presented frame, offscreen at "${size[@]}", with the
# art cache on disk under CACHE and a fresh data dir under "$tmp"; a run that logs no first
# frame stops the caller with the log's last lines.
first_frame() {
    local cache=$1
    shift
    rm -rf "$tmp/data"
    printf 'frames 1\n' | XDG_CACHE_HOME=$cache "$bin" --data-dir "$tmp/data" "${size[@]}" "$@" \
        --script - >/dev/null 2>"$tmp/err"
    local ms
    # The log goes to the data dir's log.txt; the terminal hears it only with --verbose.
    ms=$(sed -n 's/^first frame presented after \([0-9]*\) ms$/\1/p' "$tmp/data/log.txt" 2>/dev/null)
    [ -n "$ms" ] || { echo "no first-frame line: $(tail -q -n 3 "$tmp/data/log.txt" "$tmp/err" 2>/dev/null)" >&2; exit 1; }
    echo "$ms"
}
