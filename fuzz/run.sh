#!/usr/bin/env bash
# fuzz/run.sh SECONDS [TARGET...]: builds the fuzz targets with clang 14 (libFuzzer, ASan, UBSan) into
# build-fuzz/ and runs each for SECONDS (default 60), every target or the ones named. A crash leaves
# its input under fuzz/crashes/TARGET/ and a copy under fuzz/regress/TARGET/, which the replay test
# (ctest -L fuzz) runs from then on. Ends with a table of targets, executions, edges and crashes;
# build-fuzz/totals.tsv adds up the executions of every run. KARVEL_FUZZ_PARALLEL=N runs N targets at
# a time; KARVEL_FUZZ_WORKERS=N (or KARVEL_FUZZ_FORK=N) gives each target N worker processes.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(dirname "$here")
seconds=${1:-60}
shift || true
build=${KARVEL_FUZZ_BUILD:-$root/build-fuzz}
jobs=${KARVEL_FUZZ_JOBS:-8}

for tool in clang++-14; do
  command -v "$tool" >/dev/null || { echo "run.sh: $tool is missing (apt-get install clang-14 libclang-rt-14-dev)" >&2; exit 1; }
done
cmake -S "$here" -B "$build" -DCMAKE_CXX_COMPILER=clang++-14 -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" -j "$jobs" >"$build/build.log" 2>&1 || { tail -40 "$build/build.log"; exit 1; }

