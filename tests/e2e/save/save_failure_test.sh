#!/usr/bin/env bash
# A save that fails is told to the player in a prompt, once for its cause: the next action
# that fails the same way says nothing more. The run's folder is a read-only file system
# (root writes through permissions, not through that), in a user and mount namespace of its own.
#   save_failure_test.sh TORCHFALL ASSETS
set -u
bin=$1
assets=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/data/Run"
if ! unshare -rm true 2>/dev/null; then
  echo "no user namespaces here: a read-only folder cannot be made"
  exit 77
fi
# The prompt is drawn while the first save fails; after an action that fails alike, none is.
printf '%s\n' start 'advance 0.6' labels 'advance 3' 'tap 0 0' 'advance 0.6' labels quit >"$work/script.play"
ASAN_OPTIONS=detect_leaks=0 unshare -rm sh -c \
  'mount -t tmpfs -o ro none "$1/data/Run" && exec "$2" --headless --seed 5 --data-dir "$1/data" --assets "$3" --play "$1/script.play"' \
  sh "$work" "$bin" "$assets" >"$work/out" 2>"$work/stderr"
told=$(awk '/^labels /{n++} /^label .*PromptText.* text=存档失败：/{print n ": " $NF}' "$work/out")
status=0
if [[ $told != "1: text=存档失败：没有写入权限" ]]; then
  echo "FAIL the failed save is told once, while it fails: got"
  printf '%s\n' "$told" | sed 's/^/  /'
  status=1
fi
if [[ $(grep -c 'the run was not saved' "$work/stderr") != 1 ]]; then
  echo "FAIL the failed save is logged once"
  sed 's/^/  /' "$work/stderr"
  status=1
fi
exit $status
