#!/usr/bin/env bash
# tiptoe --screenshot with --drive: the script plays before the picture (its query lines
# first, then the summary line), --at cuts it short at that game time, and a failing script
# exits with its status and one line, writing no picture.
set -u
exe=$1; root=$2
tmp=$(mktemp -d); trap 'rm -rf "$tmp"' EXIT
fail() { echo "FAIL: $*"; exit 1; }
room="$root/tests/drive/Room.json"
shot() { "$exe" --screenshot "$tmp/$1" --scene "$room" --data-dir "$tmp/data" --size 320x180 "${@:2}"; }

out=$(shot whole.png --drive "$root/tests/drive/tour.jsonl" 2>"$tmp/err") || fail "exited $?: $(cat "$tmp/err")"
[ "$(printf '%s\n' "$out" | wc -l)" -eq 8 ] || fail "expected 7 query lines and the summary: $out"
printf '%s\n' "$out" | tail -1 | grep -qF '"screenshot":' || fail "no summary last: $out"
[ -s "$tmp/whole.png" ] || fail "no picture written"

# The walk takes longer than 0.1 s: only the first query has run when the picture is taken.
out=$(shot early.png --drive "$root/tests/drive/tour.jsonl" --at 0.1 2>"$tmp/err") || fail "exited $?: $(cat "$tmp/err")"
[ "$(printf '%s\n' "$out" | wc -l)" -eq 2 ] || fail "expected the first query and the summary: $out"
secs=$(printf '%s\n' "$out" | tail -1 | sed -n 's/.*"seconds":\([0-9.]*\).*/\1/p')
awk -v s="$secs" 'BEGIN { exit !(s > 0.09 && s < 0.11) }' || fail "picture not at 0.1 s: $out"

printf '%s\n' '{"query": "object", "path": "Nowhere"}' > "$tmp/bad.jsonl"
err=$(shot bad.png --drive "$tmp/bad.jsonl" 2>&1 >/dev/null); rc=$?
[ $rc -eq 2 ] || fail "a missing object exited $rc: $err"
[ "$(printf '%s\n' "$err" | grep -c .)" -eq 1 ] || fail "more than one line: $err"
printf '%s' "$err" | grep -qF "Nowhere" || fail "the line does not name the object: $err"
[ -e "$tmp/bad.png" ] && fail "a failed script wrote a picture"
echo "screenshot CLI: ok"
