#!/usr/bin/env bash
# Builds the benchmark program, writes the workloads into a temporary folder, runs every scenario
# with the reference it is compared with, and prints the Markdown table of ratios (for the
# README's "Performance" section) on standard output; the benchmarks' own output goes to standard
# error.
#   bench/run.sh [--repetitions N] [--filter REGEX] [--json FILE]
# The build folder is VERBILON_BUILD_DIR (default build/), configured as RelWithDebInfo.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build="${VERBILON_BUILD_DIR:-$root/build}"
repetitions=3
filter=.
json=

while (($#)); do
    case "$1" in
        --repetitions) repetitions=$2; shift 2 ;;
        --filter) filter=$2; shift 2 ;;
        --json) json=$2; shift 2 ;;
        -h | --help) sed -n '2,8p' "$0"; exit 0 ;;
        *) echo "unknown argument: $1" >&2; exit 2 ;;
    esac
done

# Real Russian prose for the clean harvest: Debian's Russian manual pages.
"$root/tools/install-packages.sh" manpages-ru >&2
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" --target verbilon-cli verbilon-workload verbilon_bench verbilon_bench_floor \
    --parallel "$(nproc)" >&2

data=$(mktemp -d "${TMPDIR:-/tmp}/verbilon-bench-XXXXXX")
trap 'rm -rf "$data"' EXIT

workload="$build/tools/verbilon-workload"
started=$(date +%s.%N)
"$workload" text 50 "$data/text-50mib.txt" >&2
"$workload" text 1024 "$data/text-1024mib.txt" >&2
"$workload" text 50 "$data/text-50mib-lf.txt" --lf >&2
"$workload" dictionary 1000000 "$data/dictionary-1000000" >&2
"$workload" dictionary 10000000 "$data/dictionary-10000000" >&2
# Real Russian text (Debian's Russian manual pages): 3 MiB of it, and the starter dictionary grown
# by harvesting it repeated to about three million words.
python3 "$root/tools/russian_text.py" --mebibytes 3 --out "$data/text-ru.txt" >&2
python3 "$root/tools/russian_text.py" --out "$data/russian-once.txt" >&2
for _ in $(seq 12); do cat "$data/russian-once.txt"; done >"$data/russian-text.txt"
cp -r "$build/bin/Словари" "$data/harvested-russian"
"$build/bin/verbilon-cli" --dict "$data/harvested-russian" harvest "$data/russian-text.txt" >&2
awk -v a="$started" -v b="$(date +%s.%N)" 'BEGIN { printf "Workloads written in %.1f s\n", b - a }' >&2

result="${json:-$data/result.json}"
VERBILON_BENCH_DATA="$data" QT_QPA_PLATFORM=offscreen "$build/bench/verbilon_bench" \
    --benchmark_filter="$filter" --benchmark_repetitions="$repetitions" \
    --benchmark_enable_random_interleaving=true \
    --benchmark_out="$result" --benchmark_out_format=json >&2

python3 "$root/bench/report.py" "$result"
