#!/usr/bin/env bash
# `tiptoe types`: the schema in text, JSON and markdown, and the component reference in
# scenes/README.md kept current with it.
set -u
exe=$1; root=$2
tmp=$(mktemp -d); trap 'rm -rf "$tmp"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

"$exe" types > "$tmp/text" || fail "types exited $?"
grep -q '^AudioSource: plays clips' "$tmp/text" || fail "text lists AudioSource: $(head -3 "$tmp/text")"
grep -q '^  volume  float, 0 to 1  = 1  linear gain$' "$tmp/text" || fail "text shows type, range, default and help"
grep -q '^  lightType  enum: Directional, Point, Spot  = "Point"' "$tmp/text" || fail "text shows an enum's names"

"$exe" types --json > "$tmp/json" || fail "types --json exited $?"
[ "$(wc -l < "$tmp/json")" -eq 1 ] || fail "json is one line"
grep -q '^{"types":\[' "$tmp/json" || fail "json shape: $(head -c 80 "$tmp/json")"
grep -q '"name":"GameManager"' "$tmp/json" || fail "json holds the game's types"

"$exe" types --bogus 2>"$tmp/err"; [ $? -eq 2 ] || fail "a bad argument exits 2"
grep -q "unknown argument '--bogus'" "$tmp/err" || fail "bad argument message: $(cat "$tmp/err")"

# The reference in scenes/README.md is the markdown form, between its markers.
"$exe" types --markdown > "$tmp/md" || fail "types --markdown exited $?"
awk '/^<!-- components: end -->$/ { on = 0 } on { print } /^<!-- components: begin -->$/ { on = 1 }' \
  "$root/scenes/README.md" > "$tmp/readme"
if ! cmp -s "$tmp/md" "$tmp/readme"; then
  diff "$tmp/readme" "$tmp/md" | head -20
  fail "scenes/README.md's component reference is out of date: run scripts/scene-reference"
fi
echo ok
