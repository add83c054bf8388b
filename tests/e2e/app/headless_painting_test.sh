#!/usr/bin/env bash
# A headless run paints only the frames a screenshot reads. Each case runs twice, once so and
# once painting every frame (TORCHFALL_PAINT_EVERY_FRAME=on), with the same seed in fresh data
# folders: the PNGs must be byte for byte the same, and so must what the run leaves behind (its
# saved tables, the frame the title became interactive on, a battle script's answers).
set -u
bin="$1"
failures=0
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
unset TORCHFALL_INVOKED_AS TORCHFALL_PAINT_EVERY_FRAME

fail() {
  echo "FAIL $*"
  failures=$((failures + 1))
}

# run_game DIR EVERY ARGS...: one run with its data folder in DIR; its standard output in
# DIR/stdout, the frame numbers of its start-up lines in DIR/frames.
run_game() {
  local dir="$1" every="$2"
  shift 2
  mkdir -p "$dir"
  local status=0
  if [ "$every" = on ]; then
    TORCHFALL_PAINT_EVERY_FRAME=on TORCHFALL_STARTUP_LOG=session "$bin" --headless --seed 5 \
      --data-dir "$dir/data" "$@" >"$dir/stdout" 2>"$dir/stderr" || status=$?
  else
    TORCHFALL_STARTUP_LOG=session "$bin" --headless --seed 5 --data-dir "$dir/data" "$@" \
      >"$dir/stdout" 2>"$dir/stderr" || status=$?
  fi
  echo "$status" >"$dir/status"
  grep '^startup:' "$dir/stderr" | awk '{ print $2, $NF }' >"$dir/frames"
  rm -f "$dir/data"/torchfall.log* "$dir/data"/torchfall.lock # they hold times of day, the lock a pid
}

# same_runs NAME A B: both runs ended the same way and left the same things behind.
same_runs() {
  local name="$1" a="$2" b="$3"
  if [ "$(cat "$a/status")" != 0 ] || [ "$(cat "$b/status")" != 0 ]; then
    fail "$name: exit status $(cat "$a/status") and $(cat "$b/status")"
    head -3 "$a/stderr" "$b/stderr"
    return
  fi
  if ! cmp -s "$a/stdout" "$b/stdout"; then
    fail "$name: standard output differs"
    diff "$a/stdout" "$b/stdout" | head -10
  fi
  if ! cmp -s "$a/frames" "$b/frames"; then
    fail "$name: start-up frames differ: $(tr '\n' ' ' <"$a/frames") against $(tr '\n' ' ' <"$b/frames")"
  fi
  if ! diff -r "$a/data" "$b/data" >/dev/null; then
    fail "$name: the saved data differs"
  fi
}

# One case a line: name | arguments (split on spaces). Frame 30 is under the loading panel,
# 153 about where the title becomes interactive, 200 what the start-up bench captures.
case_number=0
cases=(
  "the first frame|--frames 1"
  "under the loading panel|--frames 30"
  "the loading panel fading|--frames 153"
  "the title|--frames 200"
  "a letterboxed window|--frames 90 --window 600x800"
  "the demo scene|--scene demo --frames 45"
)
for entry in "${cases[@]}"; do
  IFS='|' read -r name arguments <<<"$entry"
  read -r -a argv <<<"$arguments"
  case_dir="$work/case$((++case_number))"
  run_game "$case_dir/read" off "${argv[@]}" --screenshot "$case_dir/read.png"
  run_game "$case_dir/every" on "${argv[@]}" --screenshot "$case_dir/every.png"
  same_runs "$name" "$case_dir/read" "$case_dir/every"
  if [ ! -s "$case_dir/read.png" ]; then
    fail "$name: no screenshot"
  elif ! cmp -s "$case_dir/read.png" "$case_dir/every.png"; then
    fail "$name: the screenshot differs from painting every frame"
  else
    echo "ok   $name"
  fi
done

# The battle script's screenshot command reads the frame it runs, wherever it comes in the
# script: at once after the title, twice in a row, and after taps changed the board.
script="$work/shots.play"
shot_names=(title again after-taps after-wait)
cat >"$script" <<EOF
start
screenshot SHOTS/title.png
screenshot SHOTS/again.png
board
tap 0 0
tap 0 0
tap 3 1
screenshot SHOTS/after-taps.png
advance 0.5
stats
player
screenshot SHOTS/after-wait.png
board
EOF
for mode in read every; do
  mkdir -p "$work/play-$mode"
  sed "s|SHOTS|$work/play-$mode|" "$script" >"$work/play-$mode.play"
done
run_game "$work/play-read" off --play "$work/play-read.play"
run_game "$work/play-every" on --play "$work/play-every.play"
same_runs "battle script" "$work/play-read" "$work/play-every"
for shot in "${shot_names[@]}"; do
  if [ ! -s "$work/play-read/$shot.png" ]; then
    fail "battle script: no screenshot $shot"
  elif ! cmp -s "$work/play-read/$shot.png" "$work/play-every/$shot.png"; then
    fail "battle script: screenshot $shot differs from painting every frame"
  fi
done
if cmp -s "$work/play-read/title.png" "$work/play-read/after-taps.png"; then
  fail "battle script: the screenshot after the taps shows the board before them"
fi
[ "$failures" -eq 0 ] && echo "ok   battle script screenshots"
exit "$failures"
