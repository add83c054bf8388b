#!/usr/bin/env bash
# The program's command line from the outside: help, version, headless frames, a bad flag,
# and the one-line message (exit 2) when there is no display.
set -u
bin="$1"
failures=0

check() {  # name, expected status, expected output fragment, command...
  local name="$1" want_status="$2" want_text="$3"
  shift 3
  local output status
  output=$("$@" 2>&1)
  status=$?
  if [ "$status" -ne "$want_status" ]; then
    echo "FAIL $name: status $status, expected $want_status"; echo "$output" | head -5; failures=$((failures + 1))
  elif [ -n "$want_text" ] && ! grep -qF -- "$want_text" <<<"$output"; then
    echo "FAIL $name: output lacks \"$want_text\""; echo "$output" | head -5; failures=$((failures + 1))
  else
    echo "ok   $name"
  fi
}

check "help" 0 "--headless" "$bin" --help
check "version" 0 "torchfall 0." "$bin" --version
check "headless frames" 0 "" "$bin" --headless --frames 120
check "bad flag" 64 "unknown option" "$bin" --frobnicate
check "frames needs a number" 64 "--frames needs" "$bin" --headless --frames many
check "demo scene" 0 "" "$bin" --headless --scene demo --frames 30
check "unknown scene" 1 "no scene named" "$bin" --headless --scene nowhere --frames 1
shot="$(mktemp -d)/shot.png"
check "screenshot" 0 "" "$bin" --headless --scene demo --frames 5 --screenshot "$shot"
if [ ! -s "$shot" ] || [ "$(head -c 8 "$shot" | od -An -tx1 | tr -d ' ')" != "89504e470d0a1a0a" ]; then
  echo "FAIL screenshot: no PNG at $shot"; failures=$((failures + 1))
fi
check "no display" 2 "no display found" env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER "$bin"
lines=$(env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER "$bin" 2>&1 | wc -l)
if [ "$lines" -ne 1 ]; then
  echo "FAIL no display: $lines lines, expected one"; failures=$((failures + 1))
fi
exit "$failures"
