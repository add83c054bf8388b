# Writes the score of one music track for make-sounds, one event a line, times in seconds:
#   chord START LENGTH F1 F2 F3     a pad chord (three frequencies in Hz)
#   mel LENGTH FREQ                 the next melody note (FREQ 0: a rest), one after another
#   bass LENGTH FREQ                the next bass note (FREQ 0: a rest)
#   drip START FREQ                 a water drop in the cave
#   length SECONDS                  the whole track, once, at the end
#
# Variables (awk -v): seed, beat (seconds), chords (names separated by spaces, one per bar of
# four beats, from the table below), low and high (the melody's range as scale indexes).
# The melody is drawn afresh for every bar from a fixed-seed generator, so no two bars of a
# track repeat each other and the same seed always gives the same score. Phrases are four bars:
# they open on a chord tone, move mostly by step, rest now and then, and the fourth bar comes
# home to the chord's root on a long note.

function rnd() {  # 0 <= rnd() < 1, Park-Miller: exact in awk's doubles
  state = (state * 16807) % 2147483647
  return state / 2147483647
}
function pick(n) { return int(rnd() * n) }
function hz(midi) { return 440 * 2 ^ ((midi - 69) / 12) }
function is_chord_tone(midi, bar,    pc, i) {
  pc = midi % 12
  for (i = 1; i <= 3; i++) {
    if (pc == tone[bar, i]) return 1
  }
  return 0
}
# The scale index of a chord tone near `at`.
function nearest_chord_tone(at, bar,    d) {
  for (d = 0; d <= 4; d++) {
    if (at - d >= low && is_chord_tone(scale[at - d], bar)) return at - d
    if (at + d <= high && is_chord_tone(scale[at + d], bar)) return at + d
  }
  return at
}

BEGIN {
  state = seed + 0
  if (state <= 0) state = 1
  for (i = 0; i < 10; i++) rnd()

  # A natural minor from A3 up two octaves and a bit: the dungeon's key.
  n = split("57 59 60 62 64 65 67 69 71 72 74 76 77 79 81 83 84", s, " ")
  for (i = 1; i <= n; i++) scale[i - 1] = s[i]

  # Pitch classes of each chord, lowest first; the first is the root.
  split("Am:9,0,4 Dm:2,5,9 Em:4,7,11 E:4,8,11 F:5,9,0 G:7,11,2 C:0,4,7 Bb:10,2,5 Esus:4,9,11", c, " ")
  for (i in c) {
    split(c[i], kv, ":")
    split(kv[2], pcs, ",")
    for (j = 1; j <= 3; j++) chord_pc[kv[1], j] = pcs[j]
  }

  bars = split(chords, progression, " ")
  split("2 2|1 1 2|2 1 1|3 1|1 2 1|4|1.5 0.5 2|r1 1 2|r2 2|1 1 1 1|2 r1 1|r1 3", patterns, "|")
  npatterns = 12

  at = int((low + high) / 2)
  resting = 0
  for (bar = 1; bar <= bars; bar++) {
    name = progression[bar]
    for (j = 1; j <= 3; j++) tone[bar, j] = chord_pc[name, j]
    root = tone[bar, 1]

    # The pad: the triad in the octave below the melody, a little longer than the bar so that
    # each chord fades over the next one's start.
    low_root = 45 + ((root - 9 + 12) % 12)
    printf "chord %.4f %.4f", (bar - 1) * 4 * beat, 4 * beat + 0.6
    for (j = 1; j <= 3; j++) {
      m = low_root + ((tone[bar, j] - root + 12) % 12)
      printf " %.3f", hz(m)
    }
    printf "\n"

    # The bass: the root on the first beat, held; now and then a fifth on the third.
    bass_root = 33 + ((root - 9 + 12) % 12)
    if (rnd() < 0.35) {
      printf "bass %.4f %.3f\nbass %.4f %.3f\n", 2 * beat, hz(bass_root), 2 * beat, hz(bass_root + 7)
    } else {
      printf "bass %.4f %.3f\n", 4 * beat, hz(bass_root)
    }

    # The melody. Some bars rest whole, never two in a row, never a phrase's last.
    phrase_end = (bar % 4 == 0)
    if (!phrase_end && !resting && rnd() < 0.22) {
      printf "mel %.4f 0\n", 4 * beat
      resting = 1
      continue
    }
    resting = 0
    if (phrase_end) {
      rhythm = (rnd() < 0.5) ? "1 3" : "2 2"
    } else {
      rhythm = patterns[1 + pick(npatterns)]
    }
    count = split(rhythm, steps, " ")
    for (k = 1; k <= count; k++) {
      len = steps[k]
      if (len ~ /^r/) {
        printf "mel %.4f 0\n", substr(len, 2) * beat
        continue
      }
      if (k == 1) {
        at = nearest_chord_tone(at, bar)
      } else if (phrase_end && k == count) {
        # Home: the nearest root of this bar's chord.
        for (d = 0; d <= 7; d++) {
          if (at - d >= low && scale[at - d] % 12 == root) { at = at - d; break }
          if (at + d <= high && scale[at + d] % 12 == root) { at = at + d; break }
        }
      } else {
        r = rnd()
        move = (r < 0.3) ? -1 : (r < 0.6) ? 1 : (r < 0.72) ? -2 : (r < 0.84) ? 2 : (r < 0.92) ? 0 : (r < 0.96) ? 4 : -4
        at += move
        if (at < low) at = low + 1
        if (at > high) at = high - 1
      }
      printf "mel %.4f %.3f\n", len * beat, hz(scale[at])
    }
  }

  # Drops of water, a few per track, away from the loop point.
  total = bars * 4 * beat
  drops = 3 + pick(4)
  for (i = 0; i < drops; i++) {
    printf "drip %.4f %.1f\n", 1 + rnd() * (total - 3), 1400 + rnd() * 900
  }
  printf "length %.4f\n", total
}
