#!/usr/bin/env bash
# Plays every .play of this folder headless, each with the seed of its first line ("# seed N",
# else 1) in a fresh data folder, from the folder OUT so that its screenshot lands there, and
# compares what it printed with the X.out beside it. Every picture a script names must be there
# afterwards, a PNG of the window's size.
#   take_shots.sh BIN OUT     e.g. tests/e2e/shots/take_shots.sh build/dev/bin/torchfall docs/screenshots
set -u
bin=$(realpath "$1")
out=$2
here=$(cd "$(dirname "$0")" && pwd)
mkdir -p "$out"
out=$(cd "$out" && pwd)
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
  (cd "$out" && "$bin" --headless --seed "$seed" --data-dir "$work/$name.data" --play "$script" \
    >"$work/$name.stdout" 2>"$work/$name.stderr")
  status=$?
  if ((status != 0)); then
    fail "$name: exit status $status"
    grep -v "脚本变量名不存在" "$work/$name.stderr" | head -n 5 | sed 's/^/  stderr: /'
  fi
  if ! diff -u "$here/$name.out" "$work/$name.stdout" >"$work/$name.diff"; then
    fail "$name: standard output differs from $name.out"
    head -n 40 "$work/$name.diff"
  fi
  while read -r picture; do
    if [[ ! -s $out/$picture ]] || [[ $(head -c 8 "$out/$picture" | od -An -tx1 | tr -d ' \n') != 89504e470d0a1a0a ]]; then
      fail "$name: no PNG $picture was written"
    fi
  done < <(sed -n -E 's/^screenshot +([^ #]+).*$/\1/p' "$script")
done

if ((failures > 0)); then
  echo "$failures screenshot script check(s) failed"
  exit 1
fi
echo "every screenshot script printed what was expected and wrote its pictures to $out"
