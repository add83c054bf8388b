#!/usr/bin/env bash
# Peak memory of a windowed run stays flat however many frames it runs: 10,000 frames in a
# window under Xvfb (the GL renderer through Mesa) end within 5 % of the peak of 2,000 frames.
# The short run must reach the title with its views loaded (a few hundred frames; a loaded
# machine takes more), or the growth measured is the loading itself, not a leak.
# Not a timing test: frame pacing is lifted (TORCHFALL_FRAME_PACING=off, no vsync) only so the
# frames come quickly; what is checked is memory. Skipped (77) without Xvfb.
set -u
bin="$1"
frames_long="${2:-10000}"
if ! command -v Xvfb >/dev/null || [ ! -x /usr/bin/time ]; then
  echo "skip: needs Xvfb and GNU time (scripts/setup installs them)"
  exit 77
fi
work="$(mktemp -d)"
display=":$((600 + RANDOM % 3000))"
Xvfb "$display" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
trap 'kill "$xvfb" 2>/dev/null; wait "$xvfb" 2>/dev/null; rm -rf "$work"' EXIT
for _ in $(seq 100); do
  [ -e "/tmp/.X11-unix/X${display#:}" ] && break
  sleep 0.05
done

peak_of() {  # frames -> peak resident KiB of the game alone
  env -u SDL_VIDEODRIVER DISPLAY="$display" SDL_RENDER_VSYNC=0 TORCHFALL_FRAME_PACING=off \
    ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}quarantine_size_mb=0:detect_leaks=0" \
    /usr/bin/time -f %M -o "$work/peak" "$bin" --data-dir "$work/data" --frames "$1" >"$work/log" 2>&1
  local status=$?
  if [ $status -ne 0 ]; then
    echo "FAIL the game ended with status $status after asking for $1 frames:" >&2
    tail -5 "$work/log" >&2
    return 1
  fi
  tail -1 "$work/peak"
}

frames_short=2000
short=$(peak_of "$frames_short") || exit 1
long=$(peak_of "$frames_long") || exit 1
echo "peak memory: $short KiB after $frames_short frames, $long KiB after $frames_long frames"
if [ $((long * 100)) -gt $((short * 105)) ]; then
  echo "FAIL peak memory grew by more than 5 % with the frame count"
  exit 1
fi
echo "ok   peak memory flat over frames"
