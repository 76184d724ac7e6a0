#!/bin/sh
# Installs the build into a temporary prefix (install), or builds the Debian package and
# unpacks it there (deb), and runs the installed-copy tests on it. Nothing is installed on
# the machine.
#   installed_copy_test.sh install|deb BUILD_DIR TESTS VERSION
set -u
mode=$1
build=$2
tests=$3
version=$4
work=$(mktemp -d) || exit 1
trap 'rm -rf "$work"' EXIT

fail() {
  echo "$*" >&2
  exit 1
}

# A Debian control field of the package.
field() {
  dpkg-deb -f "$deb" "$1"
}

case "$mode" in
  install)
    cmake --install "$build" --prefix "$work/prefix" >"$work/log" 2>&1 ||
      { cat "$work/log" >&2; fail "cmake --install failed"; }
    prefix=$work/prefix
    ;;
  deb)
    for tool in cpack dpkg-deb dpkg-shlibdeps; do
      command -v "$tool" >/dev/null || { echo "$tool is missing: skipped" >&2; exit 77; }
    done
    cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work/out" >"$work/log" 2>&1 ||
      { cat "$work/log" >&2; fail "cpack failed"; }
    set -- "$work"/out/*.deb
    [ $# -eq 1 ] && [ -f "$1" ] || fail "cpack made no single package: $*"
    deb=$1
    [ "$(field Package)" = kortools ] || fail "Package: $(field Package)"
    [ "$(field Version)" = "$version" ] || fail "Version: $(field Version), not $version"
    [ -n "$(field Maintainer)" ] || fail "no Maintainer"
    [ -n "$(field Description)" ] || fail "no Description"
    # Computed from the binaries, so the libraries they link are named.
    for library in libc6 libncursesw6 libvterm0; do
      field Depends | grep -q "$library" || fail "Depends lacks $library: $(field Depends)"
    done
    dpkg -x "$deb" "$work/root" || fail "dpkg -x failed"
    prefix=$work/root/usr
    ;;
  *)
    fail "usage: installed_copy_test.sh install|deb BUILD_DIR TESTS VERSION"
    ;;
esac

KORTOOLS_INSTALLED_PREFIX=$prefix "$tests"
