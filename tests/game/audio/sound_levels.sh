#!/usr/bin/env bash
# Measures the shipped sounds with sox, as an ear would judge them:
#  - no clip clips: every peak below full scale (-0.1 dBFS) and no run of flat samples;
#  - the effects (every .wav but the music, BGM) are equally loud: their RMS levels lie within
#    3 dB of each other, so no event drowns another;
#  - the effects can be told apart: any two differ by a fifth in length, or by a fifth in their
#    rough pitch, or by 3 dB in crest (a tone rings, a noise hisses). 按钮点击音 is the board's
#    click and a copy of Click, the buttons' click, by intent.
# Exits 77 (skipped) when sox is not installed.
#   sound_levels.sh AUDIO_DIR
set -u
dir=$1
command -v sox >/dev/null || { echo "sox is not installed: the sounds are not measured"; exit 77; }

failures=0
fail() {
  echo "FAIL $*"
  failures=$((failures + 1))
}

# figure FILE FIELD : one figure of `sox FILE -n stats` ("RMS lev dB", "Pk lev dB", ...).
figure() { sox "$1" -n stats 2>&1 | awk -v field="$2" 'index($0, field) == 1 { print $NF }'; }
pitch() { sox "$1" -n stat 2>&1 | awk '/^Rough[ ]+frequency/ { print $NF }'; }

declare -A rms length rough crest
effects=()
for file in "$dir"/*.wav "$dir"/Music/*.ogg; do
  [[ -e $file ]] || continue
  name=${file#"$dir"/}
  peak=$(figure "$file" "Pk lev dB")
  flat=$(figure "$file" "Flat factor")
  level=$(figure "$file" "RMS lev dB")
  printf '%-24s peak %7s dBFS  RMS %7s dBFS  flat %s\n' "$name" "$peak" "$level" "$flat"
  if [[ -z $peak || -z $level ]]; then
    fail "$name: sox could not measure it"
    continue
  fi
  if awk -v p="$peak" 'BEGIN { exit !(p >= -0.1) }'; then
    fail "$name clips: its peak is $peak dBFS"
  fi
  if awk -v f="$flat" 'BEGIN { exit !(f > 0) }'; then
    fail "$name clips: flat factor $flat"
  fi
  [[ $name == *.wav && $name != BGM.wav ]] || continue
  effects+=("$name")
  rms[$name]=$level
  length[$name]=$(figure "$file" "Length s")
  rough[$name]=$(pitch "$file")
  crest[$name]=$(awk -v p="$peak" -v r="$level" 'BEGIN { print p - r }')
done

if ((${#effects[@]} == 0)); then
  fail "no effect clip in $dir"
fi

loudest= quietest=
for name in "${effects[@]}"; do
  if [[ -z $loudest ]] || awk -v a="${rms[$name]}" -v b="${rms[$loudest]}" 'BEGIN { exit !(a > b) }'; then
    loudest=$name
  fi
  if [[ -z $quietest ]] || awk -v a="${rms[$name]}" -v b="${rms[$quietest]}" 'BEGIN { exit !(a < b) }'; then
    quietest=$name
  fi
done
if [[ -n $loudest ]] &&
  awk -v a="${rms[$loudest]}" -v b="${rms[$quietest]}" 'BEGIN { exit !(a - b > 3) }'; then
  fail "the effects' levels spread over more than 3 dB: $loudest at ${rms[$loudest]} dBFS RMS, $quietest at ${rms[$quietest]}"
fi

for ((i = 0; i < ${#effects[@]}; ++i)); do
  for ((j = i + 1; j < ${#effects[@]}; ++j)); do
    a=${effects[i]} b=${effects[j]}
    pair=" $a $b "
    [[ $pair == " Click.wav 按钮点击音.wav " || $pair == " 按钮点击音.wav Click.wav " ]] && continue
    if awk -v la="${length[$a]}" -v lb="${length[$b]}" -v fa="${rough[$a]}" -v fb="${rough[$b]}" \
      -v ca="${crest[$a]}" -v cb="${crest[$b]}" '
        function apart(x, y) { return x > 0 && y > 0 && (x / y >= 1.2 || y / x >= 1.2) }
        BEGIN { exit !(!apart(la, lb) && !apart(fa, fb) && (ca - cb < 3 && cb - ca < 3)) }'; then
      fail "$a and $b sound alike: ${length[$a]} s and ${length[$b]} s, about ${rough[$a]} Hz and ${rough[$b]} Hz, crest ${crest[$a]} and ${crest[$b]} dB"
    fi
  done
done

if ((failures > 0)); then
  echo "$failures sound measurement(s) failed"
  exit 1
fi
echo "every shipped sound measured within bounds"
