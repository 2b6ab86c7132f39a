#!/usr/bin/env bash
# Builds Tavrionex with AddressSanitizer and UndefinedBehaviorSanitizer into a folder of its
# own (./build-sanitize, or $TAVRIONEX_SANITIZE_DIR) and runs every test under xvfb-run.
# Undefined behaviour stops the program, so its test fails with the report in its output.
# Memory errors and leaks are reported into files, also by programs a test starts (the second
# Tavrionex4 of tst_secondstart); any such file fails the run and is printed at the end. It costs about twice the CPU of a normal build and test run, so it is not part of CI.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/install-deps.sh"
build=${TAVRIONEX_SANITIZE_DIR:-$root/build-sanitize}
mkdir -p "$build"
log="$build/build.log"

sanitizers=(-fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer)
launcher=()
if command -v ccache >/dev/null 2>&1; then
  launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
fi
echo "Building Tavrionex with sanitizers in $build (log: $log) ..."
if ! { cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo "${launcher[@]}" \
         -DCMAKE_CXX_FLAGS="${sanitizers[*]}" \
         -DCMAKE_EXE_LINKER_FLAGS="${sanitizers[*]}" \
         -DTAV_TEST_TIMEOUT_FACTOR=4 &&
       cmake --build "$build" -j"$(nproc)"; } >"$log" 2>&1; then
  tail -n 40 "$log" >&2
  echo "The build failed; the whole log is in $log" >&2
  exit 1
fi

# Each memory or leak report goes to a file of its own (asan.<pid>), whichever process
# wrote it.
reports="$build/sanitizer-reports"
rm -rf "$reports"
mkdir -p "$reports"
# intercept_tls_get_addr=0: the leak checker of this compiler cannot read the dynamic
# thread-local storage of this C library and would stop with "Tracer caught signal 11".
export ASAN_OPTIONS="log_path=$reports/asan:detect_leaks=1:intercept_tls_get_addr=0"
export LSAN_OPTIONS="suppressions=$root/scripts/lsan-suppressions.txt:print_suppressions=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"

cd "$build"
status=0
xvfb-run -a -s "-screen 0 1280x1024x24" ctest --output-on-failure -j2 || status=$?

if compgen -G "$reports/*" >/dev/null; then
  echo "Sanitizer reports:" >&2
  for report in "$reports"/*; do
    echo "==== $(basename "$report")" >&2
    cat "$report" >&2
  done
  exit 1
fi
if [ "$status" -ne 0 ]; then
  exit "$status"
fi
echo "All tests passed with no sanitizer report."
