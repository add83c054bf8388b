#!/usr/bin/env bash
# The program's command line from the outside: a table of cases (arguments, exit status, a
# fragment the output must hold), then the log file, --verbose, --window and the no-display line.
set -u
bin="$1"
failures=0
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
export TORCHFALL_DATA_DIR="$work/data"
unset TORCHFALL_INVOKED_AS

fail() {
  echo "FAIL $*"
  failures=$((failures + 1))
}

# name, expected status, expected output fragment, command...
check() {
  local name="$1" want_status="$2" want_text="$3"
  shift 3
  local output status
  output=$("$@" 2>&1)
  status=$?
  if [ "$status" -ne "$want_status" ]; then
    fail "$name: status $status, expected $want_status"
    echo "$output" | head -5
  elif [ -n "$want_text" ] && ! grep -qF -- "$want_text" <<<"$output"; then
    fail "$name: output lacks \"$want_text\""
    echo "$output" | head -5
  elif [ "$want_status" -eq 2 ] && [ "$(wc -l <<<"$output")" -ne 1 ]; then
    fail "$name: $(wc -l <<<"$output") lines, a usage error says what was wrong in one"
    echo "$output" | head -5
  else
    echo "ok   $name"
  fi
}

# One case a line: name | status | fragment | arguments (split on spaces).
cases=(
  "help|0|--headless|--help"
  "help, short|0|--window WxH|-h"
  "version|0|torchfall 0.|--version"
  "headless frames|0||--headless --frames 120"
  "opt=value|0||--headless --frames=3 --scene=demo"
  "double dash ends the options|0||--headless --frames 2 --"
  "argument after double dash|2|unexpected argument \"--frames\"|--headless --frames 2 -- --frames"
  "bare argument|2|unexpected argument \"demo\"|--headless --frames 2 demo"
  "unknown option|2|unknown option \"--frobnicate\"|--frobnicate"
  "near miss names the option|2|did you mean --frames?|--headless --frame 3"
  "switch given a value|2|--headless takes no value|--headless=yes --frames 1"
  "value missing at the end|2|--frames needs a value|--headless --frames"
  "value missing before an option|2|--scene needs a value|--scene --headless --frames 1"
  "empty value|2|--assets needs a value|--headless --frames 1 --assets="
  "frames not a number|2|--frames needs a whole number|--headless --frames many"
  "frames negative|2|--frames needs a whole number|--headless --frames=-1"
  "frames too large|2|--frames needs a whole number|--headless --frames 99999999999999999999999"
  "seed not a number|2|--seed needs a whole number|--headless --frames 1 --seed x"
  "headless without an end|2|--headless needs --frames N|--headless"
  "headless scene without an end|2|--headless needs --frames N|--headless --scene demo"
  "battle script missing|2|cannot read the battle script $work/none.play|--headless --play $work/none.play"
  "battle script a folder|2|cannot read the battle script $work: it is a folder|--headless --play $work"
  "screenshot of zero frames|2|--screenshot needs at least one frame|--headless --frames 0 --screenshot $work/none.png"
  "scene by name in any case|0||--headless --scene DeMo --frames 2"
  "scene by build index|0||--headless --scene 3 --frames 2"
  "scene by path|0||--headless --scene Scenes/Demo --frames 2"
  "unknown scene lists the scenes|2|the scenes are Boot (0), Title (1), Battle (2), Demo (3), TimeQueueDemo (4), EventTreeDemo (5), Prompts (6)|--headless --scene nowhere --frames 1"
  "build index out of range|2|--scene 99: no such scene|--headless --scene 99 --frames 1"
  "negative build index|2|--scene -1: no such scene|--headless --scene=-1 --frames 1"
  "assets folder missing|2|--assets $work/nowhere: no such folder|--headless --frames 1 --assets $work/nowhere"
  "assets folder without resources|2|--assets $work: not a resource folder, it has no Scenes/BuildSettings.json and no Binary/|--headless --frames 1 --assets $work"
  "assets is a file|2|not a folder|--headless --frames 1 --assets $bin"
  "window not a size|2|--window needs WIDTHxHEIGHT|--window big"
  "window too small|2|--window 10x10 is out of range|--window 10x10"
  "window too large|2|--window 99999x160 is out of range|--window 99999x160"
  "window size half given|2|--window needs WIDTHxHEIGHT|--window 540x"
)
for entry in "${cases[@]}"; do
  IFS='|' read -r name status fragment arguments <<<"$entry"
  read -r -a argv <<<"$arguments"
  check "$name" "$status" "$fragment" "$bin" "${argv[@]}"
done

# A screenshot: one frame by default, a PNG of the asked window size.
shot="$work/shot.png"
check "screenshot" 0 "" "$bin" --headless --scene demo --frames 5 --screenshot "$shot" --window 270x480
if [ ! -s "$shot" ] || [ "$(head -c 8 "$shot" | od -An -tx1 | tr -d ' \n')" != "89504e470d0a1a0a" ]; then
  fail "screenshot: no PNG at $shot"
elif [ "$(od -An -tu1 -j16 -N8 "$shot" | tr -s ' ' | sed 's/^ //')" != "0 0 1 14 0 0 1 224" ]; then
  fail "screenshot: not 270x480: $(od -An -tu1 -j16 -N8 "$shot")"
fi

# The log: warnings and errors on standard error, every line in torchfall.log, the previous
# run's in torchfall.log.1.
rm -rf "$TORCHFALL_DATA_DIR"
quiet=$("$bin" --headless --frames 3 2>&1)
if grep -q '^\[info\]' <<<"$quiet"; then
  fail "quiet by default: info lines on standard error: $(head -2 <<<"$quiet")"
fi
log="$TORCHFALL_DATA_DIR/torchfall.log"
if ! grep -q '\[info\]' "$log" 2>/dev/null; then
  fail "log file: no info lines in $log"
fi
first_run=$(cat "$log")
verbose=$("$bin" --headless --frames 3 --verbose 2>&1)
if ! grep -q '^\[info\]' <<<"$verbose"; then
  fail "--verbose: no info lines on standard error"
fi
if [ "$(cat "$log.1" 2>/dev/null)" != "$first_run" ]; then
  fail "log file: the previous run's log is not kept as $log.1"
fi
echo "ok   log file and --verbose"

# No display: one line that repeats the user's command, made headless.
no_display=(env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER)
check "no display" 2 "no display found" "${no_display[@]}" "$bin"
check "no display repeats the command" 2 "to run without a window: $bin --scene demo --headless --frames 600" \
  "${no_display[@]}" "$bin" --scene demo
check "no display through scripts/play" 2 "to run without a window: scripts/play --headless --frames 600" \
  "${no_display[@]}" TORCHFALL_INVOKED_AS=scripts/play "$bin"
check "no display quotes arguments" 2 "--data-dir '$work/a b' --headless" \
  "${no_display[@]}" "$bin" --data-dir "$work/a b"
exit "$failures"
