#!/usr/bin/env bash
# Builds the fuzz targets with clang in their own build folder and runs each for a bounded time on a
# copy of its committed corpus (fuzz/corpus/NAME). Any crash, leak or failed check fails the run;
# the input that did it is left in the build folder's fuzz/artifacts/NAME/ to be added to the corpus.
# With --merge, the inputs of a run that reach code the corpus did not are added to it (libFuzzer's
# -merge=1), so that the next run, CI's too, starts where this one ended: commit them.
#   fuzz/run.sh [--merge] [SECONDS_PER_TARGET] [TARGET...]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build="${VERBILON_FUZZ_BUILD_DIR:-$root/build-fuzz}"
merge=false
if [[ "${1:-}" == --merge ]]; then
    merge=true
    shift
fi
seconds="${1:-60}"
shift || true

if ! command -v clang++ >/dev/null; then
    echo "fuzz: clang++ is not installed; the fuzz targets are not built" >&2
    exit 0
fi
cmake -S "$root" -B "$build" -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DVERBILON_FUZZ=ON -DBUILD_TESTING=OFF -DVERBILON_BENCH=OFF >/dev/null
cmake --build "$build" --target fuzz_targets --parallel "$(nproc)"

names=("$@")
if ((${#names[@]} == 0)); then
    for source in "$root"/fuzz/*.cpp; do
        names+=("$(basename "$source" .cpp)")
    done
fi

failed=()
for name in "${names[@]}"; do
    corpus="$root/fuzz/corpus/$name"
    work="$build/fuzz/work/$name"
    artifacts="$build/fuzz/artifacts/$name"
    log="$build/fuzz/$name.log"
    rm -rf "$work"
    mkdir -p "$work" "$artifacts" "$corpus"
    # New inputs go to the work folder; the committed corpus is only read.
    if "$build/fuzz/fuzz_$name" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
        -print_final_stats=1 -artifact_prefix="$artifacts/" "$work" "$corpus" >"$log" 2>&1; then
        runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log")
        echo "fuzz_$name: $runs runs in $seconds s, no failure"
        if $merge; then
            before=$(find "$corpus" -type f | wc -l)
            "$build/fuzz/fuzz_$name" -merge=1 -timeout=10 -rss_limit_mb=2048 "$corpus" "$work" \
                >"$build/fuzz/$name.merge.log" 2>&1
            echo "fuzz_$name: corpus $before -> $(find "$corpus" -type f | wc -l) inputs"
        fi
    else
        tail -n 40 "$log"
        echo "fuzz_$name FAILED; the input is in $artifacts" >&2
        failed+=("$name")
    fi
done
if ((${#failed[@]})); then
    echo "fuzz: failed: ${failed[*]}" >&2
    exit 1
fi
