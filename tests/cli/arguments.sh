#!/usr/bin/env bash
# The command line takes each flag once, with a value that is there, and only where it means
# something: anything else ends with one line and exit status 2. Paths are taken as the system
# gives them: a name that is not UTF-8 is written and printed (its bad bytes as U+FFFD), and a
# name too long or a loop of links is one line, not an abort.
set -u
exe=$1; root=$2
tmp=$(mktemp -d); trap 'rm -rf "$tmp"' EXIT
fail() { echo "FAIL: $*"; exit 1; }
. "$(dirname "$0")/lib/expect_bad.sh"
room="$root/tests/drive/Room.json"
script="$root/tests/drive/tour.jsonl"

# A folder for a script; empty values; a flag given twice.
mkdir -p "$tmp/folder"
expect_bad "$tmp/folder: cannot be read: is a directory" --headless --scene "$room" --drive "$tmp/folder"
for flag in --drive --scene --data-dir --screenshot --map --scene-dir --settings --room; do
  expect_bad "$flag needs a value, not an empty one" --headless "$flag" "" --seconds 1
done
expect_bad "--scene is given twice" --headless --scene "$room" --scene Rules --seconds 1
expect_bad "--seed is given twice" --headless --scene "$room" --seed 1 --seconds 1 --seed 2
expect_bad "--headless is given twice" --headless --headless --scene "$room"
# A folder where a settings file should be: --settings refuses it; the variables fall back to
# the documented defaults (offline; every ad format off) with one line that names the folder.
expect_bad "tiptoe: $tmp/folder: cannot be read: is a directory" --settings "$tmp/folder" --headless --scene "$room"
for var in TIPTOE_ENDPOINTS TIPTOE_ADS_IDS; do
  err=$(env "$var=$tmp/folder" "$exe" --headless --scene Splash --seconds 0.5 --data-dir "$tmp/data" 2>&1 >/dev/null) ||
    fail "$var as a folder exited $?: $err"
  [ "$(printf '%s\n' "$err" | grep -c "$tmp/folder: cannot be read: is a directory")" -eq 1 ] || fail "$var: $err"
done
# Flags that the form would drop.
expect_bad "--seconds and --drive cannot be combined" --headless --scene "$room" --drive "$script" --seconds 3
for f in "--fullscreen" "--no-vsync" "--fps 30" "--at 2"; do
  # shellcheck disable=SC2086
  expect_bad "${f%% *} is for a window: not with --headless" --headless --scene "$room" --seconds 1 $f
done
expect_bad "--map draws the level after one frame: it takes no --drive" --map "$tmp/m.png" --scene "$room" --drive "$script"
expect_bad "--map draws the level after one frame: it takes no --seconds" --map "$tmp/m.png" --scene "$room" --seconds 2
expect_bad "--monkey runs headless only: it cannot take a --screenshot or a --map" \
  --map "$tmp/m.png" --monkey --headless --scene Rules --seed 1 --seconds 1
# What still runs: the forms with their own flags.
"$exe" --headless --scene "$room" --seconds 0.2 --data-dir "$tmp/data" >/dev/null 2>&1 || fail "a plain run"
"$exe" --headless --scene "$room" --drive "$script" --data-dir "$tmp/data" >/dev/null 2>&1 || fail "a script"
"$exe" --headless --screenshot "$tmp/at.png" --at 0.2 --scene "$room" --size 64x36 --data-dir "$tmp/data" >/dev/null 2>&1 ||
  fail "a screenshot's --at, with --headless"

# Names that are not UTF-8: the file is written and the summary names it.
bad=$(printf '\377')
out=$("$exe" --map "$tmp/map$bad.png" --scene "$room" --size 160x90 --data-dir "$tmp/data" 2>"$tmp/err") ||
  fail "--map with a non-UTF-8 name: $(cat "$tmp/err")"
[ -s "$tmp/map$bad.png" ] || fail "no map written"
printf '%s' "$out" | grep -qF "\"map\":\"$tmp/map"$'\xef\xbf\xbd'".png\"" || fail "map summary: $out"
out=$("$exe" --screenshot "$tmp/shot$bad.png" --scene "$room" --size 64x36 --data-dir "$tmp/data" 2>"$tmp/err") ||
  fail "--screenshot with a non-UTF-8 name: $(cat "$tmp/err")"
[ -s "$tmp/shot$bad.png" ] && printf '%s' "$out" | grep -qF '"screenshot":' || fail "screenshot: $out"
cp "$room" "$tmp/Room$bad.json"
out=$("$exe" --headless --scene "$tmp/Room$bad.json" --seconds 0.2 --data-dir "$tmp/data" 2>"$tmp/err") ||
  fail "--scene with a non-UTF-8 name: $(cat "$tmp/err")"
printf '%s' "$out" | grep -qF "\"scene\":\"Room"$'\xef\xbf\xbd'"\"" || fail "scene summary: $out"

# A name over the system's limit, and a loop of links.
long=$tmp/$(printf 'x%.0s' $(seq 1 300))
ln -s "$tmp/loop2" "$tmp/loop1"; ln -s "$tmp/loop1" "$tmp/loop2"
expect_bad "cannot write $long.png: File name too long" --map "$long.png" --scene "$room"
expect_bad "cannot write $tmp/loop1/m.png: Too many levels of symbolic links" --map "$tmp/loop1/m.png" --scene "$room"
expect_bad "--scene-dir $long: File name too long" --headless --scene-dir "$long" --seconds 1
expect_bad "--scene-dir $tmp/loop1: Too many levels of symbolic links" --map "$tmp/m.png" --scene-dir "$tmp/loop1"
expect_bad "--scene-dir $room: not a folder" --headless --scene-dir "$room" --seconds 1
expect_bad "--scene-dir $tmp/none: No such file or directory" --headless --scene-dir "$tmp/none" --seconds 1
expect_bad "$tmp/loop1/x.json: cannot be read: too many levels of symbolic links" --headless --scene "$tmp/loop1/x.json"
echo "arguments CLI: ok"