if [ $# -gt 0 ]; then
  targets=("$@")
else
  targets=()
  for source in "$here"/targets/*.cpp; do targets+=("$(basename "$source" .cpp)"); done
fi

# The build's LeakSanitizer is off, as in the sanitizer build of the tests (see README). Where each
# block was allocated is not recorded: that bookkeeping took a quarter of the peer targets' time, and
# the replay test (ctest -L fuzz, under the sanitizer build) shows it for any input found.
export ASAN_OPTIONS=detect_leaks=0:abort_on_error=1:allocator_may_return_null=1:malloc_context_size=0
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export QT_QPA_PLATFORM=offscreen
# Every input is written to a scratch file before it is read: on a disk that costs most of the run
# (about 300 executions a second instead of 5000), so the scratch folder lives in memory when it can.
if [ -z "${TMPDIR:-}" ] && [ -d /dev/shm ] && [ -w /dev/shm ]; then export TMPDIR=/dev/shm; fi
totals="$build/totals.tsv"
touch "$totals"
parallel=${KARVEL_FUZZ_PARALLEL:-1}  # targets run at once; each is one process

# Runs one target and leaves its executions and edges in $build/NAME.row.
run_one() {
  local name=$1
  local program="$build/fuzz_$name"
  local work="$build/corpus/$name"  # what the runs learn stays here; the committed seeds stay small
  local crashes="$here/crashes/$name"
  mkdir -p "$work" "$crashes"
  # libFuzzer's own leak check is off, as LeakSanitizer is: it would only run again, for nothing,
  # the first thousand inputs whose mallocs and frees differ.
  local options=(-max_total_time="$seconds" -artifact_prefix="$crashes/" -print_final_stats=1 -timeout=10
    -rss_limit_mb=2560 -detect_leaks=0)
  [ -f "$here/dict/$name.dict" ] && options+=(-dict="$here/dict/$name.dict")
  # KARVEL_FUZZ_FORK=N runs N worker processes for the target (libFuzzer's fork mode);
  # KARVEL_FUZZ_WORKERS=N runs N whole fuzzers on the one corpus, each with a log of its own in
  # $build/run-NAME/ (about twice the executions of fork mode, which restarts and merges often).
  local workers=${KARVEL_FUZZ_WORKERS:-0} fork=0
  [ "${KARVEL_FUZZ_FORK:-0}" -gt 1 ] && fork=$KARVEL_FUZZ_FORK
  [ "$workers" -gt 1 ] && options+=(-jobs="$workers" -workers="$workers")
  local rundir="$build/run-$name"
  rm -rf "$rundir"
  mkdir -p "$rundir"
  # libunrar reserves its dictionary up front, and a damaged header can ask for 4 GiB: mapped
  # lazily and harmless in the game, so the archive target gets room above that.
  [ "$name" = archive ] && options+=(-malloc_limit_mb=4600)
  # libunrar itself crashes on some damaged archives (regress/archive), which the game's unpack in a
  # child process contains: the archive target goes on past them in fork mode, keeping each input.
  # One archive input costs 3 ms or 70 ms, as the library's key derivation runs or not (2^15 to
  # 2^18 rounds, per archive): libFuzzer is told to give the quick ones more turns (about four
  # times the executions a second, same edges).
  [ "$name" = archive ] && options+=(-entropic_scale_per_exec_time=1)
  if [ "$name" = archive ] && [ "$workers" -le 1 ]; then
    [ "$fork" -gt 0 ] || fork=1
    options+=(-ignore_crashes=1)
  fi
  [ "$fork" -gt 0 ] && options+=(-fork="$fork")
  # The library also reads heap memory it never set on some damaged archives (regress/archive): the
  # game unpacks in a child process for that, this target in process, so the sanitizer's fill of
  # fresh memory is turned off here to look past it for other faults.
  local asan=$ASAN_OPTIONS
  [ "$name" = archive ] && asan=$asan:max_malloc_fill_size=0
  local log="$build/$name.log"
  local before after rc=0
  before=$(find "$crashes" -type f | wc -l)
  (cd "$rundir" && ASAN_OPTIONS=$asan "$program" "${options[@]}" "$work" "$here/corpus/$name" >"$log" 2>&1) || rc=1
  after=$(find "$crashes" -type f | wc -l)
  # Crashes, leaks and running out of memory become regression inputs. Timeouts and slow inputs are
  # counted but stay in crashes/: replayed, each would cost the test run its full time again.
  for found in "$crashes"/crash-* "$crashes"/leak-* "$crashes"/oom-*; do
    [ -f "$found" ] || continue
    mkdir -p "$here/regress/$name"
    cp -n "$found" "$here/regress/$name/"
  done
  local execs edges
  if [ "$workers" -gt 1 ]; then
    # Each worker's final statistics, added up; the edges of the one that saw most.
    execs=$(cat "$rundir"/fuzz-*.log 2>/dev/null | grep -o 'stat::number_of_executed_units: [0-9]*' |
      awk '{s += $2} END {print s + 0}')
    edges=$(cat "$rundir"/fuzz-*.log 2>/dev/null | grep -oE 'cov: [0-9]+' | awk '$2 > m {m = $2} END {print m + 0}')
  else
    if [ "$fork" -gt 0 ]; then
      # Fork mode's progress lines count the workers' executions as their jobs end. Its final
      # statistics, printed only when it is interrupted, count the parent's own, which are none.
      execs=$(grep -oE '^#[0-9]+: cov' "$log" | tr -dc '0-9\n' | tail -1 || true)
    else
      execs=$(grep -o 'stat::number_of_executed_units: [0-9]*' "$log" | awk '{print $2}' | tail -1 || true)
    fi
    edges=$(grep -oE 'cov: [0-9]+' "$log" | awk '{print $2}' | tail -1 || true)
  fi
  printf '%s\t%s\t%s\t%s\t%s\n' "$name" "${execs:-0}" "${edges:-0}" "$((after - before))" "$rc" >"$build/$name.row"
}

for name in "${targets[@]}"; do
  [ -x "$build/fuzz_$name" ] || { echo "run.sh: no target $name" >&2; exit 1; }
  rm -f "$build/$name.row"
done
for name in "${targets[@]}"; do
  while [ "$(jobs -rp | wc -l)" -ge "$parallel" ]; do wait -n || true; done
  run_one "$name" &
done
wait

status=0
printf '%-12s %14s %14s %8s %8s\n' target executions "all runs" edges crashes
for name in "${targets[@]}"; do
  IFS=$'\t' read -r _ execs edges found rc <"$build/$name.row"
  printf '%s\t%s\t%s\n' "$name" "$execs" "$edges" >>"$totals"
  total=$(awk -F'\t' -v n="$name" '$1 == n {s += $2} END {print s + 0}' "$totals")
  printf '%-12s %14s %14s %8s %8s\n' "$name" "$execs" "$total" "$edges" "$found"
  [ "$rc" = 0 ] && [ "$found" = 0 ] || status=1
done
exit $status
