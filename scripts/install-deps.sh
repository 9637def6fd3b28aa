#!/usr/bin/env bash
# Installs the Debian packages that building, testing and playing Varnok need, when missing.
# This is the one place that lists them. Runs apt-get as root, or through sudo.
set -euo pipefail

packages=(
  # toolchain
  g++ cmake ninja-build pkg-config
  # engine
  libsqlite3-dev libcurl4-openssl-dev
  libsdl2-dev libsdl2-mixer-dev libsdl2-image-dev libsdl2-ttf-dev libpng-dev
  # ALSA's headers: its device-probing messages go to the engine's log instead of stderr
  libasound2-dev
  # desktop player: its labels' font (found with fc-match) and a display for windowed runs
  fonts-dejavu-core fontconfig xvfb xauth
  # the Java bridge: jni.h for the engine, javac and the JVM for its tests
  default-jdk-headless
  # game
  libtinyxml2-dev libbox2d-dev libmd-dev
  # tests: the golden journal is re-recorded from a data folder written with the sqlite3 shell
  sqlite3
  # assets: images rendered from their SVG sources, sounds from their recipes (Vorbis music)
  librsvg2-bin sox libsox-fmt-base
  # tests and benchmarks (python3 runs the balance report, tools/balance)
  libgtest-dev libgmock-dev libbenchmark-dev python3
)
# With --fuzz: the clang toolchain and libFuzzer for the optional fuzz build (fuzz/run.sh).
# With --cross arm64|armhf: Debian's cross compiler for that ARM target and the user-mode
# emulator, and apt's package lists of the target, from which scripts/cross-test.sh takes the
# target's libraries (it unpacks them into its build folder; none is installed here).
foreign=""
case "${1:-}" in
  --fuzz) packages+=(clang libclang-rt-14-dev) ;;
  --cross)
    case "${2:-}" in
      arm64) packages+=(g++-aarch64-linux-gnu qemu-user-static) ;;
      armhf) packages+=(g++-arm-linux-gnueabihf qemu-user-static) ;;
      *)
        echo "install-deps: --cross takes arm64 or armhf" >&2
        exit 2
        ;;
    esac
    foreign=$2
    ;;
esac

missing=()
for package in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$package")
  fi
done
need_lists=0
if [ -n "$foreign" ]; then
  if ! dpkg --print-foreign-architectures | grep -qx "$foreign" ||
    ! ls /var/lib/apt/lists/*_binary-"$foreign"_Packages* >/dev/null 2>&1; then
    need_lists=1
  fi
fi
[ ${#missing[@]} -eq 0 ] && [ "$need_lists" -eq 0 ] && exit 0

if [ "$(id -u)" -eq 0 ]; then
  as_root=()
elif command -v sudo >/dev/null; then
  as_root=(sudo)
else
  echo "install-deps: need root or sudo to install: ${missing[*]:-the $foreign package lists}" >&2
  exit 1
fi

# Another package manager run (an unattended upgrade, a second terminal) holds apt's locks for a
# while: wait for it rather than fail, up to this many seconds.
lock_wait="${VARNOK_APT_LOCK_WAIT:-600}"
errors="$(mktemp)"
trap 'rm -f "$errors"' EXIT

# apt-get with the arguments; while a lock is held by someone else, says so once, waits and tries
# again until lock_wait has passed.
apt_get() {
  local deadline=$((SECONDS + lock_wait)) said=0 status
  while :; do
    status=0
    "${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get "$@" 2>"$errors" || status=$?
    if [ "$status" -eq 0 ] || ! grep -qiE "could not get lock|unable to (acquire|lock)" "$errors" ||
      [ "$SECONDS" -ge "$deadline" ]; then
      cat "$errors" >&2
      [ "$status" -ne 0 ] && [ "$said" -eq 1 ] &&
        echo "install-deps: the package manager lock was still held after ${lock_wait} s" >&2
      return "$status"
    fi
    if [ "$said" -eq 0 ]; then
      echo "install-deps: another package manager run holds its lock; waiting up to ${lock_wait} s" >&2
      said=1
    fi
    sleep 5
  done
}

if [ "$need_lists" -eq 1 ] && ! dpkg --print-foreign-architectures | grep -qx "$foreign"; then
  echo "install-deps: adding the $foreign architecture to apt's package lists"
  "${as_root[@]}" dpkg --add-architecture "$foreign"
fi
apt_get update -qq
if [ ${#missing[@]} -gt 0 ]; then
  echo "install-deps: installing ${missing[*]}"
  apt_get install -y -qq --no-install-recommends "${missing[@]}"
fi
