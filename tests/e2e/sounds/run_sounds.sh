#!/usr/bin/env bash
# What the game sounds like, through the headless runner's `sounds`.
#   run_sounds.sh table    TORCHFALL HERE ASSETS   each row of sound_table.tsv: its action starts
#                                                  exactly its clips
#   run_sounds.sh scripts  TORCHFALL HERE ASSETS   each .play prints its .out
#   run_sounds.sh coverage TORCHFALL HERE ASSETS SHIPPED_AUDIO
#                                                  every shipped clip (SHIPPED_AUDIO/*.wav and
#                                                  Music/*.ogg) is started by some row or script;
#                                                  one that none starts is named
# The runs use seed 1 (a script may name its own in a first line "# seed N").
set -u
mode=$1
bin=$2
here=$3
assets=$4
shipped=${5:-}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

failures=0
fail() {
  echo "FAIL $*"
  failures=$((failures + 1))
}

play() {  # play SCRIPT OUT: runs the script, its standard output to OUT; false on a failed run
  local script=$1 out=$2 seed=1
  if [[ $(head -n1 "$script") =~ ^#\ seed\ ([0-9]+)$ ]]; then
    seed=${BASH_REMATCH[1]}
  fi
  rm -rf "$work/data"
  "$bin" --headless --seed "$seed" --data-dir "$work/data" --assets "$assets" --play "$script" \
    >"$out" 2>"$work/stderr"
}

commands() { sed 's/ ; /\n/g' <<<"$1"; }

# Runs every row; for each, $work/row.N.heard holds the clips its action started.
run_table() {
  local n=0 action setup cmds clips
  while IFS=$'\t' read -r action setup cmds clips; do
    [[ -z $action || $action == \#* || $action == action ]] && continue
    n=$((n + 1))
    {
      [[ $setup != - ]] && commands "$setup"
      echo sounds
      # A line that is no clip, so the action's clips are told from the setup's.
      echo scene
      commands "$cmds"
      echo sounds
    } >"$work/row.$n.play"
    if ! play "$work/row.$n.play" "$work/row.$n.out"; then
      fail "$action: the run failed: $(grep '^line ' "$work/stderr" | head -n 1)"
      continue
    fi
    printf '%s\n' "$action" >"$work/row.$n.name"
    printf '%s\n' "$clips" >"$work/row.$n.expected"
  done <"$here/sound_table.tsv"
  rows=$n
}

# The clips a row's action started: the trailing run of "Audio/" lines of its output (the
# `scene` line after the setup's `sounds` ends the setup's).
heard() {  # heard N
  awk '/^Audio\// { run[++k] = $0; next } { k = 0 } END { for (i = 1; i <= k; ++i) print run[i] }' \
    "$work/row.$1.out"
}

case $mode in
  table)
    run_table
    for ((n = 1; n <= rows; ++n)); do
      [[ -f $work/row.$n.expected ]] || continue
      expected=$(tr ' ' '\n' <"$work/row.$n.expected" | sed '/^$/d')
      got=$(heard "$n")
      if [[ $got != "$expected" ]]; then
        fail "$(cat "$work/row.$n.name"): started [$(echo $got)], expected [$(echo $expected)]"
      fi
    done
    ;;
  scripts)
    for script in "$here"/*.play; do
      name=$(basename "$script" .play)
      if ! play "$script" "$work/$name.stdout"; then
        fail "$name: the run failed: $(grep '^line ' "$work/stderr" | head -n 1)"
      fi
      if ! diff -u "$here/$name.out" "$work/$name.stdout" >"$work/$name.diff"; then
        fail "$name: standard output differs from $name.out"
        head -n 40 "$work/$name.diff"
      fi
    done
    ;;
  coverage)
    run_table
    for script in "$here"/*.play; do
      play "$script" "$work/script.$(basename "$script" .play).out" || fail "$(basename "$script"): the run failed"
    done
    cat "$work"/*.out | grep '^Audio/' | sort -u >"$work/heard"
    for clip in "$shipped"/*.wav "$shipped"/Music/*.ogg; do
      [[ -e $clip ]] || continue
      name=${clip#"$shipped"/}
      path=Audio/${name%.*}
      if ! grep -qxF "$path" "$work/heard"; then
        fail "$path ($name) is shipped but no event plays it"
      fi
    done
    ;;
  *)
    echo "run_sounds.sh: no mode $mode (table, scripts or coverage)" >&2
    exit 2
    ;;
esac

if ((failures > 0)); then
  echo "$failures sound check(s) failed"
  exit 1
fi
echo "every sound check of $mode passed"
