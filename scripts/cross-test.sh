#!/usr/bin/env bash
# Builds the engine, the game and their headless test suites for 64-bit (aarch64) or 32-bit
# (armhf) ARM with Debian's cross compilers in build-<target>/, and runs the suites under Debian's
# qemu-user-static. Installs what is missing first.
#
#   scripts/cross-test.sh aarch64|armhf [ctest arguments...]
#
# The target's libraries are Debian's packages for that architecture, downloaded with apt and
# unpacked into build-<target>/sysroot. They are not installed through multi-arch: a package that
# is "Multi-Arch: same" must then have the same version for every architecture, so installing it
# could upgrade the machine's own amd64 libraries, and some -dev packages (SDL_mixer's) cannot be
# installed beside their amd64 twins at all. The machine's package database is left as it was.
# Tests that run a Java VM are left out: the target has none.
set -euo pipefail

usage() {
  echo "usage: scripts/cross-test.sh aarch64|armhf [ctest arguments...]" >&2
  exit 2
}
[ $# -ge 1 ] || usage
target=$1
shift
case "$target" in
  aarch64) arch=arm64 triplet=aarch64-linux-gnu ;;
  armhf) arch=armhf triplet=arm-linux-gnueabihf ;;
  *) usage ;;
esac

root=$(cd "$(dirname "$0")/.." && pwd)
build=$root/build-$target
sysroot=$build/sysroot
# The host tools the build runs (the asset pipeline, Python, CMake), the cross compiler, the
# emulator and the target's package lists.
"$root/scripts/install-deps.sh"
"$root/scripts/install-deps.sh" --cross "$arch"

# The target's -dev packages the engine, the game and the tests build against, with everything
# they depend on. apt resolves them as for a machine of the target architecture with nothing
# installed; its status, cache and lock are its own, under build-<target>/.
target_packages=(
  libsqlite3-dev libcurl4-openssl-dev libtinyxml2-dev libbox2d-dev libmd-dev
  libsdl2-dev libsdl2-mixer-dev libsdl2-image-dev libsdl2-ttf-dev
  libgtest-dev libgmock-dev
)
stamp=$sysroot/.varnok-packages
if [ ! -f "$stamp" ] || [ "$(cat "$stamp")" != "${target_packages[*]}" ]; then
  apt_state=$build/apt
  rm -rf "$sysroot" "$apt_state"
  mkdir -p "$apt_state/archives/partial" "$sysroot"
  : >"$apt_state/status"
  target_apt=(-o "Dir::State::status=$apt_state/status" -o "Dir::Cache::archives=$apt_state/archives"
              -o "Dir::Cache=$apt_state" -o "APT::Architecture=$arch" -o "APT::Architectures::=$arch"
              -o Debug::NoLocking=1)
  echo "cross-test: downloading the $arch packages into $apt_state"
  apt-get -qq "${target_apt[@]}" --no-install-recommends --download-only -y install \
    "${target_packages[@]}" >/dev/null
  for deb in "$apt_state"/archives/*.deb; do
    dpkg-deb --extract "$deb" "$sysroot"
  done
  # Links that name an absolute path point into the host's tree; they must stay in the sysroot
  # (the loader's /lib/ld-linux-*.so link, the .so links of the -dev packages).
  find "$sysroot" -lname '/*' -print0 | while IFS= read -r -d '' link; do
    destination=$(readlink "$link")
    ln -sfn "$(realpath -m --relative-to="$(dirname "$link")" "$sysroot$destination")" "$link"
  done
  rm -rf "$apt_state"
  echo "${target_packages[*]}" >"$stamp"
fi

cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_TOOLCHAIN_FILE="$root/cmake/toolchains/$triplet.cmake" -DVARNOK_SYSROOT="$sysroot" \
  -DVARNOK_WERROR=ON -DVARNOK_BUILD_BENCH=OFF -DVARNOK_JVM_TESTS=OFF
cmake --build "$build" --parallel 5
ctest --test-dir "$build" --output-on-failure -j5 "$@"
