#!/usr/bin/env bash
# The game's save at quit from the outside: a fresh data folder gets every table and the record
# of the built-in tables; a second run that changed nothing replaces no file; a broken copy is
# set aside and the game still starts; a data folder that cannot be made ends the run with
# status 1 and names the folder and the reason.
set -u
bin="$1"
failures=0
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

fail() {
  echo "FAIL $1"
  failures=$((failures + 1))
}

run() {  # data folder; sets status and output
  output=$("$bin" --headless --frames 30 --data-dir "$1" 2>&1)
  status=$?
}

data="$work/data"
run "$data"
[ "$status" -eq 0 ] || fail "fresh folder: status $status"
for table in EnemyData EntryData LevelData NodeData PlayerData PropData QualityData WeaponData; do
  [ -s "$data/Data/$table.txt" ] || fail "fresh folder: no $table.txt"
done
[ -s "$data/Data/BuiltinTableDigests.txt" ] || fail "fresh folder: no record of the built-in tables"
echo "ok   fresh folder"

# A quit that changed nothing: every file keeps its inode (an atomic replace makes a new one).
before=$(stat -c '%n %i' "$data"/Data/* | sort)
run "$data"
after=$(stat -c '%n %i' "$data"/Data/* | sort)
[ "$status" -eq 0 ] || fail "unchanged: status $status"
[ "$before" = "$after" ] || fail "unchanged: files were replaced"
echo "ok   nothing rewritten"

printf 'garbage' >"$data/Data/LevelData.txt"
run "$data"
[ "$status" -eq 0 ] || fail "broken copy: status $status"
grep -qF "warning: $data/Data/LevelData.txt: " <<<"$output" || fail "broken copy: no warning"
ls "$data/Data/" | grep -q '^LevelData\.txt\.broken-' || fail "broken copy: not set aside"
[ "$(head -c 4 "$data/Data/LevelData.txt" | od -An -tx1 | tr -d ' ')" != "67617262" ] ||
  fail "broken copy: not replaced at quit"
echo "ok   broken copy set aside"

printf 'x' >"$work/blocker"
run "$work/blocker/torchfall"
[ "$status" -eq 1 ] || fail "unwritable folder: status $status, expected 1"
grep -qF "tables not saved: cannot create the folder $work/blocker: a file of that name is in the way" <<<"$output" ||
  { fail "unwritable folder: reason missing"; echo "$output" | tail -5; }
echo "ok   unwritable folder"
exit "$failures"
