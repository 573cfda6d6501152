#!/usr/bin/env bash
# Installs what is missing (Debian 12), configures and builds.
#   setup.sh run    build, install the program folder and start the program
#   setup.sh test   build and run the whole test suite through ctest
set -euo pipefail
cd "$(dirname "$0")/.."

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi

PACKAGES=(cmake g++ make pkg-config
          qt6-base-dev qt6-charts-dev libqt6opengl6-dev libxkbcommon-dev libvulkan-dev libgl-dev libx11-dev
          libgtest-dev libbenchmark-dev clang libclang-rt-14-dev
          fonts-dejavu-core fonts-liberation2)
missing=()
for p in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  $SUDO apt-get update
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y --no-install-recommends "${missing[@]}"
fi

BUILD=${BUILD_DIR:-build}
PREFIX=${EVU_PREFIX:-/opt/velmo-evu}
JOBS=${JOBS:-$(nproc)}

cmake -S . -B "$BUILD" -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$PREFIX"
cmake --build "$BUILD" -j"$JOBS"

case "${1:-run}" in
  run)
    $SUDO cmake --install "$BUILD"
    # The program writes its settings and test files into its own folder: it belongs to
    # the user who runs it.
    if [ -n "$SUDO" ]; then $SUDO chown -R "$(id -u):$(id -g)" "$PREFIX"; fi
    exec "$PREFIX/velmo-evu"
    ;;
  test)
    (cd "$BUILD" && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j"$JOBS")
    # Then the file readers under libFuzzer with ASan and UBSan, about a minute
    # (FUZZ_SECONDS sets the time; 0 skips it).
    if [ "${FUZZ_SECONDS:-60}" != 0 ]; then bash fuzz/run.sh; fi
    ;;
  *)
    echo "usage: $0 run|test" >&2
    exit 2
    ;;
esac
