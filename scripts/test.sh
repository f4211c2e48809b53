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
which failed and how to rerun one. The last line counts the tests: "N passed, N failed" (and
", N skipped" when some were). The exit status is 0 only when all passed. The whole output of
the run, every compile step and every test, goes to build/test-output.log.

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

passed=0
failed=0
skipped=0
closing_line() {
  local line="$passed passed, $failed failed"
  [ "$skipped" -eq 0 ] || line+=", $skipped skipped"
  echo "$line"
}

since() {
  local seconds=$((SECONDS - $1))
  printf '%dm%02ds' $((seconds / 60)) $((seconds % 60))
}

build_stage() {
  local name=$1 folder=build/$1 started=$SECONDS
  if [ "$verbose" = yes ]; then
    echo "== build $folder"
    configure_build "$name"
    build_targets "$name"
    return
  fi
  echo "$folder: building"
  local start
  start=$(stat -c %s "$full_output")
  if ! { configure_build "$name" && build_targets "$name"; } >>"$full_output" 2>&1; then
    # What the compiler and linker said, without ninja's line per step.
    tail -c +$((start + 1)) "$full_output" | grep -v '^\[[0-9]*/[0-9]*\] ' >&3 || true
    echo "$folder: the build failed; no tests ran in it (the whole output: $full_output)"
    exit 1
  fi
  echo "$folder: built in $(since "$started")"
}

test_stage() {
  local name=$1 folder=build/$1 started=$SECONDS
  local -n environment=${name}_test_environment
  local programs counts status=0
  programs=$(mktemp)
  counts=$(mktemp)
  ctest --test-dir "$folder" -N -V | sed -n 's/^\([0-9]\{1,\}\): Test command: \([^ ]*\).*/\1 \2/p' >"$programs"
  if [ "$verbose" = yes ]; then
    echo "== test $folder"
  else
    echo "$folder: running $(wc -l <"$programs") tests of $(cut -d' ' -f2 "$programs" | sort -u | wc -l) programs"
  fi
  local rerun="ctest --test-dir $folder --output-on-failure -R"
  [ ${#environment[@]} -eq 0 ] || rerun="$(printf '%q ' env "${environment[@]}")$rerun"
  env "${environment[@]}" ctest --test-dir "$folder" -j "$(nproc)" --output-on-failure --timeout 300 2>&1 \
    | tee -a "$output_sink" \
    | awk -v build="$folder" -v rerun="$rerun" -v counts="$counts" -v quiet=$([ "$verbose" = yes ] && echo 0 || echo 1) \
      -f scripts/ctest-progress.awk "$programs" - \
    || status=$?
  local counted
  read -r -a counted <"$counts" || counted=(0 0 0)
  rm -f "$programs" "$counts"
  passed=$((passed + counted[0]))
  failed=$((failed + counted[1]))
  skipped=$((skipped + counted[2]))
  if [ "$status" -ne 0 ]; then
    [ "${counted[1]}" -gt 0 ] || echo "$folder: ctest failed (the whole output: $full_output)"
    closing_line
    exit 1
  fi
  [ "$verbose" = yes ] || echo "$folder: tests took $(since "$started")"
}

suite() {
  build_stage "$1"
  test_stage "$1"
}

suite normal
suite sanitize
suite thread
closing_line
