#!/bin/sh
# Packs the build four times and checks that the packages are the same bytes, whatever the
# umask, and carry the last commit's time (or SOURCE_DATE_EPOCH's when it is set) rather than
# the time of their making.
#   reproducible_package_test.sh BUILD_DIR SOURCE_DIR
set -u
build=$1
source=$2
work=$(mktemp -d) || exit 1
trap 'rm -rf "$work"' EXIT

fail() {
  echo "$*" >&2
  exit 1
}

for tool in cpack dpkg-deb dpkg-shlibdeps git; do
  command -v "$tool" >/dev/null || { echo "$tool is missing: skipped" >&2; exit 77; }
done
commit_time=$(git -C "$source" log -1 --format=%ct 2>/dev/null) ||
  { echo "the source is not a git checkout: skipped" >&2; exit 77; }

# pack NAME UMASK [SOURCE_DATE_EPOCH]: the package in $work/NAME.deb.
pack() {
  (
    umask "$2"
    if [ $# -gt 2 ]; then export SOURCE_DATE_EPOCH="$3"; else unset SOURCE_DATE_EPOCH; fi
    cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work/$1" >"$work/$1.log" 2>&1
  ) || { cat "$work/$1.log" >&2; fail "cpack failed"; }
  mv "$work/$1"/*.deb "$work/$1.deb" || fail "cpack made no package"
}

# The times of every file in the package's data and control parts, one a line, sorted.
file_times() {
  mkdir "$work/$1.parts" && (cd "$work/$1.parts" && ar x "$work/$1.deb") || fail "ar x failed"
  for part in control data; do
    tar --list --verbose --full-time -f "$work/$1.parts/$part.tar.gz" |
      awk '{ print $4 " " $5 }'
  done | sort -u
}

expect_times() {
  expected=$(date -u -d "@$2" '+%Y-%m-%d %H:%M:%S')
  found=$(TZ=UTC0 file_times "$1")
  [ "$found" = "$expected" ] || fail "$1: the files' times are $found, not $expected"
}

pack first 022
pack second 022
pack private 077
pack dated 022 1000000000

cmp "$work/first.deb" "$work/second.deb" || fail "two packages of one commit differ"
expect_times first "$commit_time"
expect_times dated 1000000000
# The archive's own member headers keep the umask; what it holds may not.
file_times private >/dev/null
for part in control data; do
  cmp "$work/first.parts/$part.tar.gz" "$work/private.parts/$part.tar.gz" ||
    fail "the package's $part part depends on the umask"
done
