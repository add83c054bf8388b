#!/usr/bin/env bash
# Runs every .play of this folder and compares what it printed with the files beside it:
# X.out (standard output, exactly), X.err (the lines of standard error that start with
# "line "), X.status (the exit status, 0 when absent). The first battle runs twice and must
# print the same both times. A script may name its seed in a first line "# seed N" (else 1).
set -u
bin=$1
here=$2
assets=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

failures=0
fail() {
  echo "FAIL $*"
  failures=$((failures + 1))
}

run() {  # run SCRIPT NAME: writes $work/NAME.stdout, .stderr, .status
  local script=$1 name=$2 seed=1
  if [[ $(head -n1 "$script") =~ ^#\ seed\ ([0-9]+)$ ]]; then
    seed=${BASH_REMATCH[1]}
  fi
  rm -rf "$work/data"
  "$bin" --headless --seed "$seed" --data-dir "$work/data" --assets "$assets" --play "$script" \
    >"$work/$name.stdout" 2>"$work/$name.stderr"
  echo $? >"$work/$name.status"
}

for script in "$here"/*.play; do
  name=$(basename "$script" .play)
  run "$script" "$name"
  expected_status=0
  [[ -f $here/$name.status ]] && expected_status=$(cat "$here/$name.status")
  if [[ $(cat "$work/$name.status") != "$expected_status" ]]; then
    fail "$name: exit status $(cat "$work/$name.status"), expected $expected_status"
    sed 's/^/  stderr: /' "$work/$name.stderr" | grep -v "脚本变量名不存在" | head -n 5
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

# The same seed and script give the same answers on every run.
run "$here/first-battle.play" again
if ! cmp -s "$work/first-battle.stdout" "$work/again.stdout"; then
  fail "first-battle: a second run printed something else"
fi

# Standard input works as a script.
rm -rf "$work/data"
printf 'board\nstart\ngameover\n' | "$bin" --headless --seed 1 --data-dir "$work/data" --assets "$assets" \
  --play - >"$work/stdin.stdout" 2>/dev/null
if [[ $(cat "$work/stdin.stdout") != $'no battle\nno' ]]; then
  fail "--play -: printed $(cat "$work/stdin.stdout")"
fi

if ((failures > 0)); then
  echo "$failures battle script check(s) failed"
  exit 1
fi
echo "every battle script printed what was expected"
