#!/bin/sh
# Renders a manual page as man shows it on an 80-column terminal; fails on any warning of the
# formatter, and on an option the program's --help names that the page leaves out.
#   man_page_test.sh PAGE PROGRAM
set -u
page=$1
program=$2
work=$(mktemp -d) || exit 1
trap 'rm -rf "$work"' EXIT

MANWIDTH=80 LC_ALL=C.UTF-8 man --warnings -l "$page" >"$work/page" 2>"$work/warnings"
status=$?
if [ "$status" -ne 0 ] || [ -s "$work/warnings" ]; then
  echo "man exited with $status and warned:" >&2
  cat "$work/warnings" >&2
  exit 1
fi
for heading in NAME SYNOPSIS DESCRIPTION OPTIONS "EXIT STATUS"; do
  grep -q "^$heading\$" "$work/page" || { echo "no section $heading" >&2; exit 1; }
done
"$program" --help >"$work/help" || { echo "$program --help failed" >&2; exit 1; }
options=$(grep -o -- '--[a-z][a-z-]*' "$work/help" | sort -u)
[ -n "$options" ] || { echo "$program --help names no option" >&2; exit 1; }
missing=0
for option in $options; do
  # The page shows each option at the start of its own entry.
  if ! grep -q -- "^ *$option\\b" "$work/page"; then
    echo "the page does not describe $option" >&2
    missing=1
  fi
done
exit $missing
