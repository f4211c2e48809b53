#!/usr/bin/env bash
# Installs what is needed, then builds and runs every test twice: a normal build and a build
# with AddressSanitizer and UndefinedBehaviorSanitizer. Any failure fails the whole run.
set -euo pipefail

usage() {
  cat <<'TEXT'
usage: bash scripts/test.sh

Installs the Debian packages it needs, then builds and runs every test twice: a normal build
in build/normal and one with AddressSanitizer and UndefinedBehaviorSanitizer in
build/sanitize. Each test's output is printed when it fails; the last line says whether all
passed, and the exit status is 0 only then. It takes no options.

  --help   show this text
TEXT
}

if [ $# -gt 0 ]; then
  case $1 in
    --help | -h) usage; exit 0 ;;
    *) echo "scripts/test.sh: unknown option: $1" >&2; echo "see: bash scripts/test.sh --help" >&2; exit 2 ;;
  esac
fi

cd "$(dirname "$0")/.."
bash scripts/install-deps.sh

jobs=$(nproc)
run_suite() {
  local dir=$1; shift
  echo "== build $dir"
  cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@" >/dev/null
  cmake --build "$dir" -j "$jobs"
  echo "== test $dir"
  ctest --test-dir "$dir" -j "$jobs" --output-on-failure --timeout 300
}

run_suite build/normal
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  run_suite build/sanitize -DZAVRO_SANITIZE=ON -DZAVRO_BUILD_BENCH=OFF
echo "== all tests passed"
