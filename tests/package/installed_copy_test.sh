#!/bin/sh
# Installs the build into a temporary prefix (install), or builds the Debian package, checks
# it with lintian and unpacks it there (deb), and runs the installed-copy tests on it. Nothing
# is installed on the machine. HARDENED (1 or 0) tells whether the build is an optimised one,
# whose programs lintian must find hardened; FORTIFIED, whether its compiler fortifies the
# calls lintian looks for.
#   installed_copy_test.sh install|deb BUILD_DIR TESTS VERSION HARDENED FORTIFIED
set -u
mode=$1
build=$2
tests=$3
version=$4
hardened=$5
fortified=$6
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
    for tool in cpack dpkg-deb dpkg-shlibdeps lintian readelf; do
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
    # The C library the package asks for runs its programs: each symbol version they need
    # (GLIBC_ABI_DT_RELR, for packed relocations, came with 2.36) is in it.
    for program in kortools kortools-makehelp; do
      readelf -V "$work/root/usr/bin/$program" |
        grep -o 'GLIBC_[0-9.]*[0-9]\|GLIBC_ABI_DT_RELR' | sed 's/GLIBC_ABI_DT_RELR/GLIBC_2.36/'
    done | sed 's/GLIBC_//' | sort -uV >"$work/needed"
    needed=$(tail -n 1 "$work/needed")
    [ -n "$needed" ] || fail "readelf found no C library version in the programs"
    field Depends | tr ',' '\n' | sed -n 's/^ *libc6 (>= \([^)]*\))$/\1/p' | sort -V |
      tail -n 1 >"$work/asked"
    dpkg --compare-versions "$(cat "$work/asked")" ge "$needed" ||
      fail "Depends asks for libc6 $(cat "$work/asked"), the programs need $needed"
    changes=$work/root/usr/share/doc/kortools/changelog.Debian.gz
    [ "$(gzip -dc "$changes" | sed -n '1s/^kortools (\([^)]*\)).*/\1/p')" = "$version" ] ||
      fail "changelog.Debian.gz does not begin with version $version"
    # Any error or warning fails; so does, in an optimised build, the hardening lintian only
    # mentions as information.
    lintian -EvIL +pedantic "$deb" >"$work/lintian" 2>&1
    grep -E '^[EW]: ' "$work/lintian" >&2 && fail "lintian found errors or warnings"
    if [ "$hardened" = 1 ]; then
      unfortified='^$'
      [ "$fortified" = 1 ] || unfortified=hardening-no-fortify-functions
      grep -E '^I: .*(hardening-no-|binary-has-unneeded-section)' "$work/lintian" |
        grep -Ev "$unfortified" >&2 && fail "lintian found the programs not hardened"
    fi
    prefix=$work/root/usr
    ;;
  *)
    fail "Usage: installed_copy_test.sh install|deb BUILD_DIR TESTS VERSION HARDENED FORTIFIED"
    ;;
esac

KORTOOLS_INSTALLED_PREFIX=$prefix "$tests"
