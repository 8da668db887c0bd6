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
echo "screen CLI: ok"
