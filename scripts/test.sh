#!/usr/bin/env bash
# Installs what is needed, then builds and runs the tests three times: a normal build, a build
# with AddressSanitizer and UndefinedBehaviorSanitizer that also runs each fuzzer for a few
# seconds, and a build of the test programs of threaded code under ThreadSanitizer. Any
# failure fails the whole run.
set -euo pipefail

usage() {
  cat <<'TEXT'
usage: bash scripts/test.sh [--verbose]

Installs the Debian packages it needs, then builds and runs every test in three builds: a
normal build in build/normal, one with AddressSanitizer and UndefinedBehaviorSanitizer in
build/sanitize (which also runs each fuzzer under fuzz/ for a few seconds), and one in
build/thread that runs the test programs of threaded code under ThreadSanitizer. It stops at
the first build whose compile or tests fail.

It prints a line per build stage and per test program; when tests fail, their whole output,
which failed and how to rerun one. It ends with a summary line giving each build's count in
its own unit (the normal build runs each test case on its own, the other two each test program
once with all its cases), then a last line that counts test programs over all builds:
"N passed, N failed" (and ", N skipped" when some were). A program passes in a build when each
of its tests there passes, and counts as skipped when all of them were; a build that fails to
build counts each of its test programs as failed. The exit status is 0 only when all passed.
The whole output of the run, every compile step and every test, goes to build/test-output.log.

  --verbose   print that whole output as it comes instead of keeping it in the file
  --help      show this text
TEXT
}

verbose=no
while [ $# -gt 0 ]; do
  case $1 in
    --help | -h) usage; exit 0 ;;
    --verbose) verbose=yes ;;
    *) echo "scripts/test.sh: unknown option: $1" >&2; echo "see: bash scripts/test.sh --help" >&2; exit 2 ;;
  esac
  shift
done

cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
. scripts/builds.sh

mkdir -p build
full_output=build/test-output.log
: >"$full_output"
exec 3>&1
if [ "$verbose" = yes ]; then
  output_sink=/dev/fd/3
else
  output_sink=$full_output
fi

builds=(normal sanitize thread)
# Each build's part of the summary; a build without one did not run.
declare -A results=()
# Test programs over all builds.
passed=0
failed=0
skipped=0

plural() {
  if [ "$1" -eq 1 ]; then echo "$1 $2"; else echo "$1 $2s"; fi
}

# tally UNIT PASSED FAILED SKIPPED: "3 cases passed, 1 failed", failed and skipped when not none.
tally() {
  local text
  text="$(plural "$2" "$1") passed"
  [ "$3" -eq 0 ] || text+=", $3 failed"
  [ "$4" -eq 0 ] || text+=", $4 skipped"
  echo "$text"
}

# Ends the run with the summary of every build and the count of test programs.
finish() {
  local parts=() name joined line
  for name in "${builds[@]}"; do
    parts+=("build/$name ${results[$name]:-not run}")
  done
  printf -v joined '%s; ' "${parts[@]}"
  echo "summary: ${joined%; }"
  echo "test programs over all builds:"
  line="$passed passed, $failed failed"
  [ "$skipped" -eq 0 ] || line+=", $skipped skipped"
  echo "$line"
  exit "$1"
}

# fail_build NAME WHAT: ends the run at a build that ran no countable tests; each test program
# it was to build counts as failed, or one when it cannot even name them.
fail_build() {
  local programs
  programs=$(ninja -C "build/$1" -t targets all 2>/dev/null \
    | grep -cE '^(tests/test|fuzz/fuzz)_[^/:.[]*: CXX_EXECUTABLE_LINKER') || true
  [ "${programs:-0}" -gt 0 ] || programs=1
  failed=$((failed + programs))
  results[$1]="$2 ($(plural "$programs" program) counted as failed)"
  finish 1
}

since() {
  local seconds=$((SECONDS - $1))
  printf '%dm%02ds' $((seconds / 60)) $((seconds % 60))
}

build_stage() {
  local name=$1 folder=build/$1 started=$SECONDS
  if [ "$verbose" = yes ]; then
    echo "== build $folder"
    if ! { configure_build "$name" && build_targets "$name"; }; then
      echo "$folder: the build failed; no tests ran in it"
      fail_build "$name" "failed to build"
    fi
    return
  fi
  echo "$folder: building"
  local start
  start=$(stat -c %s "$full_output")
  if ! { configure_build "$name" && build_targets "$name"; } >>"$full_output" 2>&1; then
    # What the compiler and linker said, without ninja's line per step.
    tail -c +$((start + 1)) "$full_output" | grep -v '^\[[0-9]*/[0-9]*\] ' >&3 || true
    echo "$folder: the build failed; no tests ran in it (the whole output: $full_output)"
    fail_build "$name" "failed to build"
  fi
  echo "$folder: built in $(since "$started")"
}

test_stage() {
  local name=$1 folder=build/$1 started=$SECONDS
  local -n environment=${name}_test_environment unit=${name}_test_unit
  local listing programs counts status=0
  if ! listing=$(ctest --test-dir "$folder" -N -V 2>&1); then
    echo "$folder: ctest cannot list the tests: $(tail -n 1 <<<"$listing")"
    fail_build "$name" "its tests could not be listed"
  fi
  programs=$(mktemp)
  counts=$(mktemp)
  sed -n 's/^\([0-9]\{1,\}\): Test command: \([^ ][^ ]*\).*/\1 \2/p' <<<"$listing" >"$programs"
  if [ ! -s "$programs" ]; then
    rm -f "$programs" "$counts"
    echo "$folder: ctest lists no test programs (see: ctest --test-dir $folder -N)"
    fail_build "$name" "listed no test programs"
  fi
  if [ "$verbose" = yes ]; then
    echo "== test $folder"
  else
    echo "$folder: running $(plural "$(wc -l <"$programs")" test) of $(plural "$(cut -d' ' -f2 "$programs" | sort -u | wc -l)" program)"
  fi
  local rerun="ctest --test-dir $folder --output-on-failure -R"
  [ ${#environment[@]} -eq 0 ] || rerun="$(printf '%q ' env "${environment[@]}")$rerun"
  env "${environment[@]}" ctest --test-dir "$folder" -j "$(nproc)" --output-on-failure --timeout 300 2>&1 \
    | tee -a "$output_sink" \
    | awk -v build="$folder" -v programs="$programs" -v unit="$unit" -v rerun="$rerun" -v counts="$counts" \
      -v quiet=$([ "$verbose" = yes ] && echo 0 || echo 1) -f scripts/ctest-progress.awk \
    || status=$?
  local counted=()
  read -r -a counted <"$counts" || true
  rm -f "$programs" "$counts"
  if [ ${#counted[@]} -ne 6 ]; then
    echo "$folder: its tests' outcomes could not be counted (the whole output: $full_output)"
    fail_build "$name" "ran tests that could not be counted"
  fi
  passed=$((passed + counted[3]))
  failed=$((failed + counted[4]))
  skipped=$((skipped + counted[5]))
  results[$name]=$(tally "$unit" "${counted[@]:0:3}")
  [ "$unit" = program ] || results[$name]+=" ($(tally program "${counted[@]:3:3}"))"
  if [ "$status" -ne 0 ]; then
    [ "${counted[1]}" -gt 0 ] || echo "$folder: ctest failed (the whole output: $full_output)"
    finish 1
  fi
  [ "$verbose" = yes ] || echo "$folder: tests took $(since "$started")"
}

for build in "${builds[@]}"; do
  build_stage "$build"
  test_stage "$build"
done
finish 0
