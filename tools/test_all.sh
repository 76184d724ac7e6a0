#!/usr/bin/env bash
# Every test, as CI runs them (tools/dev.sh test calls this after the set-up):
#   build/        the README's build: the unit and end-to-end tests and the lint
#   build-asan/   the same tests under AddressSanitizer and UndefinedBehaviorSanitizer (a Debug
#                 build, the quickest to compile)
#   build-clang/  the same tests built with clang, as a Release build
#   build-fuzz/   clang with both sanitizers: each fuzz target for a while from its seeds
# Warnings are errors in every build. KORTOOLS_JOBS (default: the number of cores) bounds the
# parallel compiles, tests and fuzz runs; KORTOOLS_FUZZ_SECONDS (default 60) is each fuzz
# target's time. A failing test or a fuzz target that finds a fault fails the whole run.
set -euo pipefail

repo=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
jobs=${KORTOOLS_JOBS:-$(nproc)}
fuzz_seconds=${KORTOOLS_FUZZ_SECONDS:-60}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1}

# Configures and builds dir with the given options; the compiler's output only on failure.
build() {
  local dir="$repo/$1"
  shift
  local log="$dir/build-output.log"
  echo "== $dir: building"
  mkdir -p "$dir"
  if ! { cmake -S "$repo" -B "$dir" -DKORTOOLS_WERROR=ON "$@" &&
    cmake --build "$dir" -j "$jobs"; } >"$log" 2>&1; then
    tail -n 60 "$log" >&2
    echo "Building $dir failed; the whole output is in $log" >&2
    return 1
  fi
}

# The lint reads the sources, which are the same in every build: only the first suite runs it.
suite() {
  local dir=$1
  shift
  echo "== $repo/$dir: unit and end-to-end tests"
  ctest --test-dir "$repo/$dir" --output-on-failure -j "$jobs" "$@"
}

# One fuzz target: its corpus grows in build-fuzz/corpus/, a crashing input is written to
# build-fuzz/artifacts/ and its report shown.
fuzz_one() {
  local fuzzer=$1 name corpus artifacts log seeds=()
  name=$(basename "$fuzzer")
  corpus="$repo/build-fuzz/corpus/$name"
  artifacts="$repo/build-fuzz/artifacts/$name-"
  log="$repo/build-fuzz/$name.log"
  mkdir -p "$corpus" "$(dirname "$artifacts")"
  [ -d "$repo/tests/fuzz/$name" ] && seeds=("$repo/tests/fuzz/$name")
  if "$fuzzer" -max_total_time="$fuzz_seconds" -timeout=10 -print_final_stats=1 \
    -artifact_prefix="$artifacts" "$corpus" "${seeds[@]}" >"$log" 2>&1; then
    echo "$name: $(sed -n 's/^stat::number_of_executed_units: *//p' "$log") runs in" \
      "${fuzz_seconds} s, no fault"
  else
    grep -v '^#' "$log" | tail -n 40 >&2
    echo "$name FOUND A FAULT: the input is in ${artifacts}*, the report in $log" >&2
    return 1
  fi
}
export -f fuzz_one
export repo fuzz_seconds

fuzz() {
  echo "== $repo/build-fuzz: each fuzz target for $fuzz_seconds s, $jobs at a time"
  find "$repo/build-fuzz/tests/fuzz" -maxdepth 1 -type f -name '*_fuzzer' -perm -u+x | sort |
    xargs -P "$jobs" -I{} bash -c 'fuzz_one "$1"' _ {}
}

build build -DKORTOOLS_BUILD_TESTS=ON
suite build
build build-asan -DCMAKE_BUILD_TYPE=Debug -DKORTOOLS_BUILD_TESTS=ON -DKORTOOLS_SANITIZE=ON
suite build-asan -LE lint
CXX=clang++-14 build build-clang -DCMAKE_BUILD_TYPE=Release -DKORTOOLS_BUILD_TESTS=ON
suite build-clang -LE lint
CXX=clang++-14 build build-fuzz -DKORTOOLS_BUILD_TESTS=OFF -DKORTOOLS_SANITIZE=ON \
  -DKORTOOLS_BUILD_FUZZERS=ON
fuzz
echo "== every build passed its tests and every fuzz target ran without a fault"
