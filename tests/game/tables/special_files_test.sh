#!/usr/bin/env bash
# Whatever sits where the game keeps a file (a named pipe with no writer, a link to /dev/zero, a
# folder, a sparse file of gigabytes), the game starts promptly, reads no more than the file's
# own limit, says which file it passed over and why, and plays on with the defaults. What was
# there is kept aside (or left in place), never deleted.
#   special_files_test.sh TORCHFALL
set -u
bin=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() {
  echo "FAIL $*"
  failures=$((failures + 1))
}
printf 'start\nstats\nquit\n' >"$work/script.play"
play() {  # play DATA_DIR: sets status, output (stdout), said (stderr), rss (kB, or empty)
  local t="$work/time"
  rm -f "$t"
  if [[ -x /usr/bin/time ]]; then
    output=$(ASAN_OPTIONS=detect_leaks=0 /usr/bin/time -o "$t" -f "%M" timeout 20 "$bin" --headless \
      --seed 3 --data-dir "$1" --play "$work/script.play" 2>"$work/stderr")
  else
    output=$(ASAN_OPTIONS=detect_leaks=0 timeout 20 "$bin" --headless --seed 3 --data-dir "$1" \
      --play "$work/script.play" 2>"$work/stderr")
  fi
  status=$?
  said=$(cat "$work/stderr")
  rss=$([[ -s $t ]] && tail -n 1 "$t" || true)
}

play "$work/fresh"
[[ $status -eq 0 ]] || fail "a fresh folder: status $status"
defaults=$output

# The message each kind of file gets (none for the run, which is simply not there to resume).
kind_says() {
  case $1 in
    fifo) echo "not read: it is a named pipe, not a regular file" ;;
    zero) echo "not read: it is a character device, not a regular file" ;;
    folder) echo "not read: it is a folder, not a regular file" ;;
    huge) echo "3221225472 bytes, more than" ;;
  esac
}

for file in Setting/PlayerSettings.json Setting/AudioSetting.txt Data/EnemyData.txt \
  Data/BuiltinTableDigests.txt Run/current; do
  for kind in fifo zero folder huge; do
    name="$file as $kind"
    data="$work/data-${file//\//-}-$kind"
    rm -rf "$data"
    cp -r "$work/fresh" "$data"
    rm -rf "${data:?}/$file"
    mkdir -p "$(dirname "$data/$file")"
    case $kind in
      fifo) mkfifo "$data/$file" ;;
      zero) ln -s /dev/zero "$data/$file" ;;
      folder) mkdir "$data/$file" && echo kept >"$data/$file/inside" ;;
      huge) truncate -s 3G "$data/$file" ;;
    esac
    start=$(date +%s%N)
    play "$data"
    took=$((($(date +%s%N) - start) / 1000000))
    if [[ $status -eq 124 ]]; then
      fail "$name: still reading after 20 s"
      continue
    fi
    [[ $status -eq 0 ]] || fail "$name: status $status: $said"
    [[ $took -lt 10000 ]] || fail "$name: took $took ms"
    # ASan's own memory is some hundreds of megabytes; a read to the end of /dev/zero or of a
    # 3 GiB file goes far beyond a gigabyte.
    [[ -z $rss || $rss -lt 1048576 ]] || fail "$name: $rss kB of memory"
    [[ $output == "$defaults" ]] || fail "$name: did not play as a fresh folder: $output"
    if [[ $file != Run/current ]]; then
      grep -qF -- "$data/$file: $(kind_says "$kind")" <<<"$said" ||
        fail "$name: no warning naming the file and why: $said"
    fi
    # Nothing is deleted: a folder keeps what it held, wherever it now is.
    if [[ $kind == folder ]]; then
      [[ -n $(find "$data" -path "*$(basename "$file")*/inside") ]] || fail "$name: the folder's content is gone"
    fi
    echo "ok   $name (${took} ms${rss:+, $rss kB})"
  done
done
[[ $failures -eq 0 ]] || exit 1
