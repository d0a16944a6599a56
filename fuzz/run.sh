#!/usr/bin/env bash
# Runs harnesses for a while each, several at once, keeping what they learn outside the tree.
#   fuzz/run.sh <build folder> [seconds per harness] [harnesses at once] [harness...]
# New inputs go to <build folder>/fuzz-work/<harness>; findings (crash-*, timeout-*, oom-*) and
# a log per harness to <build folder>/fuzz-work/<harness>.out/.
set -euo pipefail
build=$(cd "${1:?usage: $0 <build folder> [seconds] [parallel] [harness...]}" && pwd)
seconds=${2:-300}
parallel=${3:-4}
shift $(( $# < 3 ? $# : 3 ))
here=$(cd "$(dirname "$0")" && pwd)
harnesses=("$@")
if [ ${#harnesses[@]} -eq 0 ]; then
    for f in "$here"/fuzz_*.cpp; do harnesses+=("$(basename "$f" .cpp)"); done
fi
work="$build/fuzz-work"

run_one() {
    local name=$1
    mkdir -p "$work/$name" "$work/$name.out"
    (cd "$work/$name.out" &&
        "$build/fuzz/$name" -rss_limit_mb=2048 -timeout=10 -max_total_time="$seconds" \
            -print_final_stats=1 "$work/$name" "$here/corpus/$name" >log 2>&1) &&
        echo "$name: clean" || echo "$name: FINDING (see $work/$name.out)"
}
export -f run_one
export build work here seconds
printf '%s\n' "${harnesses[@]}" | xargs -P "$parallel" -I{} bash -c 'run_one {}'
