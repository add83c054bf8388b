#!/usr/bin/env bash
# The window on a real X server of 1366 x 768, read back from the server itself (SDL's own
# idea of the window was what went wrong):
#  - bare (no window manager): a first start, a size remembered from a 1080 x 1920 screen, a
#    start fullscreen, and F11 there and back. Fullscreen covers the screen with the view
#    letterboxed in its middle (it used to leave the window as it was, showing a letterbox
#    bar: black), and the size stored for the next start is the windowed one, never 1366 x 768.
#  - under openbox: the window with its title bar and frame whole on screen (it used to be
#    fitted before the decorations were known and ran 25 px below the screen's bottom).
# Skipped (77) without Xvfb and xwininfo; the F11 cases without xdotool, the picture check
# without xwd, the window manager's cases without openbox (scripts/setup installs them all).
set -u
bin="$1"
if ! command -v Xvfb >/dev/null || ! command -v xwininfo >/dev/null; then
  echo "skip: needs Xvfb and xwininfo (scripts/setup installs them)"
  exit 77
fi
failures=0
work="$(mktemp -d)"
wm=
game=
# Xvfb picks a free display and says which once it is ready (other tests run their own).
Xvfb -displayfd 3 -screen 0 1366x768x24 -nolisten tcp 3>"$work/display" >/dev/null 2>&1 &
xvfb=$!
trap 'kill $game $wm 2>/dev/null; kill "$xvfb" 2>/dev/null; wait 2>/dev/null; rm -rf "$work"' EXIT
for _ in $(seq 200); do
  [ -s "$work/display" ] && break
  sleep 0.05
done
[ -s "$work/display" ] || {
  echo "FAIL Xvfb did not start"
  exit 1
}
export DISPLAY=":$(head -1 "$work/display")"

fail() {
  echo "FAIL $*"
  failures=$((failures + 1))
}

# The game's window as the server has it: "X Y W H" of the client area.
geometry() {
  xwininfo -name Torchfall 2>/dev/null |
    awk '/Absolute upper-left X/ {x=$NF} /Absolute upper-left Y/ {y=$NF} /Width:/ {w=$NF} /Height:/ {h=$NF}
         END {if (w) print x, y, w, h}'
}

# The same with the frame the window manager put around it (_NET_FRAME_EXTENTS: left, right,
# top, bottom).
frame_geometry() {
  local x y w h left right top bottom
  read -r x y w h <<<"$(geometry)"
  read -r left right top bottom <<<"$(xprop -name Torchfall _NET_FRAME_EXTENTS 2>/dev/null |
    sed -n 's/.*= *//p' | tr -d ',')"
  [ -n "$bottom" ] || fail "the window manager set no _NET_FRAME_EXTENTS"
  echo "$((x - ${left:-0})) $((y - ${top:-0})) $((w + ${left:-0} + ${right:-0})) $((h + ${top:-0} + ${bottom:-0}))"
}

# Starts the game on data folder $1 and waits until its window is there and has settled:
# the same geometry twice, half a second apart, after the log says how it was fitted.
start_game() {
  env -u SDL_VIDEODRIVER SDL_AUDIODRIVER=dummy SDL_RENDER_VSYNC=0 \
    ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0" \
    "$bin" --data-dir "$1" --frames 100000 --verbose >"$1/run.log" 2>&1 &
  game=$!
  local last="" now
  for _ in $(seq 120); do
    sleep 0.5
    now="$(geometry)"
    if [ -n "$now" ] && [ "$now" = "$last" ] && grep -q "in the usable area" "$1/run.log"; then
      return 0
    fi
    last="$now"
  done
  fail "no window came up within a minute:"
  tail -5 "$1/run.log"
  return 1
}

# Waits until the geometry stops changing after a key.
settle() {
  local last="" now
  for _ in $(seq 40); do
    sleep 0.5
    now="$(geometry)"
    [ "$now" = "$last" ] && return 0
    last="$now"
  done
}

# Ends the game as the window's close button would and waits for it to store its settings.
stop_game() {
  kill -TERM "$game"
  wait "$game"
  local status=$?
  game=
  [ "$status" -eq 0 ] || fail "the game ended with status $status"
}

# "W H X Y FULLSCREEN" of what the game stored for the next start in data folder $1.
stored() {
  python3 -c '
import json, sys
s = json.load(open(sys.argv[1]))
w = s.get("window", {})
print(w.get("width"), w.get("height"), w.get("x"), w.get("y"), str(s.get("fullscreen")).lower())
' "$1/Setting/PlayerSettings.json"
}

# name, actual, expected
expect() {
  if [ "$2" = "$3" ]; then
    echo "ok   $1: $2"
  else
    fail "$1: $2, expected $3"
  fi
}

# name, "X Y W H": the rectangle within the 1366 x 768 screen.
expect_on_screen() {
  local x y w h
  read -r x y w h <<<"$2"
  if [ -n "$h" ] && [ "$x" -ge 0 ] && [ "$y" -ge 0 ] && [ $((x + w)) -le 1366 ] && [ $((y + h)) -le 768 ]; then
    echo "ok   $1: $2 on the screen"
  else
    fail "$1: $2 is not whole on the 1366 x 768 screen"
  fi
}

