#!/usr/bin/env bash
# Installs what is missing (Debian 12), configures and builds.
#   setup.sh run    build the program only, install the program folder and start the program
#                   (without a display: say where it is installed and how to start it)
#   setup.sh test   build everything and run the whole test suite through ctest, then the fuzzer
# JOBS caps the parallel jobs of every build and of ctest (default: every core).
set -euo pipefail
cd "$(dirname "$0")/.."

case "${1:-run}" in
  run | test) ;;
  *)
    echo "usage: $0 run|test" >&2
    exit 2
    ;;
esac

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi

# The program hands keys typed ahead on to the window that is to take them through the
# toolkit's entry for the window system, whose header is one of Qt's private headers
# (qt6-base-private-dev); the tests send keys and the window manager's close through it too.
PACKAGES=(cmake g++ make pkg-config
          qt6-base-dev qt6-charts-dev libqt6opengl6-dev libxkbcommon-dev libvulkan-dev libgl-dev libx11-dev libxrandr-dev
          qt6-base-private-dev libgtest-dev libbenchmark-dev clang libclang-rt-14-dev
          fonts-dejavu-core fonts-liberation2)
# The tests of the windows on a desktop: a virtual X server and the window managers they
# are placed under (xfwm4 keeps its settings in a service on a session bus); xrandr and
# xrdb make a desktop of two monitors and a scaled one. valgrind runs the flow tests of the
# boxes again under its memory checker. The desktop tests type and click through the X server itself (its XTEST
# extension, libxtst-dev), so that the window manager's focus and the toolkit's grabs decide
# where a key lands, as they do for the examiner's keyboard.
if [ "${1:-run}" = test ]; then
  PACKAGES+=(xvfb openbox xfwm4 metacity icewm fluxbox dbus-daemon x11-xserver-utils valgrind
             libxtst-dev)
fi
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
export JOBS  # fuzz/run.sh builds with it too

# One build folder serves both commands: run builds part of it, test the rest. The test
# build fails on any compiler warning, so that the build stays quiet.
WERROR=OFF
if [ "${1:-run}" = test ]; then WERROR=ON; fi
cmake -S . -B "$BUILD" -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$PREFIX" -DEVU_WARNINGS_AS_ERRORS="$WERROR"

case "${1:-run}" in
  run)
    # Only what the installation copies: the program and the ball cursor drawn at build
    # time. The tests and benchmarks are left to `test`; cmake --install builds nothing.
    cmake --build "$BUILD" -j"$JOBS" --target velmo-evu ball_icon
    $SUDO cmake --install "$BUILD"
    # The program writes its settings and test files into its own folder: it belongs to
    # the user who runs it.
    if [ -n "$SUDO" ]; then $SUDO chown -R "$(id -u):$(id -g)" "$PREFIX"; fi
    # Over ssh or on a text console there is no display to start on: the toolkit would
    # end with its own abort and a hint to reinstall. The installation worked; say where
    # it is and how to start it.
    if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
      echo
      echo "Velmo EVU is installed in $PREFIX."
      echo "There is no display here to start it on (neither DISPLAY nor WAYLAND_DISPLAY is set)."
      echo "To start it, log in to a desktop session on this computer and run in a terminal there:"
      echo "  $PREFIX/velmo-evu"
      exit 0
    fi
    exec "$PREFIX/velmo-evu"
    ;;
  test)
    cmake --build "$BUILD" -j"$JOBS"
    (cd "$BUILD" && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j"$JOBS")
    # Then the file readers under libFuzzer with ASan and UBSan, about a minute
    # (FUZZ_SECONDS sets the time; 0 skips it).
    if [ "${FUZZ_SECONDS:-60}" != 0 ]; then bash fuzz/run.sh; fi
    ;;
esac
