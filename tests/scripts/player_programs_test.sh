#!/usr/bin/env bash
# The programs a player runs hold none of the layer's test controls: no input script, no hook
# after every frame, no fixed random draws, no skipped pixels, no records of sounds, notices or
# draws (the tests and tools link the layer that has them).
#
#   player_programs_test.sh <program>...
set -uo pipefail
if ! command -v nm >/dev/null; then
  echo "skipped: nm is not installed"
  exit 77
fi
failures=0
for program in "$@"; do
  found=$(nm -C "$program" | grep -E 'pl::test::|pl::core::(applyScript|scriptHasPress|frameHook|fixedRnd|recordDraw|recordPlayed|recordNotice)')
  if [ -n "$found" ]; then
    echo "FAIL $(basename "$program") holds test controls:"
    echo "$found" | sed 's/^/    /' | head -20
    failures=$((failures + 1))
  else
    echo "ok $(basename "$program")"
  fi
done
[ $failures -eq 0 ]
