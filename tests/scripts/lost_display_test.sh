#!/usr/bin/env bash
# The game and the room editor on an X server of their own that goes away under them: on the
# title, in play, in the in-game editor, in the quit prompt, in the room editor's window and in
# its File > New question. Each must end by itself with status 1 and a line on standard error
# that says the display was lost (never linger, never spin on the dead connection). And SIGTERM
# ends the game in play. Skipped (status 77) where Xvfb or xdotool is missing.
#
#   lost_display_test.sh <quorvin> <plandor> <built data folder>
set -uo pipefail
quorvin=$(realpath "$1") plandor=$(realpath "$2") data=$(realpath "$3")
for tool in Xvfb xdotool; do
  if ! command -v "$tool" >/dev/null; then
    echo "skipped: $tool is not installed"
    exit 77
  fi
done

work=$(mktemp -d)
xpid=
cleanup() {
  [ -n "$xpid" ] && kill "$xpid" 2>/dev/null
  [ -n "${ppid_:-}" ] && kill -9 "$ppid_" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
failures=0

# Starts an X server on a free display number; sets DISPLAY and xpid.
start_x() {
  : >"$work/display"
  Xvfb -displayfd 3 -screen 0 1400x1200x24 -nolisten tcp 3>"$work/display" >/dev/null 2>&1 &
  xpid=$!
  local n= tries=0
  while [ -z "$n" ] && [ $tries -lt 200 ]; do
    sleep 0.1
    n=$(tr -dc 0-9 <"$work/display")
    tries=$((tries + 1))
  done
  if [ -z "$n" ]; then
    echo "FAIL: no X server started"
    exit 1
  fi
  export DISPLAY=:$n
}

# Runs one case: <name> <how it ends: lose|term> <program> <steps...>. A step is a key for
# xdotool, "hold:<key>" or "free:<key>", or "wait:<seconds>".
run_case() {
  local name=$1 how=$2 program=$3
  shift 3
  rm -rf "$work/folder"
  cp -r "$data" "$work/folder"
  start_x
  (cd "$work/folder" && exec env -u SDL_VIDEODRIVER QT_QPA_PLATFORM=xcb SDL_AUDIODRIVER=dummy "$program" \
    >/dev/null 2>"$work/stderr") &
  ppid_=$!
  sleep 3
  local step
  for step in "$@"; do
    case "$step" in
      wait:*) sleep "${step#wait:}" ;;
      hold:*) xdotool keydown "${step#hold:}"; sleep 0.3 ;;
      free:*) xdotool keyup "${step#free:}"; sleep 0.3 ;;
      *) xdotool key "$step"; sleep 0.7 ;;
    esac
  done
  if ! kill -0 "$ppid_" 2>/dev/null; then
    echo "FAIL $name: the program ended before its display went away"
    failures=$((failures + 1))
    kill "$xpid"; wait "$xpid" 2>/dev/null; xpid=
    return
  fi
  local start
  start=$(date +%s%N)
  if [ "$how" = term ]; then
    kill -TERM "$ppid_"
  else
    kill "$xpid"
  fi
  # Far more than the moment it needs, so that a loaded machine never fails it.
  local waited=0
  while kill -0 "$ppid_" 2>/dev/null && [ $waited -lt 100 ]; do
    sleep 0.1
    waited=$((waited + 1))
  done
  if kill -0 "$ppid_" 2>/dev/null; then
    local cpu
    cpu=$(awk '{print $14 + $15}' "/proc/$ppid_/stat" 2>/dev/null)
    echo "FAIL $name: still running 10 s later (processor ticks so far: $cpu)"
    kill -9 "$ppid_"
    wait "$ppid_" 2>/dev/null
    failures=$((failures + 1))
  else
    wait "$ppid_"
    local status=$?
    if [ "$how" = term ]; then
      if [ $status -ne 143 ]; then
        echo "FAIL $name: SIGTERM ended it with status $status"
        failures=$((failures + 1))
      else
        echo "ok $name: ended by SIGTERM after $(( ($(date +%s%N) - start) / 1000000 )) ms or less"
      fi
    elif [ $status -ne 1 ] || ! grep -q "the display .* was lost" "$work/stderr"; then
      echo "FAIL $name: status $status, standard error:"
      sed 's/^/    /' "$work/stderr" | grep -v ALSA | tail -5
      failures=$((failures + 1))
    else
      echo "ok $name: status 1 after $(( ($(date +%s%N) - start) / 1000000 )) ms or less: $(grep 'the display' "$work/stderr")"
    fi
  fi
  ppid_=
  kill "$xpid" 2>/dev/null
  wait "$xpid" 2>/dev/null
  xpid=
}

run_case "game, title" lose "$quorvin"
run_case "game, play" lose "$quorvin" Return wait:1
run_case "game, in-game editor" lose "$quorvin" Return wait:1 hold:Shift_L F4 free:Shift_L
run_case "game, quit prompt" lose "$quorvin" Return wait:1 Escape
run_case "game, SIGTERM in play" term "$quorvin" Return wait:1
run_case "room editor" lose "$plandor"
run_case "room editor, File > New question" lose "$plandor" ctrl+n

if [ $failures -gt 0 ]; then
  echo "$failures case(s) failed"
  exit 1
fi
