#!/usr/bin/env bash
# Sets up a Debian machine for KorTools, builds it, and then starts the program, starts it on
# the demo board, or runs every test.
#   tools/dev.sh run    install what building and running need, build, start kortools in the
#                       current directory
#   tools/dev.sh demo   the same, in a temporary copy of demo/ with stand-ins for the utilities
#   tools/dev.sh test   install that and the test and fuzz tools, then every test in four builds
#                       (tools/test_all.sh)
set -euo pipefail

repo=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build="$repo/build"
# What building and running need: the compiler, the build tools, ncursesw, libvterm (which
# keeps a hosted child's screen), and the terminal descriptions beyond the common ones.
run_packages=(g++ cmake make pkg-config libncurses-dev libvterm-dev ncurses-term)
# What the tests add: GoogleTest, clang-tidy, the manual page and Debian package checks, the
# locale sources the tests build an ISO-8859-1 locale from, and clang for its build and the
# fuzz targets.
test_packages=(libgtest-dev clang-tidy man-db groff-base dpkg-dev lintian locales)
test_packages+=(clang-14 libclang-rt-14-dev)

# install_missing PACKAGES...: installs those of them not yet installed.
install_missing() {
  local packages=("$@") missing=()
  echo "KorTools needs the Debian packages: ${packages[*]}"
  for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return
  local sudo=()
  if [ "$(id -u)" -ne 0 ]; then
    if ! command -v sudo >/dev/null; then
      echo "KorTools needs these Debian packages, and sudo is not here to install them:" >&2
      echo "  ${missing[*]}" >&2
      echo "As root, run: apt-get install ${missing[*]}" >&2
      echo "and then this command again." >&2
      exit 1
    fi
    sudo=(sudo)
  fi
  echo "Installing: ${missing[*]}"
  "${sudo[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq "${missing[@]}"
}

# The build's output only when it fails: run and demo start the program on a clean terminal.
build_quietly() {
  local log
  log=$(mktemp)
  trap 'cat "$log" >&2; rm -f "$log"' EXIT
  echo "Building KorTools in $build ..."
  build OFF >"$log" 2>&1
  trap - EXIT
  rm -f "$log"
}

# The demo board: a temporary directory with stand-ins for the twelve utilities, removed when
# the program ends; the shell is the user's own.
run_demo() {
  local board status=0
  board=$(mktemp -d "${TMPDIR:-/tmp}/kortools-demo.XXXXXX")
  trap 'rm -rf "$board"' EXIT
  cp -R "$repo/demo/." "$board/"
  cd "$board"
  COMSPEC="${COMSPEC:-${SHELL:-/bin/sh}}" "$build/app/kortools" || status=$?
  echo "The demo board $board is removed."
  exit "$status"
}

build() {
  cmake -S "$repo" -B "$build" -DKORTOOLS_BUILD_TESTS="$1" -DKORTOOLS_WERROR=ON >/dev/null
  cmake --build "$build" -j "$(nproc)"
}

case "${1:-}" in
  run)
    install_missing "${run_packages[@]}"
    build_quietly
    exec "$build/app/kortools"
    ;;
  demo)
    install_missing "${run_packages[@]}"
    build_quietly
    run_demo
    ;;
  test)
    install_missing "${run_packages[@]}" "${test_packages[@]}"
    exec bash "$repo/tools/test_all.sh"
    ;;
  *)
    echo "Usage: tools/dev.sh run|demo|test" >&2
    exit 2
    ;;
esac
