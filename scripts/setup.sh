#!/usr/bin/env bash
# Installs what the build needs (Debian packages, only those missing) and builds Tallorn
# into build/: the targets named as arguments, or every target (the tests and benchmarks
# too) when none is named. TALLORN_JOBS sets the parallel jobs (6 by default). Used by
# scripts/play and scripts/test.
#   scripts/setup.sh                        everything
#   scripts/setup.sh tallorn tallorn_audio  the program and its audio module only
set -euo pipefail
cd "$(dirname "$0")/.."

echo "== Checking the Debian packages the build needs (those missing are installed)"
scripts/install-missing build-essential cmake ninja-build ccache pkg-config \
  qt6-base-dev qt6-multimedia-dev qt6-qpa-plugins libgl-dev libxkbcommon-dev \
  libgtest-dev libgmock-dev libbenchmark-dev fonts-dejavu-core fonts-liberation2 \
  libgif-dev libxcb1-dev \
  clang libclang-rt-14-dev lld desktop-file-utils

# A checkout in any folder reuses what ccache holds from earlier builds of the same sources,
# another clone's included: the cache's keys take the paths relative to the checkout's root and
# leave out the build folder, which -g writes into the objects. The pictures' resource file
# would otherwise stamp each picture with the moment it was drawn.
export CCACHE_BASEDIR=$PWD CCACHE_NOHASHDIR=1 QT_RCC_SOURCE_DATE_OVERRIDE=1
first=
[ -f build/.ninja_log ] || first=1
echo "== Configuring the build in build/"
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
if [ -n "$first" ]; then
  echo "== Building with ${TALLORN_JOBS:-6} jobs: the first build compiles everything and is the long one"
  echo "   (from a few minutes to half an hour, by the machine and its load); later builds compile"
  echo "   only what changed"
else
  echo "== Building what changed, with ${TALLORN_JOBS:-6} jobs"
fi
targets=()
for t in "$@"; do
  targets+=(--target "$t")
done
cmake --build build -j "${TALLORN_JOBS:-6}" "${targets[@]}"
