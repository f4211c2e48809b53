#!/usr/bin/env bash
# Installs what is needed, then builds and runs every test twice: a normal build and a build
# with AddressSanitizer and UndefinedBehaviorSanitizer, which also runs each fuzzer for a few
# seconds. A third build runs the test programs of threaded code under ThreadSanitizer. Any
# failure fails the whole run.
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
  # Line tables only: stack traces keep file and line, the compiler and linker skip the rest.
  cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@" >/dev/null
  cmake --build "$dir" -j "$jobs"
  echo "== test $dir"
  ctest --test-dir "$dir" -j "$jobs" --output-on-failure --timeout 300
}

run_suite build/normal -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O2 -g1 -DNDEBUG"

# The sanitizer builds use clang: libFuzzer comes with it, its instrumented builds compile
# several times faster than gcc's, and its precompiled headers pay (gcc's do not).
sanitizer_build=(-DCMAKE_CXX_COMPILER=clang++ -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -g1 -DNDEBUG"
  -DZAVRO_PRECOMPILE_HEADERS=ON -DZAVRO_BUILD_BENCH=OFF)
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  run_suite build/sanitize "${sanitizer_build[@]}" -DZAVRO_SANITIZE=ON -DZAVRO_FUZZ=ON
TSAN_OPTIONS="halt_on_error=1:second_deadlock_stack=1:suppressions=$PWD/scripts/tsan-suppressions.txt" \
  run_suite build/thread "${sanitizer_build[@]}" -DZAVRO_SANITIZE_THREAD=ON
echo "== all tests passed"
