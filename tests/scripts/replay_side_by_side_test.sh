#!/usr/bin/env bash
# Replays tried side by side in one run folder play alike: each works on room states of its own,
# and the run folder's room states stay as they were.
#   replay_side_by_side_test.sh <replay program> <run folder> <project root>
set -euo pipefail
replay=${1:?replay program}
built=${2:?run folder}
root=${3:?project root}
t=$(mktemp -d)
trap 'rm -rf "$t"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

# A run folder of the test's own: the built one linked, its room-state folders copied.
run="$t/run"
mkdir -p "$run"
for e in "$built"/*; do
  case "$(basename "$e")" in
    level_zatichki*) cp -r "$e" "$run/" ;;
    *) ln -s "$e" "$run/" ;;
  esac
done
before=$(cd "$run" && find level_zatichki* -type f | sort | xargs cat | md5sum)

cd "$run"
for pair in 1 2; do
  pids=()
  for i in 1 2; do
    "$replay" try 2 "$root/levels/level2/replay.txt" > "$t/out$i.txt" 2>&1 &
    pids+=($!)
  done
  for i in 1 2; do
    wait "${pids[$((i - 1))]}" || { grep FAILS "$t/out$i.txt" >&2 || true; fail "pair $pair: run $i played wrongly"; }
  done
done
after=$(find level_zatichki* -type f | sort | xargs cat | md5sum)
[ "$before" = "$after" ] || fail "the run folder's room states changed"
echo "2 pairs of replays side by side, all as the replay expects"
