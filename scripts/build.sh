#!/usr/bin/env bash
# Configures and builds into ./build (or $TAVRIONEX_BUILD_DIR). The compiler's output goes
# to build.log in the build folder; its end is shown when the build fails.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${TAVRIONEX_BUILD_DIR:-$root/build}
mkdir -p "$build"
log="$build/build.log"
echo "Building Tavrionex in $build (log: $log) ..."
# ccache, when installed, makes rebuilds of unchanged sources (other worktrees, a
# clean build folder) nearly free; the build does not need it.
launcher=()
if command -v ccache >/dev/null 2>&1; then
  launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
fi
if ! { cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo "${launcher[@]}" &&
       cmake --build "$build" -j"$(nproc)"; } >"$log" 2>&1; then
  tail -n 40 "$log" >&2
  echo "The build failed; the whole log is in $log" >&2
  exit 1
fi
echo "Build finished."
