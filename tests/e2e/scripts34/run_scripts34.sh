#!/usr/bin/env bash
# Runs every .play of this folder and compares what it printed with the files beside it:
# X.out (standard output, exactly) and X.log (the lines of the game's log that name a merge
# comparison, a merge, or a trigger kind with no handlers, without their time and level; none
# when absent). The fire's kind is left out: whether it has handlers depends on the enemies'
# scripts, not on these. A script may name its seed in a first line "# seed N" (else 1).
set -u
bin=$1
here=$2
built_assets=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The game's own resources, as built: the node views and the weapon panel the tables name.
assets=$built_assets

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
  rm -rf "$work/data"
  "$bin" --headless --seed "$seed" --data-dir "$work/data" --assets "$assets" --play "$script" \
    >"$work/$name.stdout" 2>"$work/$name.stderr"
  status=$?
  if ((status != 0)); then
    fail "$name: exit status $status"
    grep -v "脚本变量名不存在" "$work/$name.stderr" | head -n 5 | sed 's/^/  stderr: /'
  fi
  if ! diff -u "$here/$name.out" "$work/$name.stdout" >"$work/$name.diff"; then
    fail "$name: standard output differs from $name.out"
    head -n 40 "$work/$name.diff"
  fi
  grep -E '对比ID|开始合成|不存在这个类型的事件' "$work/data/torchfall.log" | grep -v '事件：OnFireChange$' |
    sed -E 's/^[0-9:.]+ \[[a-z]+\] //' >"$work/$name.loglines" || true
  expected_log=/dev/null
  [[ -f $here/$name.log ]] && expected_log=$here/$name.log
  if ! diff -u "$expected_log" "$work/$name.loglines"; then
    fail "$name: the log lines differ from $name.log"
  fi
done

if ((failures > 0)); then
  echo "$failures interaction script check(s) failed"
  exit 1
fi
echo "every interaction script printed what was expected"
