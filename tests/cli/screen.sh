#!/usr/bin/env bash
# --size and --density on a headless run: the screen the game lays out for, and one clear
# line for a bad value.
set -u
exe=$1; root=$2
tmp=$(mktemp -d); trap 'rm -rf "$tmp"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

printf '{"query": "screen"}\n' > "$tmp/screen.jsonl"
out=$("$exe" --headless --scene Sample --size 2340x1080 --density 2.5 --drive "$tmp/screen.jsonl" \
  --data-dir "$tmp/data" --scene-dir "$root/scenes") || fail "run exited $?"
echo "$out" | grep -q '"width":2340,"height":1080,"density":2.5' || echo "$out" | grep -q '"density":2.5,"height":1080,"width":2340' ||
  fail "screen: $out"
out=$("$exe" --headless --scene Sample --density 2 --drive "$tmp/screen.jsonl" --data-dir "$tmp/data" \
  --scene-dir "$root/scenes") || fail "density-only run exited $?"
echo "$out" | grep -q '"density":2' || fail "density only: $out"

err=$("$exe" --headless --scene Sample --density 0 2>&1 >/dev/null); rc=$?
[ $rc -eq 2 ] || fail "exit $rc for --density 0"
printf '%s' "$err" | grep -qF -- "--density expects a number from 0.5 to 8, got '0'" || fail "bad density: $err"
# With no --size a headless run lays out for a phone held sideways. The views step puts the ad
# boxes up; a member that is not a view, or a value that is not true or false, is refused.
printf '{"query": "screen"}\n{"query": "views", "banner": true}\n' > "$tmp/views.jsonl"
out=$("$exe" --headless --scene GamePlay --drive "$tmp/views.jsonl" --data-dir "$tmp/data" --scene-dir "$root/scenes" 2>/dev/null) ||
  fail "views run exited $?"
echo "$out" | grep -q '"q":"screen".*"density":3.*"height":1080.*"width":2340\|"q":"screen".*"width":2340,"height":1080,"density":3' ||
  fail "the headless default screen: $out"
echo "$out" | grep -q '"q":"views".*"banner":true' || fail "views: $out"
for bad in '{"query": "views", "mrec": 3}' '{"query": "views", "poster": true}'; do
  printf '%s\n' "$bad" > "$tmp/bad.jsonl"
  err=$("$exe" --headless --scene GamePlay --drive "$tmp/bad.jsonl" --data-dir "$tmp/data" --scene-dir "$root/scenes" 2>&1 >/dev/null); rc=$?
  [ $rc -eq 2 ] && printf '%s' "$err" | grep -qE 'views: |for query views' || fail "views $bad: exit $rc, $err"
done
echo "screen CLI: ok"
