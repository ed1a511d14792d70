#!/usr/bin/env bash
# Runs one fuzz target for GREYHIDE_FUZZ_SECONDS (10 by default) from its seed corpus. New
# inputs go to WORK/corpus, never into the source tree; a crash leaves its input in WORK/ and
# fails the run: copy it into the seed corpus as a regression case once it is mended.
set -euo pipefail
target=$1
seeds=$2
work=$3
mkdir -p "$work/corpus"
# SDL keeps its error text in per-thread storage the leak checker cannot see: the suite's own
# suppressions of system libraries apply here too.
export LSAN_OPTIONS="suppressions=$(dirname "$0")/../lsan.supp:print_suppressions=0"
# The picture decoder legitimately needs room for large pictures; more than this is a bomb.
"$target" -max_total_time="${GREYHIDE_FUZZ_SECONDS:-10}" -timeout=20 -rss_limit_mb=2048 \
    -artifact_prefix="$work/" -print_final_stats=1 "$work/corpus" "$seeds"
