#!/usr/bin/env bash
# Runs one libFuzzer target for SECONDS on a working corpus in WORK, seeded
# from the committed SEEDS. A finding is saved as WORK/crash-* (or leak-*,
# timeout-*, oom-*); replay it with: TARGET WORK/crash-...
#   run_target.sh TARGET SECONDS WORK SEEDS
set -euo pipefail
target=$1 seconds=$2 work=$3 seeds=$4
mkdir -p "$work/corpus"
exec "$target" -max_total_time="$seconds" -timeout=20 -rss_limit_mb=2560 -max_len=4096 -print_final_stats=1 \
  -artifact_prefix="$work/" "$work/corpus" "$seeds"