# name: the game's view is drawn in the middle of the screen with black bars beside it, as a
# letterboxed 9:16 view of a fullscreen window is. The view's backdrop is dark but never pure
# black, the bars are; a window left as it was showed its black bar where the view belongs.
expect_view_in_middle() {
  command -v xwd >/dev/null || {
    echo "skip $1: no xwd"
    return 0
  }
  xwd -root -silent >"$work/root.xwd"
  local middle side
  read -r middle side <<<"$(python3 - "$work/root.xwd" <<'EOF'
import struct, sys
data = open(sys.argv[1], "rb").read()
fields = struct.unpack(">25I", data[:100])
header_size, width, height, bits_per_pixel, bytes_per_line, ncolors = (
    fields[0], fields[4], fields[5], fields[11], fields[12], fields[19])
start = header_size + ncolors * 12
step = bits_per_pixel // 8
def share_not_black(columns):
    count = 0
    for x in columns:
        for y in range(height):
            offset = start + y * bytes_per_line + x * step
            if int.from_bytes(data[offset:offset + step], "little") & 0xFFFFFF:
                count += 1
    return count * 100 // (len(columns) * height)
print(share_not_black(range(width // 2 - 150, width // 2 + 150, 10)),
      share_not_black(list(range(0, 400, 20)) + list(range(width - 400, width, 20))))
EOF
)"
  if [ "$middle" -ge 95 ] && [ "$side" -le 1 ]; then
    echo "ok   $1: the middle is drawn ($middle %), the sides are black bars"
  else
    fail "$1: $middle % of the middle drawn (expected all), $side % of the sides (expected none)"
  fi
}

new_data() {  # name [settings json] -> a fresh data folder
  mkdir -p "$work/$1/Setting"
  [ -n "${2:-}" ] && printf '%s\n' "$2" >"$work/$1/Setting/PlayerSettings.json"
  echo "$work/$1"
}

# --- A bare X server: nothing draws decorations, nothing makes a window fullscreen.
data=$(new_data bare-first)
if start_game "$data"; then
  expect "bare: a first start" "$(geometry)" "467 0 432 768"
  stop_game
  expect "bare: a first start stores" "$(stored "$data")" "432 768 467 0 false"
fi

data=$(new_data bare-tall '{"window": {"width": 1080, "height": 1920, "x": 0, "y": 0}}')
if start_game "$data"; then
  expect "bare: a size remembered on a 1080 x 1920 screen shrinks, still 9:16" "$(geometry)" "0 0 432 768"
  stop_game
fi

data=$(new_data bare-fullscreen '{"window": {"width": 360, "height": 640, "x": 100, "y": 50}, "fullscreen": true}')
if start_game "$data"; then
  expect "bare: a fullscreen start covers the screen" "$(geometry)" "0 0 1366 768"
  expect_view_in_middle "bare: fullscreen letterboxes the view"
  stop_game
  expect "bare: ending fullscreen stores the windowed size" "$(stored "$data")" "360 640 100 50 true"
fi

if command -v xdotool >/dev/null; then
  data=$(new_data bare-f11 '{"window": {"width": 360, "height": 640, "x": 100, "y": 50}}')
  if start_game "$data"; then
    window=$(xdotool search --name Torchfall | head -1)
    xdotool key --window "$window" F11
    settle
    expect "bare: F11 covers the screen" "$(geometry)" "0 0 1366 768"
    expect_view_in_middle "bare: F11 letterboxes the view"
    xdotool key --window "$window" F11
    settle
    expect "bare: F11 again gives the window back" "$(geometry)" "100 50 360 640"
    stop_game
    expect "bare: after F11 and back the windowed size is stored" "$(stored "$data")" "360 640 100 50 false"
  fi
else
  echo "skip bare: F11: no xdotool"
fi

# --- Under a window manager: decorations are known only once the window is mapped.
if command -v openbox >/dev/null; then
  openbox >"$work/openbox.log" 2>&1 &
  wm=$!
  sleep 1
  data=$(new_data wm-first)
  if start_game "$data"; then
    expect_on_screen "openbox: a first start, frame and title bar" "$(frame_geometry)"
    read -r _ _ w h <<<"$(geometry)"
    [ $((w * 16)) -le $((h * 9 + 16)) ] && [ $((w * 16)) -ge $((h * 9 - 16)) ] ||
      fail "openbox: the client area $w x $h is not 9:16"
    grep -q "refitted to its decorations" "$data/run.log" || fail "openbox: the log says no refit"
    stop_game
  fi
  data=$(new_data wm-tall '{"window": {"width": 1080, "height": 1920, "x": 0, "y": 0}}')
  if start_game "$data"; then
    expect_on_screen "openbox: a size remembered on a 1080 x 1920 screen, with its frame" "$(frame_geometry)"
    stop_game
    read -r w h _ <<<"$(stored "$data")"
    [ "$h" -lt 768 ] || fail "openbox: stored $w x $h, taller than the screen"
  fi
  if command -v xdotool >/dev/null; then
    data=$(new_data wm-fullscreen '{"fullscreen": true}')
    if start_game "$data"; then
      expect "openbox: a fullscreen start covers the screen" "$(geometry)" "0 0 1366 768"
      expect_view_in_middle "openbox: fullscreen letterboxes the view"
      xdotool key --window "$(xdotool search --name Torchfall | head -1)" F11
      settle
      sleep 1
      settle
      expect_on_screen "openbox: F11 gives a window whole on screen, frame and title bar" "$(frame_geometry)"
      stop_game
      read -r w h _ _ full <<<"$(stored "$data")"
      [ "$h" -lt 768 ] && [ "$full" = false ] || fail "openbox: stored $w x $h fullscreen $full after F11"
    fi
  fi
  kill "$wm" 2>/dev/null
  wait "$wm" 2>/dev/null
  wm=
else
  echo "skip openbox: not installed"
fi

if [ "$failures" -ne 0 ]; then
  echo "$failures check(s) failed"
  exit 1
fi
echo "ok   the window fits the screen, bare and with decorations"
