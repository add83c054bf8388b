#!/usr/bin/env bash
# Installs the build into a fresh prefix and runs the installed game from another folder: it
# must find its resources, tables and font beside itself (not in the build tree), draw the
# title, and still obey --assets. The installed desktop files must pass their validators.
set -u
build="$1"
png_facts="$2"
failures=0
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
prefix="$work/prefix"

fail() {
  echo "FAIL $*"
  failures=$((failures + 1))
}

if ! cmake --install "$build" --prefix "$prefix" >"$work/install.log" 2>&1; then
  echo "FAIL cmake --install $build --prefix $prefix:"
  tail -20 "$work/install.log"
  exit 1
fi

# What a player's machine needs, one path a line under the prefix.
expected=(
  bin/torchfall
  bin/torchfall-tables
  share/torchfall/assets/Scenes/BuildSettings.json
  share/torchfall/assets/Binary/LevelData.bytes
  share/torchfall/assets/Setting/AudioSetting.bytes
  share/torchfall/assets/Font/wqy-microhei.ttc
  share/torchfall/assets/Font/wqy-microhei.copyright
  share/applications/org.torchfall.Torchfall.desktop
  share/metainfo/org.torchfall.Torchfall.metainfo.xml
  share/man/man6/torchfall.6.gz
  share/man/man1/torchfall-tables.1.gz
  share/icons/hicolor/scalable/apps/torchfall.svg
)
for size in 16 24 32 48 64 128 256 512; do
  expected+=("share/icons/hicolor/${size}x${size}/apps/torchfall.png")
done
for path in "${expected[@]}"; do
  [ -s "$prefix/$path" ] || fail "not installed (or empty): $path"
done
for size in 16 24 32 48 64 128 256 512; do
  icon="$prefix/share/icons/hicolor/${size}x${size}/apps/torchfall.png"
  [ -f "$icon" ] || continue
  facts="$("$png_facts" "$icon")" || { fail "icon ${size}: $facts"; continue; }
  [ "${facts%% *}" = "${size}x${size}" ] || fail "icon ${size}: is ${facts%% *}"
done
if ! grep -q "Apache" "$prefix/share/torchfall/assets/Font/wqy-microhei.copyright" 2>/dev/null; then
  fail "the font's licence text does not name its licence"
fi

# The installed game, started from elsewhere, draws the title with the font beside it.
shot="$work/title.png"
status=0
# fontconfig is given a setup that knows no fonts, as on a machine without them: the text must
# still come from the font beside the game.
printf '<?xml version="1.0"?><fontconfig><cachedir>%s</cachedir></fontconfig>\n' "$work/fc-cache" \
  >"$work/fonts.conf"
(cd /tmp && FONTCONFIG_FILE="$work/fonts.conf" "$prefix/bin/torchfall" --headless --verbose --frames 200 \
  --screenshot "$shot" --data-dir "$work/data") >"$work/stdout" 2>"$work/stderr" || status=$?
if [ "$status" != 0 ]; then
  fail "the installed game exited with $status"
  tail -20 "$work/stderr"
fi
grep -qF "resources: $prefix/share/torchfall/assets" "$work/stderr" ||
  fail "the installed game did not read the resources beside it: $(grep -m1 'resources:' "$work/stderr")"
grep -qF "font: $prefix/share/torchfall/assets/Font/wqy-microhei.ttc" "$work/stderr" ||
  fail "the installed game did not use the font beside it: $(grep -m1 'font:' "$work/stderr")"
if [ -s "$shot" ]; then
  if facts="$("$png_facts" "$shot")"; then
    colours="${facts##* }"
    [ "$colours" -gt 1 ] || fail "the title screenshot is one colour ($facts)"
  else
    fail "the title screenshot: $facts"
  fi
else
  fail "no title screenshot at $shot"
fi

# --assets still wins over the resources beside the program.
status=0
(cd /tmp && "$prefix/bin/torchfall" --headless --frames 1 --assets "$work/no-such-assets" \
  --data-dir "$work/data") >/dev/null 2>"$work/stderr-assets" || status=$?
[ "$status" = 2 ] || fail "--assets to a missing folder: exit $status, not 2"
grep -qF "$work/no-such-assets" "$work/stderr-assets" ||
  fail "--assets to a missing folder: the message does not name it: $(head -1 "$work/stderr-assets")"

# The installed table tool reads the installed tables.
(cd /tmp && "$prefix/bin/torchfall-tables" dump "$prefix/share/torchfall/assets/Binary/LevelData.bytes") \
  >"$work/levels.tsv" 2>&1 || fail "torchfall-tables dump of the installed level table: $(head -3 "$work/levels.tsv")"

for page in share/man/man6/torchfall.6.gz share/man/man1/torchfall-tables.1.gz; do
  [ ! -e "$prefix/${page%.gz}" ] || fail "an uncompressed copy of $page is installed too"
  # gzip -9n: no file name and no time in the header (the flags and the time are all zero), so
  # every build installs the same bytes.
  if [ -f "$prefix/$page" ]; then
    header="$(od -An -tx1 -N8 "$prefix/$page" | tr -d ' \n')"
    [ "$header" = "1f8b080000000000" ] || fail "$page: not gzipped without a name and a time (header $header)"
  fi
  if command -v man >/dev/null && [ -f "$prefix/$page" ]; then
    MANPAGER=cat MANWIDTH=80 man -l "$prefix/$page" >"$work/page" 2>&1 && grep -q "^NAME" "$work/page" ||
      fail "man -l $page: $(head -3 "$work/page")"
  fi
done
if command -v desktop-file-validate >/dev/null; then
  desktop-file-validate "$prefix/share/applications/org.torchfall.Torchfall.desktop" >"$work/desktop" 2>&1 ||
    fail "desktop-file-validate: $(cat "$work/desktop")"
fi
if command -v appstreamcli >/dev/null; then
  appstreamcli validate --no-net "$prefix/share/metainfo/org.torchfall.Torchfall.metainfo.xml" \
    >"$work/metainfo" 2>&1 || fail "appstreamcli validate: $(cat "$work/metainfo")"
fi

if [ "$failures" -gt 0 ]; then
  echo "$failures failure(s)"
  exit 1
fi
echo "installed into a fresh prefix; the game ran from /tmp and drew the title"
