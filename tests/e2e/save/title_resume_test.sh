#!/usr/bin/env bash
# The title and a saved run: 继续 shows while one waits and resumes it where it stood; a new
# run asks before it discards it; a run that cannot be read is kept aside under a name that
# says why, the title says so in one line, and the game goes on.
#   title_resume_test.sh TORCHFALL ASSETS
set -u
bin=$1
assets=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() {
  echo "FAIL $*"
  failures=$((failures + 1))
}
play() {  # play DATA_DIR SCRIPT_TEXT: what the script printed
  printf '%s\n' "$2" >"$work/script.play"
  ASAN_OPTIONS=detect_leaks=0 "$bin" --headless --seed 5 --data-dir "$1" --assets "$assets" \
    --play "$work/script.play" 2>>"$work/stderr"
}
expect() {  # expect NAME WANTED GOT
  if [[ $2 != "$3" ]]; then
    fail "$1"
    diff <(printf '%s\n' "$2") <(printf '%s\n' "$3") | sed 's/^/  /'
  fi
}

data=$work/data
left=$(play "$data" $'start\ntap 0 0\nboard\nstats\nquit')
expect "the run is on disk" yes "$([[ -f $data/Run/current ]] && echo yes || echo no)"
got=$(play "$data" $'press StartView/Buttons/继续\nboard\nstats')
expect "继续 resumes the run where it stood" "$(sed '/^empty/d' <<<"$left")" "$got"

# A new run asks; 取消 keeps the saved run, 开始 discards it.
got=$(play "$data" $'press StartView/Buttons/开始游戏\npanels\npress NewRunAskView/取消Button\ntexts StartView/Buttons')
expect "开始游戏 asks first, and 取消 keeps the run" $'Bot:\nMid:\nTop:\nSystem: NewRunAskView\n<b>继续</b>\n<b>开始游戏</b>\n<b>设置</b>\n<b>游戏说明</b>\n<b>退出游戏</b>' "$got"
got=$(play "$data" $'press StartView/Buttons/开始游戏\npress NewRunAskView/确定Button\nstats')
expect "确定 starts a new run" \
  "RoundCount=0 LevelCount=1 LevelPowerValue=0 Score=0 KillCount=0 BoxOpenCount=0 EatWeaponCount=0 SynthesisCount=0 UsepropCount=0" "$got"

# The game over takes the run with it.
play "$data" $'start\npress BattleUI/BattleUI/ExitButton\npress PauseView/返回Button' >/dev/null
expect "the game over deletes the run" no "$([[ -f $data/Run/current ]] && echo yes || echo no)"

# Runs that cannot be read: each kept aside under its reason, the title tells, no 继续.
play "$data" $'start\ntap 0 0' >/dev/null
cp "$data/Run/current" "$work/good"
spoil() {  # spoil NAME: a copy of the good run, broken as NAME says
  case $1 in
    corrupt) head -c 100 "$work/good" >"$data/Run/current" ;;
    newer-format) { head -c 8 "$work/good"; printf '\x09\x00\x00\x00'; tail -c +13 "$work/good"; } >"$data/Run/current" ;;
    # Sealed again with its checksum, as a game of other tables would have written it.
    other-tables) sed 's/EnemyDataContainer=/EnemyDataContainer:/' "$work/good" | python3 -c '
import sys, zlib
b = bytearray(sys.stdin.buffer.read())
b[12:16] = zlib.crc32(bytes(b[16:])).to_bytes(4, "little")
sys.stdout.buffer.write(b)' >"$data/Run/current" ;;
  esac
}
for reason in corrupt newer-format other-tables; do
  rm -f "$data"/Run/current.*
  spoil "$reason"
  got=$(play "$data" $'texts StartView/Buttons\ntexts StartView/Notice')
  kept=$(cd "$data/Run" && ls | grep -c "^current\.$reason-" || true)
  expect "$reason: kept aside under its reason" 1 "$kept"
  expect "$reason: nothing left to resume" no "$([[ -f $data/Run/current ]] && echo yes || echo no)"
  if [[ $got == *"<b>继续</b>"* || $got != *"已另存为 current.$reason-"* ]]; then
    fail "$reason: the title shows no 继续 and says where the run was kept: $got"
  fi
done

if ((failures > 0)); then
  echo "$failures failed; the game's errors:"
  tail -n 20 "$work/stderr" | sed 's/^/  /'
  exit 1
fi
echo "all passed"
