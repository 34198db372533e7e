#!/usr/bin/env bash
# The player's working folder keeps what was changed in it: a room edited there survives a
# rebuild (the build copies the shipped levels over its data folder again) and the next start
# (which lays the folder out again), while files missing from it are topped up.
#   workdir_test.sh <project root>
set -euo pipefail
root=${1:?project root}
t=$(mktemp -d)
trap 'rm -rf "$t"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

built="$t/build/run"
rebuild() { mkdir -p "$built"; cmake -E copy_directory "$root/data" "$built"; }
rebuild

export XDG_DATA_HOME="$t/xdg"
dir=$("$root/scripts/workdir" "$built")
[ "$dir" = "$t/xdg/quorvin" ] || fail "working folder is $dir"
room=level8/x0y1.txt
cmp -s "$built/$room" "$dir/$room" || fail "first start did not lay out $room"

# The player edits a room and saves a game; a shipped file goes missing.
printf '7\r\n' > "$dir/$room"
mkdir -p "$dir/save" && printf '1\r\n' > "$dir/save/qv.txt"
rm "$dir/level8/startpoint.txt"

rebuild
dir2=$("$root/scripts/workdir" "$built")
[ "$dir2" = "$dir" ] || fail "second start used $dir2"
[ "$(cat "$dir/$room")" = $'7\r' ] || fail "the edited room was overwritten"
[ -f "$dir/save/qv.txt" ] || fail "the saved game is gone"
cmp -s "$built/level8/startpoint.txt" "$dir/level8/startpoint.txt" || fail "a missing file was not topped up"

# Without XDG_DATA_HOME (or with a relative one) the folder is under ~/.local/share.
home="$t/home"
mkdir -p "$home"
dir3=$(HOME="$home" XDG_DATA_HOME= "$root/scripts/workdir" "$built")
[ "$dir3" = "$home/.local/share/quorvin" ] || fail "default folder is $dir3"
dir4=$(HOME="$home" XDG_DATA_HOME=relative "$root/scripts/workdir" "$built")
[ "$dir4" = "$dir3" ] || fail "a relative XDG_DATA_HOME was used: $dir4"
echo "ok"
