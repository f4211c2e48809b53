# The project's three builds, configured and built the same way by scripts/test.sh and
# scripts/run.sh, so either command reuses what the other built. Sourced from the repository's
# top folder.

# Line tables only: stack traces keep file and line, the compiler and linker skip the rest.
normal_build_options=(-DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O2 -g1 -DNDEBUG")
# The sanitizer builds use clang: libFuzzer comes with it, its instrumented builds compile
# several times faster than gcc's, and its precompiled headers pay (gcc's do not).
clang_build_options=(-DCMAKE_CXX_COMPILER=clang++ -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -g1 -DNDEBUG"
  -DZAVRO_PRECOMPILE_HEADERS=ON -DZAVRO_BUILD_BENCH=OFF)
sanitize_build_options=("${clang_build_options[@]}" -DZAVRO_SANITIZE=ON -DZAVRO_FUZZ=ON)
thread_build_options=("${clang_build_options[@]}" -DZAVRO_SANITIZE_THREAD=ON)

# What one ctest test is in each build (tests/CMakeLists.txt): the normal build has one per test
# case, the instrumented builds one per program, since an instrumented process is slow to start.
normal_test_unit=case
sanitize_test_unit=program
thread_test_unit=program

# What the sanitizers need at run time, as NAME=VALUE words for env.
normal_test_environment=()
sanitize_test_environment=(ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1)
thread_test_environment=("TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1:suppressions=$PWD/scripts/tsan-suppressions.txt")

# configure_build NAME: configures build/NAME (normal, sanitize or thread) with Ninja. A folder
# an older script configured with another generator is started afresh; CMake refuses to switch.
configure_build() {
  local name=$1 folder=build/$1
  local -n options=${name}_build_options
  local cache=$folder/CMakeCache.txt
  if [ -f "$cache" ]; then
    local generator home
    generator=$(sed -n 's/^CMAKE_GENERATOR:INTERNAL=//p' "$cache")
    home=$(sed -n 's/^CMAKE_HOME_DIRECTORY:INTERNAL=//p' "$cache")
    # Only a build of this very checkout is removed; anything else is left for CMake to report.
    if [ -n "$generator" ] && [ "$generator" != Ninja ] && [ "$home" = "$PWD" ]; then
      echo "$folder was configured for $generator; configuring it afresh for Ninja"
      rm -rf -- "$folder"
    fi
  fi
  cmake -S . -B "$folder" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "${options[@]}" >/dev/null
}

# build_targets NAME [NINJA_ARGUMENT...]: builds build/NAME on every core, the targets named
# among the arguments or else every target. The build runs as a child this script waits for, so that a signal
# that stops the script stops the build too instead of leaving it running in the folder.
build_targets() {
  local folder=build/$1
  shift
  ninja -C "$folder" -j "$(nproc)" "$@" &
  local build=$!
  trap 'kill -TERM '"$build"' 2>/dev/null; wait '"$build"' || true; exit 130' INT TERM HUP
  local status=0
  wait "$build" || status=$?
  trap - INT TERM HUP
  return "$status"
}
