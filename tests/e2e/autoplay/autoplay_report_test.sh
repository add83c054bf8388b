#!/usr/bin/env bash
# One seed, 200 actions: the autoplayer plays from the title, the report is written, parses as
# JSON and holds what it promises; the same seed plays the same game; bad values are refused
# with a line that names them.
set -u
bin=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() {
  echo "FAIL $*"
  failures=$((failures + 1))
}

play() {  # play NAME ARGS...: stdout, stderr and status in $work/NAME.*
  local name=$1
  shift
  rm -rf "$work/data"
  "$bin" --headless --data-dir "$work/data" "$@" >"$work/$name.out" 2>"$work/$name.err"
  echo $? >"$work/$name.status"
}

play first --autoplay --seed 7 --actions 200 --report "$work/first.json"
if [[ $(cat "$work/first.status") != 0 ]]; then
  fail "seed 7: exit status $(cat "$work/first.status")"
  head -n 5 "$work/first.err"
fi
if ! python3 - "$work/first.json" <<'PY'; then
import json, sys
report = json.load(open(sys.argv[1], encoding="utf-8"))
problems = []
def need(cond, what):
    if not cond:
        problems.append(what)
need(report.get("seed") == 7, "the seed is 7")
need(report.get("actions") == 200, "200 actions were played")
runs = report.get("runs", [])
need(len(runs) >= 1, "at least one run")
eight = ["levels", "rounds", "kills", "chests", "smelted", "merges", "props_used", "score"]
for i, run in enumerate(runs):
    need(sorted(run.get("statistics", {})) == sorted(eight), f"run {i} has the eight statistics")
    need(run.get("levels_reached", 0) >= 1, f"run {i} reached a level")
    need(run["rounds_survived"] == run["statistics"]["rounds"], f"run {i} rounds survived as counted")
    need(all(int(k) >= 1 and v >= 0 for k, v in run.get("damage_taken_per_level", {}).items()),
         f"run {i} damage per level is by level, never negative")
need(runs and runs[0]["statistics"]["kills"] >= 1, "the first run killed something")
need(sum(report.get("gestures", {}).values()) == 200, "every action is a counted gesture")
need(report.get("scripts_fired", {}).get("InterBattleClick", 0) >= 1, "fights set off InterBattleClick")
need(report.get("scripts_fired", {}).get("InterDarkAddValue", 0) >= 1,
     "the fire's changes set off InterDarkAddValue: scripts no gesture or round runs are counted too")
need(set(report.get("drops_by_quality", {})) <= {"普通", "精良", "稀有", "史诗", "传说"}, "drops by quality name")
for key in ["nodes_met", "wall_seconds", "frame_seconds", "outside_frame_share", "actions_per_second", "frames"]:
    need(key in report, f"the report has {key}")
need(0 <= report.get("outside_frame_share", -1) <= 1, "the share outside frames is a share")
if problems:
    print("report problems: " + "; ".join(problems))
    sys.exit(1)
PY
  fail "the report of seed 7 is not what it should be"
fi

# The same seed plays the same game.
play again --autoplay --seed 7 --actions 200 --report "$work/again.json"
strip() { python3 -c 'import json,sys; r=json.load(open(sys.argv[1])); [r.pop(k) for k in ("wall_seconds","frame_seconds","outside_frame_share","actions_per_second")]; print(json.dumps(r, sort_keys=True))' "$1"; }
if [[ "$(strip "$work/first.json")" != "$(strip "$work/again.json")" ]]; then
  fail "seed 7 played a different game the second time"
fi

# The animation speed shortens the game as it is watched, not the game itself: at 2x and at the
# instant speed the same seed plays its actions in fewer frames than at 1x, the bomb of seed 5
# included (at the instant speed its fall once stopped a node above its cell for good).
frames_at() {  # frames_at SPEED: the frames of seed 5's first 150 actions at that speed
  rm -rf "$work/speed"
  mkdir -p "$work/speed/Setting"
  printf '{"animationSpeed": "%s"}\n' "$1" >"$work/speed/Setting/PlayerSettings.json"
  if ! "$bin" --headless --data-dir "$work/speed" --autoplay --seed 5 --actions 150 \
    --report "$work/speed-$1.json" >"$work/speed-$1.out" 2>"$work/speed-$1.err"; then
    fail "seed 5 at $1: $(tail -n 1 "$work/speed-$1.err")"
    echo 0
    return
  fi
  python3 -c 'import json,sys; print(json.load(open(sys.argv[1]))["frames"])' "$work/speed-$1.json"
}
normal=$(frames_at 1x)
double=$(frames_at 2x)
instant=$(frames_at instant)
((double > 0 && double < normal)) || fail "seed 5 at 2x took $double frames, at 1x $normal"
((instant > 0 && instant < double)) || fail "seed 5 at the instant speed took $instant frames, at 2x $double"
# ... and plays the same game: everything the report says but the frames and the clock is the
# same at every speed (a node that fell at once onto a tapped cell once took the tap too, and
# a weapon panel told to hide once still showed its buttons to the autoplayer).
played() { python3 -c 'import json,sys; r=json.load(open(sys.argv[1])); [r.pop(k) for k in ("wall_seconds","frame_seconds","outside_frame_share","actions_per_second","frames")]; print(json.dumps(r, sort_keys=True))' "$work/speed-$1.json"; }
for speed in 2x instant; do
  [[ "$(played "$speed")" == "$(played 1x)" ]] || fail "seed 5 played another game at $speed than at 1x"
