#!/usr/bin/env bash
# The headless runner's command line: the summary, and exit status 2 with one clear line on bad input.
set -u
exe=$1; root=$2
tmp=$(mktemp -d); trap 'rm -rf "$tmp"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

out=$("$exe" --headless --scene Sample --seconds 1 --data-dir "$tmp/data" --scene-dir "$root/scenes") || fail "sample run exited $?"
echo "$out" | grep -q '"frames":50' || fail "summary: $out"
echo "$out" | grep -q '"fixedSteps":50' || fail "summary: $out"
echo "$out" | grep -q '"liveObjects":6' || fail "summary: $out"

"$exe" --help | grep -q -- '--scene' || fail "--help"
"$exe" --version | grep -q '^tiptoe ' || fail "--version"

. "$(dirname "$0")/lib/expect_bad.sh"
printf '{"objects": [' > "$tmp/broken.json"
printf '{"objects": [{"name": "A", "components": [{"type": "Animator", "fields": {"parameters": 3}}]}]}' > "$tmp/wrong.json"
printf '{"objects": [{"name": "A", "components": [{"type": "Ghost"}]}]}' > "$tmp/ghost.json"
expect_bad "cannot open" --headless --scene "$tmp/missing.json" --data-dir "$tmp/data"
expect_bad "malformed JSON" --headless --scene "$tmp/broken.json" --data-dir "$tmp/data"
expect_bad "object 'A': Animator.parameters: expected a list" --headless --scene "$tmp/wrong.json" --data-dir "$tmp/data"
expect_bad "unknown component type \"Ghost\"" --headless --scene "$tmp/ghost.json" --data-dir "$tmp/data"
expect_bad "unknown argument" --bogus
# Numbers are read strictly, each within its range: nothing a run cannot honour starts.
for v in abc nan inf 1e30 5e7 85899346 -1 0x10 ' 5' ''; do
  expect_bad "--seconds expects seconds from 0 to 86400, got '$v'" --headless --scene Sample --seconds "$v"
done
for v in 1.5 nan 1e30 -1 18446744073709551616; do
  expect_bad "--seed expects a whole number from 0 to 18446744073709551615, got '$v'" --headless --scene Sample --seed "$v"
done
for v in nan -0.5 1e9; do
  expect_bad "--at expects game seconds from 0 to 86400, got '$v'" --screenshot "$tmp/x.png" --scene Sample --at "$v"
done
expect_bad "--fps expects frames per second from 1 to 1000, or 0 for no cap, got '1e3'" --scene Sample --fps 1e3
expect_bad "--size expects WIDTHxHEIGHT in pixels (16 to 8192), got ' 64x64'" --screenshot "$tmp/x.png" --size ' 64x64'
out=$("$exe" --headless --scene Sample --seconds 0.5 --seed 18446744073709551615 --data-dir "$tmp/data" --scene-dir "$root/scenes") ||
  fail "the largest seed exited $?"
echo "$out" | grep -q '"frames":25' || fail "summary at the largest seed: $out"
# Without --scene, the first scene of the build list (the start-up scene).
out=$("$exe" --headless --seconds 0.5 --data-dir "$tmp/data" --scene-dir "$root/scenes") || fail "default scene exited $?"
first=$(tr -d '[]" \n' < "$root/scenes/build.json" | cut -d, -f1)
echo "$out" | grep -q "\"scene\":\"$first\"" || fail "default scene (want $first): $out"
mkdir -p "$tmp/empty"
expect_bad "--scene is required (no build list in $tmp/empty)" --headless --scene-dir "$tmp/empty"
# Game seconds print to the millisecond.
out=$("$exe" --headless --scene Sample --seconds 20 --data-dir "$tmp/data" --scene-dir "$root/scenes") || fail "20 s run exited $?"
echo "$out" | grep -qE '"seconds":20.0[,}]' || fail "seconds not to the millisecond: $out"
echo "headless CLI: ok"
