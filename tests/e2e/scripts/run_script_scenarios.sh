#!/usr/bin/env bash
# Runs every .play of this folder on the shipped tables plus the rows of tables/ (a row there
# replaces the shipped row of its key, or is added), and compares what it printed with the .out
# beside it (and its error lines and exit status with .err and .status, when present). A script
# may name its seed in a first line "# seed N" (else 1). With SCENARIO_OUTPUT=DIR set, what
# each scenario printed is kept there as NAME.stdout and NAME.stderr.
#   run_script_scenarios.sh TORCHFALL TORCHFALL_TABLES HERE SHIPPED_TABLES BUILT_ASSETS
set -u
bin=$1
tables_tool=$2
here=$3
shipped=$4
built_assets=$5
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

failures=0
fail() {
  echo "FAIL $*"
  failures=$((failures + 1))
}

# The scenario tables: the shipped sources with the fixture rows merged in by key.
cp -r "$shipped" "$work/tables"
for fixture in "$here"/tables/*.tsv; do
  name=$(basename "$fixture")
  target=$work/tables/$name
  if [[ ! -f $target ]]; then
    echo "FAIL tables/$name: there is no shipped table $name"
    exit 1
  fi
  if [[ $(head -n1 "$fixture") != $(head -n1 "$target") ]]; then
    echo "FAIL tables/$name: its first line must name the fields exactly as the shipped $name does"
    exit 1
  fi
  awk -F'\t' -v OFS='\t' '
    FNR == 1 { next }
    NR == FNR { fixture[$1] = $0; order[++n] = $1; next }
    { if ($1 in fixture) { print fixture[$1]; used[$1] = 1 } else { print } }
    END { for (i = 1; i <= n; ++i) if (!(order[i] in used)) print fixture[order[i]] }
  ' "$fixture" "$target" >"$work/rows"
  { head -n1 "$target"; cat "$work/rows"; } >"$work/merged"
  mv "$work/merged" "$target"
done
assets=$work/assets
cp -r "$built_assets" "$assets"
if ! "$tables_tool" build "$work/tables" "$assets/Binary" >"$work/build.log" 2>&1; then
  echo "FAIL the scenario tables do not build:"
  sed 's/^/  /' "$work/build.log" | head -n 20
  exit 1
fi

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
  if [[ -n ${SCENARIO_OUTPUT:-} ]]; then
    mkdir -p "$SCENARIO_OUTPUT"
    cp "$work/$name.stdout" "$work/$name.stderr" "$SCENARIO_OUTPUT/"
  fi
  expected_status=0
  [[ -f $here/$name.status ]] && expected_status=$(cat "$here/$name.status")
  if [[ $status != "$expected_status" ]]; then
    fail "$name: exit status $status, expected $expected_status"
    grep -v "脚本变量名不存在" "$work/$name.stderr" | sed 's/^/  stderr: /' | head -n 5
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

if ((failures > 0)); then
  echo "$failures script scenario check(s) failed"
  exit 1
fi
echo "every script scenario printed what was expected"