done

# A traced run plays the same game; the trace has one entry an action.
play traced --autoplay --seed 7 --actions 200 --report "$work/traced.json" --trace "$work/trace.txt"
if [[ "$(strip "$work/first.json")" != "$(strip "$work/traced.json")" ]]; then
  fail "seed 7 played a different game with --trace"
fi
[[ $(grep -c '^action ' "$work/trace.txt") == 200 ]] || fail "the trace of 200 actions has $(grep -c '^action ' "$work/trace.txt") entries"

# Bad values get one line naming them, exit status 2.
cases=(
  "no seed|--autoplay needs --seed N|--autoplay"
  "zero actions|--actions needs a whole number of actions from 1 to 100000000, not \"0\"|--autoplay --seed 1 --actions 0"
  "too many actions|--actions needs a whole number of actions from 1 to 100000000, not \"2147483648\"|--autoplay --seed 1 --actions 2147483648"
  "words for actions|not \"many\"|--autoplay --seed 1 --actions many"
  "actions alone|--actions only works with --autoplay|--frames 3 --actions 5"
  "with a script|--autoplay cannot be used with --play|--autoplay --seed 1 --play x.play"
  "trace alone|--trace only works with --autoplay|--frames 3 --trace t.txt"
)
for entry in "${cases[@]}"; do
  IFS='|' read -r name expected args <<<"$entry"
  # shellcheck disable=SC2086
  play bad $args
  [[ $(cat "$work/bad.status") == 2 ]] || fail "$name: exit status $(cat "$work/bad.status"), expected 2"
  grep -qF -- "$expected" "$work/bad.err" || fail "$name: standard error lacks '$expected': $(head -c 300 "$work/bad.err")"
done

# A report or trace that cannot be written says which file, at once: before a single action is
# played, not after the whole autoplay.
played_nothing() {  # played_nothing NAME
  if grep -qE ' [1-9][0-9]* actions' "$work/$1.out"; then
    fail "$1: played before it refused: $(cat "$work/$1.out")"
  fi
}
play unwritable --autoplay --seed 1 --actions 1000 --report "$work/no/such/folder/r.json"
played_nothing unwritable
[[ $(cat "$work/unwritable.status") == 1 ]] || fail "unwritable report: exit status $(cat "$work/unwritable.status"), expected 1"
grep -qF "cannot write the report $work/no/such/folder/r.json" "$work/unwritable.err" ||
  fail "unwritable report: standard error does not name the file"

mkdir -p "$work/a-folder"
play folder-report --autoplay --seed 1 --actions 1000 --report "$work/a-folder"
[[ $(cat "$work/folder-report.status") == 1 ]] || fail "report to a folder: exit status $(cat "$work/folder-report.status"), expected 1"
grep -qF "cannot write the report $work/a-folder: Is a directory" "$work/folder-report.err" ||
  fail "report to a folder: standard error does not name it: $(cat "$work/folder-report.err")"
played_nothing folder-report

play untraceable --autoplay --seed 1 --actions 1000 --trace "$work/no/such/folder/t.txt"
played_nothing untraceable
[[ $(cat "$work/untraceable.status") == 1 ]] || fail "unwritable trace: exit status $(cat "$work/untraceable.status"), expected 1"
grep -qF "cannot write the trace $work/no/such/folder/t.txt" "$work/untraceable.err" ||
  fail "unwritable trace: standard error does not name the file"

if ((failures > 0)); then
  echo "$failures autoplay check(s) failed"
  exit 1
fi
echo "the autoplayer played, reported and refused what it should"
