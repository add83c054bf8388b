#!/usr/bin/env bash
# One game per data folder, with two real processes: while one game holds a folder, a second
# one in any mode names the holder's process and exits 1 without changing a byte there (its
# settings, its log and the log kept before it included); a holder killed with SIGKILL leaves
# the folder free; and games on separate folders run side by side.
set -u
bin="$1"
failures=0
work="$(mktemp -d)"
holder=""
trap '[ -n "$holder" ] && kill -9 "$holder" 2>/dev/null; rm -rf "$work"' EXIT
unset TORCHFALL_DATA_DIR TORCHFALL_INVOKED_AS DISPLAY WAYLAND_DISPLAY

fail() {
  echo "FAIL $*"
  failures=$((failures + 1))
}

# Every file of the folder with its digest, so any write, rotation or new file shows. The
# holder's own log may still grow: it must be the same file, with no second run's lines in it.
snapshot() {
  (cd "$1" && find . -type f ! -name torchfall.log -print0 | sort -z | xargs -0 sha256sum)
  echo "log file $(stat -c %i "$1/torchfall.log"), runs in it: $(grep -c ' run: ' "$1/torchfall.log")"
}

# Starts a game that runs until killed on folder $1; waits until it holds the folder.
start_holder() {
  "$bin" --headless --frames 100000000 --data-dir "$1" >"$work/holder.out" 2>&1 &
  holder=$!
  for _ in $(seq 200); do
    grep -q "^pid $holder " "$1/torchfall.lock" 2>/dev/null && grep -q "data: " "$1/torchfall.log" 2>/dev/null &&
      return 0
    sleep 0.05
  done
  fail "the first game never took $1"
  cat "$work/holder.out"
  return 1
}

data="$work/data"
mkdir -p "$data"
# The folder as a player leaves it: settings, and the log of the run before.
"$bin" --headless --frames 5 --data-dir "$data" >/dev/null 2>&1 || fail "setup run failed"
mkdir -p "$data/Setting"
printf '{"UIScale": 1.25}\n' >"$data/Setting/PlayerSettings.json"
start_holder "$data" || exit 1
before="$(snapshot "$data")"

# name | arguments (split on spaces); each a second game on the folder in use.
cases=(
  "headless|--headless --frames 5"
  "battle script|--headless --play ${0%/*}/../shots/battle-enemy-info.play"
  "autoplay|--headless --autoplay --seed 1 --actions 5"
  "window|--frames 5"
)
for entry in "${cases[@]}"; do
  IFS='|' read -r name arguments <<<"$entry"
  read -r -a argv <<<"$arguments"
  output=$("$bin" "${argv[@]}" --data-dir "$data" 2>&1)
  status=$?
  want="torchfall: the data folder $data is in use by another game (process $holder, started "
  if [ "$status" -ne 1 ]; then
    fail "$name: status $status, expected 1"
    echo "$output" | head -5
  elif ! grep -qF -- "$want" <<<"$output"; then
    fail "$name: output lacks \"$want\""
    echo "$output" | head -5
  elif [ "$(snapshot "$data")" != "$before" ]; then
    fail "$name: the folder in use was changed"
    diff <(echo "$before") <(snapshot "$data") | head -5
  else
    echo "ok   $name refused"
  fi
done
kill -0 "$holder" 2>/dev/null || fail "the first game did not keep running"

# A game on another folder is not held up by it.
other="$work/other"
"$bin" --headless --frames 5 --data-dir "$other" >"$work/other.out" 2>&1 || {
  fail "a game on another folder: status $?"
  cat "$work/other.out"
}
echo "ok   another folder runs beside it"

# SIGKILL gives the holder no chance to let go: the system does, and the next game starts.
kill -9 "$holder"
wait "$holder" 2>/dev/null
holder=""
output=$("$bin" --headless --frames 5 --data-dir "$data" 2>&1)
status=$?
if [ "$status" -ne 0 ]; then
  fail "after a killed holder: status $status, expected 0"
  echo "$output" | head -5
elif grep -qF "in use by another game" <<<"$output"; then
  fail "after a killed holder: still refused"
else
  echo "ok   a killed holder frees the folder"
fi
exit "$failures"
