#!/usr/bin/env bash
# Sets up a Debian machine for KorTools, builds it, and then either starts the program or
# runs every test.
#   tools/dev.sh run    install what is missing, build, start kortools in the current directory
#   tools/dev.sh test   install what is missing, build with tests, run every test
set -euo pipefail

repo=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build="$repo/build"
packages=(g++ cmake make pkg-config libncurses-dev ncurses-term libgtest-dev libvterm-dev clang-tidy)
packages+=(man-db groff-base dpkg-dev)  # the manual page and Debian package tests

install_missing() {
  local missing=()
  for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return
  echo "Installing: ${missing[*]}"
  local sudo=()
  [ "$(id -u)" -ne 0 ] && sudo=(sudo)
  "${sudo[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq "${missing[@]}"
}

build() {
  cmake -S "$repo" -B "$build" -DKORTOOLS_BUILD_TESTS="$1" -DKORTOOLS_WERROR=ON >/dev/null
  cmake --build "$build" -j "$(nproc)"
}

case "${1:-}" in
  run)
    install_missing
    build OFF
    exec "$build/app/kortools"
    ;;
  test)
    install_missing
    build ON
    ctest --test-dir "$build" --output-on-failure -j "$(nproc)"
    ;;
  *)
    echo "usage: tools/dev.sh run|test" >&2
    exit 2
    ;;
esac
