#!/usr/bin/env bash
# Runs every .play of this folder from the title through the screens and compares what it
# printed with the files beside it: X.out (standard output, exactly), X.err (the lines of
# standard error that start with "line "), X.status (the exit status, 0 when absent). A script
# may name its seed in a first line "# seed N" (else 1). Then checks what the runs left in the
# data folder: the quit wrote the tables, and the settings hold the volume the slider stored.
set -u
bin=$1
here=$2
tables_tool=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

failures=0
fail() {
  echo "FAIL $*"
  failures=$((failures + 1))
}

for script in "$here"/*.play; do
  name=$(basename "$script" .play)
  seed=1
  if [[ $(head -n1 "$script") =~ ^#\ seed\ ([0-9]+)$ ]]; then
    seed=${BASH_REMATCH[1]}
  fi
  data=$work/$name.data
  "$bin" --headless --seed "$seed" --data-dir "$data" --play "$script" >"$work/$name.stdout" 2>"$work/$name.stderr"
  status=$?
  expected_status=0
  [[ -f $here/$name.status ]] && expected_status=$(cat "$here/$name.status")
  if [[ $status != "$expected_status" ]]; then
    fail "$name: exit status $status, expected $expected_status"
    grep -v "脚本变量名不存在" "$work/$name.stderr" | head -n 5 | sed 's/^/  stderr: /'
  fi
  if ! diff -u "$here/$name.out" "$work/$name.stdout" >"$work/$name.diff"; then
    fail "$name: standard output differs from $name.out"
    head -n 40 "$work/$name.diff"
  fi
  grep '^line ' "$work/$name.stderr" >"$work/$name.lines" || true
  expected_lines=/dev/null
  [[ -f $here/$name.err ]] && expected_lines=$here/$name.err
  if ! diff -u "$expected_lines" "$work/$name.lines"; then
    fail "$name: the line errors on standard error differ"
  fi
done

# The animation speed changes how the game is watched, never what it does: the same seed and
# the same taps print the same at 2x and at the instant speed as at 1x.
for speed in 2x instant; do
  data=$work/speeds-$speed.data
  mkdir -p "$data/Setting"
  printf '{"animationSpeed": "%s"}\n' "$speed" >"$data/Setting/PlayerSettings.json"
  "$bin" --headless --seed 5 --data-dir "$data" --play "$here/speeds.play" >"$work/speeds-$speed.stdout" 2>/dev/null ||
    fail "speeds at $speed: exit status $?"
  if ! diff -u "$here/speeds.out" "$work/speeds-$speed.stdout" >"$work/speeds-$speed.diff"; then
    fail "speeds: at $speed the run printed otherwise than at 1x"
    head -n 40 "$work/speeds-$speed.diff"
  fi
done

# The title's quit button wrote every table back.
for table in EnemyData LevelData; do
  [[ -s $work/full-run.data/Data/$table.txt ]] || fail "full-run: the quit left no Data/$table.txt"
done
# The slider stored its volume at once, and the quit kept it.
stored=$("$tables_tool" settings-read "$work/settings.data/Setting/AudioSetting.txt" 2>&1)
[[ $stored == "GloBalAudio=1 BGMAudio=1 EffectAudio=0.3" ]] || fail "settings: stored $stored"

# The same seed deals the same board, another seed another one.
board_of() {
  "$bin" --headless --seed "$1" --data-dir "$work/seed-$1-$2.data" --play "$here/seed-replay.play" 2>/dev/null |
    sed -n '1,/^本局种子/p' | grep -v '^本局种子'
}
[[ $(board_of 4242 again) == $(board_of 4242 first) ]] || fail "seed-replay: seed 4242 dealt two boards"
[[ $(board_of 4243 other) != $(board_of 4242 first) ]] || fail "seed-replay: seeds 4242 and 4243 dealt one board"
# The player settings were stored as they changed, in their own file beside the volumes, and
# a run on that folder starts from them.
player_settings=$work/player-settings.data/Setting/PlayerSettings.json
grep -q '"uiScale": "large"' "$player_settings" 2>/dev/null || fail "player-settings: no large UI scale stored"
grep -q '"animationSpeed": "instant"' "$player_settings" 2>/dev/null ||
  fail "player-settings: no instant animation speed stored"
again=$("$bin" --headless --data-dir "$work/player-settings.data" --play "$here/player-settings.play" 2>/dev/null |
  head -n 2 | tr '\n' ' ')
[[ $again == "大 瞬间 " ]] || fail "player-settings: a new run showed $again"

if ((failures > 0)); then
  echo "$failures flow check(s) failed"
  exit 1
fi
echo "every run through the screens printed and stored what was expected"
